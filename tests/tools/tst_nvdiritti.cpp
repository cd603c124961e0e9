#include "FintoModale.h"
#include "NVConnessione.h"
#include "NVFinestra.h"
#include "NVRigheRegistro.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The program's account on the run command's private server holds only the
// rights that tools/privateserver.sh gives it. With just those, taken from
// the script itself, the program does what it does with its database: its
// first start creates and fills it, a start converts one of an earlier
// version, and the backup dumps it.

namespace {

const QByteArray utente = "diritti_" + QByteArray::number(QCoreApplication::applicationPid());
const QByteArray account = "'" + utente + "'@'127.0.0.1'";

// The statements with which the script gives an account the program's
// rights on the database `db`, one a line.
QList<QByteArray> concessioni(const QString& db)
{
    QProcess bash;
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("-c"),
                QStringLiteral("source \"$0\" && program_grants_to grants \"$1\" \"$2\" && printf '%s\\n' \"$grants\""),
                NVTestDb::cartellaShare() + QStringLiteral("/../tools/privateserver.sh"), QString::fromLatin1(account),
                db});
    if (!bash.waitForFinished(NVTest::limiteEvento) || bash.exitStatus() != QProcess::NormalExit ||
        bash.exitCode() != 0)
        return {};
    return bash.readAllStandardOutput().trimmed().split('\n');
}

// Account statements, on the server alone.
bool amministra(const QByteArray& istruzione)
{
    NVConnessione conn;
    if (!conn.apri(NVTestDb::server(), false) || !conn.invia(istruzione)) {
        qWarning().noquote() << "refused:" << istruzione << conn.erroreServer();
        return false;
    }
    return true;
}

QStringList tabelle(NVTestDb& db)
{
    return db.righe("SELECT TABLE_NAME, TABLE_COLLATION FROM information_schema.TABLES WHERE TABLE_SCHEMA='" +
                    db.nome().toUtf8() + "' ORDER BY TABLE_NAME");
}

QStringList chiaviArticoli(NVTestDb& db)
{
    return db.righe("SELECT INDEX_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                    "information_schema.STATISTICS WHERE TABLE_SCHEMA='" +
                    db.nome().toUtf8() + "' AND TABLE_NAME='articoli' GROUP BY INDEX_NAME ORDER BY INDEX_NAME");
}

// Starts the program on the working directory's settings as far as its
// main window: what went otherwise, the boxes shown and the lines of the
// program's log, empty when it came up with none.
QString avvia()
{
    const NVRigheRegistro registro;
    FintoModale modale;
    QStringList guasti;
    {
        NVFinestra finestra;
        if (!finestra.isAvviato())
            guasti << QStringLiteral("not started");
    }
    return (guasti + modale.testi() + registro.righe(QRegularExpression(QStringLiteral("^Norvel"))))
        .join(QLatin1Char('\n'));
}

} // namespace

class TstNVDiritti : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void bastanoAlProgramma();
};

void TstNVDiritti::cleanup()
{
    amministra("DROP USER IF EXISTS " + account);
}

void TstNVDiritti::bastanoAlProgramma()
{
    NVTestDb db(false);
    db.installaFile();
    // A company, so that the first start asks for none.
    QFile script(QStringLiteral("query/resetDB.sql"));
    QVERIFY(script.open(QIODevice::Append));
    script.write("\nINSERT INTO aziende (aziendaID, nome) VALUES (1, 'Calzature Rossi');\n");
    script.close();
    const QList<QByteArray> istruzioni = concessioni(db.nome());
    QVERIFY2(istruzioni.size() == 2 && istruzioni.last().startsWith("GRANT "), istruzioni.join('\n').constData());
    QVERIFY(amministra("CREATE USER " + account + " IDENTIFIED BY 'diritti'"));
    for (const QByteArray& istruzione : istruzioni)
        QVERIFY(amministra(istruzione));
    NVImpostazioni imp = db.impostazioni();
    imp.userLog = utente;
    imp.userPwd = "diritti";
    QFile config(QStringLiteral("config.cfg"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    imp.scrivi(config);
    config.close();

    // The first start: the database is created and filled, and the log
    // stays quiet (a database not there yet is no failure).
    QCOMPARE(avvia(), QString());
    const QStringList nuove = tabelle(db);
    QCOMPARE(nuove.size(), 22);
    const QStringList chiavi = chiaviArticoli(db);

    // A database of an earlier version: Latin-1, a key missing and another
    // on other columns. The start converts it.
    QVERIFY(db.esegui("ALTER TABLE articoli DROP KEY stat_giorno, DROP KEY stat_tipo, ADD KEY stat_tipo (stato)"));
    QVERIFY(db.esegui("ALTER DATABASE `" + db.nome().toUtf8() + "` CHARACTER SET latin1"));
    QVERIFY(db.esegui("ALTER TABLE clienti CONVERT TO CHARACTER SET latin1"));
    QVERIFY(tabelle(db) != nuove);
    QCOMPARE(avvia(), QString());
    QCOMPARE(tabelle(db), nuove);
    QCOMPARE(chiaviArticoli(db), chiavi);

    // The backup.
    QCOMPARE(db.copiaDiProva(imp), QString());
}

QTEST_MAIN(TstNVDiritti)
#include "tst_nvdiritti.moc"
