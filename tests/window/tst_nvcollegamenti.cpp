/*
 * Proves that the commands of the main window are connected to their intended slots, by walking
 * through a table of senders, signals and slots. For each row the test emits the signal and takes
 * a snapshot of the window, then calls the slot by name from the same starting point and expects
 * an equal snapshot. It then removes the connection and emits once more, which must have no
 * effect. FintoModale answers and records the boxes and Browser records the opened pages, so both
 * are part of the snapshot. The rows share one window, and the reset before each step is what
 * makes them comparable.
 */
#include "FintoModale.h"
#include "NVFinestra.h"
#include "NVTestDb.h"

#include <QAction>
#include <QDesktopServices>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <functional>

namespace {

using Slot = void (NVFinestra::*)();

// One connection of the main window: who sends, on which signal, to which
// slot; how to remove it (false when it was not there), and the answer a
// box or dialog that the slot runs needs.
struct Collegamento {
    // Either an object name looked up in the whole window, or "container/name"; trova resolves
    // both.
    QString mittente;
    // Only "toggled(bool)" changes how the signal is emitted and the slot called; otherwise the
    // text serves the failure message.
    const char* segnale;
    // The bare slot name, without a signature, as QMetaObject::invokeMethod expects it.
    const char* slot;
    std::function<bool(QObject*, NVFinestra*)> scollega;
    // A value of -1 means that no answer is prepared. Zero is a real answer, so the test for it
    // has to be >= 0.
    int risposta = -1;
};

Collegamento azione(const QString& mittente, const char* nomeSlot, Slot slot, int risposta = -1)
{
    return {mittente, "triggered()", nomeSlot,
            [slot](QObject* o, NVFinestra* f) {
                return QObject::disconnect(qobject_cast<QAction*>(o), &QAction::triggered, f, slot);
            },
            risposta};
}

Collegamento pulsante(const QString& mittente, const char* nomeSlot, Slot slot, int risposta = -1)
{
    return {mittente, "clicked()", nomeSlot,
            [slot](QObject* o, NVFinestra* f) {
                return QObject::disconnect(qobject_cast<QPushButton*>(o), &QPushButton::clicked, f, slot);
            },
            risposta};
}

// A command that opens a section reaches its slot through the company
// check, which tst_nvavvioperso's comandoSezione proves for each one: here
// what is removed is every connection of the sender to the window, so that
// nothing else of the window is seen to answer it.
Collegamento sezione(const QString& mittente, const char* segnale, const char* nomeSlot)
{
    // With null for signal and slot, disconnect removes whatever links the sender to the window
    // and returns false if there was nothing to remove. The slot name is therefore not checked
    // here; it is proved by comparing the snapshots.
    return {mittente, segnale, nomeSlot,
            [](QObject* o, NVFinestra* f) { return QObject::disconnect(o, nullptr, f, nullptr); }};
}

const int no = QMessageBox::No;
// QDialog::Rejected is 0, the lowest value that counts as an answer.
const int annulla = QDialog::Rejected;

// Yields the slot's name and its pointer from one word, so that the two cannot drift apart:
// S(Esci) becomes "Esci", &NVFinestra::Esci.
#define S(nome) #nome, &NVFinestra::nome

// The whole wiring: 44 actions (toolbar first), the start menu's 10 buttons,
// the section bar's 26 and 30 buttons and context actions of the screens.
QList<Collegamento> tabella()
{
    // A sender may appear in one row only, because its connection is removed at the end of that
    // row and is not restored. Several senders may share a slot, as azioneApriRubrica and
    // azioneRubrica do.
    return {
        azione("azioneApriCalcolatrice", S(mostraCalcolatrice)),
        azione("azioneApriRubrica", S(mostraRubrica)),
        azione("azioneApriBackup", S(backupDb), annulla),
        sezione("azioneNuovoFornitore", "triggered()", "addFornitore"),
        sezione("azioneNuovoCliente", "triggered()", "addCliente"),
        sezione("azioneNuovaFattura", "triggered()", "addFattura"),
        sezione("azioneNuovoDdt", "triggered()", "addBolla"),
        sezione("azioneNuovaScadenza", "triggered()", "addScadenza"),
        azione("azioneEsci", S(Esci), no),
        sezione("azioneFornitori", "triggered()", "visFornitori"),
        sezione("azioneClienti", "triggered()", "visClienti"),
        sezione("azioneAzienda", "triggered()", "visAzienda"),
        sezione("azioneFatture", "triggered()", "visFatture"),
        sezione("azioneDdt", "triggered()", "visBolle"),
        sezione("azioneScadenze", "triggered()", "visScadenze"),
        sezione("azioneCaricoMerce", "triggered()", "addMerce"),
        sezione("azioneMagazzino", "triggered()", "scaricoMerce"),
        sezione("azioneResi", "triggered()", "resoMerce"),
        sezione("azioneVenduti", "triggered()", "vendutaMerce"),
        azione("azioneStampaEtichette", S(stampaEtichette)),
        azione("azioneStampaMagazzino", S(stampaMagazzino)),
        {"azionePrezzoAcquisto", "toggled(bool)", "hidePrezzo",
         [](QObject* o, NVFinestra* f) {
             // hidePrezzo takes a bool and so does not fit the Slot type; this is why the row is
             // written out instead of using azione.
             return QObject::disconnect(qobject_cast<QAction*>(o), &QAction::toggled, f, &NVFinestra::hidePrezzo);
         },
         annulla},
        // reached through the company check, on the first page
        sezione("azioneRiepilogo", "triggered()", "visStatistiche"),
        sezione("azioneAndamenti", "triggered()", "visStatAndamenti"),
        sezione("azioneStatistiche", "triggered()", "visStatStatistiche"),
        sezione("azioneNuovaTipologia", "triggered()", "addTipoArt"),
        sezione("azioneTipologie", "triggered()", "visTipoArt"),
        sezione("azioneNuovoColore", "triggered()", "addColore"),
        sezione("azioneColori", "triggered()", "visColori"),
        sezione("azioneNuovoFondo", "triggered()", "addFondo"),
        sezione("azioneFondi", "triggered()", "visFondi"),
        sezione("azioneNuovoTacco", "triggered()", "addTacco"),
        sezione("azioneTacchi", "triggered()", "visTacchi"),
        sezione("azioneNuovaStagione", "triggered()", "addStagione"),
        sezione("azioneStagioni", "triggered()", "visStagioni"),
        sezione("azioneNuovoServizio", "triggered()", "addServizio"),
        sezione("azioneServizi", "triggered()", "visServizi"),
        azione("azioneImpostaProgramma", S(prefMisc), annulla),
        azione("azioneImpostaStampe", S(prefStampe), annulla),
        azione("azioneCalcolatrice", S(mostraCalcolatrice)),
        azione("azioneRubrica", S(mostraRubrica)),
        azione("azioneBackup", S(backupDb), annulla),
        azione("azioneManuale", S(mostraManuale)),
        azione("azioneInformazioni", S(mostraAbout), annulla),

        sezione("mainMenu/pulsanteFornitori", "clicked()", "visFornitori"),
        sezione("mainMenu/pulsanteClienti", "clicked()", "visClienti"),
        sezione("mainMenu/pulsanteAzienda", "clicked()", "visAzienda"),
        sezione("mainMenu/pulsanteMagazzino", "clicked()", "scaricoMerce"),
        sezione("mainMenu/pulsanteCarico", "clicked()", "addMerce"),
        pulsante("mainMenu/pulsanteCassaRapida", S(cassaRapida), annulla),
        sezione("mainMenu/pulsanteDocumentiTrasporto", "clicked()", "visBolle"),
        sezione("mainMenu/pulsanteFatture", "clicked()", "visFatture"),
        sezione("mainMenu/pulsanteScadenze", "clicked()", "visScadenze"),
        sezione("mainMenu/pulsanteStatistiche", "clicked()", "visStatistiche"),

        sezione("barra/pulsanteNuovoFornitore", "clicked()", "addFornitore"),
        sezione("barra/pulsanteVisualizzaFornitori", "clicked()", "visFornitori"),
        sezione("barra/pulsanteNuovoCliente", "clicked()", "addCliente"),
        sezione("barra/pulsanteVisualizzaClienti", "clicked()", "visClienti"),
        sezione("barra/pulsanteCaricoMerce", "clicked()", "addMerce"),
        sezione("barra/pulsanteVisualizzaMagazzino", "clicked()", "scaricoMerce"),
        sezione("barra/pulsanteNuovoDdt", "clicked()", "addBolla"),
        sezione("barra/pulsanteVisualizzaDdt", "clicked()", "visBolle"),
        sezione("barra/pulsanteNuovaTipologia", "clicked()", "addTipoArt"),
        sezione("barra/pulsanteVisualizzaTipologie", "clicked()", "visTipoArt"),
        sezione("barra/pulsanteNuovoColore", "clicked()", "addColore"),
        sezione("barra/pulsanteVisualizzaColori", "clicked()", "visColori"),
        sezione("barra/pulsanteNuovoFondo", "clicked()", "addFondo"),
        sezione("barra/pulsanteVisualizzaFondi", "clicked()", "visFondi"),
        sezione("barra/pulsanteNuovoTacco", "clicked()", "addTacco"),
        sezione("barra/pulsanteVisualizzaTacchi", "clicked()", "visTacchi"),
        sezione("barra/pulsanteNuovaStagione", "clicked()", "addStagione"),
        sezione("barra/pulsanteVisualizzaStagioni", "clicked()", "visStagioni"),
        sezione("barra/pulsanteNuovaFattura", "clicked()", "addFattura"),
        sezione("barra/pulsanteVisualizzaFatture", "clicked()", "visFatture"),
        sezione("barra/pulsanteNuovaScadenza", "clicked()", "addScadenza"),
        sezione("barra/pulsanteVisualizzaScadenze", "clicked()", "visScadenze"),
        sezione("barra/pulsanteNuovoServizio", "clicked()", "addServizio"),
        sezione("barra/pulsanteVisualizzaServizi", "clicked()", "visServizi"),
        pulsante("barra/pulsanteMenuPrincipale", S(menuPrincipale)),
        pulsante("barra/pulsanteEsci", S(Esci), no),

        pulsante("moduloAzienda/pulsanteIntestazioni", S(stampaIntestAzi), annulla),
        pulsante("grigliaFor/pulsanteVisualizza", S(editFornitore)),
        azione("grigliaFor/azioneMagazzino", S(scaricoMerceFor)),
        azione("grigliaFor/azioneVisualizza", S(editFornitore)),
        pulsante("grigliaFor/pulsanteIntestazioni", S(stampaIntestFor), annulla),
        pulsante("grigliaFor/pulsanteStampa", S(stampaFornitori), annulla),
        pulsante("grigliaCli/pulsanteVisualizza", S(editCliente)),
        azione("grigliaCli/azioneVisualizza", S(editCliente)),
        pulsante("grigliaCli/pulsanteIntestazioni", S(stampaIntestCli), annulla),
        pulsante("grigliaCli/pulsanteStampa", S(stampaClienti)),
        pulsante("grigliaSer/pulsanteVisualizza", S(editServizio)),
        azione("grigliaSer/azioneVisualizza", S(editServizio)),
        pulsante("grigliaSer/pulsanteStampa", S(stampaServizi)),
        pulsante("grigliaTipoArt/pulsanteVisualizza", S(editTipoArt)),
        pulsante("scarico/pulsanteVisualizza", S(editArticolo)),
        azione("scarico/azioneVisualizza", S(editArticolo)),
        azione("scarico/azioneEtichette", S(stampaEtichette)),
        azione("scarico/azioneStampa", S(stampaMagazzino)),
        pulsante("grigliaOpt/pulsanteVisualizza", S(editOpzione)),
        pulsante("moduloFattura/pulsanteInserisciStampa", S(addPrintFattura)),
        pulsante("grigliaFat/pulsanteStampa", S(printFattura)),
        pulsante("moduloFattura/pulsanteStampa", S(printFatturaSalvata)),
        pulsante("grigliaFat/pulsanteVisualizza", S(editFattura)),
        azione("grigliaFat/azioneVisualizza", S(editFattura)),
        pulsante("moduloBolla/pulsanteInserisciStampa", S(addPrintBolla)),
        pulsante("grigliaBol/pulsanteStampa", S(printBolla)),
        pulsante("grigliaBol/pulsanteVisualizza", S(editBolla)),
        azione("grigliaBol/azioneVisualizza", S(editBolla)),
        pulsante("grigliaSca/pulsanteVisualizza", S(editScadenza)),
        azione("grigliaSca/azioneVisualizza", S(editScadenza)),
    };
}

#undef S

// Records the pages the desktop would open.
class Browser : public QObject
{
    Q_OBJECT

public:
    QStringList aperti;

public slots:
    // Called by QDesktopServices through its name, so it has to stay a slot that takes a QUrl.
    void apri(const QUrl& url) { aperti << url.toString(); }
};

// What a command leaves behind: the screens shown, the section bar's buttons,
// the boxes and dialogs run, the pages opened and the purchase-price check.
QStringList stato(NVFinestra& finestra, const FintoModale& modale, const Browser& browser)
{
    QStringList righe;
    // Only direct children are looked at, so a screen counts once and its inner widgets do not.
    // isVisible also requires the window itself to be shown, which the test does before its first
    // snapshot.
    for (QWidget* w : finestra.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->objectName().isEmpty())
            righe << "schermo " + w->objectName();
    auto* barra = finestra.findChild<QWidget*>("barra");
    // Visibility is relative to the bar, so the result describes the chosen buttons even while the
    // bar itself is hidden.
    for (QPushButton* p : barra->findChildren<QPushButton*>())
        if (p->isVisibleTo(barra))
            righe << "barra " + p->objectName();
    for (const FintoModale::Box& b : modale.visti())
        righe << "box " + b.classe + "|" + b.titolo + "|" + b.testo;
    for (const QString& url : browser.aperti)
        righe << "url " + url;
    // This line is added in any case, so a snapshot is never empty. It catches a command that
    // changes the check mark, which no other line would reveal.
    righe << QString("prezzo %1").arg(finestra.findChild<QAction*>("azionePrezzoAcquisto")->isChecked());
    return righe;
}

QObject* trova(NVFinestra& finestra, const QString& percorso)
{
    const QStringList parti = percorso.split('/');
    // The container is needed because names repeat: grigliaFor and grigliaCli each have a
    // pulsanteVisualizza. A missing container gives null, which the test reports as a sender not
    // found.
    QObject* contenitore = parti.size() == 2 ? finestra.findChild<QObject*>(parti[0]) : &finestra;
    return contenitore ? contenitore->findChild<QObject*>(parti.last()) : nullptr;
}

void emetti(QObject* mittente, const char* segnale)
{
    if (auto* a = qobject_cast<QAction*>(mittente)) {
        // Emitting the signal directly leaves the action's own check mark alone, so a change of it
        // in the snapshot comes from what answered the signal. It also works when the action is
        // disabled.
        if (QByteArray(segnale) == "toggled(bool)")
            emit a->toggled(true);
        else
            emit a->triggered();
    } else if (auto* p = qobject_cast<QPushButton*>(mittente)) {
        // The signal is emitted instead of clicking, so buttons on screens that are hidden at that
        // moment can be tested too.
        emit p->clicked();
    }
}

void invoca(NVFinestra& finestra, const Collegamento& c)
{
    // The argument has to equal the one sent by emetti, or the two snapshots would describe
    // different calls.
    if (QByteArray(c.segnale) == "toggled(bool)")
        QMetaObject::invokeMethod(&finestra, c.slot, Q_ARG(bool, true));
    else
        QMetaObject::invokeMethod(&finestra, c.slot);
}

} // namespace

class TstNVCollegamenti : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandReachesItsSlot();
};

void TstNVCollegamenti::everyCommandReachesItsSlot()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.pronto());
    db.esegui("INSERT INTO clienti (nome) VALUES ('Bianchi')");
    // an invoice of this year: a new one asks no first number
    db.esegui("INSERT INTO fatture (clienteID, numero, anno) VALUES (1, 1, YEAR(CURDATE()))");
    // The year is computed by the database, so the row belongs to the current year whenever the
    // test is run.
    db.esegui("INSERT INTO bolle (fornitoreID, numero, anno) VALUES (1, 1, YEAR(CURDATE()))");
    db.esegui("INSERT INTO fornitori (nome) VALUES ('Verdi')");
    db.esegui("INSERT INTO tipi_articolo (descrizione) VALUES ('Scarpe')");
    // no calculator or contacts program to find
    QTemporaryDir vuota;
    const QByteArray path = qgetenv("PATH");
    // PATH now names only an empty directory. The old value is kept for the end of the test, as
    // the variable belongs to the whole process.
    qputenv("PATH", QFile::encodeName(vuota.path()));
    Browser browser;
    // Pages with a file address go to browser.apri from here on, so no real viewer is started and
    // the address can be compared.
    QDesktopServices::setUrlHandler("file", &browser, "apri");

    const QList<Collegamento> collegamenti = tabella();
    // 44 + 10 + 26 + 30 = 110. A row added to or taken from the table must change this number too.
    QCOMPARE(collegamenti.size(), 110);
    {
        // The inner block destroys the window, and then modale, while the URL handler and the
        // changed PATH are still in place.
        FintoModale modale;
        NVFinestra finestra;
        finestra.show();
        const auto azzera = [&] {
            // Called directly and not through the bar's button, so the reset keeps working after
            // that button's own connection has been removed.
            finestra.menuPrincipale();
            // Clears the current cell in the tables, so that a row selected by an earlier command
            // cannot influence the next one.
            for (QTableWidget* t : finestra.findChildren<QTableWidget*>("tabella"))
                t->setCurrentCell(-1, -1);
            // The records are emptied last, so that nothing caused by the return to the start menu
            // gets into the next snapshot.
            modale.svuota();
            browser.aperti.clear();
        };
        azzera();
        // Taken after a reset, so it is the exact state that a command without effect must leave
        // behind.
        const QStringList iniziale = stato(finestra, modale, browser);
        for (const Collegamento& c : collegamenti) {
            const QString riga = c.mittente + " " + c.segnale + " -> " + c.slot;
            QObject* mittente = trova(finestra, c.mittente);
            QVERIFY2(mittente, qPrintable(riga + ": sender not found"));

            azzera();
            if (c.risposta >= 0)
                modale.rispondi(c.risposta);
            // The answer is prepared after the reset and before the command, because a box has to
            // find it ready when it runs.
            emetti(mittente, c.segnale);
            const QStringList dalSegnale = stato(finestra, modale, browser);

            // The slot must start from the same state as the signal did, with the same answer
            // prepared again for its own box.
            azzera();
            if (c.risposta >= 0)
                modale.rispondi(c.risposta);
            invoca(finestra, c);
            const QStringList dalloSlot = stato(finestra, modale, browser);
            // The expected result comes from the slot itself, so the table needs no list of
            // effects. If the slot changes its behaviour, both sides change with it.
            QVERIFY2(dalSegnale == dalloSlot,
                     qPrintable(riga + ": " + dalSegnale.join(", ") + " instead of " + dalloSlot.join(", ")));

            if (c.scollega) {
                // Comparing snapshots is not enough for a command that leaves no trace:
                // menuPrincipale, run from the start menu, can look the same as doing nothing. The
                // return value shows that the connection was really there.
                QVERIFY2(c.scollega(mittente, &finestra), qPrintable(riga + ": not this slot"));
                // nothing else of the window answers the sender
                azzera();
                // No answer is prepared this time, since with the connection gone no box should
                // run. An effect that still shows comes from another connection of the sender.
                emetti(mittente, c.segnale);
                QVERIFY2(stato(finestra, modale, browser) == iniziale, qPrintable(riga + ": wired twice"));
            }
        }
        azzera();
    }
    // Done while browser still exists, so the desktop services are not left with a handler that
    // has been destroyed.
    QDesktopServices::unsetUrlHandler("file");
    qputenv("PATH", path);
}

// Generates main with the application object that widgets need before they are built. The moc file
// is included below because classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(TstNVCollegamenti)
#include "tst_nvcollegamenti.moc"
