/*
 * Shows one row of `servizi` as a form and writes it back. A click runs addServizio, which checks
 * the fields and then inserts or updates; both ways go through scrivi, which sends the texts
 * collected by valori together with `scrittura`, the state of the save in progress. visServizio
 * and pulisciCampi restart that state, so one of them must run before the form is used for another
 * service. Mode, key and captions are set separately, so opening a stored service takes all of
 * them, as mostraSalvato shows.
 */
#include "NVServizio.h"

#include "NVControlli.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVRigaModulo.h"
#include "NVSqlRecord.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QString tabella = QStringLiteral("servizi");
const QString colonnaChiave = QStringLiteral("servizioID");

} // namespace

// The cast gives null when the parent is some other widget; addServizio tests for that before it
// refreshes the list.
NVServizio::NVServizio(QWidget* parent) : QWidget(parent), finestra(qobject_cast<NVFinestra*>(parent))
{
    sql = new NVsql(this);
    sql->setObjectName(QStringLiteral("sql"));
    msgInfo = NVModale::creaInfo(this);
    msgAvviso = NVModale::creaAvviso(this);
    gruppo = new QGroupBox(tr("Inserisci nuovo servizio "), this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    gruppo->setGeometry(2, 0, 650, 420);
    campoArticolo = creaCampo("campoArticolo", tr("Codice servizio"), 20, 530);
    campoArticolo->setMaxLength(255);
    campoDescrizione = creaCampo("campoDescrizione", tr("Descrizione"), 50, 530);
    campoDescrizione->setMaxLength(255);
    campoPrezzo = creaCampo("campoPrezzo", tr("Prezzo unitario"), 80, 120);
    campoIva = creaCampo("campoIva", tr("IVA (%)"), 110, 120);
    campoIva->setText(QStringLiteral("20"));
    auto* etichettaNote = new QLabel(tr("<b>Note:</b>"), this);
    etichettaNote->setGeometry(6, 140, 80, 24);
    campoNote = new QTextEdit(this);
    campoNote->setObjectName(QStringLiteral("campoNote"));
    campoNote->setAcceptRichText(false);
    campoNote->setGeometry(10, 165, 620, 220);
    pulsante = new QPushButton(QIcon(QStringLiteral("pic/servizi_add.png")), tr("Inserisci"), this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    pulsante->setGeometry(543, 393, 106, 24);
    connect(pulsante, &QPushButton::clicked, this, &NVServizio::addServizio);
    setGeometry(0, 61, 680, 440);
    hide();
}

QLineEdit* NVServizio::creaCampo(const char* nome, const QString& etichetta, int y, int larghezza)
{
    auto* label = new QLabel(etichetta, this);
    label->setGeometry(10, y, 80, 24);
    auto* campo = new QLineEdit(this);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(100, y, larghezza, 24);
    return campo;
}

// Returns true in every case, so that a check can show its message and report the refusal in one
// return statement.
bool NVServizio::avvisa(const QString& testo)
{
    NVModale::mostra(msgAvviso, testo);
    return true;
}

// True means refused: a message was shown and addServizio stops. The checks end at the first
// failure, so the user gets one message at a time. An empty code is accepted, an empty description
// is not.
bool NVServizio::controllaDati()
{
    if (campoDescrizione->text().isEmpty())
        return avvisa(tr("Devi inserire la descrizione del servizio"));
    if (!NVControlli::prezzoValido(campoPrezzo->text()))
        return avvisa(NVControlli::errorePrezzo(tr("Prezzo"), campoPrezzo->text()));
    if (!NVControlli::ivaValida(campoIva->text()))
        return avvisa(tr("IVA errata, devi inserire un valore\ncompreso tra 0 e 100"));
    if (NVControlli::lunghezzaSql(campoNote->toPlainText()) > 1000)
        return avvisa(tr("Campo note troppo lungo,\nmassimo 1000 caratteri."));
    return false;
}

// The order is a contract: it has to match `colonne` in scrivi and the fields 1 to 5 that
// visServizio reads. Price and VAT go through their SQL conversion, the other three as typed.
QStringList NVServizio::valori() const
{
    return {campoArticolo->text(), campoDescrizione->text(), NVControlli::prezzoSql(campoPrezzo->text()),
            NVControlli::ivaSql(campoIva->text()), campoNote->toPlainText()};
}

void NVServizio::addServizio()
{
    // In a mode other than 0 or 1 the click does nothing, and the checks with their messages are
    // not run either.
    if ((!isModo(0) && !isModo(1)) || controllaDati())
        return;
    if (isModo(0))
        inserisci();
    else if (aggiorna() && finestra)
        finestra->visServizi();
}

NVScrittura::Descrizione NVServizio::descrizione() const
{
    return {tr("Il servizio «%1»").arg(campoArticolo->text()), false};
}

// A save whose answer was lost is looked up, also when it is tried again:
// never written twice (NVRigaModulo). A retry that found it done is told
// so; a new service found written by it takes the corrections as an edit.
NVScrittura::Verdetto NVServizio::scrivi()
{
    static const QStringList colonne{QStringLiteral("articolo"), QStringLiteral("descrizione"),
                                     QStringLiteral("prezzo"), QStringLiteral("iva"), QStringLiteral("note")};
    const QStringList campi = valori();
    // With an earlier save still pending nothing is sent; the verdict goes back before the form or
    // its mode is touched.
    if (scrittura.inAttesa(sql->getImpostazioni())) {
        NVModale::mostra(msgAvviso, NVEsito::messaggioNonInviato());
        return NVScrittura::Verdetto::inAttesa;
    }
    // The column names serve the update. The insert is given none, so its values count by
    // position: key, the five fields, then the timbro values.
    const NVScrittura::Verdetto v =
        sql->scrivi(scrittura, descrizione(),
                    {tabella, colonnaChiave, colonne, campi,
                     NVSqlRecord::inserisci(tabella, QStringLiteral("0"), campi + NVSqlRecord::timbro()), QString()});
    // Depending on the verdict this may call one of the two functions, and both change the mode.
    // After scrivi, callers must go by the verdict and not by the mode they started with.
    NVRigaModulo::mostraDopo(
        v, [this] { mostraNuovo(); }, [this] { mostraSalvato(scrittura.chiave()); });
    return v;
}

// The service another save deleted: the form keeps what it holds, unsaved,
// as a new service.
void NVServizio::mostraNuovo()
{
    setModo(0);
    preparaInserimento();
}

// The service `chiave` as stored, as an edit of it.
void NVServizio::mostraSalvato(const QString& chiave)
{
    setModo(1);
    setServizioID(chiave);
    preparaModifica();
    // Comes last because it also restarts `scrittura` on the version just read, against which the
    // next save is compared.
    visServizio(chiave);
}

void NVServizio::preparaInserimento()
{
    pulsante->setText(tr("Inserisci"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/servizi_add.png")));
    gruppo->setTitle(tr("Inserisci nuovo servizio "));
}

void NVServizio::preparaModifica()
{
    pulsante->setText(tr("Salva modifiche"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    gruppo->setTitle(tr("Visualizza servizio "));
}

bool NVServizio::inserisci()
{
    const NVScrittura::Verdetto v = scrivi();
    if (!NVScrittura::isScritta(v))
        return false;
    // The message is taken from `scrittura` before pulisciCampi, which resets it for the next
    // service. On a failed insert neither runs and the typed texts stay.
    NVModale::mostra(msgInfo, scrittura.messaggioInserimento(v, tr("Nuovo servizio inserito")));
    pulisciCampi();
    return true;
}

// Written only over the version loaded: a row that took no change is one
// another workstation deleted, or saved since; what was typed stays.
bool NVServizio::aggiorna()
{
    // Turns the next scrivi into a change of this key; inserisci has no such call, which is the
    // difference between the two paths.
    scrittura.modifica(servizioID);
    const NVScrittura::Verdetto v = scrivi();
    // Error 0 with a refusal is the case where the statement ran but changed no row, so the reason
    // has to be looked up.
    if (v == NVScrittura::Verdetto::rifiutata && sql->isErrore(0))
        nonAggiornato();
    if (!NVScrittura::isScritta(v))
        return false;
    NVModale::mostra(msgAvviso, tr("Servizio modificato e salvato!") + NVScrittura::notaRipresa(v));
    return true;
}

void NVServizio::nonAggiornato()
{
    const NVRigaModulo::Rifiuto motivo =
        NVRigaModulo::rifiuto([this](const QString& lettura) { return sql->query(lettura); }, tabella, colonnaChiave,
                              servizioID, tr("Servizio inesistente!"));
    if (!motivo.testo.isEmpty())
        NVModale::mostra(motivo.informazione ? msgInfo : msgAvviso, motivo.testo);
}

bool NVServizio::visServizio(const QString& chiave)
{
    // The version is added as the last column, so it is found by count: in a result of nine
    // columns it is field 8. Unless exactly one row comes back, the form and `scrittura` stay as
    // they were.
    NVRisultato r = sql->query(NVEsito::selezioneConVersione(tabella, colonnaChiave, chiave));
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    scrittura.nuovoRecord(chiave, r.campo(r.numColonne() - 1));
    sql->regola(scrittura);
    campoArticolo->setFocus();
    campoArticolo->setText(r.campo(1));
    campoDescrizione->setText(r.campo(2));
    campoPrezzo->setText(r.campo(3));
    campoIva->setText(r.campo(4));
    campoNote->setPlainText(r.campo(5));
    return true;
}

// A new service: a save of the one shown before that is still pending is
// settled on its own.
void NVServizio::pulisciCampi()
{
    scrittura.nuovoRecord();
    sql->regola(scrittura);
    campoArticolo->setFocus();
    campoArticolo->clear();
    campoDescrizione->clear();
    campoPrezzo->clear();
    // The same starting VAT as in the constructor. Mode and captions are left alone, so after an
    // insert the form is ready for another new service.
    campoIva->setText(QStringLiteral("20"));
    campoNote->clear();
}
