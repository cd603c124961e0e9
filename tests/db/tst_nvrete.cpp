#include "FintoModale.h"
#include "NVAbbandonate.h"
#include "NVBattito.h"
#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVEsito.h"
#include "NVImpostazioni.h"
#include "NVProxy.h"
#include "NVRiserva.h"
#include "NVSentinella.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVTransazione.h"
#include "NVsql.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <memory>

// A link to the server that goes silent: every wait ends within the bound,
// a statement the program gave up on is never delivered when the link comes
// back, and the session the program left on the server with its locks is
// ended by its next connection, so the next action works at once.
class TstNVRete : public QObject
{
    Q_OBJECT

private slots:
    void silentLinkIsBounded_data();
    void silentLinkIsBounded();
    void abandonedWriteIsNeverDelivered();
    void abandonedSessionIsEnded();
    void onlyOwnSessionsAreEnded_data();
    void onlyOwnSessionsAreEnded();
    void markerOutlivesGiveBack();
    void idleConnectionIsPingedOnce();
    void unconfirmedIdleConnectionFailsSoon();
    void returningWorkstationWorksAtOnce();
    void killedSessionStatementDidNotRun();
    void killedStatementIsSentAgainOnlyWhenHarmless_data();
    void killedStatementIsSentAgainOnlyWhenHarmless();
    void deadSessionFreesTheShop_data();
    void deadSessionFreesTheShop();
    void idleFormKeepsItsSection();
    void lostCommitLeavesNoTableLock();
    void endedHoldIsNeverReplaced_data();
    void endedHoldIsNeverReplaced();
};

namespace {

// The promised bound of any action on a server or link that stopped
// answering: NVConnessione::secondiRisposta, with a margin.
constexpr qint64 limite = 13000;
// A session that died holding a table lock or a transaction is ended by the
// server within this bound.
constexpr qint64 limiteSessioneMorta = 30000;
// The bound of an action that finds a kept connection silent by its own
// ping: NVConnessione::millisecondiVerifica, with a margin, well below the
// bound of an answer.
constexpr qint64 limiteVerifica = 3 * NVConnessione::millisecondiVerifica;

enum Connessione { Tenuta, InUso, Nuova };
// How the kept connection's session ends under the statement.
enum Uccisione {
    MentreCorre,      // KILL from another workstation while it runs
    AllaFine,         // the server answers "killed" (1927) once it is done
    InattivaVista,    // KILL while it was idle; its close has arrived
    InattivaNonVista, // KILL while it was idle; its close was lost with the link
};
enum Fantasma { Vivo, FinitoConRiavvio, DaUnaVitaPrecedente };

QString idSessione(NVConnessione& conn)
{
    return conn.invia("SELECT CONNECTION_ID()") ? conn.risultato().primoCampo() : QString();
}

QByteArray fileLasciate()
{
    QFile file(QString::fromLatin1(NVAbbandonate::nomeFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

NVCampoLetto statoSessione(const NVTestDb& db, const QByteArray& nome)
{
    return db.valore("SELECT CONCAT(IFNULL(IS_USED_LOCK(" + sqlValore(nome).toUtf8() + "),'libero'))");
}

// Holds the heartbeat up, so that it neither pings nor confirms the
// connections opened after this for over `secondi` past their last use:
// connections opened first, on a link that then goes silent; once they are
// due, the heartbeat awaits each one's ping in vain for its whole bound
// before it goes on to the next line.
struct BattitoTrattenuto {
    NVProxy proxy{"127.0.0.1", NVTestDb::server().serverPort.toInt()};
    std::vector<std::unique_ptr<NVConnessione>> esche;

    BattitoTrattenuto(const NVTestDb& db, int secondi)
    {
        NVImpostazioni imp = db.impostazioni();
        imp.serverPort = QByteArray::number(proxy.porta());
        const int quante = secondi * 1000 / NVBattito::millisecondiRisposta;
        for (int i = 0; i < quante; ++i) {
            esche.push_back(std::make_unique<NVConnessione>());
            QVERIFY(esche.back()->apri(imp));
        }
        proxy.silenzia();
    }
};

} // namespace

void TstNVRete::silentLinkIsBounded_data()
{
    QTest::addColumn<int>("connessione");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("kept idle connection") << int(Tenuta) << NVTest::serverIrraggiungibile;
    // The statement went out before the link fell silent: it may have run.
    QTest::newRow("open connection in use") << int(InUso) << NVEsito::messaggioOperazioneIgnota();
    QTest::newRow("new connection") << int(Nuova) << QString("Errore di connessione al database!");
}

void TstNVRete::silentLinkIsBounded()
{
    QFETCH(int, connessione);
    QFETCH(QString, messaggio);
    NVTestDb db;
    QVERIFY(db.esegui("CREATE TABLE t (id INT)"));
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    NVRiserva::svuota();
    FintoModale modale;
    NVsql sql(nullptr);
    if (connessione == Tenuta)
        QVERIFY(sql.query("SELECT 1"));
    if (connessione == InUso) {
        QVERIFY(sql.connetti());
        QVERIFY(sql.getLock(sql.getDbName() + ".fatture", "0"));
    }

    proxy.silenzia();
    modale.attendiErrore();
    QElapsedTimer orologio;
    orologio.start();
    const bool riuscita =
        connessione == InUso ? sql.eseguiConn("INSERT INTO t VALUES (1)") : sql.esegui("INSERT INTO t VALUES (1)");
    QVERIFY(!riuscita);
    qInfo("message after %lld ms", orologio.elapsed());
    QVERIFY2(orologio.elapsed() < limite, qPrintable(QString::number(orologio.elapsed())));
    QCOMPARE(modale.testi(), QStringList{messaggio});
    sql.disconnetti();
    proxy.riprendi();

    // The link is back: the next action works at once, and what was given up
    // on was never written.
    QCoreApplication::processEvents();
    modale.svuota();
    QVERIFY(sql.connetti());
    QVERIFY(sql.getLock(sql.getDbName() + ".fatture", "0"));
    QVERIFY(sql.eseguiConn("INSERT INTO t VALUES (2)"));
    sql.disconnetti();
    QVERIFY(sql.esegui("INSERT INTO t VALUES (3)"));
    QVERIFY(modale.visti().isEmpty());
    QCOMPARE(db.righe("SELECT id FROM t ORDER BY id"), (QStringList{"2", "3"}));
}

// The statement sent into a silent link sits unacknowledged; the program
// gives up and resets the connection, so nothing is left to deliver when the
// link comes back.
void TstNVRete::abandonedWriteIsNeverDelivered()
{
    NVTestDb db;
    QVERIFY(db.esegui("CREATE TABLE t (id INT)"));
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    NVImpostazioni imp = db.impostazioni();
    imp.serverPort = QByteArray::number(proxy.porta());
    NVConnessione conn;
    QVERIFY(conn.apri(imp));
    proxy.silenzia();
    QVERIFY(!conn.invia("INSERT INTO t VALUES (1)"));
    QVERIFY(conn.isCaduta());
    QVERIFY(conn.isEsitoIgnoto());
    QVERIFY(!conn.isNonConsegnata());
    QVERIFY(!conn.isViva());
    QVERIFY(NVConnessione::isServerMuto());
    proxy.riprendi();
    // A new connection trusts the server again; the link has passed on
    // whatever it still held before that connection's round trips.
    NVConnessione nuova;
    QVERIFY(nuova.apri(imp));
    QVERIFY(!NVConnessione::isServerMuto());
    QVERIFY(nuova.invia("SELECT 1"));
    nuova.scartaRisultato();
    QCOMPARE(db.valore("SELECT COUNT(*) FROM t"), QString("0"));
}

// The till taken through a link that then goes silent: the server keeps the
// session (a lost reset never reaches it), and with it the till, until the
// workstation's next connection ends it.
void TstNVRete::abandonedSessionIsEnded()
{
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    NVRiserva::svuota();
    FintoModale modale;
    NVsql cassa(nullptr);
    QVERIFY(cassa.connetti());
    QVERIFY(cassa.prendiSezione(".venditacassa"));
    const QByteArray libera = "SELECT IS_FREE_LOCK('" + db.nome().toLatin1() + ".venditacassa')";

    proxy.silenzia();
    modale.attendiErrore();
    QVERIFY(!cassa.queryConn("SELECT 1"));
    cassa.disconnetti();
    proxy.riprendi();
    QCOMPARE(db.valore(libera), QString("0"));

    QCoreApplication::processEvents();
    QVERIFY(cassa.connetti());
    QCOMPARE(db.valore(libera), QString("1"));
    QVERIFY(cassa.prendiSezione(".venditacassa"));
    cassa.disconnetti();
    QCOMPARE(db.valore(libera), QString("1"));
}

// A session left behind is ended only while its own marker says it is
// still there: never after the server was restarted (the marker is gone and
// the session numbers start again), never another workstation's session,
// and also when the program itself was started again meanwhile: the markers
// are on disk.
void TstNVRete::onlyOwnSessionsAreEnded_data()
{
    QTest::addColumn<int>("fantasma");
    QTest::addColumn<bool>("chiuso");
    QTest::newRow("own session still on the server") << int(Vivo) << true;
    QTest::newRow("server restarted since") << int(FinitoConRiavvio) << false;
    QTest::newRow("left by an earlier run of the program") << int(DaUnaVitaPrecedente) << true;
}

void TstNVRete::onlyOwnSessionsAreEnded()
{
    QFETCH(int, fantasma);
    QFETCH(bool, chiuso);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    NVImpostazioni imp = db.impostazioni();
    imp.serverPort = QByteArray::number(proxy.porta());
    const QByteArray cassa = db.nome().toLatin1() + ".venditacassa";
    // Another workstation, at work before and after.
    auto altra = db.altraPostazione(QByteArray(), ".fatture");
    QVERIFY(altra);
    const QString idAltra = idSessione(*altra);

    // This workstation takes the till, and its link goes silent.
    auto persa = std::make_unique<NVConnessione>();
    QVERIFY(persa->apri(imp));
    QVERIFY(persa->invia("SELECT GET_LOCK(" + sqlValore(cassa).toUtf8() + ",0)"));
    persa->scartaRisultato();
    const NVCampoLetto idPersa = statoSessione(db, cassa);
    const QByteArray marcatore = persa->marcatore();
    proxy.silenzia();
    persa->abbandona();
    proxy.riprendi();
    QVERIFY(fileLasciate().contains(marcatore));
    QCOMPARE(statoSessione(db, marcatore), idPersa);
    std::unique_ptr<NVConnessione> dopo;
    if (fantasma == FinitoConRiavvio) {
        // The restart ends the session; the server's numbers are handed
        // anew to other workstations.
        QVERIFY(db.esegui("KILL " + idPersa.testo().toLatin1()));
        QTRY_COMPARE_WITH_TIMEOUT(statoSessione(db, cassa), QString("libero"), NVTest::limiteEvento);
        dopo = db.altraPostazione(QByteArray(), ".venditacassa");
        QVERIFY(dopo);
    }
    if (fantasma == DaUnaVitaPrecedente) {
        // A new run of the program knows only what the earlier one wrote.
        const QByteArray scritto = fileLasciate();
        QFile::remove(QString::fromLatin1(NVAbbandonate::nomeFile));
        QFile file(QString::fromLatin1(NVAbbandonate::nomeFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(scritto);
    }

    NVConnessione nuova;
    QVERIFY(nuova.apri(imp));
    QCOMPARE(statoSessione(db, marcatore) == QLatin1String("libero"), chiuso || fantasma == FinitoConRiavvio);
    if (chiuso)
        QCOMPARE(statoSessione(db, cassa), QString("libero"));
    QVERIFY(!fileLasciate().contains(marcatore));
    // Every other workstation's session lives on, with what it holds.
    QVERIFY(altra->invia("SELECT 1"));
    altra->scartaRisultato();
    QCOMPARE(statoSessione(db, db.nome().toLatin1() + ".fatture"), idAltra);
    if (dopo) {
        QVERIFY(dopo->invia("SELECT 1"));
        dopo->scartaRisultato();
        QVERIFY(statoSessione(db, cassa) != QLatin1String("libero"));
    }
}

// Giving back what a use took, or resetting the session, keeps the marker.
void TstNVRete::markerOutlivesGiveBack()
{
    NVTestDb db;
    NVConnessione conn;
    QVERIFY(conn.apri(db.impostazioni()));
    const QString id = idSessione(conn);
    QCOMPARE(statoSessione(db, conn.marcatore()), id);
    QVERIFY(conn.invia("SELECT GET_LOCK('x',0)"));
    conn.scartaRisultato();
    QVERIFY(conn.rilasciaLock());
    QCOMPARE(statoSessione(db, "x"), QString("libero"));
    QCOMPARE(statoSessione(db, conn.marcatore()), id);
    QVERIFY(conn.azzera());
    QCOMPARE(statoSessione(db, conn.marcatore()), id);
}

// The kept connection is asked whether it still answers only after it has
// been idle for a while: within a busy sale, statements follow each other
// without a ping between. The heartbeat is held up meanwhile, so the one
// ping counted is the reuse check's own.
void TstNVRete::idleConnectionIsPingedOnce()
{
    NVTestDb db;
    NVRiserva::svuota();
    BattitoTrattenuto trattenuto(db, NVConnessione::secondiRiposo + 1);
    FintoModale modale;
    NVsql sql(nullptr);
    const char* ping = "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME='COM_DO'";
    const QString primo = sql.query(ping).primoCampo();
    QCOMPARE(sql.query(ping).primoCampo(), primo);
    QTest::qWait((NVConnessione::secondiRiposo + 1) * 1000);
    QCOMPARE(sql.query(ping).primoCampo(), QString::number(primo.toInt() + 1));
    QCOMPARE(sql.query(ping).primoCampo(), QString::number(primo.toInt() + 1));
    QVERIFY(modale.visti().isEmpty());
}

// A kept connection idle for longer than it is trusted, which the heartbeat
// has not confirmed (held up elsewhere), on a link that has gone silent: the
// reuse check's own ping finds it silent within its short bound, and the
// action fails then, not at the bound of an answer.
void TstNVRete::unconfirmedIdleConnectionFailsSoon()
{
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    NVRiserva::svuota();
    BattitoTrattenuto trattenuto(db, NVConnessione::secondiRiposo + 1 + limiteVerifica / 1000);
    FintoModale modale;
    NVsql sql(nullptr);
    QVERIFY(sql.query("SELECT 1"));
    QTest::qWait((NVConnessione::secondiRiposo + 1) * 1000);

    proxy.silenzia();
    modale.attendiErrore();
    QElapsedTimer orologio;
    orologio.start();
    QVERIFY(!sql.query("SELECT 1"));
    qInfo("message after %lld ms", orologio.elapsed());
    QVERIFY2(orologio.elapsed() < limiteVerifica, qPrintable(QString::number(orologio.elapsed())));
    QCOMPARE(modale.testi(), QStringList{NVTest::serverIrraggiungibile});
    proxy.riprendi();
}

// The workstation was away while the server ended its sessions, and the
// closes never reached it: the kept connections, one-shot and open, are
// found stale by their ping and replaced without a word.
void TstNVRete::returningWorkstationWorksAtOnce()
{
    NVTestDb db;
    QVERIFY(db.esegui("CREATE TABLE t (id INT)"));
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    NVRiserva::svuota();
    FintoModale modale;
    NVsql sql(nullptr);
    QVERIFY(sql.query("SELECT 1"));
    QVERIFY(sql.connetti());
    QVERIFY(sql.prendiSezione(".fatture"));
    sql.disconnetti();
    auto altra = db.altraPostazione(QByteArray(), ".scadenze");
    QVERIFY(altra);

    proxy.silenzia();
    for (const QString& id :
         db.righe("SELECT ID FROM information_schema.PROCESSLIST WHERE DB='" + db.nome().toLatin1() +
                  "' AND ID<>CONNECTION_ID() AND ID<>" + idSessione(*altra).toLatin1()))
        QVERIFY(db.esegui("KILL " + id.toLatin1()));
    QTest::qWait((NVConnessione::secondiRiposo + 1) * 1000);
    proxy.riprendiDopoAssenza();

    QElapsedTimer orologio;
    orologio.start();
    QVERIFY(sql.esegui("INSERT INTO t VALUES (1)"));
    QVERIFY(sql.connetti());
    QVERIFY(sql.prendiSezione(".fatture"));
    QVERIFY(sql.eseguiConn("INSERT INTO t VALUES (2)"));
    sql.disconnetti();
    qInfo("first action back: %lld ms", orologio.elapsed());
    QVERIFY(modale.visti().isEmpty());
    QCOMPARE(db.righe("SELECT id FROM t ORDER BY id"), (QStringList{"1", "2"}));
    QVERIFY(altra->invia("SELECT 1"));
}

// The server's answer to a statement on a session it had ended: the
// statement never ran, and may go again on a new connection.
void TstNVRete::killedSessionStatementDidNotRun()
{
    NVTestDb db;
    QVERIFY(db.esegui("CREATE TABLE t (id INT)"));
    NVConnessione conn;
    QVERIFY(conn.apri(db.impostazioni()));
    QVERIFY(db.esegui("KILL " + idSessione(conn).toLatin1()));
    QTRY_VERIFY_WITH_TIMEOUT(!conn.isViva(), NVTest::limiteEvento);
    QVERIFY(!conn.invia("INSERT INTO t VALUES (1)"));
    QVERIFY(!conn.isEsitoIgnoto());
    QVERIFY(!NVConnessione::isServerMuto());
    QCOMPARE(db.valore("SELECT COUNT(*) FROM t"), QString("0"));
}

// A one-shot statement on the kept connection whose session the server
// ends. Only what surely did not run, or only reads, goes again on a new
// connection: a write that reached the server is never sent twice, since
// the server may have run it before its session was ended, and its outcome
// is unknown (the look-up of the saves that carry a token then tells).
void TstNVRete::killedStatementIsSentAgainOnlyWhenHarmless_data()
{
    QTest::addColumn<int>("uccisione");
    QTest::addColumn<QByteArray>("istruzione");
    QTest::addColumn<bool>("riuscita");
    QTest::addColumn<bool>("ignota");
    QTest::addColumn<QString>("valore"); // n afterwards, or what the read gave
    QTest::addColumn<bool>("aFlusso");   // the read's rows are handed over as they come
    const QByteArray aggiorna = "UPDATE t SET n=n+1";
    const QByteArray leggi = "SELECT n+10 FROM t";
    QTest::newRow("write killed while it ran: not sent again")
        << int(MentreCorre) << QByteArray("UPDATE t SET n=n+1+SLEEP(8)") << false << true << "0" << false;
    QTest::newRow("write answered 'killed' once done: not sent again")
        << int(AllaFine) << aggiorna << false << true << "1" << false;
    QTest::newRow("read answered 'killed' once done: sent again")
        << int(AllaFine) << leggi << true << false << "10" << false;
    QTest::newRow("streamed read answered 'killed' before any row: sent again")
        << int(AllaFine) << leggi << true << false << "10" << true;
    QTest::newRow("write on a session killed while idle, close seen: sent again")
        << int(InattivaVista) << aggiorna << true << false << "1" << false;
    QTest::newRow("read on a session killed while idle, close unseen: sent again")
        << int(InattivaNonVista) << leggi << true << false << "10" << false;
    QTest::newRow("write on a session killed while idle, close unseen: not sent again")
        << int(InattivaNonVista) << aggiorna << false << true << "0" << false;
}

void TstNVRete::killedStatementIsSentAgainOnlyWhenHarmless()
{
    QFETCH(int, uccisione);
    QFETCH(QByteArray, istruzione);
    QFETCH(bool, riuscita);
    QFETCH(bool, ignota);
    QFETCH(QString, valore);
    QFETCH(bool, aFlusso);
    NVTestDb db;
    QVERIFY(db.esegui("CREATE TABLE t (n INT) ENGINE=InnoDB"));
    QVERIFY(db.esegui("INSERT INTO t VALUES (0)"));
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    NVRiserva::svuota();
    FintoModale modale;
    if (!riuscita)
        modale.attendiErrore();
    NVsql sql(nullptr);
    const QByteArray id = sql.query("SELECT CONNECTION_ID()").primoCampo().toLatin1();
    QVERIFY(!id.isEmpty());
    const QByteArray sessione = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" + id;
    NVSentinella altra(db.impostazioni());
    if (uccisione == MentreCorre) {
        // Ended as soon as the server runs it.
        altra.quando("SELECT ID FROM information_schema.PROCESSLIST WHERE ID=" + id + " AND INFO LIKE 'UPDATE%'",
                     [](NVSentinella& s, const QByteArray& chi) { s.esegui("KILL " + chi); });
    } else if (uccisione == AllaFine) {
        proxy.uccidiRisposta(istruzione.toStdString());
    } else if (uccisione == InattivaVista) {
        QVERIFY(db.esegui("KILL " + id));
        QTRY_VERIFY_WITH_TIMEOUT(proxy.chiusureDalServer() > 0, NVTest::limiteEvento);
    } else {
        proxy.silenzia();
        QVERIFY(db.esegui("KILL " + id));
        QTRY_COMPARE_WITH_TIMEOUT(db.valore(sessione), QString("0"), NVTest::limiteEvento);
        proxy.riprendiDopoAssenza();
    }

    QString letto;
    bool fatta = false;
    if (aFlusso) {
        QStringList righe;
        fatta = sql.leggi(QString::fromLatin1(istruzione),
                          [&](char** campi, const unsigned long*) { righe << QString::fromLatin1(campi[0]); });
        letto = righe.join(QLatin1Char(','));
    } else if (istruzione.startsWith("SELECT")) {
        NVRisultato risultato = sql.query(QString::fromLatin1(istruzione));
        fatta = static_cast<bool>(risultato);
        letto = risultato ? risultato.primoCampo() : QString();
    } else {
        fatta = sql.esegui(QString::fromLatin1(istruzione));
        letto = db.valore("SELECT n FROM t").testo();
    }
    if (uccisione == MentreCorre)
        QVERIFY(altra.fine());
    QCOMPARE(fatta, riuscita);
    QCOMPARE(sql.isScritturaIgnota(), ignota);
    QCOMPARE(letto, valore);
    QCOMPARE(modale.visti().isEmpty(), riuscita);
}

// A workstation that vanishes in the middle of a sale, holding a table
// lock, or inside a transaction: the server ends its session within the
// bound and another till sells.
void TstNVRete::deadSessionFreesTheShop_data()
{
    QTest::addColumn<QStringList>("istruzioni");
    QTest::newRow("sale: table lock") << QStringList{"LOCK TABLES t WRITE"};
    QTest::newRow("save: table lock, autocommit off") << QStringList{"SET autocommit=0", "LOCK TABLES t WRITE"};
    QTest::newRow("transaction holding a row") << QStringList{"START TRANSACTION", "UPDATE t SET v=1"};
    QTest::newRow("section held, then a table lock")
        << QStringList{"SELECT GET_LOCK('%1.articoli',0)", "LOCK TABLES t WRITE"};
}

void TstNVRete::deadSessionFreesTheShop()
{
    QFETCH(QStringList, istruzioni);
    NVTestDb db;
    QVERIFY(db.esegui("CREATE TABLE t (id INT PRIMARY KEY, v INT) ENGINE=InnoDB"));
    QVERIFY(db.esegui("INSERT INTO t VALUES (1,0)"));
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    NVRiserva::svuota();
    FintoModale modale;
    NVsql cassa(nullptr);
    QVERIFY(cassa.connetti());
    for (const QString& istruzione : istruzioni)
        QVERIFY(cassa.eseguiConn(QString(istruzione).replace("%1", cassa.getDbName())));

    proxy.silenzia();
    auto altra = db.altraPostazione();
    QElapsedTimer orologio;
    orologio.start();
    bool venduto = false;
    while (!venduto && orologio.elapsed() < 2 * limiteSessioneMorta)
        venduto = altra->invia("UPDATE t SET v=2 WHERE id=1");
    const qint64 attesa = orologio.elapsed();
    qInfo("the other till sold after %lld ms", attesa);
    QVERIFY(venduto);
    QVERIFY2(attesa < limiteSessioneMorta, qPrintable(QString::number(attesa)));
    proxy.riprendi();
}

// A form open for long holds its section all along: the heartbeat speaks
// on its connection well within the server's bound on a silent session.
void TstNVRete::idleFormKeepsItsSection()
{
    NVTestDb db;
    FintoModale modale;
    NVsql sql(nullptr);
    QVERIFY(sql.connetti());
    QVERIFY(sql.prendiSezione(".fatture"));
    const QString id = sql.queryConn("SELECT CONNECTION_ID()").primoCampo();
    QTest::qWait((NVConnessione::secondiInattivita + 3) * 1000);
    QCOMPARE(statoSessione(db, db.nome().toLatin1() + ".fatture"), id);
    QVERIFY(sql.isViva());
    sql.disconnetti();
}

// The link goes silent as a save's COMMIT passes: the program gives up on
// the answer, and its session stays on the server, unheard of. The end of
// the save went with the COMMIT in one round trip, so no table stays locked
// meanwhile: another workstation locks it at once.
void TstNVRete::lostCommitLeavesNoTableLock()
{
    NVTestDb db;
    QVERIFY(db.esegui("CREATE TABLE t (id INT) ENGINE=InnoDB"));
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    NVRiserva::svuota();
    FintoModale modale;
    NVsql sql(nullptr);
    QVERIFY(sql.connetti());
    const QString id = sql.queryConn("SELECT CONNECTION_ID()").primoCampo();
    proxy.perdiRisposta("COMMIT", true);
    {
        NVTransazione salvataggio(&sql, "LOCK TABLES t WRITE");
        QVERIFY(salvataggio.esegui("INSERT INTO t VALUES (1)"));
        QVERIFY(!salvataggio.chiudi());
        QCOMPARE(salvataggio.getErrore(), NVEsito::messaggioOperazioneIgnota());
    }
    sql.disconnetti();
    QCOMPARE(db.valore("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" + id.toLatin1()), "1");
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("SET SESSION lock_wait_timeout=1"));
    QVERIFY2(altra->invia("LOCK TABLES t WRITE"), qPrintable(altra->erroreServer()));
    QVERIFY(altra->invia("UNLOCK TABLES"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM t"), QString("1"));
    proxy.riprendi();
}

// A use of the open connection that holds a section, a table lock or a
// transaction, whose session the server ends (here a KILL) while the
// workstation stays idle past the server's bound on a silent session. The
// next statement of the use fails, is told as ended on the server, and
// writes nothing: a fresh
// connection in its place would carry on without what the use holds.
void TstNVRete::endedHoldIsNeverReplaced_data()
{
    QTest::addColumn<QStringList>("istruzioni");
    QTest::newRow("section") << QStringList{"SELECT GET_LOCK('%1.fatture',0)"};
    QTest::newRow("table lock") << QStringList{"LOCK TABLES t WRITE"};
    QTest::newRow("transaction") << QStringList{"START TRANSACTION", "INSERT INTO t VALUES (1)"};
}

void TstNVRete::endedHoldIsNeverReplaced()
{
    QFETCH(QStringList, istruzioni);
    NVTestDb db;
    QVERIFY(db.esegui("CREATE TABLE t (id INT) ENGINE=InnoDB"));
    NVRiserva::svuota();
    FintoModale modale;
    NVsql sql(nullptr);
    QVERIFY(sql.connetti());
    for (const QString& istruzione : istruzioni)
        QVERIFY(sql.eseguiConn(QString(istruzione).replace("%1", sql.getDbName())));
    const QString id = sql.queryConn("SELECT CONNECTION_ID()").primoCampo();
    QVERIFY(db.esegui("KILL " + id.toLatin1()));
    QTest::qWait((NVConnessione::secondiInattivita + 1) * 1000);

    modale.attendiErrore();
    QVERIFY(!sql.eseguiConn("INSERT INTO t VALUES (2)"));
    QCOMPARE(modale.testi(), QStringList{NVsql::messaggioInterrotta()});
    QVERIFY(!sql.eseguiConn("INSERT INTO t VALUES (3)"));
    sql.disconnetti();
    QCOMPARE(db.valore("SELECT COUNT(*) FROM t"), QString("0"));
}

QTEST_MAIN(TstNVRete)
#include "tst_nvrete.moc"
