#pragma once

#include <QMainWindow>
#include <functional>
#include <initializer_list>
#include <vector>

class NVArticolo;
class NVAzienda;
class NVBarra;
class NVBolla;
class NVCarico;
class NVCliente;
class NVDialogBCode;
class NVDialogBackup;
class NVDialogInfo;
class NVDialogPref;
class NVDialogScadenza;
class NVDialogSetup;
class NVDialogStampe;
class NVFattura;
class NVFornitore;
class NVGrigliaBol;
class NVGrigliaCli;
class NVGrigliaFat;
class NVGrigliaFor;
class NVGrigliaOpt;
class NVGrigliaSca;
class NVGrigliaSer;
class NVGrigliaTipoArt;
struct NVImpostazioni;
class NVMainMenu;
class NVModuloDocumento;
class NVOption;
class NVOrologio;
class NVScadenza;
class NVScarico;
class NVServizio;
class NVStampante;
class NVStat;
class NVTipoArticolo;
class NVsql;
class QAction;
class QGroupBox;
class QMenu;
class QMenuBar;
class QMessageBox;
class QTableWidget;
class QToolBar;

// The program's one main window. Its constructor runs the whole start-up
// (database check, screens, repairs, first-run request); afterwards every
// command that changes the screen passes through its slots, which hide the
// current screen, give up or take the section locks and show the next one.
class NVFinestra : public QMainWindow
{
    Q_OBJECT

public:
    explicit NVFinestra(QWidget* parent = nullptr);
    ~NVFinestra() override;

    // False when the start-up check decided that the program must end: the
    // window is then incomplete and must not be shown.
    bool isAvviato() const { return avviato; }

    // The smallest window; the screens lie whole inside it.
    static constexpr int larghezzaMinima = 800;
    static constexpr int altezzaMinima = 550;

    void ridimensiona();
    // What the server has said of the company's row: there, not there, or
    // nothing yet (a look-up that failed).
    enum class Azienda { presente, mancante, ignota };
    // Asks the server; a failed look-up is not shown here, and sqlLock
    // holds why it failed.
    Azienda aziendaPresente();
    void bloccaMenu(bool blocca);
    void richiediAzienda();
    // `destinazione`: the screen shown next, when the switch is to a screen.
    void nascondiTutto(const QWidget* destinazione = nullptr);
    // Before an action of the screen that holds a section (save, add rows,
    // pickers): true when its section is still held, or taken again after
    // the lock connection was lost (server restart, link reset, idle time
    // out, session ended). False when the server cannot be reached, or when
    // another workstation took the section meanwhile: both are told once,
    // and the screen stays as it is, so that a later try can work. Whether
    // the lock connection holds it is asked of the server, in one round trip.
    bool confermaSezione();
    // What the last confermaSezione() found: the section still held, taken
    // again (what the form shows may have been changed meanwhile by another
    // workstation), or not held.
    enum class Sezione { tenuta, ripresa, persa };
    Sezione statoSezione() const { return ultimaSezione; }
    bool sezioneRipresa() const { return ultimaSezione == Sezione::ripresa; }
    NVFornitore* getNVFornitoreP() const { return moduloFornitore; }

    // Read directly by the screens: the lock connection, the start menu and
    // the section bar.
    NVsql* sqlLock = nullptr;
    NVMainMenu* mainMenu = nullptr;
    NVBarra* barra = nullptr;

public slots:
    void menuPrincipale();
    void controllaScadenze();
    void addMerce();
    void scaricoMerce();
    void scaricoMerceFor();
    void resoMerce();
    void addBolla();
    void editBolla();
    void visBolle();
    void addFattura();
    void editFattura();
    void visFatture();
    void vendutaMerce();
    void addFornitore();
    void editFornitore();
    void visFornitori();
    void addScadenza();
    void editScadenza();
    void visScadenze();
    void addTipoArt();
    void editTipoArt();
    void visTipoArt();
    void editArticolo();
    void editOpzione();
    void addColore();
    void editColore();
    void visColori();
    void addFondo();
    void editFondo();
    void visFondi();
    void addTacco();
    void editTacco();
    void visTacchi();
    void addStagione();
    void editStagione();
    void visStagioni();
    void addServizio();
    void editServizio();
    void visServizi();
    void visStatistiche(int pagina = 0);
    void visStatAndamenti();
    void visStatStatistiche();
    void Esci();

    // Company and customers.
    void visAzienda();
    void visClienti();
    void addCliente();
    void editCliente();
    void stampaIntestAzi();
    void stampaIntestCli();
    void stampaClienti();

    // Suppliers and services.
    void stampaIntestFor();
    void stampaFornitori();
    void stampaServizi();

    // Print, tool and quick-sale commands: none of them switches screens.
    void cassaRapida();
    void prefStampe();
    void prefMisc();
    void stampaEtichette();
    void stampaMagazzino();
    void hidePrezzo(bool mostra);
    void backupDb();
    void mostraManuale();
    void mostraAbout();
    void mostraCalcolatrice();
    void mostraRubrica();
    void addPrintFattura();
    void printFattura();
    void printFatturaSalvata();
    void addPrintBolla();
    void printBolla();
    // The purchase prices and the profit, once the password has been given,
    // stay revealed until they are hidden again or the warehouse view is
    // left; the warehouse view, the statistics, the piece pickers and the
    // print engine all show this one state from the moment it changes.
    bool passwordChecked() const;
    // Asks the password unless the prices are already revealed; true when
    // they are revealed afterwards.
    bool chiediPassword(QWidget* genitore);
    void nascondiPrezzi();
    NVScarico* getNVScaricoP() const { return scarico; }
    NVStampante* getStampante() const { return stampante; }

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void impostaPrezzi(bool visibili);
    bool controllaDb();
    void proteggiImpostazioni();
    bool chiediImpostazioni(NVsql& controllo, const QString& motivo);
    bool aggiornaDb(NVsql& controllo);
    bool chiediRiprova(const QString& messaggio);
    static QString motivoPasso(const NVsql& controllo, const QString& passo);
    QString preparaDb(NVsql& controllo);
    QString motivoDb(NVsql& controllo);
    void creaAttrezzi();
    void creaMenu();
    void creaAzioniMenu();
    QAction* creaAzione(const char* nome, const QString& testo, const char* icona, const QString& scorciatoia = {});
    QMenu* creaMenu(const char* nome, const QString& titolo);
    void creaSchermate();
    void creaMessaggi();
    void creaDialoghi();
    void riempiMenu();
    void collega();
    void collegaAnagrafiche();
    // Before a command that opens a section: the company the start could
    // not look up is looked up now. True when the command goes on; false
    // when the server answered that there is none (its form is asked for,
    // as at the first start) or did not answer (told as usual; the next
    // command asks again).
    bool aziendaAccertata();
    // Every command of the menus, the start menu and the section bar that
    // opens a section is wired to this: `comando` run through the company
    // check.
    std::function<void()> sezione(void (NVFinestra::*comando)());
    // How the start-up repairs ended: done (or left to the workstation that
    // holds their section), stopped by a lock connection that did not open
    // (already told), or stopped by a failed statement, still to be told
    // (sql holds why).
    enum class Riparazione { fatta, nonCollegata, fallita };
    Riparazione riparaFlag();
    // The start-up's steps after the repairs: the old records pruned, the
    // company asked for on a first run, the deadline reminders.
    void completaAvvio();
    // How a step of the start went: done, or failed for a reason of its own;
    // left to the next start after its connection lost its answer while the
    // server answers a new one; the server silent (told, the rest of the
    // start left to the next one).
    enum class Passo { eseguito, lasciato, muto };
    Passo passoAvvio(NVsql& conn, bool ripetibile, const std::function<void()>& passo);
    static bool senzaConnessione(const NVsql& conn);
    Passo avvioMuto();
    bool serverRisponde();
    bool connessioneNuova();
    void riportaAvvio(const QString& guasto, bool scadenzeControllate);
    void mostraSospese(const std::function<QString()>& regola);
    void regolaUscita();
    Riparazione riparaSezione(const QString& suffisso, const QStringList& istruzioni);
    void segnaPagata(const QString& id);
    bool prendiSezione(std::initializer_list<const char*> suffissi, const QString& rifiuto);
    bool prendiLock(const std::vector<const char*>& suffissi, const QString& rifiuto);
    Sezione verificaSezione();
    Sezione riprendiSezione();
    bool prendiDocumento(NVModuloDocumento* modulo, const char* suffisso, const QString& rifiuto);
    bool chiaveScelta(QTableWidget* tabella, const QString& nessuna, QString& chiave);
    void mostraElenco(const QString& sezione, QWidget* griglia);
    void mostraMagazzino(int stato);
    void visOpzioni(const QString& tabella, const QString& campoID);
    void addOpzione(const QString& tabella, const char* icona, const QString& titolo);
    void editOpzioneDi(const QString& nessuna, const QString& inesistente, const QString& titolo);
    QList<QWidget*> schermate() const;

    // What the screens' layouts leave under them of the height they get.
    static constexpr int cornice = 50;

    bool avviato = false;
    Azienda statoAzienda = Azienda::ignota;
    NVsql* sql = nullptr;
    NVFornitore* moduloFornitore = nullptr;
    NVCliente* moduloCliente = nullptr;
    NVServizio* moduloServizio = nullptr;
    NVBolla* moduloBolla = nullptr;
    NVFattura* moduloFattura = nullptr;
    NVScadenza* moduloScadenza = nullptr;
    NVAzienda* moduloAzienda = nullptr;
    NVArticolo* moduloArticolo = nullptr;
    NVOption* moduloOpzione = nullptr;
    NVGrigliaFor* grigliaFor = nullptr;
    NVGrigliaCli* grigliaCli = nullptr;
    NVGrigliaSer* grigliaSer = nullptr;
    NVGrigliaOpt* grigliaOpt = nullptr;
    NVGrigliaBol* grigliaBol = nullptr;
    NVGrigliaFat* grigliaFat = nullptr;
    NVGrigliaSca* grigliaSca = nullptr;
    NVTipoArticolo* moduloTipoArticolo = nullptr;
    NVGrigliaTipoArt* grigliaTipoArt = nullptr;
    NVCarico* carico = nullptr;
    NVScarico* scarico = nullptr;
    NVStampante* stampante = nullptr;
    NVDialogScadenza* dialogScadenza = nullptr;
    NVDialogStampe* dialogStampe = nullptr;
    NVDialogPref* dialogPref = nullptr;
    NVDialogSetup* dialogSetup = nullptr;
    NVDialogBackup* dialogBackup = nullptr;
    NVDialogBCode* dialogBCode = nullptr;
    NVDialogInfo* dialogInfo = nullptr;
    NVOrologio* orologio = nullptr;
    NVStat* stat = nullptr;
    QMessageBox* msgInfo = nullptr;
    QMessageBox* msgAvviso = nullptr;
    QMessageBox* msgErrore = nullptr;
    QMessageBox* msgScegli = nullptr;
    QToolBar* barraAttrezzi = nullptr;
    QAction* azioneApriCalcolatrice = nullptr;
    QAction* azioneApriRubrica = nullptr;
    QAction* azioneApriBackup = nullptr;
    QMenuBar* barraMenu = nullptr;

    QAction* azioneNuovoFornitore = nullptr;
    QAction* azioneNuovoCliente = nullptr;
    QAction* azioneNuovaFattura = nullptr;
    QAction* azioneNuovoDdt = nullptr;
    QAction* azioneNuovaScadenza = nullptr;
    QAction* azioneEsci = nullptr;
    QAction* azioneFornitori = nullptr;
    QAction* azioneClienti = nullptr;
    QAction* azioneAzienda = nullptr;
    QAction* azioneFatture = nullptr;
    QAction* azioneDdt = nullptr;
    QAction* azioneScadenze = nullptr;
    QAction* azioneCaricoMerce = nullptr;
    QAction* azioneMagazzino = nullptr;
    QAction* azioneResi = nullptr;
    QAction* azioneVenduti = nullptr;
    QAction* azioneStampaEtichette = nullptr;
    QAction* azioneStampaMagazzino = nullptr;
    QAction* azionePrezzoAcquisto = nullptr;
    QAction* azioneRiepilogo = nullptr;
    QAction* azioneAndamenti = nullptr;
    QAction* azioneStatistiche = nullptr;
    QAction* azioneNuovaTipologia = nullptr;
    QAction* azioneTipologie = nullptr;
    QAction* azioneNuovoColore = nullptr;
    QAction* azioneColori = nullptr;
    QAction* azioneNuovoFondo = nullptr;
    QAction* azioneFondi = nullptr;
    QAction* azioneNuovoTacco = nullptr;
    QAction* azioneTacchi = nullptr;
    QAction* azioneNuovaStagione = nullptr;
    QAction* azioneStagioni = nullptr;
    QAction* azioneNuovoServizio = nullptr;
    QAction* azioneServizi = nullptr;
    QAction* azioneImpostaProgramma = nullptr;
    QAction* azioneImpostaStampe = nullptr;
    QAction* azioneCalcolatrice = nullptr;
    QAction* azioneRubrica = nullptr;
    QAction* azioneBackup = nullptr;
    QAction* azioneManuale = nullptr;
    QAction* azioneInformazioni = nullptr;

    QMenu* menuArchivio = nullptr;
    QMenu* menuVisualizza = nullptr;
    QMenu* menuMagazzino = nullptr;
    QMenu* menuArticoli = nullptr;
    QMenu* menuTipologia = nullptr;
    QMenu* menuColore = nullptr;
    QMenu* menuFondo = nullptr;
    QMenu* menuTacco = nullptr;
    QMenu* menuStagione = nullptr;
    QMenu* menuStatistiche = nullptr;
    QMenu* menuImpostazioni = nullptr;
    QMenu* menuAttrezzi = nullptr;
    QMenu* menuAiuto = nullptr;
    QMenu* menuServizi = nullptr;

    // The named locks of the section on screen, held on sqlLock.
    std::vector<const char*> sezioniTenute;
    Sezione ultimaSezione = Sezione::tenuta;
};
