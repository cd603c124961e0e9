/*
 * Searches and lists payment deadlines, and marks or deletes the selected one. Filter changes, the
 * reset and the actions lead to visScadenze, which checks the typed filters, copies them into
 * NVScadenze::Filtri, has elenca list the rows through riga and then colours them. riga also
 * leaves each row's payment state and due date in stati, keyed by ID, where colora finds them
 * again. Marking and deleting share agisci and differ only in question, statement and closing
 * message.
 */
#include "NVGrigliaSca.h"

#include "NVFiltroImporto.h"
#include "NVModale.h"
#include "NVOrdinamentoSospeso.h"
#include "NVScadenze.h"
#include "NVTabella.h"
#include "NVTempo.h"
#include "NVsql.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QColor rosso(255, 140, 140);
const QColor verde(140, 255, 140);
const QColor giallo(255, 255, 140);

QLabel* etichetta(const QString& testo, QWidget* parent, int x, int y)
{
    auto* label = new QLabel(testo, parent);
    label->setGeometry(x, y, 80, 24);
    return label;
}

} // namespace

NVGrigliaSca::NVGrigliaSca(QWidget* parent) : NVGriglia(parent, tr("Ricerca Scadenza "), tr("la scadenza selezionata"))
{
    // The deadlines have no printed list.
    pulsanteStampa->hide();
    azionePaga = new QAction(QIcon(QStringLiteral("pic/pay.png")), tr("Segna la scadenza come pagata"), this);
    azionePaga->setObjectName(QStringLiteral("azionePaga"));
    azioneNonPaga = new QAction(QIcon(QStringLiteral("pic/pay_no.png")), tr("Segna la scadenza come non pagata"), this);
    azioneNonPaga->setObjectName(QStringLiteral("azioneNonPaga"));
    menu = {azionePaga, azioneNonPaga, nullptr, azioneVisualizza, azioneCancella};

    etichetta(tr("Fornitore"), gruppoRicerca, 6, 15);
    comboFornitore = new QComboBox(gruppoRicerca);
    comboFornitore->setObjectName(QStringLiteral("comboFornitore"));
    comboFornitore->setGeometry(60, 15, 270, 24);
    campoDescrizione = campoRicerca("campoDescrizione", tr("Descrizione"), 334, 15, 400, 295, 32767);
    campoSomma = campoRicerca("campoSomma", tr("Somma"), 6, 45, 60, 150, 32767);
    campoNote = campoRicerca("campoNote", tr("Note"), 220, 45, 255, 440, 255);
    etichetta(tr("Visualizza"), gruppoRicerca, 6, 80);
    comboStato = new QComboBox(gruppoRicerca);
    comboStato->setObjectName(QStringLiteral("comboStato"));
    comboStato->setGeometry(62, 80, 113, 24);
    // The item data becomes the state filter as text: "-1", "1" or "0". "Tutte le scadenze" has to
    // stay first, because resRicerca goes back to index 0.
    comboStato->addItem(tr("Tutte le scadenze"), -1);
    comboStato->addItem(tr("Pagate"), 1);
    comboStato->addItem(tr("Non Pagate"), 0);
    etichetta(tr("Scadenze di"), gruppoRicerca, 178, 80);
    // The display format hides the day, but the field still holds a full date, and visScadenze
    // passes that whole date on as the month filter.
    editMese = new NVCampoData(NVTempo::oggi(), gruppoRicerca);
    editMese->setObjectName(QStringLiteral("editMese"));
    editMese->setGeometry(247, 80, 114, 24);
    editMese->setLocale(QLocale(QLocale::Italian));
    editMese->setDisplayFormat(QStringLiteral("MMMM-yyyy"));
    checkMesi = new QCheckBox(tr("Disattiva ricerca per data"), gruppoRicerca);
    checkMesi->setObjectName(QStringLiteral("checkMesi"));
    // The month's full name and the check box's caption need more room than
    // the other grids leave beside their two search buttons.
    checkMesi->setGeometry(364, 80, 166, 24);
    pulsanteAzzera->setGeometry(533, 83, 80, 24);
    pulsanteCerca->setGeometry(615, 83, 80, 24);

    configuraTabella({QStringLiteral("ID"), QStringLiteral("Fornitore"), QStringLiteral("Descrizione"),
                      QStringLiteral("Somma"), QStringLiteral("Scade il"), QStringLiteral("Note")},
                     {20, 220, 220, 100, 150, 250});
    // Columns count from the ID at 0, so 3 is the amount and 4 the due date. The date pattern is
    // the same one riga writes with, so a change to either needs the other; colora relies on the
    // same column numbers.
    NVTabella::adatta(tabella, {{3, NVTabella::importi()}, {4, NVTabella::date(QStringLiteral("dd-MMM-yyyy"))}});

    // The search box row by row, its buttons, the buttons beside the table, the table.
    ordinaTab({comboFornitore, campoDescrizione, campoSomma, campoNote, comboStato, editMese, checkMesi, pulsanteAzzera,
               pulsanteCerca, pulsanteVisualizza, pulsanteCancella, tabella});

    // activated fires only when the user picks an entry. This matters because visScadenze itself
    // empties and refills comboFornitore: a signal that also reports changes made by code would
    // start the search again from inside the search.
    connect(comboFornitore, &QComboBox::activated, this, &NVGrigliaSca::visScadenze);
    connect(comboStato, &QComboBox::activated, this, &NVGrigliaSca::visScadenze);
    // Unlike activated, dateChanged and toggled also fire when code sets the value. That is why
    // erroreMese and resRicerca block signals around their own changes.
    connect(editMese, &QDateEdit::dateChanged, this, &NVGrigliaSca::visScadenze);
    connect(editMese, &NVCampoData::invio, this, &NVGrigliaSca::visScadenze);
    connect(checkMesi, &QCheckBox::toggled, this, &NVGrigliaSca::visScadenze);
    connect(azionePaga, &QAction::triggered, this, &NVGrigliaSca::pagaScadenze);
    connect(azioneNonPaga, &QAction::triggered, this, &NVGrigliaSca::nonPagaScadenze);
}

bool NVGrigliaSca::caricaFornitori(const QString& chiave)
{
    comboFornitore->clear();
    comboFornitore->addItem(tr("TUTTI I FORNITORI E LE SPESE"), 0);
    NVRisultato r = sql->query(NVScadenze::fornitori());
    while (r && r.prossima())
        comboFornitore->addItem(r.campo(1), r.campo(0));
    // findData gives -1 for a key that is not listed, for example a supplier deleted meanwhile,
    // and qMax turns it into 0, the "all" entry.
    comboFornitore->setCurrentIndex(qMax(0, comboFornitore->findData(chiave)));
    // The "all" entry is added even when the query fails, so only a count above 1 proves that a
    // supplier was read.
    return comboFornitore->count() > 1;
}

void NVGrigliaSca::visScadenze()
{
    // The suppliers are read again at every search, so the list follows changes to them. The
    // current key is copied into a string before the combo is cleared, which is how the user's
    // choice survives the refill.
    caricaFornitori(comboFornitore->currentData().toString());
    QString errore = NVFiltroImporto::rifiuto(tr("Somma"), campoSomma->text());
    if (errore.isEmpty())
        errore = erroreMese();
    // A refused amount or month empties the table before the notice appears, so rows of an earlier
    // search are not taken for the answer to these filters. No search is sent. The month is
    // checked only once the amount has passed.
    if (!errore.isEmpty()) {
        tabella->setRowCount(0);
        NVModale::mostra(msgAvviso, errore);
        return;
    }
    NVScadenze::Filtri filtri;
    filtri.fornitoreID = comboFornitore->currentData().toString();
    filtri.stato = comboStato->currentData().toString();
    filtri.descrizione = campoDescrizione->text();
    filtri.note = campoNote->text();
    filtri.somma = campoSomma->text();
    filtri.tuttiIMesi = checkMesi->isChecked();
    filtri.mese = editMese->date();
    // Cleared before elenca, because riga fills it again while the rows are listed; clearing it
    // later would leave colora nothing to read.
    stati.clear();
    elenca(
        NVScadenze::ricerca(filtri), [this](const NVRisultato& r) { return riga(r); }, tr("Nessuna scadenza trovata!"));
    colora();
}

// A month typed that names none finds nothing rather than another month;
// one that names a month is taken here without a second search.
QString NVGrigliaSca::erroreMese()
{
    if (checkMesi->isChecked())
        return QString();
    // The blocker lasts until the function returns, so it covers the erroreData call in the return
    // expression. A dateChanged sent from there would call visScadenze while it is still running.
    const QSignalBlocker blocco(editMese);
    return editMese->erroreData();
}

// Field numbers follow the search statement, not the table: the notes are field 3 but go into the
// last column, and the state, field 5, is not shown as text but kept in stati for the colours. An
// ISO date such as "2026-03-07" is shown as "07-mar-2026".
QStringList NVGrigliaSca::riga(const NVRisultato& r)
{
    const QDate scadenza = QDate::fromString(r.campo(6), Qt::ISODate);
    stati.insert(r.campo(0), {r.campo(5), scadenza});
    return {r.campo(0),
            NVScadenze::nomeFornitore(r.campo(1), !r.isNull(7), r.campo(8)),
            r.campo(2),
            r.campo(4),
            QLocale(QLocale::Italian).toString(scadenza, QStringLiteral("dd-MMM-yyyy")),
            r.campo(3)};
}

// Sorting stays off while the colours go in, so that no row moves meanwhile.
void NVGrigliaSca::colora()
{
    const NVOrdinamentoSospeso fermo(tabella);
    // Read once, so that all rows are judged against the same day even if midnight passes during
    // the loop.
    const QDate oggi = NVTempo::oggi();
    for (int i = 0; i < tabella->rowCount(); ++i) {
        // The state is looked up by the ID in column 0, not by row number, since sorting may have
        // put the rows in another order than the search gave. An unknown ID gives an empty state,
        // which colours no amount.
        const Stato stato = stati.value(tabella->item(i, 0)->text());
        if (stato.pagamento == QLatin1String("0"))
            tabella->item(i, 3)->setBackground(rosso);
        else if (stato.pagamento == QLatin1String("1"))
            tabella->item(i, 3)->setBackground(verde);
        // The due date is judged without regard to payment: a deadline already paid whose date has
        // passed has a green amount beside a red date.
        switch (NVScadenze::urgenza(stato.scadenza, oggi)) {
        case NVScadenze::Urgenza::Scaduta:
            tabella->item(i, 4)->setBackground(rosso);
            break;
        case NVScadenze::Urgenza::Vicina:
            tabella->item(i, 4)->setBackground(giallo);
            break;
        case NVScadenze::Urgenza::Lontana:
            break;
        }
    }
}

void NVGrigliaSca::resRicerca()
{
    // Without the blockers, setDate and setChecked could each start a search with the filters only
    // partly reset. The combos need none, as setCurrentIndex does not emit activated. The blockers
    // are still alive during the final visScadenze; the one inside erroreMese puts back the
    // blocked state it found.
    const QSignalBlocker bloccaMese(editMese);
    const QSignalBlocker bloccaMesi(checkMesi);
    comboFornitore->setCurrentIndex(0);
    comboStato->setCurrentIndex(0);
    campoDescrizione->clear();
    campoNote->clear();
    campoSomma->clear();
    editMese->setDate(NVTempo::oggi());
    checkMesi->setChecked(false);
    visScadenze();
}

void NVGrigliaSca::pagaScadenze()
{
    // Only the statement differs between the two markings: "1" is the state that colora shows in
    // green and "0" the one it shows in red. The key reaches the lambda from agisci.
    agisci(
        tr("Vuoi veramente segnare la scadenza come pagata?"),
        [](const QString& chiave) { return NVScadenze::cambioStato(chiave, QStringLiteral("1")); },
        tr("Scadenza segnata come pagata!"));
}

void NVGrigliaSca::nonPagaScadenze()
{
    agisci(
        tr("Vuoi veramente segnare la scadenza come non pagata?"),
        [](const QString& chiave) { return NVScadenze::cambioStato(chiave, QStringLiteral("0")); },
        tr("Scadenza segnata come non pagata!"));
}

void NVGrigliaSca::delScadenze()
{
    agisci(tr("Vuoi veramente cancellare la scadenza?"), &NVScadenze::cancellazione, tr("Scadenza cancellata!"));
}

// A statement that touched no row succeeded only when the deadline is still
// there (marked as it already was); a deadline gone meanwhile is reported.
void NVGrigliaSca::agisci(const QString& domanda, const std::function<QString(const QString&)>& istruzione,
                          const QString& fatto)
{
    // In spite of its name this serves the markings as well as the deletion. An empty key ends the
    // action with no statement run and the list left as it is.
    const QString chiave = chiaveDaCancellare(tr("Nessuna scadenza selezionata."), domanda);
    if (chiave.isEmpty())
        return;
    if (sql->esegui(istruzione(chiave))) {
        // Marking as paid a deadline that is already paid may touch no row; the read then finds it
        // and the normal message appears. Deleting one that is already gone also touches no row,
        // but the read finds nothing and "Scadenza inesistente!" is shown.
        if (sql->getRighe() > 0) {
            NVModale::mostra(msgInfo, fatto);
        } else if (NVRisultato r = sql->query(NVScadenze::lettura(chiave))) {
            NVModale::mostra(msgInfo, r.numRighe() > 0 ? fatto : tr("Scadenza inesistente!"));
        }
    }
    // Reached after a failed statement too, so the table shows what is stored now and not what the
    // action was meant to do.
    visScadenze();
}
