/*
 * Runs the form that enters a new deadline (mode 0) or edits a stored one (mode 1).
 * preparaInserimento or visScadenza fills the fields and starts a record in scrittura, which
 * follows the save from then on. The button calls addScadenza, which runs every check before
 * choosing inserisci or aggiorna. Both write through scrivi, so a save whose answer was lost is
 * handled in one place, and the verdict decides whether the fields are cleared, loaded again or
 * left as typed.
 */
#include "NVScadenza.h"

#include "NVFinestra.h"
#include "NVModale.h"
#include "NVNumero.h"
#include "NVRigaModulo.h"
#include "NVTempo.h"
#include "NVsql.h"

#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The amount may lie between minus and plus this value, so negative sums are within the bounds.
constexpr double sommaMassima = 50000000.0;
// The notice in controllaDati spells out 1000 in its text, so a change here needs the same change
// there.
constexpr int noteMassime = 1000;

} // namespace

// The cast gives null when the parent is not an NVFinestra. Each use of finestra tests for that;
// without it the section is not confirmed and no list is shown after an edit.
NVScadenza::NVScadenza(QWidget* parent) : QWidget(parent), finestra(qobject_cast<NVFinestra*>(parent))
{
    sql = new NVsql(this);
    sql->setObjectName(QStringLiteral("sql"));
    msgInfo = NVModale::creaInfo(this);
    msgAvviso = NVModale::creaAvviso(this);
    // The fields are children of the form, not of this box, so their coordinates count from the
    // form's corner. The box is created first because later siblings lie above earlier ones;
    // created last, it would lie over the fields and take their mouse clicks.
    gruppo = new QGroupBox(tr("Inserisci nuova scadenza "), this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    gruppo->setGeometry(2, 0, 650, 420);

    etichetta(tr("Fornitore"), 10, 20);
    comboFornitore = new QComboBox(this);
    comboFornitore->setObjectName(QStringLiteral("comboFornitore"));
    comboFornitore->setGeometry(90, 20, 540, 24);

    etichetta(tr("Descrizione"), 10, 50);
    campoDescrizione = new QLineEdit(this);
    campoDescrizione->setObjectName(QStringLiteral("campoDescrizione"));
    campoDescrizione->setGeometry(90, 50, 540, 24);
    campoDescrizione->setMaxLength(255);

    etichetta(tr("Somma (Euro)"), 10, 80);
    campoSomma = new QLineEdit(this);
    campoSomma->setObjectName(QStringLiteral("campoSomma"));
    campoSomma->setGeometry(90, 80, 140, 24);

    etichetta(tr("Scadenza il:"), 240, 80);
    editData = new NVCampoData(NVTempo::oggi(), this);
    editData->setObjectName(QStringLiteral("editData"));
    editData->setGeometry(310, 80, 134, 24);
    editData->setLocale(QLocale(QLocale::Italian));
    editData->setDisplayFormat(QStringLiteral("dd-MMMM-yyyy"));
    editData->setCalendarPopup(true);

    etichetta(tr("Stato"), 450, 80);
    comboStato = new QComboBox(this);
    comboStato->setObjectName(QStringLiteral("comboStato"));
    comboStato->setGeometry(490, 80, 140, 24);
    // The data are integers, which is why visScadenza converts the stored state with toInt before
    // looking it up; valori turns them back into "0" or "1".
    comboStato->addItem(tr("Da pagare"), 0);
    comboStato->addItem(tr("Pagato"), 1);

    etichetta(tr("<b>Note:</b>"), 6, 105);
    campoNote = new QTextEdit(this);
    campoNote->setObjectName(QStringLiteral("campoNote"));
    campoNote->setAcceptRichText(false);
    campoNote->setGeometry(10, 130, 620, 120);

    pulsante = new QPushButton(QIcon(QStringLiteral("pic/scadenze_add.png")), tr("Inserisci"), this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    pulsante->setGeometry(543, 393, 106, 24);
    connect(pulsante, &QPushButton::clicked, this, &NVScadenza::addScadenza);
    setGeometry(0, 61, 680, 440);
    hide();
}

QLabel* NVScadenza::etichetta(const QString& testo, int x, int y)
{
    auto* label = new QLabel(testo, this);
    label->setGeometry(x, y, 80, 24);
    return label;
}

void NVScadenza::preparaInserimento()
{
    // pulisciCampi has to come before regola, because it starts the new record in scrittura that
    // regola is then given.
    mostraInserimento();
    pulisciCampi();
    sql->regola(scrittura);
}

// Changes only the button and the title. mostraNuova depends on this to turn an edit into a new
// deadline without losing what is typed.
void NVScadenza::mostraInserimento()
{
    pulsante->setText(tr("Inserisci"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/scadenze_add.png")));
    gruppo->setTitle(tr("Inserisci nuova scadenza "));
}

void NVScadenza::preparaModifica()
{
    pulsante->setText(tr("Salva modifiche"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    gruppo->setTitle(tr("Visualizza scadenza "));
}

void NVScadenza::pulisciCampi()
{
    // Starts a fresh record, so the next save is not treated as a continuation of the one just
    // finished.
    scrittura.nuovoRecord();
    caricaFornitori(QStringLiteral("0"));
    comboStato->setCurrentIndex(0);
    campoDescrizione->setFocus();
    campoDescrizione->clear();
    campoSomma->clear();
    editData->setDate(NVTempo::oggi());
    campoNote->clear();
}

void NVScadenza::caricaFornitori(const QString& chiave)
{
    comboFornitore->clear();
    comboFornitore->addItem(tr("SCADENZA NON LEGATA AD UN FORNITORE"), 0);
    NVRisultato r = sql->query(NVScadenze::fornitori());
    while (r && r.prossima())
        comboFornitore->addItem(r.campo(1), r.campo(0));
    // A key not among the suppliers gives -1, raised here to 0, the entry for a deadline tied to
    // no supplier.
    comboFornitore->setCurrentIndex(qMax(0, comboFornitore->findData(chiave)));
}

bool NVScadenza::visScadenza(const QString& chiave)
{
    NVRisultato r =
        sql->query(NVEsito::selezioneConVersione(QStringLiteral("scadenze"), QStringLiteral("scadenzaID"), chiave));
    // A failed query, or anything but exactly one row, returns false before a field or scrittura
    // is touched, so the form keeps its earlier content.
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    // The last column is kept with the key as the mark of the row as loaded. It is addressed from
    // the end, so its place does not depend on how many columns come before it.
    scrittura.nuovoRecord(chiave, r.campo(r.numColonne() - 1));
    // These numbers follow the table's own columns, where 4 is the state and 5 the amount; in the
    // grid's search the two are the other way round.
    caricaFornitori(r.campo(1));
    campoDescrizione->setFocus();
    campoDescrizione->setText(r.campo(2));
    campoSomma->setText(r.campo(5));
    editData->setDate(QDate::fromString(r.campo(6), Qt::ISODate));
    comboStato->setCurrentIndex(qMax(0, comboStato->findData(r.campo(4).toInt())));
    campoNote->setPlainText(r.campo(3));
    sql->regola(scrittura);
    return true;
}

// The result is true every time, so that controllaDati can show the notice and report the problem
// in one return statement.
bool NVScadenza::avvisa(const QString& testo, QWidget* campo)
{
    NVModale::mostra(msgAvviso, testo);
    if (campo)
        campo->setFocus();
    return true;
}

// True means that something is wrong and the save must stop. The checks run in order and end at
// the first failure, so the user sees one notice at a time, with the cursor put in the field
// concerned except for the notes.
bool NVScadenza::controllaDati()
{
    if (campoDescrizione->text().isEmpty())
        return avvisa(tr("Devi inserire la descrizione"), campoDescrizione);
    if (campoSomma->text().trimmed().isEmpty())
        return avvisa(tr("Devi inserire la somma della scadenza"), campoSomma);
    const QString somma = NVNumero::rifiuto(tr("Importo"), campoSomma->text(), 2, -sommaMassima, sommaMassima);
    if (!somma.isEmpty())
        return avvisa(somma, campoSomma);
    const QString data = editData->erroreData();
    if (!data.isEmpty())
        return avvisa(data, editData);
    // size() counts UTF-16 units: 1000 pass and 1001 do not, and a character outside the basic
    // plane, such as an emoji, counts as two.
    if (campoNote->toPlainText().size() > noteMassime)
        return avvisa(tr("Campo note troppo lungo,\nmassimo 1000 caratteri."), nullptr);
    return false;
}

// The values are matched to the fields of Scadenza by position, so their order must follow that
// struct. An amount that cannot be read would become an empty string; addScadenza runs
// controllaDati first, before riga uses these values.
NVScadenze::Scadenza NVScadenza::valori() const
{
    return {comboFornitore->currentData().toString(),
            campoDescrizione->text(),
            campoNote->toPlainText(),
            comboStato->currentData().toString(),
            NVScadenze::somma(campoSomma->text()).value_or(QString()),
            editData->date()};
}

void NVScadenza::addScadenza()
{
    // The order counts: inAttesa builds its row from the fields, so they are checked before it,
    // and the user is asked about the section only when nothing else stands in the way. A mode
    // other than 0 or 1 does nothing.
    if ((!isModo(0) && !isModo(1)) || controllaDati() || inAttesa() || (finestra && !finestra->confermaSezione()))
        return;
    if (isModo(0))
        inserisci();
    else if (aggiorna() && finestra)
        finestra->visScadenze();
}

NVScrittura::Descrizione NVScadenza::descrizione() const
{
    // Both values go into one arg call, which replaces the markers in a single pass. With two
    // chained calls, a description containing "%2" would have the date put inside it.
    return {tr("La scadenza «%1» del %2")
                .arg(campoDescrizione->text(), editData->date().toString(QStringLiteral("dd/MM/yyyy"))),
            true};
}

// A save whose answer was lost is looked up, also when it is tried again
// (NVRigaModulo); a new deadline found written by it takes the corrections
// as an edit.
NVScrittura::Verdetto NVScadenza::scrivi()
{
    const NVScrittura::Verdetto v = sql->scrivi(scrittura, descrizione(), riga());
    // Runs before the caller shows its own message, so the form may already have changed mode or
    // been loaded again by the time scrivi returns.
    NVRigaModulo::mostraDopo(
        v, [this] { mostraNuova(); }, [this] { mostraSalvata(scrittura.chiave()); });
    return v;
}

NVRigaModulo::Riga NVScadenza::riga() const
{
    // The fields are read once, so the column values and the insert statement describe the same
    // deadline. inAttesa and scrivi both use this row, so the content checked against an earlier
    // save is the content that would be sent.
    const NVScadenze::Scadenza s = valori();
    return {QStringLiteral("scadenze"), QStringLiteral("scadenzaID"), NVScadenze::colonne(),
            NVScadenze::valori(s),      NVScadenze::inserimento(s),   QString()};
}

// Nothing is sent while the outcome of the deadline's earlier save, left
// without an answer, is unknown: not even the section is asked for. A new
// deadline typed again as such a save of another sent it is that deadline
// (NVScrittura::riconosci).
bool NVScadenza::inAttesa()
{
    if (!scrittura.inAttesa(sql->getImpostazioni(), NVRigaModulo::contenuto(riga())))
        return false;
    NVModale::mostra(msgAvviso, NVEsito::messaggioNonInviato());
    return true;
}

bool NVScadenza::inserisci()
{
    const NVScrittura::Verdetto v = scrivi();
    // When nothing was written the fields stay as typed, so the user can correct them or try
    // again.
    if (!NVScrittura::isScritta(v))
        return false;
    // The message is built from scrittura and must come before pulisciCampi, which starts a new
    // record there. The form stays in insert mode, ready for the next deadline.
    NVModale::mostra(msgInfo, scrittura.messaggioInserimento(v, tr("Nuova scadenza inserita")));
    pulisciCampi();
    return true;
}

// Written only while the deadline is as it was loaded: a row gone, or saved
// by another workstation meanwhile, is told and left alone.
bool NVScadenza::aggiorna()
{
    // Marks the record as an edit of this key before scrivi sends it.
    scrittura.modifica(scadenzaID);
    const NVScrittura::Verdetto v = scrivi();
    // A refusal with error code 0 means that the statement ran but changed no row, and only then
    // is the reason looked up in the table.
    if (v == NVScrittura::Verdetto::rifiutata && sql->isErrore(0))
        nonAggiornata(scadenzaID);
    if (!NVScrittura::isScritta(v))
        return false;
    NVModale::mostra(msgAvviso, tr("Scadenza modificata e salvata!") + NVScrittura::notaRipresa(v));
    return true;
}

// The deadline another save deleted: the form keeps what it holds, unsaved,
// as a new deadline.
void NVScadenza::mostraNuova()
{
    // With mode 0 the next click goes to inserisci, which does not use the deleted deadline's key.
    setModo(0);
    mostraInserimento();
}

// The deadline `chiave` as stored, as an edit of it.
void NVScadenza::mostraSalvata(const QString& chiave)
{
    // visScadenza sets neither mode nor key, so both are set here. Without the new key, the next
    // aggiorna would address the deadline edited before, or none.
    setModo(1);
    setScadenzaID(chiave);
    preparaModifica();
    visScadenza(chiave);
}

// An edit that changed no row: the deadline deleted, or saved elsewhere.
void NVScadenza::nonAggiornata(const QString& chiave)
{
    // The row is read again to tell the two cases apart. An empty text shows no notice; otherwise
    // informazione picks the information box or the warning box.
    const NVRigaModulo::Rifiuto motivo = NVRigaModulo::rifiuto(
        [this](const QString& lettura) { return sql->query(lettura); }, QStringLiteral("scadenze"),
        QStringLiteral("scadenzaID"), chiave, tr("Scadenza inesistente!"));
    if (!motivo.testo.isEmpty())
        NVModale::mostra(motivo.informazione ? msgInfo : msgAvviso, motivo.testo);
}
