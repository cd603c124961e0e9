#include "NVFinestra.h"

#include "NVArticolo.h"
#include "NVAzienda.h"
#include "NVBarra.h"
#include "NVBolla.h"
#include "NVCarico.h"
#include "NVCliente.h"
#include "NVConnessione.h"
#include "NVCursoreOccupato.h"
#include "NVDialogBCode.h"
#include "NVDialogBackup.h"
#include "NVDialogInfo.h"
#include "NVDialogPref.h"
#include "NVDialogScadenza.h"
#include "NVDialogSetup.h"
#include "NVDialogStampe.h"
#include "NVEscape.h"
#include "NVFattura.h"
#include "NVFornitore.h"
#include "NVGrigliaBol.h"
#include "NVGrigliaCli.h"
#include "NVGrigliaFat.h"
#include "NVGrigliaFor.h"
#include "NVGrigliaOpt.h"
#include "NVGrigliaSca.h"
#include "NVGrigliaSer.h"
#include "NVGrigliaTipoArt.h"
#include "NVMainMenu.h"
#include "NVModale.h"
#include "NVOption.h"
#include "NVPezzi.h"
#include "NVRiserva.h"
#include "NVScadenza.h"
#include "NVScadenze.h"
#include "NVScarico.h"
#include "NVServizio.h"
#include "NVSospese.h"
#include "NVStampante.h"
#include "NVStat.h"
#include "NVTipoArticolo.h"
#include "NVsql.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <memory>

namespace {

const char* const versione = "1.0.0";

template <typename T> T* nomina(T* oggetto, const char* nome)
{
    oggetto->setObjectName(QLatin1String(nome));
    return oggetto;
}

} // namespace

NVFinestra::NVFinestra(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(tr("Norvel! ") + QLatin1String(versione));
    avviato = controllaDb();
    if (!avviato)
        return;
    creaAttrezzi();
    creaMenu();
    sqlLock = nomina(new NVsql(this), "sqlLock");
    sql = nomina(new NVsql(this), "sql");
    mainMenu = new NVMainMenu(this);
    barra = new NVBarra(this);
    barra->setToolBar(barraAttrezzi);
    barra->mostraSezione(QString());
    creaSchermate();
    creaMessaggi();
    creaDialoghi();
    riempiMenu();
    // Every screen is whole at this size; the window never gets smaller.
    setMinimumSize(larghezzaMinima, altezzaMinima);
    resize(larghezzaMinima, altezzaMinima);
    setWindowState(Qt::WindowMaximized);
    collega();
    const Riparazione riparazione = riparaFlag();
    const bool risponde = serverRisponde();
    if (riparazione == Riparazione::fallita)
        riportaAvvio(sql->messaggioErrore(tr("Il server del database non ha risposto durante le operazioni di avvio "
                                             "sugli articoli di fatture e D.D.T.\nNon serve controllare nulla: il "
                                             "programma le ripete al prossimo avvio.")),
                     risponde);
    mostraSospese([this] { return NVSospese::regolaAllAvvio(sql->getImpostazioni()); });
    // A server still silent is not waited for again by each of the steps
    // that follow, each failing with a box of its own: the window opens as
    // usual, and the next action finds the server as it finds it.
    if (risponde)
        completaAvvio();
}

NVFinestra::~NVFinestra() = default;

// Each step goes through passoAvvio: a connection that lost its answer is
// not the server, and a box says that the server cannot be reached only when
// a new connection finds it so.
void NVFinestra::completaAvvio()
{
    // Records of writes too old to be looked up any more go; a failure is
    // only logged, and the next start tries again. A removal whose answer
    // was lost may or may not be done: it is not sent again.
    for (const QString& registro : NVEsito::tabelleRegistro()) {
        const auto pulizia = [&] { sql->rawEsegui(NVEsito::puliziaRegistro(registro).toStdString(), false); };
        if (passoAvvio(*sql, false, pulizia) == Passo::muto)
            return;
    }
    // The company is asked for only when the server answered that it has
    // none: after a failed look-up the archive may well hold one, and the
    // first command that opens a section asks the server again.
    const Passo azienda = passoAvvio(*sqlLock, true, [this] { statoAzienda = aziendaPresente(); });
    if (azienda == Passo::muto)
        return;
    if (azienda == Passo::eseguito && statoAzienda == Azienda::ignota)
        riportaAvvio(sqlLock->messaggioErrore(), true);
    if (statoAzienda == Azienda::mancante)
        richiediAzienda();
    controllaScadenze();
}

// A step of the start after the repairs, whose statement `passo` sends
// one-shot on `conn`. When it failed for want of its connection (an answer
// that never came, a connection lost or not opened), a new connection is
// tried, within the usual bounds: answered, a read (`ripetibile`) is sent
// once more on it, and any other step is left to the next start; still
// silent, the steps that follow are left to the next start too, and the one
// box says so (muto). A step that failed for a reason of its own (eseguito,
// `conn` holding why) is told, or only logged, by its caller.
NVFinestra::Passo NVFinestra::passoAvvio(NVsql& conn, bool ripetibile, const std::function<void()>& passo)
{
    passo();
    if (!senzaConnessione(conn))
        return Passo::eseguito;
    if (!connessioneNuova())
        return avvioMuto();
    if (!ripetibile)
        return Passo::lasciato;
    passo();
    if (!senzaConnessione(conn))
        return Passo::eseguito;
    return connessioneNuova() ? Passo::lasciato : avvioMuto();
}

bool NVFinestra::senzaConnessione(const NVsql& conn)
{
    return conn.isErrore(1) && !conn.isRespinto();
}

NVFinestra::Passo NVFinestra::avvioMuto()
{
    riportaAvvio(NVsql::messaggioServerPerso(), false);
    return Passo::muto;
}

// A connection whose answer never came leaves the server silent, though it
// may have lost only that connection: a new one is tried. True when it
// answers, or when no connection was found silent.
bool NVFinestra::serverRisponde()
{
    return !NVConnessione::isServerMuto() || connessioneNuova();
}

// Within the usual bounds of a connection; one that answers is kept for the
// next statement.
bool NVFinestra::connessioneNuova()
{
    auto prova = std::make_unique<NVConnessione>();
    if (!prova->apri(sql->getImpostazioni()))
        return false;
    NVRiserva::restituisci(sql->getImpostazioni(), std::move(prova));
    return true;
}

// What stopped a step of the start, `guasto` (none when empty), told in one
// box, which also says when the deadline reminders are not shown.
void NVFinestra::riportaAvvio(const QString& guasto, bool scadenzeControllate)
{
    QStringList righe;
    if (!guasto.isEmpty())
        righe << guasto;
    if (!scadenzeControllate)
        righe << tr("Le scadenze da pagare non sono state controllate: il programma le mostra al prossimo avvio.");
    NVModale::mostra(msgErrore, righe.join(QLatin1Char('\n')));
}

// --- start-up check -----------------------------------------------------------

bool NVFinestra::controllaDb()
{
    proteggiImpostazioni();
    NVsql controllo(this);
    dialogSetup = new NVDialogSetup(this);
    for (QString motivo = preparaDb(controllo); !motivo.isEmpty(); motivo = preparaDb(controllo)) {
        // A full server, or an account locked while a backup is restored,
        // has the right settings: only waiting helps.
        if (!(controllo.isRespinto() ? chiediRiprova(motivo) : chiediImpostazioni(controllo, motivo)))
            return false;
    }
    if (controllo.dbPiuRecente()) {
        const QString attuale = QString::number(controllo.getVersioneDb(), 'f', 1);
        QMessageBox* errore = NVModale::creaErrore(this);
        NVModale::mostra(errore, tr("Versione del database errata! Necessaria ") +
                                     QLatin1String(NVsql::versioneProgramma) + tr(" attuale ") + attuale +
                                     tr(".\nNon posso avviare il programma!"));
        return false;
    }
    return true;
}

// config.cfg holds the database password: a file that other users of this
// computer may read is made private before anything reads it, and the user
// is told once.
void NVFinestra::proteggiImpostazioni()
{
    const QString nome = QString::fromLatin1(NVImpostazioni::nomeFile);
    const NVImpostazioni::Accesso accesso = NVImpostazioni::rendiPrivato(nome);
    if (accesso == NVImpostazioni::Accesso::Privato)
        return;
    QMessageBox* avviso = NVModale::creaAvviso(this);
    if (accesso == NVImpostazioni::Accesso::Ristretto)
        NVModale::mostra(avviso, tr("Il file delle impostazioni %1, che contiene la password del database,\n"
                                    "era leggibile da altri utenti di questo computer.\n"
                                    "Ora può leggerlo e modificarlo solo il suo proprietario.")
                                     .arg(nome));
    else
        NVModale::mostra(avviso, tr("Il file delle impostazioni %1, che contiene la password del database,\n"
                                    "è leggibile da altri utenti di questo computer e non posso cambiarne i "
                                    "permessi.\nChiedi al suo proprietario di renderlo privato.")
                                     .arg(nome));
    delete avviso;
}

// Reaches the server, creates the database when it is missing, converts one
// made in Latin-1 and completes it from the creation script when it lacks the
// mark or any table. Returns why the database is not ready, empty when it is.
QString NVFinestra::preparaDb(NVsql& controllo)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString motivo = motivoDb(controllo);
    QApplication::restoreOverrideCursor();
    return motivo;
}

QString NVFinestra::motivoDb(NVsql& controllo)
{
    const QString difetto = controllo.getImpostazioni().difetto();
    if (!difetto.isEmpty())
        return difetto;
    if (!controllo.testServer())
        return motivoPasso(controllo, tr("Collegamento al database non riuscito: %1."));
    if (!controllo.testDb() && (controllo.isRespinto() || !controllo.creaDb()))
        return motivoPasso(controllo, tr("Impossibile creare il database: %1."));
    if (controllo.dbDaAggiornare() && !aggiornaDb(controllo))
        return motivoPasso(controllo, tr("Impossibile convertire il database: %1."));
    if ((controllo.dbVuoto() || controllo.dbIncompleto()) && !controllo.resetDb())
        return motivoPasso(controllo, tr("Impossibile riempire il database: %1."));
    return QString();
}

// A database of an earlier version is converted in place, which on years of
// stock takes minutes: a window says what is being done meanwhile.
bool NVFinestra::aggiornaDb(NVsql& controllo)
{
    QProgressDialog avanzamento(tr("Aggiornamento del database in corso…"), QString(), 0, 0, this);
    avanzamento.setWindowTitle(tr("Aggiornamento del database"));
    avanzamento.setWindowModality(Qt::WindowModal);
    avanzamento.setMinimumDuration(0);
    avanzamento.setMinimumWidth(420);
    avanzamento.show();
    QCoreApplication::processEvents();
    return controllo.aggiornaDb([&avanzamento](const QString& passo) {
        avanzamento.setLabelText(tr("Aggiornamento del database in corso…\n%1").arg(passo));
        QCoreApplication::processEvents();
    });
}

// A failed step tells the settings dialog what stopped it in the program's
// words, or a server that turned the settings away for now its own box; the
// server's own text is in the log.
QString NVFinestra::motivoPasso(const NVsql& controllo, const QString& passo)
{
    return controllo.isRespinto() ? controllo.messaggioErrore() : passo.arg(controllo.motivoGuasto());
}

// The server refuses more connections, or the program's account while a
// backup is restored: the user may try again once another workstation has
// closed the program or the restore has ended, or leave it.
bool NVFinestra::chiediRiprova(const QString& messaggio)
{
    QMessageBox* box = NVModale::creaErrore(this);
    box->setStandardButtons(QMessageBox::Retry | QMessageBox::Close);
    box->button(QMessageBox::Retry)->setText(tr("Riprova"));
    box->button(QMessageBox::Close)->setText(tr("Esci dal programma"));
    box->setEscapeButton(QMessageBox::Close);
    box->setText(messaggio);
    // Shown even when a failure of this check already silenced the boxes of
    // the action: this is the question that decides whether the program starts.
    const int risposta = NVModale::esegui(box);
    delete box;
    return risposta == QMessageBox::Retry;
}

// Shows the settings as the file holds them, with why they are asked;
// saved settings are written back whether or not they work, so the next
// showing starts from them. A file that cannot be rewritten keeps the
// settings it had, and the user is told.
bool NVFinestra::chiediImpostazioni(NVsql& controllo, const QString& motivo)
{
    dialogSetup->setServerAddr(controllo.getServerAddr());
    dialogSetup->setServerPort(controllo.getServerPort());
    dialogSetup->setUserLog(controllo.getUserLog());
    dialogSetup->setUserPwd(controllo.getUserPwd());
    dialogSetup->setDbName(controllo.getDbName());
    dialogSetup->setMotivo(motivo);
    if (NVModale::esegui(dialogSetup) != QDialog::Accepted)
        return false;
    if (!controllo.scriviConfig(dialogSetup->getServerAddr(), dialogSetup->getServerPort(), dialogSetup->getUserLog(),
                                dialogSetup->getUserPwd(), dialogSetup->getDbName())) {
        QMessageBox* avviso = NVModale::creaAvviso(this);
        NVModale::mostra(avviso, tr("Impossibile salvare le impostazioni nel file %1: il file resta com'era.")
                                     .arg(QString::fromLatin1(NVImpostazioni::nomeFile)));
        delete avviso;
    }
    return true;
}

// --- construction -------------------------------------------------------------

void NVFinestra::creaSchermate()
{
    carico = nomina(new NVCarico(this), "carico");
    scarico = nomina(new NVScarico(this), "scarico");
    moduloFornitore = nomina(new NVFornitore(this), "moduloFornitore");
    moduloCliente = nomina(new NVCliente(this), "moduloCliente");
    moduloServizio = nomina(new NVServizio(this), "moduloServizio");
    moduloScadenza = nomina(new NVScadenza(this), "moduloScadenza");
    moduloBolla = nomina(new NVBolla(this), "moduloBolla");
    moduloFattura = nomina(new NVFattura(this), "moduloFattura");
    moduloAzienda = nomina(new NVAzienda(this), "moduloAzienda");
    moduloArticolo = nomina(new NVArticolo(this), "moduloArticolo");
    moduloOpzione = nomina(new NVOption(this), "moduloOpzione");
    grigliaFor = nomina(new NVGrigliaFor(this), "grigliaFor");
    grigliaCli = nomina(new NVGrigliaCli(this), "grigliaCli");
    grigliaSer = nomina(new NVGrigliaSer(this), "grigliaSer");
    grigliaBol = nomina(new NVGrigliaBol(this), "grigliaBol");
    grigliaFat = nomina(new NVGrigliaFat(this), "grigliaFat");
    grigliaSca = nomina(new NVGrigliaSca(this), "grigliaSca");
    // The loading screen owns the size labels and option names that the two
    // article-type screens are built from.
    moduloTipoArticolo = nomina(new NVTipoArticolo(this), "moduloTipoArticolo");
    moduloTipoArticolo->setCampi(carico->getMisure(), carico->getOpzioni());
    grigliaTipoArt = nomina(new NVGrigliaTipoArt(this), "grigliaTipoArt");
    grigliaTipoArt->setCampi(carico->getMisure(), carico->getOpzioni(), carico->getColonnaIva(),
                             carico->getColonnaOpzioni());
    grigliaOpt = nomina(new NVGrigliaOpt(this), "grigliaOpt");
    stat = nomina(new NVStat(this), "stat");
}

void NVFinestra::creaMessaggi()
{
    msgInfo = nomina(NVModale::creaInfo(this), "msgInfo");
    msgAvviso = nomina(NVModale::creaAvviso(this), "msgAvviso");
    msgErrore = nomina(NVModale::creaErrore(this), "msgErrore");
    msgScegli = nomina(NVModale::creaScegli(this), "msgScegli");
}

void NVFinestra::creaDialoghi()
{
    dialogScadenza = nomina(new NVDialogScadenza(this), "dialogScadenza");
    dialogStampe = nomina(new NVDialogStampe(this), "dialogStampe");
    dialogPref = nomina(new NVDialogPref(this), "dialogPref");
    stampante = nomina(new NVStampante(this), "stampante");
    dialogBackup = nomina(new NVDialogBackup(this), "dialogBackup");
    dialogBCode = nomina(new NVDialogBCode(this), "dialogBCode");
    dialogInfo = nomina(new NVDialogInfo(this), "dialogInfo");
}

QList<QWidget*> NVFinestra::schermate() const
{
    return {mainMenu,       stat,           moduloAzienda,  moduloFornitore, grigliaFor,    moduloCliente,
            grigliaCli,     moduloServizio, grigliaSer,     moduloScadenza,  grigliaSca,    moduloTipoArticolo,
            grigliaTipoArt, carico,         moduloArticolo, scarico,         moduloOpzione, grigliaOpt,
            moduloFattura,  grigliaFat,     moduloBolla,    grigliaBol};
}

// --- start-up repairs ---------------------------------------------------------

// Realigns the D.D.T. and invoice flags of the pieces with the saved
// documents, and takes the pieces still on a document that is no longer
// there off it (NVPezzi::riparaBolle, riparaFatture). Each section is
// repaired only while this workstation holds its lock, so the document
// another workstation has open keeps its pieces. An archive that another
// workstation holds, or a server gone, ends the repairs at the first failed
// statement; the next start repairs again. A repair whose answer was lost
// may or may not be done, and either way the next start does it again: the
// user is told so, and has nothing to check.
NVFinestra::Riparazione NVFinestra::riparaFlag()
{
    const Riparazione bolle = riparaSezione(QStringLiteral(".bolle"), NVPezzi::riparaBolle());
    if (bolle != Riparazione::fatta)
        return bolle;
    // Extra rows removed from an invoice that was never saved, then the
    // pieces' flags.
    return riparaSezione(QStringLiteral(".fatture"),
                         QStringList{QStringLiteral("DELETE FROM fatture_elementi_extra WHERE da_cancellare='1'")} +
                             NVPezzi::riparaFatture());
}

// A section held elsewhere is skipped, not failed. A failed statement is
// told once the section is free again, so no other workstation waits on the
// box.
NVFinestra::Riparazione NVFinestra::riparaSezione(const QString& suffisso, const QStringList& istruzioni)
{
    if (!sqlLock->connetti())
        return Riparazione::nonCollegata;
    bool riuscita = true;
    if (sqlLock->prendiSezione(suffisso)) {
        for (auto i = istruzioni.cbegin(); riuscita && i != istruzioni.cend(); ++i) {
            sql->rawEsegui(i->toStdString(), false);
            riuscita = sql->isErrore(0);
        }
    }
    sqlLock->disconnetti();
    return riuscita ? Riparazione::fatta : Riparazione::fallita;
}

// --- writes left unknown ---------------------------------------------------------

// The saves without an answer: at start those an earlier run kept, told
// once the server is reached; at exit those still pending, each looked up
// and told, one still unknown kept for the next start. The look-ups run
// under the busy cursor; their outcome is told in one box, also right after
// a failure of the start's repairs: those found are no longer kept, so this
// box is the only time they are told.
void NVFinestra::mostraSospese(const std::function<QString()>& regola)
{
    QString testo;
    {
        const NVCursoreOccupato occupato;
        testo = regola();
    }
    if (!testo.isEmpty())
        NVModale::mostraComunque(msgAvviso, testo);
}

// The pickers' reservations are settled as their forms are left, then every
// write pending is looked up: all told in one box.
void NVFinestra::regolaUscita()
{
    mostraSospese([this] {
        const QStringList prenotazioni = moduloFattura->lasciaPrenotazioni() + moduloBolla->lasciaPrenotazioni();
        return NVSospese::regolaAllUscita(sql->getImpostazioni(), prenotazioni);
    });
}

// --- first run ----------------------------------------------------------------

NVFinestra::Azienda NVFinestra::aziendaPresente()
{
    NVRisultato azienda = sqlLock->rawQuery("SELECT * FROM aziende WHERE aziendaID='1'");
    if (!azienda)
        return Azienda::ignota;
    return azienda.numRighe() == 1 ? Azienda::presente : Azienda::mancante;
}

bool NVFinestra::aziendaAccertata()
{
    if (statoAzienda != Azienda::ignota)
        return true;
    statoAzienda = aziendaPresente();
    if (statoAzienda == Azienda::mancante)
        richiediAzienda();
    else if (statoAzienda == Azienda::ignota)
        sqlLock->riportaErrore();
    return statoAzienda == Azienda::presente;
}

std::function<void()> NVFinestra::sezione(void (NVFinestra::*comando)())
{
    return [this, comando] {
        if (aziendaAccertata())
            (this->*comando)();
    };
}

void NVFinestra::richiediAzienda()
{
    NVModale::mostra(msgAvviso, tr("Prima di potere usare il programma è necessario inserire\ni dati della tua "
                                   "azienda nel modulo sottostante."));
    nascondiTutto();
    bloccaMenu(true);
    moduloAzienda->show();
    moduloAzienda->preparaInserimento();
    moduloAzienda->pulisciCampi();
}

void NVFinestra::bloccaMenu(bool blocca)
{
    for (QAction* azione : {azioneNuovoFornitore, azioneNuovoCliente, azioneNuovaFattura, azioneNuovoDdt})
        azione->setEnabled(!blocca);
    for (QMenu* menu : {menuVisualizza, menuMagazzino, menuArticoli, menuStatistiche})
        menu->setEnabled(!blocca);
}

// --- deadline reminders -------------------------------------------------------

// One pass over the unpaid deadlines due within 15 days or overdue, earliest
// first. The rows are all read before the first reminder opens; rows that
// could not be read are told as deadlines not checked, which the next start
// shows.
void NVFinestra::controllaScadenze()
{
    NVRisultato scadenze;
    const Passo passo = passoAvvio(*sqlLock, true, [&] {
        scadenze = sqlLock->rawQuery("SELECT * FROM scadenze WHERE stato=0 AND "
                                     "data_scadenza<=DATE_SUB(CURDATE(),INTERVAL -15 DAY) ORDER BY data_scadenza");
    });
    if (passo == Passo::muto)
        return;
    if (!scadenze) {
        riportaAvvio(passo == Passo::eseguito ? sqlLock->messaggioErrore() : QString(), false);
        return;
    }
    while (scadenze.prossima()) {
        dialogScadenza->setScadenzaID(scadenze.campo(0));
        dialogScadenza->setDescrizione(scadenze.campo(2));
        dialogScadenza->setSomma(scadenze.campo(5));
        dialogScadenza->setNote(scadenze.campo(3));
        dialogScadenza->setData(scadenze.campo(6));
        dialogScadenza->setWindowTitle(tr("In scadenza:"));
        NVModale::esegui(dialogScadenza);
        if (dialogScadenza->isIgnoraTutti())
            return;
        if (dialogScadenza->isPagato())
            segnaPagata(scadenze.campo(0));
    }
}

// Only a deadline that still exists unpaid is marked, as the list marks it
// (a new token, so a form open on it elsewhere cannot set it back): one
// deleted or paid by another workstation since the list was read is
// reported as such.
void NVFinestra::segnaPagata(const QString& id)
{
    if (!sqlLock->esegui(NVScadenze::cambioStato(id, QStringLiteral("1")))) {
        NVModale::mostra(msgErrore,
                         tr("Attenzione! La scadenza NON è stata segnata come pagata\na causa di un errore."));
        return;
    }
    if (sqlLock->getRighe() > 0) {
        NVModale::mostra(msgAvviso, tr("La scadenza è stata segnata come PAGATA!"));
        return;
    }
    NVRisultato riga = sqlLock->query(QStringLiteral("SELECT stato FROM scadenze WHERE scadenzaID=") + sqlValore(id));
    if (!riga)
        return;
    NVModale::mostra(msgAvviso, riga.numRighe() == 0
                                    ? tr("La scadenza non esiste più: è stata cancellata da un altro utente.\n"
                                         "Non è stata segnata come pagata.")
                                    : tr("La scadenza era già stata segnata come pagata da un altro utente."));
}

// --- geometry -------------------------------------------------------------------

// The screens are laid out for the window's own size, whatever state it
// reports: a kiosk session without a window manager keeps an 800x550 window
// that calls itself maximised. Their layouts leave the bottom 50 pixels of
// the height they are given to the frame of the window they were drawn for,
// so the window's height goes to them with those 50 pixels added: the
// screens then end at its bottom edge.
void NVFinestra::ridimensiona()
{
    barraMenu->setGeometry(0, 0, 3000, 20);
    const int w = width();
    const int h = height() + cornice;
    grigliaFor->ridimensiona(w, h);
    grigliaCli->ridimensiona(w, h);
    grigliaSer->ridimensiona(w, h);
    grigliaSca->ridimensiona(w, h);
    scarico->ridimensiona(w, h);
    carico->ridimensiona(w, h);
    moduloFattura->ridimensiona(w, h);
    moduloBolla->ridimensiona(w, h);
    grigliaTipoArt->ridimensiona(w, h);
    grigliaOpt->ridimensiona(w, h);
    grigliaFat->ridimensiona(w, h);
    grigliaBol->ridimensiona(w, h);
    stat->ridimensiona(w, h);
}

void NVFinestra::resizeEvent(QResizeEvent* evento)
{
    Q_UNUSED(evento)
    if (avviato)
        ridimensiona();
}

// --- exit -----------------------------------------------------------------------

void NVFinestra::closeEvent(QCloseEvent* evento)
{
    if (!avviato) {
        evento->accept();
        return;
    }
    if (NVModale::mostra(msgScegli, tr("Vuoi veramente uscire dal programma?")) != QMessageBox::Yes) {
        evento->ignore();
        return;
    }
    regolaUscita();
    evento->accept();
}

// Ends the event loop without closing the window, so the question is asked
// once.
void NVFinestra::Esci()
{
    if (NVModale::mostra(msgScegli, tr("Vuoi veramente uscire dal programma?")) != QMessageBox::Yes)
        return;
    regolaUscita();
    QCoreApplication::exit(0);
}
