#include "NVConnessione.h"
#include "NVEsito.h"
#include "NVFileCondiviso.h"
#include "NVLimiteFile.h"
#include "NVProxy.h"
#include "NVScadenze.h"
#include "NVScrittura.h"
#include "NVSospese.h"
#include "NVSospeseConservate.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cstdio>

// The writes left without an answer: the program's own list of them, each
// form's as long as it lives and after, and the file that keeps those still
// unknown at exit for the next start. Instances sharing the file are real
// processes: this test run again with an instance's argument.
class TstNVSospese : public QObject
{
    Q_OBJECT

private slots:
    void entriesRoundTrip_data();
    void entriesRoundTrip();
    void otherDatabasesAndUnreadableLinesKept();
    void failedRewriteKeepsThePreviousFile_data();
    void failedRewriteKeepsThePreviousFile();
    void instancesAtOnceLoseNoEntry();
    void formsWritesListedOnce();
    void exitThenStart_data();
    void exitThenStart();
    void toldAsTheRecordStands_data();
    void toldAsTheRecordStands();
    void lookUpsWithinTheirBound_data();
    void lookUpsWithinTheirBound();
    void readableNoMore_data();
    void readableNoMore();
    void reservationsNotListed();
    void keptWhereRecorded_data();
    void keptWhereRecorded();
};

namespace {

const char* const comandoIstanza = "--istanza-sospese";
constexpr int vociPerIstanza = 150;

NVImpostazioni impostazioni(const QByteArray& db)
{
    NVImpostazioni imp;
    imp.serverAddr = "srv";
    imp.serverPort = "3306";
    imp.dbName = db;
    return imp;
}

NVScrittura::Sospesa sospesa(const QString& gettone, const QString& testo = QStringLiteral("La scadenza «Luce»"),
                             const QDateTime& inviata = NVTempo::adesso())
{
    return {QStringLiteral("scadenze"),
            QStringLiteral("scadenzaID"),
            gettone,
            "norvel.marca",
            QString(),
            {testo, true},
            inviata};
}

QStringList gettoni(const QList<NVScrittura::Sospesa>& sospese)
{
    QStringList g;
    for (const NVScrittura::Sospesa& s : sospese)
        g << s.gettone;
    return g;
}

QStringList ordinati(QStringList lista)
{
    lista.sort();
    return lista;
}

QByteArray contenuto()
{
    QFile file(QString::fromLatin1(NVSospeseConservate::nomeFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An instance's work: adds its entries one by one and, every third one,
// takes out all of its database's, printing each token taken.
int istanza(const QByteArray& db)
{
    const NVImpostazioni imp = impostazioni(db);
    for (int i = 0; i < vociPerIstanza; ++i) {
        if (!NVSospeseConservate::aggiungi(imp, {sospesa(QString::fromLatin1(db) + '-' + QString::number(i))}))
            return 1;
        if (i % 3 != 2)
            continue;
        const QStringList presi = gettoni(NVSospeseConservate::leggi(imp));
        if (!NVSospeseConservate::togli(presi))
            return 1;
        for (const QString& g : presi)
            std::printf("%s\n", qPrintable(g));
    }
    return 0;
}

// A write left pending on `scrittura`: its callback tells that the answer
// was lost on the session of `altra`, which is still there, so the look-up
// cannot tell.
void lasciaSospesa(NVScrittura& scrittura, const NVImpostazioni& imp, const NVConnessione& altra, const QString& testo,
                   QString& gettone)
{
    const NVScrittura::Verdetto v = scrittura.scrivi(imp, {testo, true}, [&](const NVEsito& esito) {
        gettone = esito.gettone();
        return NVScrittura::Invio::ignota(altra.marcatore());
    });
    QCOMPARE(v, NVScrittura::Verdetto::ignota);
}

} // namespace

void TstNVSospese::entriesRoundTrip_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("chiave");
    QTest::newRow("plain") << "La scadenza «Luce» del 15/12/2026"
                           << "12";
    QTest::newRow("spaces and separators") << "  Il cliente «Rossi  & figli» | a b  "
                                           << "";
    QTest::newRow("lines") << "Riga uno\nRiga due\r\nRiga tre\n"
                           << "0";
    QTest::newRow("percent signs") << "Sconto 10% %20 %zz %"
                                   << "7";
    QTest::newRow("quotes and backslashes") << "L'azienda \"D'Amico\" \\n \\' `x`"
                                            << "3";
    QTest::newRow("non-Latin") << "Il fornitore «Ελληνικά 日本 😀 ß»"
                               << "9";
    QTest::newRow("empty") << ""
                           << "";
}

// Every field comes back as it went, one line each, whatever its text.
void TstNVSospese::entriesRoundTrip()
{
    QFETCH(QString, testo);
    QFETCH(QString, chiave);
    NVTestDb db(false);
    const NVImpostazioni imp = impostazioni("negozio");
    const NVScrittura::Sospesa prima{"fatture",
                                     "fatturaID",
                                     "gettone 1%",
                                     "norvel.ab\ncd",
                                     chiave,
                                     {testo, false},
                                     QDateTime(QDate(2026, 12, 14), QTime(10, 5, 7), Qt::UTC),
                                     NVEsito::Registro::blocchi};
    const NVScrittura::Sospesa seconda = sospesa(QStringLiteral("g2"), testo + QStringLiteral("\n"));
    QVERIFY(NVSospeseConservate::aggiungi(imp, {prima}));
    QVERIFY(NVSospeseConservate::aggiungi(imp, {seconda}));
    QCOMPARE(contenuto().count('\n'), 2);
    const QList<NVScrittura::Sospesa> lette = NVSospeseConservate::leggi(imp);
    QCOMPARE(lette.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const NVScrittura::Sospesa& attesa = i == 0 ? prima : seconda;
        const NVScrittura::Sospesa& letta = lette[i];
        QCOMPARE(letta.tabella, attesa.tabella);
        QCOMPARE(letta.colonnaChiave, attesa.colonnaChiave);
        QCOMPARE(letta.gettone, attesa.gettone);
        QCOMPARE(letta.marcatore, attesa.marcatore);
        QCOMPARE(letta.chiave, attesa.chiave);
        QCOMPARE(letta.inviata, attesa.inviata);
        QCOMPARE(letta.registro, attesa.registro);
        QCOMPARE(letta.descrizione.testo, attesa.descrizione.testo);
        QCOMPARE(letta.descrizione.femminile, attesa.descrizione.femminile);
    }
}

// The writes of another database or server are neither read nor taken
// out with this one's; a line this version cannot read stays as it is; the
// last write taken out removes the file.
void TstNVSospese::otherDatabasesAndUnreadableLinesKept()
{
    NVTestDb db(false);
    NVImpostazioni altroServer = impostazioni("negozio");
    altroServer.serverPort = "3307";
    QVERIFY(NVSospeseConservate::aggiungi(impostazioni("negozio"), {sospesa("a1"), sospesa("a2")}));
    QVERIFY(NVSospeseConservate::aggiungi(impostazioni("magazzino"), {sospesa("b1")}));
    QVERIFY(NVSospeseConservate::aggiungi(altroServer, {sospesa("c1")}));
    {
        NVFileCondiviso file(QString::fromLatin1(NVSospeseConservate::nomeFile));
        QVERIFY(file.blocca());
        QVERIFY(file.scrivi(file.leggi() + "una riga di un'altra versione\n"));
    }
    QCOMPARE(gettoni(NVSospeseConservate::leggi(impostazioni("negozio"))), QStringList({"a1", "a2"}));
    QCOMPARE(gettoni(NVSospeseConservate::leggi(impostazioni("magazzino"))), QStringList({"b1"}));
    QCOMPARE(gettoni(NVSospeseConservate::leggi(altroServer)), QStringList({"c1"}));
    QVERIFY(NVSospeseConservate::togli({"a2", "b1", "nessuno"}));
    QCOMPARE(gettoni(NVSospeseConservate::leggi(impostazioni("negozio"))), QStringList({"a1"}));
    QCOMPARE(gettoni(NVSospeseConservate::leggi(impostazioni("magazzino"))), QStringList());
    QCOMPARE(gettoni(NVSospeseConservate::leggi(altroServer)), QStringList({"c1"}));
    QVERIFY(contenuto().endsWith("una riga di un'altra versione\n"));
    QVERIFY(NVSospeseConservate::togli({"a1", "c1"}));
    QCOMPARE(contenuto(), QByteArray("una riga di un'altra versione\n"));
}

// A rewrite that cannot be written whole (here the file-size limit) leaves
// the file as it was, says so in the log, and the caller is told.
void TstNVSospese::failedRewriteKeepsThePreviousFile_data()
{
    QTest::addColumn<bool>("aggiunta");
    QTest::newRow("write added") << true;
    QTest::newRow("writes taken out") << false;
}

void TstNVSospese::failedRewriteKeepsThePreviousFile()
{
    QFETCH(bool, aggiunta);
    NVTestDb db(false);
    constexpr int limite = 512;
    QList<NVScrittura::Sospesa> molte;
    for (int i = 0; i < 12; ++i)
        molte << sospesa(QStringLiteral("gettone-%1").arg(i), QString(20, QChar(u'è')));
    QVERIFY(NVSospeseConservate::aggiungi(impostazioni("negozio"), molte));
    const QByteArray prima = contenuto();
    QVERIFY(prima.size() > limite);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("scritture_sospese.txt non aggiornato"));
    {
        const NVLimiteFile limitato(limite);
        if (aggiunta)
            QVERIFY(!NVSospeseConservate::aggiungi(impostazioni("negozio"), {sospesa("nuova")}));
        else
            QVERIFY(!NVSospeseConservate::togli({"gettone-3"}));
    }
    QCOMPARE(contenuto(), prima);
    // Nothing half-written is left beside it (config.cfg is the test's).
    QCOMPARE(QDir().entryList(QDir::Files).size(), 2);
}

// Two instances add and take out writes at once in the same directory:
// every write added is either taken out exactly once or still in the file.
void TstNVSospese::instancesAtOnceLoseNoEntry()
{
    NVTestDb db(false);
    const QList<QByteArray> basi{"primo", "secondo"};
    QList<QProcess*> istanze;
    for (const QByteArray& b : basi) {
        auto* p = new QProcess(this);
        p->setWorkingDirectory(QDir::currentPath());
        p->start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(comandoIstanza), QString::fromLatin1(b)});
        istanze << p;
    }
    for (int i = 0; i < istanze.size(); ++i) {
        QVERIFY(istanze[i]->waitForFinished(120000));
        QCOMPARE(istanze[i]->exitStatus(), QProcess::NormalExit);
        QCOMPARE(istanze[i]->exitCode(), 0);
        QStringList visti = QString::fromLatin1(istanze[i]->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        visti << gettoni(NVSospeseConservate::leggi(impostazioni(basi[i])));
        QStringList attesi;
        for (int v = 0; v < vociPerIstanza; ++v)
            attesi << QString::fromLatin1(basi[i]) + '-' + QString::number(v);
        visti.sort();
        attesi.sort();
        QCOMPARE(visti, attesi);
    }
}

// A form's pending write is listed once, however often the form's writer is
// copied; it stays listed when the writer goes or is assigned over, and is
// forgotten once its outcome is found.
void TstNVSospese::formsWritesListedOnce()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const NVImpostazioni imp = db.impostazioni();
    auto altra = db.altraPostazione();
    QString primo;
    QString secondo;
    {
        NVScrittura scrittura(QStringLiteral("scadenze"), QStringLiteral("scadenzaID"));
        scrittura.nuovoRecord();
        lasciaSospesa(scrittura, imp, *altra, QStringLiteral("La scadenza «Luce»"), primo);
        const NVScrittura copia = scrittura;
        QVERIFY(gettoni(NVSospese::tutte()).count(primo) == 1);
        NVScrittura altraForma(QStringLiteral("scadenze"), QStringLiteral("scadenzaID"));
        altraForma.nuovoRecord();
        lasciaSospesa(altraForma, imp, *altra, QStringLiteral("La scadenza «Gas»"), secondo);
        altraForma = NVScrittura(QStringLiteral("clienti"), QStringLiteral("clienteID"));
        QVERIFY(!altraForma.isSospesa());
        QCOMPARE(ordinati(gettoni(NVSospese::tutte())), ordinati({primo, secondo}));
    }
    QCOMPARE(ordinati(gettoni(NVSospese::tutte())), ordinati({primo, secondo}));
    // The sending session ends without the row: known not written.
    altra.reset();
    QString trovata;
    QTRY_COMPARE_WITH_TIMEOUT(NVScrittura::verifica(imp, sospesa(primo), trovata), NVScrittura::Verdetto::nonScritta,
                              NVTest::limiteEvento);
    QCOMPARE(gettoni(NVSospese::tutte()), QStringList({secondo}));
    QCOMPARE(NVScrittura::verifica(imp, sospesa(secondo), trovata), NVScrittura::Verdetto::nonScritta);
    QCOMPARE(NVSospese::tutte().size(), 0);
}

void TstNVSospese::exitThenStart_data()
{
    QTest::addColumn<bool>("scritta");
    QTest::addColumn<QString>("detto");
    QTest::newRow("found written at start") << true << "La scadenza «Luce» del 15/12/2026 risulta salvata.";
    QTest::newRow("found not written at start")
        << false
        << "La scadenza «Luce» del 15/12/2026 non risulta salvata: il salvataggio rimasto senza risposta non è "
           "avvenuto e nulla è stato scritto.\nSe servono, i suoi dati vanno inseriti di nuovo.";
}

// At exit a write whose session is still there is told unknown, with where
// to look, and kept; at the next start, once that session is gone, it is
// told by name and taken out of the file.
void TstNVSospese::exitThenStart()
{
    QFETCH(bool, scritta);
    QFETCH(QString, detto);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const NVImpostazioni imp = db.impostazioni();
    auto altra = db.altraPostazione();
    QString gettone;
    NVScrittura scrittura(QStringLiteral("scadenze"), QStringLiteral("scadenzaID"));
    scrittura.nuovoRecord();
    lasciaSospesa(scrittura, imp, *altra, QStringLiteral("La scadenza «Luce» del 15/12/2026"), gettone);
    const NVScrittura::Sospesa s = scrittura.sospese().value(0);
    QCOMPARE(s.gettone, gettone);

    QCOMPARE(NVSospese::regolaAllUscita(imp),
             "Prima dell'uscita il programma ha controllato i salvataggi rimasti senza risposta del server.\n\n"
             "La scadenza «Luce» del 15/12/2026: non si sa ancora se è stata salvata, il server non ha risposto in "
             "tempo.\nPer saperlo apri l'elenco delle scadenze (Visualizza → Scadenze) e guarda se c'è, con i dati "
             "che avevi scritto. Il programma lo controlla di nuovo al prossimo avvio.");
    QCOMPARE(gettoni(NVSospeseConservate::leggi(imp)), QStringList({gettone}));
    // This run tells it no more: the file holds it now.
    QCOMPARE(NVSospese::tutte().size(), 0);
    QCOMPARE(NVSospese::regolaAllUscita(imp), QString());

    // A start while the sending session is still there: still unknown, kept.
    QCOMPARE(NVSospese::regolaAllAvvio(imp),
             "All'ultima uscita dal programma alcuni salvataggi erano rimasti senza risposta del server. Ecco cosa "
             "risulta ora.\n\nLa scadenza «Luce» del 15/12/2026: non si sa ancora se è stata salvata, il server "
             "non ha risposto in tempo.\nPer saperlo apri l'elenco delle scadenze (Visualizza → Scadenze) e guarda "
             "se c'è, con i dati che avevi scritto. Il programma lo controlla di nuovo al prossimo avvio.");
    QCOMPARE(gettoni(NVSospeseConservate::leggi(imp)), QStringList({gettone}));

    if (scritta) {
        QVERIFY(db.esegui("INSERT INTO scadenze (scadenzaID, descrizione, esito) VALUES (1, 'Luce', '" +
                          gettone.toLatin1() + "')"));
        QVERIFY(db.esegui("INSERT INTO esiti (gettone, tabella, chiave) VALUES ('" + gettone.toLatin1() +
                          "', 'scadenze', '1')"));
    }
    const QString id = altra->idSessione() ? QString::number(altra->idSessione()) : QString();
    altra.reset();
    QTRY_COMPARE_WITH_TIMEOUT(
        db.valore("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" + id.toLatin1()), QString("0"),
        NVTest::limiteEvento);
    QCOMPARE(NVSospese::regolaAllAvvio(imp),
             "All'ultima uscita dal programma alcuni salvataggi erano rimasti senza risposta del server. Ecco cosa "
             "risulta ora.\n\n" +
                 detto);
    QVERIFY(!QFile::exists(QString::fromLatin1(NVSospeseConservate::nomeFile)));
    QCOMPARE(NVSospese::regolaAllAvvio(imp), QString());
}

// Segnata: marked paid since, as the deadline list and the start-up reminder
// mark it; SegnataComeEra: marked unpaid as it already was.
enum Riga { ComeLasciata, Modificata, Cancellata, Segnata, SegnataComeEra };

void TstNVSospese::toldAsTheRecordStands_data()
{
    QTest::addColumn<bool>("uscita");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<int>("riga");
    QTest::addColumn<QString>("detto");

    const QString scadenza = "La scadenza «Luce» del 15/12/2026 risulta salvata";
    const QString fattura = "La fattura n. 10 del 15/12/2026 risulta salvata";
    const QString vendita = "La vendita dell'articolo 0000000007 risulta salvata.";
    for (const bool uscita : {true, false}) {
        const char* quando = uscita ? "at exit" : "at start";
        QTest::addRow("deadline as it left it, %s", quando)
            << uscita << "scadenze" << int(ComeLasciata) << scadenza + ".";
        QTest::addRow("deadline edited since, %s", quando)
            << uscita << "scadenze" << int(Modificata)
            << scadenza + ", ma poi è stata modificata: è salvata com'è stata lasciata.";
        QTest::addRow("deadline marked paid since, %s", quando)
            << uscita << "scadenze" << int(Segnata)
            << scadenza + ", ma poi è stata modificata: è salvata com'è stata lasciata.";
        QTest::addRow("deadline marked unpaid as it was, %s", quando)
            << uscita << "scadenze" << int(SegnataComeEra) << scadenza + ".";
        QTest::addRow("deadline deleted since, %s", quando)
            << uscita << "scadenze" << int(Cancellata)
            << scadenza + ", ma poi è stata cancellata.\nSe serve ancora, va inserita di nuovo.";
        QTest::addRow("invoice edited since, %s", quando)
            << uscita << "fatture" << int(Modificata)
            << fattura + ", ma poi è stata modificata: è salvata com'è stata lasciata.";
        QTest::addRow("invoice deleted since, %s", quando)
            << uscita << "fatture" << int(Cancellata)
            << fattura + ", ma poi è stata cancellata.\nSe serve ancora, va inserita di nuovo.";
        // A piece sold goes on living (returned, put on a document): the
        // sale is told by its record alone.
        QTest::addRow("sale, the piece changed since, %s", quando)
            << uscita << "articoli" << int(Modificata) << vendita;
        QTest::addRow("sale, the piece deleted since, %s", quando)
            << uscita << "articoli" << int(Cancellata) << vendita;
    }
}

// A write found done whose row another workstation changed or deleted
// since is told so, at exit and at the next start, as a form tells it: the
// row no longer carries the write's token, or is gone.
void TstNVSospese::toldAsTheRecordStands()
{
    QFETCH(bool, uscita);
    QFETCH(QString, tabella);
    QFETCH(int, riga);
    QFETCH(QString, detto);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const NVImpostazioni imp = db.impostazioni();
    // Each row's own: the program's list forgets a token once it is known.
    const QByteArray gettone = QCryptographicHash::hash(QTest::currentDataTag(), QCryptographicHash::Md5).toHex();
    QString colonna = "scadenzaID";
    NVScrittura::Descrizione descrizione{"La scadenza «Luce» del 15/12/2026", true};
    QByteArray inserimento = "INSERT INTO scadenze (scadenzaID, descrizione, esito) VALUES (7, 'Luce', '%1')";
    if (tabella == "fatture") {
        colonna = "fatturaID";
        descrizione.testo = "La fattura n. 10 del 15/12/2026";
        inserimento = "INSERT INTO fatture (fatturaID, clienteID, numero, anno, esito) VALUES (7, 1, 10, 2026, '%1')";
    } else if (tabella == "articoli") {
        colonna = "articoloID";
        descrizione.testo = "La vendita dell'articolo 0000000007";
        inserimento = "INSERT INTO articoli (articoloID, fornitoreID, prezzo_pub, stato, esito) VALUES (7, 1, 10, 1, "
                      "'%1')";
    }
    if (riga != Cancellata)
        QVERIFY(db.esegui(inserimento.replace("%1", riga == Modificata ? "altra" : gettone)));
    if (riga == Segnata || riga == SegnataComeEra)
        QVERIFY(db.esegui(NVScadenze::cambioStato("7", riga == Segnata ? "1" : "0").toUtf8()));
    QVERIFY(db.esegui("INSERT INTO esiti (gettone, tabella, chiave) VALUES ('" + gettone + "', '" + tabella.toLatin1() +
                      "', '7')"));
    const NVScrittura::Sospesa s{
        tabella,     colonna,          QString::fromLatin1(gettone), "norvel.marca", QStringLiteral("7"),
        descrizione, NVTempo::adesso()};
    QString testo;
    if (uscita) {
        NVSospese::consegna({s});
        testo = NVSospese::regolaAllUscita(imp);
    } else {
        QVERIFY(NVSospeseConservate::aggiungi(imp, {s}));
        testo = NVSospese::regolaAllAvvio(imp);
    }
    QCOMPARE(testo.section("\n\n", 1), detto);
    QCOMPARE(NVSospese::tutte().size(), 0);
    QVERIFY(!QFile::exists(QString::fromLatin1(NVSospeseConservate::nomeFile)));
}

void TstNVSospese::lookUpsWithinTheirBound_data()
{
    QTest::addColumn<bool>("uscita");
    QTest::newRow("at exit") << true;
    QTest::newRow("at start") << false;
}

// Four pending writes over a slow link (0.7 s each way): each look-up takes
// longer than the bound of them all, which the first, started in time, may
// outlast; those whose turn comes past the bound are told unknown without
// a look-up, not looked up one after another for as long as they take.
// Nobody holds their marker and no row carries their tokens, so each one
// looked up is known not written.
void TstNVSospese::lookUpsWithinTheirBound()
{
    QFETCH(bool, uscita);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt(), std::chrono::milliseconds(700));
    NVImpostazioni imp = db.impostazioni();
    imp.serverPort = QByteArray::number(proxy.porta());
    QList<NVScrittura::Sospesa> sospese;
    for (const QString nome : {"Luce", "Gas", "Acqua", "Affitto"})
        sospese << sospesa("lenta-" + nome, "La scadenza «" + nome + "»");
    QStringList attesi{"La scadenza «Luce» non risulta salvata: il salvataggio rimasto senza risposta non è "
                       "avvenuto e nulla è stato scritto.\nSe servono, i suoi dati vanno inseriti di nuovo."};
    for (const QString nome : {"Gas", "Acqua", "Affitto"})
        attesi << "La scadenza «" + nome +
                      "»: non si sa ancora se è stata salvata, il server non ha risposto in tempo.\nPer saperlo apri "
                      "l'elenco delle scadenze (Visualizza → Scadenze) e guarda se c'è, con i dati che avevi "
                      "scritto. Il programma lo controlla di nuovo al prossimo avvio.";
    QElapsedTimer orologio;
    orologio.start();
    QString detto;
    if (uscita) {
        NVSospese::consegna(sospese);
        detto = NVSospese::regolaAllUscita(imp);
    } else {
        QVERIFY(NVSospeseConservate::aggiungi(imp, sospese));
        detto = NVSospese::regolaAllAvvio(imp);
    }
    qInfo("looked up in %lld ms", orologio.elapsed());
    QCOMPARE(detto.split("\n\n").mid(1), attesi);
    // Those still unknown are kept for the next start.
    QCOMPARE(ordinati(gettoni(NVSospeseConservate::leggi(imp))), ordinati(gettoni(sospese.mid(1))));
}

void TstNVSospese::readableNoMore_data()
{
    QTest::addColumn<QByteArray>("riga");
    QTest::addColumn<int>("minuti"); // how long ago it was sent
    QTest::addColumn<bool>("registrata");
    QTest::addColumn<QString>("detto");

    constexpr int giorno = 24 * 60;
    const QString nonSalvata = "La scadenza «Luce» non risulta salvata: il salvataggio rimasto senza risposta non "
                               "è avvenuto e nulla è stato scritto.\nSe servono, i suoi dati vanno inseriti di nuovo.";
    const QString vecchia = "La scadenza «Luce»: non si può più sapere se è stata salvata, il salvataggio rimasto "
                            "senza risposta è troppo vecchio.\nPer saperlo apri l'elenco delle scadenze (Visualizza "
                            "→ Scadenze) e guarda se c'è, con i dati che avevi scritto.";
    const QString precedente = "La scadenza «Luce»: non si può sapere se è stata salvata, il salvataggio rimasto "
                               "senza risposta era stato lasciato da una versione precedente del programma, che non "
                               "ne teneva traccia.\nPer saperlo apri l'elenco delle scadenze (Visualizza → "
                               "Scadenze) e guarda se c'è, con i dati che avevi scritto.";
    const QString salvata = "La scadenza «Luce» risulta salvata.";
    // Records are removed once older than 90 days by the server's clock: a
    // day's margin for the clocks of the workstation and of the server.
    QTest::newRow("sent just now") << QByteArray("r") << 1 << false << nonSalvata;
    QTest::newRow("88 days ago") << QByteArray("r") << 88 * giorno << false << nonSalvata;
    QTest::newRow("a minute short of 89 days ago") << QByteArray("r") << 89 * giorno - 1 << false << nonSalvata;
    QTest::newRow("89 days and a minute ago") << QByteArray("r") << 89 * giorno + 1 << false << vecchia;
    QTest::newRow("90 days ago") << QByteArray("r") << 90 * giorno << false << vecchia;
    QTest::newRow("91 days ago") << QByteArray("r") << 91 * giorno << false << vecchia;
    QTest::newRow("91 days ago, the record still there") << QByteArray("r") << 91 * giorno << true << salvata;
    QTest::newRow("kept by an earlier version, today") << QByteArray("e") << 0 << false << precedente;
    QTest::newRow("kept by an earlier version, a new row") << QByteArray("n") << 0 << false << precedente;
}

// A kept write whose session is gone and that left no record: not written,
// while its record would still be there; told as no longer readable, with
// where to look, once it is older than records are kept (less a day), and
// as left by an earlier version when that version kept it (such a write
// left none). Its record found: written.
void TstNVSospese::readableNoMore()
{
    QFETCH(QByteArray, riga);
    QFETCH(int, minuti);
    QFETCH(bool, registrata);
    QFETCH(QString, detto);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const NVImpostazioni imp = db.impostazioni();
    const NVScrittura::Sospesa s = sospesa("vecchia", "La scadenza «Luce»", NVTempo::adesso().addSecs(-60LL * minuti));
    QVERIFY(NVSospeseConservate::aggiungi(imp, {s}));
    if (riga != "r") {
        QByteArray testo = contenuto();
        testo.chop(2);
        NVFileCondiviso file(QString::fromLatin1(NVSospeseConservate::nomeFile));
        QVERIFY(file.blocca());
        QVERIFY(file.scrivi(testo + riga + '\n'));
    }
    if (registrata)
        QVERIFY(db.esegui("INSERT INTO esiti (gettone, tabella, chiave) VALUES ('vecchia', 'scadenze', '')"));
    QCOMPARE(NVSospese::regolaAllAvvio(imp),
             "All'ultima uscita dal programma alcuni salvataggi erano rimasti senza risposta del server. Ecco cosa "
             "risulta ora.\n\n" +
                 detto);
    QVERIFY(!QFile::exists(QString::fromLatin1(NVSospeseConservate::nomeFile)));
}

// A picker's reservation left pending is its form's to settle: it is not
// listed for the exit, while the writer lives or after.
void TstNVSospese::reservationsNotListed()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const NVImpostazioni imp = db.impostazioni();
    auto altra = db.altraPostazione();
    QString gettone;
    {
        NVScrittura prenotazione(QStringLiteral("articoli"), QStringLiteral("articoloID"));
        prenotazione.nonElencare();
        prenotazione.nuovoRecord(QStringLiteral("13"));
        lasciaSospesa(prenotazione, imp, *altra, QStringLiteral("La prenotazione dell'articolo 0000000013"), gettone);
        QCOMPARE(gettoni(prenotazione.sospese()), QStringList({gettone}));
        QCOMPARE(NVSospese::tutte().size(), 0);
        const NVScrittura copia = prenotazione;
        QCOMPARE(NVSospese::tutte().size(), 0);
    }
    QCOMPARE(NVSospese::tutte().size(), 0);
    QCOMPARE(NVSospese::regolaAllUscita(imp), QString());
}

void TstNVSospese::keptWhereRecorded_data()
{
    QTest::addColumn<QByteArray>("fine");     // how the kept line ends
    QTest::addColumn<QByteArray>("registro"); // where the token is recorded
    QTest::addColumn<QString>("detto");
    const QString salvata = "La fattura n. 10 del 15/12/2026 risulta salvata.";
    QTest::newRow("recorded with the writes under LOCK TABLES")
        << QByteArray(" b") << QByteArray("esiti_blocchi") << salvata;
    QTest::newRow("recorded in the other table only")
        << QByteArray(" b") << QByteArray("esiti")
        << "La fattura n. 10 del 15/12/2026 non risulta salvata: il salvataggio rimasto senza risposta non è avvenuto "
           "e nulla è stato scritto.\nSe servono, i suoi dati vanno inseriti di nuovo.";
    QTest::newRow("kept by the previous version, which recorded it in esiti")
        << QByteArray(" r") << QByteArray("esiti") << salvata;
}

// An invoice's write, saved under LOCK TABLES, left unknown at exit: the
// line kept says in which table it is recorded, and the next start looks it
// up there alone; a line of the previous version, in `esiti`.
void TstNVSospese::keptWhereRecorded()
{
    QFETCH(QByteArray, fine);
    QFETCH(QByteArray, registro);
    QFETCH(QString, detto);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    const NVImpostazioni imp = db.impostazioni();
    auto altra = db.altraPostazione();
    QString gettone;
    NVScrittura scrittura(QStringLiteral("fatture"), QStringLiteral("fatturaID"), NVEsito::Registro::blocchi);
    scrittura.nuovoRecord();
    lasciaSospesa(scrittura, imp, *altra, QStringLiteral("La fattura n. 10 del 15/12/2026"), gettone);
    QVERIFY(!NVSospese::regolaAllUscita(imp).isEmpty());
    QByteArray testo = contenuto();
    QVERIFY2(testo.endsWith(" b\n"), testo.constData());
    testo.chop(3);
    {
        NVFileCondiviso file(QString::fromLatin1(NVSospeseConservate::nomeFile));
        QVERIFY(file.blocca());
        QVERIFY(file.scrivi(testo + fine + '\n'));
    }
    // The invoice as that write stored it, when it did.
    if (detto.endsWith(" risulta salvata."))
        QVERIFY(db.esegui("INSERT INTO fatture (fatturaID, anno, numero, esito) VALUES (10, 2026, 10, '" +
                          gettone.toLatin1() + "')"));
    QVERIFY(db.esegui("INSERT INTO " + registro + " (gettone, tabella, chiave) VALUES ('" + gettone.toLatin1() +
                      "', 'fatture', '10')"));
    const QByteArray id = QByteArray::number(altra->idSessione());
    altra.reset();
    QTRY_COMPARE_WITH_TIMEOUT(db.valore("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" + id),
                              QString("0"), NVTest::limiteEvento);
    QCOMPARE(NVSospese::regolaAllAvvio(imp),
             "All'ultima uscita dal programma alcuni salvataggi erano rimasti senza risposta del server. Ecco cosa "
             "risulta ora.\n\n" +
                 detto);
}

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], comandoIstanza) == 0)
        return istanza(QByteArray(argv[2]));
    QCoreApplication app(argc, argv);
    TstNVSospese test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nvsospese.moc"
