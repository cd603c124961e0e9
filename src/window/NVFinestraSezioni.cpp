#include "NVFinestra.h"

#include "NVArticolo.h"
#include "NVBarra.h"
#include "NVBolla.h"
#include "NVCarico.h"
#include "NVEscape.h"
#include "NVFattura.h"
#include "NVFornitore.h"
#include "NVGrigliaBol.h"
#include "NVGrigliaFat.h"
#include "NVGrigliaFor.h"
#include "NVGrigliaOpt.h"
#include "NVGrigliaSca.h"
#include "NVGrigliaSer.h"
#include "NVGrigliaTipoArt.h"
#include "NVMainMenu.h"
#include "NVModale.h"
#include "NVOption.h"
#include "NVScadenza.h"
#include "NVScarico.h"
#include "NVServizio.h"
#include "NVStat.h"
#include "NVTabellaMagazzino.h"
#include "NVTipoArticolo.h"
#include "NVsql.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

QIcon icona(const char* nome)
{
    return QIcon(QStringLiteral("pic/%1.png").arg(QLatin1String(nome)));
}

// A form opened empty for a new record.
template <typename Modulo>
void apriInserimento(Modulo* modulo, const QString& testo, const char* figura, const QString& titolo)
{
    modulo->show();
    modulo->setModo(0);
    modulo->pulsante->setText(testo);
    modulo->pulsante->setIcon(icona(figura));
    modulo->gruppo->setTitle(titolo);
    modulo->pulisciCampi();
}

// A form opened on the record it has just loaded.
template <typename Modulo> void apriModifica(Modulo* modulo, const QString& titolo)
{
    modulo->setModo(1);
    modulo->show();
    modulo->pulsante->setText(QObject::tr("Salva modifiche"));
    modulo->pulsante->setIcon(icona("floppy"));
    modulo->gruppo->setTitle(titolo);
}

} // namespace

// --- switching and section locks ------------------------------------------------

// The preamble of every switch: every screen hidden, the warehouse-only
// actions off, and the section locks given up with the lock connection.
void NVFinestra::nascondiTutto(const QWidget* destinazione)
{
    // Purchase prices shown in the warehouse view or the statistics stay
    // shown only while that screen is: leaving it for another hides them
    // again, on every screen.
    const bool prezziSulloSchermo = scarico->isVisibleTo(this) || stat->isVisibleTo(this);
    const bool restaSullaSchermata = destinazione && destinazione->isVisibleTo(this);
    if (prezziSulloSchermo && !restaSullaSchermata && passwordChecked())
        nascondiPrezzi();
    for (QWidget* schermata : schermate())
        schermata->hide();
    azioneStampaEtichette->setEnabled(false);
    azioneStampaMagazzino->setEnabled(false);
    azionePrezzoAcquisto->setEnabled(false);
    // The section locks go with the lock connection.
    sqlLock->disconnetti();
    sezioniTenute.clear();
}

// Takes the named locks of a section, in order, on the lock connection and
// keeps them until the next switch. A section held elsewhere is refused once
// the connection is closed again; a connection that could not be opened has
// already been reported and is not called busy as well.
bool NVFinestra::prendiSezione(std::initializer_list<const char*> suffissi, const QString& rifiuto)
{
    nascondiTutto();
    if (!sqlLock->connetti()) {
        menuPrincipale();
        return false;
    }
    const std::vector<const char*> elenco(suffissi);
    if (!prendiLock(elenco, rifiuto)) {
        menuPrincipale();
        return false;
    }
    sezioniTenute = elenco;
    return true;
}

// Takes the locks on the open lock connection; one that another workstation
// holds is told with `rifiuto` once the connection is closed again.
bool NVFinestra::prendiLock(const std::vector<const char*>& suffissi, const QString& rifiuto)
{
    for (const char* suffisso : suffissi) {
        if (sqlLock->prendiSezione(QLatin1String(suffisso)))
            continue;
        const bool occupata = sqlLock->isErrore(0);
        sqlLock->disconnetti();
        if (occupata)
            NVModale::mostra(msgAvviso, rifiuto);
        return false;
    }
    return true;
}

bool NVFinestra::confermaSezione()
{
    ultimaSezione = verificaSezione();
    return ultimaSezione != Sezione::persa;
}

// The server is asked whether the lock connection holds every lock of the
// section: a local look at the connection cannot see one that the server
// ended while the link was down. A connection found gone, or no longer
// holding them, is replaced without a word and the section taken again if
// no other workstation took it meanwhile; a server that does not answer is
// told, after the one bound of the wait.
NVFinestra::Sezione NVFinestra::verificaSezione()
{
    if (sezioniTenute.empty())
        return Sezione::tenuta;
    if (!sqlLock->isViva())
        return riprendiSezione();
    QStringList prove;
    for (const char* suffisso : sezioniTenute)
        prove << QStringLiteral("IS_USED_LOCK(%1)=CONNECTION_ID()")
                     .arg(sqlValore(sqlLock->getDbName() + QLatin1String(suffisso)));
    NVRisultato tenute = sqlLock->rawQueryConn(QStringLiteral("SELECT ") + prove.join(QStringLiteral(" AND ")));
    if (tenute)
        return tenute.primoCampo() == QLatin1String("1") ? Sezione::tenuta : riprendiSezione();
    if (sqlLock->isErrore(1) && !NVConnessione::isServerMuto())
        return riprendiSezione();
    sqlLock->riportaErrore();
    return Sezione::persa;
}

NVFinestra::Sezione NVFinestra::riprendiSezione()
{
    sqlLock->disconnetti();
    if (!sqlLock->connetti())
        return Sezione::persa;
    const bool presa = prendiLock(sezioniTenute, tr("Mentre la connessione al database era interrotta un'altra "
                                                    "postazione ha preso questa sezione.\nQuanto hai scritto resta "
                                                    "nel modulo: riprova quando l'altra postazione l'avrà lasciata."));
    return presa ? Sezione::ripresa : Sezione::persa;
}

// An invoice or D.D.T. form opens on pieces in line with the saved
// documents: the realignment comes first, and an archive that another
// workstation holds (or a server gone) ends the opening there, told once.
bool NVFinestra::prendiDocumento(NVModuloDocumento* modulo, const char* suffisso, const QString& rifiuto)
{
    if (!prendiSezione({suffisso}, rifiuto))
        return false;
    if (modulo->allineaArticoli(0))
        return true;
    menuPrincipale();
    return false;
}

void NVFinestra::menuPrincipale()
{
    nascondiTutto();
    barra->mostraSezione(QString());
    mainMenu->show();
}

bool NVFinestra::chiaveScelta(QTableWidget* tabella, const QString& nessuna, QString& chiave)
{
    if (tabella->currentRow() < 0) {
        NVModale::mostra(msgAvviso, nessuna);
        return false;
    }
    const QTableWidgetItem* cella = tabella->item(tabella->currentRow(), 0);
    chiave = cella ? cella->text() : QString();
    return true;
}

// --- invoices and D.D.T.s ---------------------------------------------------------

void NVFinestra::addFattura()
{
    if (!prendiDocumento(moduloFattura, ".fatture",
                         tr("La sezione fatture è occupata da un'altro utente.\nRiprova più tardi.")))
        return;
    if (!moduloFattura->caricaClienti(QString())) {
        menuPrincipale();
        NVModale::mostra(msgInfo, tr("Nessun cliente trovato!\nPer creare una fattura\nè necessario inserire almeno "
                                     "un cliente!"));
        return;
    }
    moduloFattura->abilita(true);
    barra->mostraSezione(QStringLiteral("fatture"));
    moduloFattura->show();
    moduloFattura->setModo(0);
    moduloFattura->pulisciCampi();
    moduloFattura->preparaInserimento();
}

void NVFinestra::editFattura()
{
    QString id;
    if (!chiaveScelta(grigliaFat->tabella, tr("Nessuna fattura selezionata."), id))
        return;
    if (!prendiDocumento(moduloFattura, ".fatture",
                         tr("La sezione fatture è occupata da un'altro utente.\nRiprova più tardi.")))
        return;
    if (!moduloFattura->visFattura(id)) {
        nascondiTutto();
        NVModale::mostra(msgInfo, tr("Fattura inesistente!"));
        return;
    }
    NVRisultato ultima = sqlLock->queryConn("SELECT max(fatturaID) AS max FROM fatture");
    if (ultima && ultima.prossima())
        moduloFattura->abilita(ultima.campo(0) == id);
    moduloFattura->setModo(1);
    moduloFattura->show();
    moduloFattura->setFatturaID(id);
    moduloFattura->visRighe(id);
    moduloFattura->preparaModifica();
}

void NVFinestra::addBolla()
{
    if (!prendiDocumento(moduloBolla, ".bolle",
                         tr("La sezione documenti di trasporto è occupata da un'altro utente.\nRiprova più tardi.")))
        return;
    if (!moduloBolla->caricaFornitori(QString())) {
        menuPrincipale();
        NVModale::mostra(msgInfo, tr("Nessun fornitore trovato!\nPer creare un documento di trasporto\nè necessario "
                                     "inserire almeno un fornitore!"));
        return;
    }
    barra->mostraSezione(QStringLiteral("bolle"));
    moduloBolla->show();
    moduloBolla->setModo(0);
    moduloBolla->pulisciCampi();
    moduloBolla->preparaInserimento();
}

void NVFinestra::editBolla()
{
    QString id;
    if (!chiaveScelta(grigliaBol->tabella, tr("Nessun documento di trasporto selezionato."), id))
        return;
    if (!prendiDocumento(moduloBolla, ".bolle",
                         tr("La sezione documenti di trasporto è occupata da un'altro utente.\nRiprova più tardi.")))
        return;
    if (!moduloBolla->visBolla(id)) {
        nascondiTutto();
        NVModale::mostra(msgInfo, tr("Documento di trasporto inesistente!"));
        return;
    }
    moduloBolla->setModo(1);
    moduloBolla->show();
    moduloBolla->setBollaID(id);
    moduloBolla->visRighe(id);
    moduloBolla->preparaModifica();
}

void NVFinestra::visFatture()
{
    mostraElenco(QStringLiteral("fatture"), grigliaFat);
    grigliaFat->visFatture();
}

void NVFinestra::visBolle()
{
    mostraElenco(QStringLiteral("bolle"), grigliaBol);
    grigliaBol->visBolle();
}

// --- deadlines ----------------------------------------------------------------------

void NVFinestra::addScadenza()
{
    if (!prendiSezione({".scadenze"}, tr("La sezione scadenze è occupata da un'altro utente.\nRiprova più tardi.")))
        return;
    barra->mostraSezione(QStringLiteral("scadenze"));
    moduloScadenza->show();
    moduloScadenza->setModo(0);
    moduloScadenza->preparaInserimento();
}

void NVFinestra::editScadenza()
{
    QString id;
    if (!chiaveScelta(grigliaSca->tabella, tr("Nessuna scadenza selezionata."), id))
        return;
    nascondiTutto();
    if (!moduloScadenza->visScadenza(id)) {
        NVModale::mostra(msgInfo, tr("Scadenza inesistente!"));
        return;
    }
    moduloScadenza->setModo(1);
    moduloScadenza->show();
    moduloScadenza->setScadenzaID(id);
    moduloScadenza->preparaModifica();
}

void NVFinestra::visScadenze()
{
    mostraElenco(QStringLiteral("scadenze"), grigliaSca);
    grigliaSca->visScadenze();
}

// --- warehouse ------------------------------------------------------------------------

void NVFinestra::addMerce()
{
    if (!prendiSezione({".carico", ".articoli"}, tr("Il magazzino è occupato da un'altro utente.\nRiprova più tardi.")))
        return;
    if (!carico->caricaFornitori()) {
        menuPrincipale();
        NVModale::mostra(
            msgInfo,
            tr("Nessun fornitore trovato!\nPer caricare la merce è necessario inserire\nalmeno un fornitore!"));
        return;
    }
    if (!carico->caricaTipi()) {
        menuPrincipale();
        NVModale::mostra(msgInfo, tr("Nessuna tipologia di articoli trovata!\nPer caricare la merce è necessario "
                                     "creare prima\nun tipo di articolo!"));
        return;
    }
    barra->mostraSezione(QStringLiteral("magazzino"));
    carico->resetGriglia();
    carico->show();
    carico->comboFornitori->setFocus(Qt::OtherFocusReason);
}

// The warehouse view on a state; a state set here does not reload the view by
// itself, so the one load is the explicit one.
void NVFinestra::mostraMagazzino(int stato)
{
    scarico->show();
    azioneStampaEtichette->setEnabled(true);
    azioneStampaMagazzino->setEnabled(true);
    azionePrezzoAcquisto->setEnabled(true);
    scarico->comboStato->setCurrentIndex(stato);
    scarico->visMagazzino();
}

void NVFinestra::scaricoMerce()
{
    nascondiTutto(scarico);
    barra->mostraSezione(QStringLiteral("magazzino"));
    mostraMagazzino(0);
}

void NVFinestra::vendutaMerce()
{
    nascondiTutto(scarico);
    barra->mostraSezione(QStringLiteral("magazzino"));
    mostraMagazzino(1);
}

void NVFinestra::resoMerce()
{
    nascondiTutto(scarico);
    barra->mostraSezione(QStringLiteral("magazzino"));
    mostraMagazzino(2);
}

void NVFinestra::scaricoMerceFor()
{
    QString id;
    if (!chiaveScelta(grigliaFor->tabella, tr("Nessun fornitore selezionato."), id))
        return;
    nascondiTutto(scarico);
    scarico->caricaFornitori(id);
    mostraMagazzino(0);
}

void NVFinestra::editArticolo()
{
    const int selezionati = scarico->contaSelezionati(0);
    if (selezionati != 1) {
        NVModale::mostra(msgAvviso, selezionati == 0 ? tr("Nessun articolo selezionato.")
                                                     : tr("Devi selezionare solo un articolo."));
        return;
    }
    const QString id = scarico->tabella->chiave(scarico->getRigaSelezionata(0));
    // The piece's own state, not the view's filter, decides whether it can be edited.
    if (!moduloArticolo->visArticolo(id)) {
        NVModale::mostra(msgInfo, tr("Articolo inesistente!"));
        return;
    }
    nascondiTutto();
    apriModifica(moduloArticolo, tr("Visualizza articolo "));
    moduloArticolo->setArticoloID(id);
    moduloArticolo->visOpzioni();
}

// --- lists and records --------------------------------------------------------------

void NVFinestra::mostraElenco(const QString& sezione, QWidget* griglia)
{
    nascondiTutto();
    barra->mostraSezione(sezione);
    griglia->show();
}

void NVFinestra::visFornitori()
{
    mostraElenco(QStringLiteral("fornitori"), grigliaFor);
    grigliaFor->visFornitori();
}

void NVFinestra::addFornitore()
{
    nascondiTutto();
    barra->mostraSezione(QStringLiteral("fornitori"));
    moduloFornitore->show();
    moduloFornitore->setModo(0);
    moduloFornitore->preparaInserimento();
    moduloFornitore->pulisciCampi();
}

void NVFinestra::editFornitore()
{
    QString id;
    if (!chiaveScelta(grigliaFor->tabella, tr("Nessun fornitore selezionato."), id))
        return;
    if (!moduloFornitore->visFornitore(id)) {
        NVModale::mostra(msgInfo, tr("Fornitore inesistente!"));
        return;
    }
    nascondiTutto();
    moduloFornitore->setModo(1);
    moduloFornitore->setFornitoreID(id);
    moduloFornitore->visIndirizziReso();
    moduloFornitore->preparaModifica();
    moduloFornitore->show();
}

void NVFinestra::visServizi()
{
    mostraElenco(QStringLiteral("servizi"), grigliaSer);
    grigliaSer->visServizi();
}

void NVFinestra::addServizio()
{
    nascondiTutto();
    barra->mostraSezione(QStringLiteral("servizi"));
    moduloServizio->show();
    moduloServizio->setModo(0);
    moduloServizio->preparaInserimento();
    moduloServizio->pulisciCampi();
}

void NVFinestra::editServizio()
{
    QString id;
    if (!chiaveScelta(grigliaSer->tabella, tr("Nessun servizio selezionato."), id))
        return;
    if (!moduloServizio->visServizio(id)) {
        NVModale::mostra(msgInfo, tr("Servizio inesistente!"));
        return;
    }
    nascondiTutto();
    moduloServizio->setModo(1);
    moduloServizio->show();
    moduloServizio->preparaModifica();
    moduloServizio->setServizioID(id);
}

void NVFinestra::visTipoArt()
{
    mostraElenco(QStringLiteral("tipologie"), grigliaTipoArt);
    grigliaTipoArt->visTipoArt();
}

void NVFinestra::addTipoArt()
{
    nascondiTutto();
    barra->mostraSezione(QStringLiteral("tipologie"));
    apriInserimento(moduloTipoArticolo, tr("Crea"), "tipi_add", tr("Crea nuova tipologia articoli "));
}

// An article type cannot change while another workstation loads goods; the
// lock is only tested here, and the form tests it again before saving.
void NVFinestra::editTipoArt()
{
    QString id;
    if (!chiaveScelta(grigliaTipoArt->tabella, tr("Nessuna tipologia di articoli selezionata."), id))
        return;
    nascondiTutto();
    if (!sqlLock->connetti()) {
        menuPrincipale();
        return;
    }
    const bool libera = sqlLock->sezioneLibera(QStringLiteral(".carico"));
    // A failed test has already been reported; only a real answer is "busy".
    const bool risposta = sqlLock->isErrore(0);
    sqlLock->disconnetti();
    if (!libera) {
        if (risposta)
            NVModale::mostra(msgAvviso, tr("Un'altro utente sta occupando la sezione tipologia articoli,\nnon posso "
                                           "modificare la tipologia adesso. Riprova più tardi."));
        menuPrincipale();
        return;
    }
    if (!moduloTipoArticolo->visTipoArticolo(id)) {
        NVModale::mostra(msgInfo, tr("Tipologia di articolo inesistente!"));
        return;
    }
    apriModifica(moduloTipoArticolo, tr("Visualizza tipologia articoli "));
    moduloTipoArticolo->setTipoArticoloID(id);
}

// --- option lists -------------------------------------------------------------------

void NVFinestra::visOpzioni(const QString& tabella, const QString& campoID)
{
    mostraElenco(tabella, grigliaOpt);
    grigliaOpt->setTabella(tabella);
    grigliaOpt->setCampoID(campoID);
    grigliaOpt->visOption();
    moduloOpzione->setTabella(tabella);
    moduloOpzione->setCampoID(campoID);
}

// An insert needs only the table; the key column stays as the last list set it.
void NVFinestra::addOpzione(const QString& tabella, const char* icona, const QString& titolo)
{
    nascondiTutto();
    barra->mostraSezione(tabella);
    moduloOpzione->setTabella(tabella);
    apriInserimento(moduloOpzione, tr("Inserisci"), icona, titolo);
}

// The option form works on the table of the list last opened, which is the
// list the selected row comes from.
void NVFinestra::editOpzioneDi(const QString& nessuna, const QString& inesistente, const QString& titolo)
{
    QString id;
    if (!chiaveScelta(grigliaOpt->tabella, nessuna, id))
        return;
    if (!moduloOpzione->visOpzione(id)) {
        NVModale::mostra(msgInfo, inesistente);
        return;
    }
    nascondiTutto();
    apriModifica(moduloOpzione, titolo);
    moduloOpzione->setOpzioneID(id);
}

void NVFinestra::editOpzione()
{
    const QString tabella = grigliaOpt->getTabella();
    if (tabella == QLatin1String("colori"))
        editColore();
    else if (tabella == QLatin1String("fondi"))
        editFondo();
    else if (tabella == QLatin1String("tacchi"))
        editTacco();
    else if (tabella == QLatin1String("stagioni"))
        editStagione();
}

void NVFinestra::visColori()
{
    visOpzioni(QStringLiteral("colori"), QStringLiteral("coloreID"));
}

void NVFinestra::addColore()
{
    addOpzione(QStringLiteral("colori"), "colori_add", tr("Inserisci nuovo colore "));
}

void NVFinestra::editColore()
{
    editOpzioneDi(tr("Nessun colore selezionato."), tr("Colore inesistente!"), tr("Visualizza colore "));
}

void NVFinestra::visFondi()
{
    visOpzioni(QStringLiteral("fondi"), QStringLiteral("fondoID"));
}

void NVFinestra::addFondo()
{
    addOpzione(QStringLiteral("fondi"), "fondi_add", tr("Inserisci nuovo fondo "));
}

void NVFinestra::editFondo()
{
    editOpzioneDi(tr("Nessun fondo selezionato."), tr("Fondo inesistente!"), tr("Visualizza fondo "));
}

void NVFinestra::visTacchi()
{
    visOpzioni(QStringLiteral("tacchi"), QStringLiteral("taccoID"));
}

void NVFinestra::addTacco()
{
    addOpzione(QStringLiteral("tacchi"), "tacchi_add", tr("Inserisci nuovo tacco "));
}

void NVFinestra::editTacco()
{
    editOpzioneDi(tr("Nessun tacco selezionato."), tr("Tacco inesistente!"), tr("Visualizza tacco "));
}

void NVFinestra::visStagioni()
{
    visOpzioni(QStringLiteral("stagioni"), QStringLiteral("stagioneID"));
}

void NVFinestra::addStagione()
{
    addOpzione(QStringLiteral("stagioni"), "stagioni_add", tr("Inserisci nuova stagione "));
}

void NVFinestra::editStagione()
{
    editOpzioneDi(tr("Nessuna stagione selezionata."), tr("Stagione inesistente!"), tr("Visualizza stagione "));
}

// --- statistics ------------------------------------------------------------------

// The warehouse view left here hides the purchase prices before the page is
// built, so the page shows them as every other screen does.
void NVFinestra::visStatistiche(int pagina)
{
    nascondiTutto(stat);
    stat->mostraTab(pagina);
    barra->mostraSezione(QStringLiteral("statistiche"));
    stat->show();
}

void NVFinestra::visStatAndamenti()
{
    visStatistiche(1);
}

void NVFinestra::visStatStatistiche()
{
    visStatistiche(2);
}
