#include "FintoModale.h"
#include "NVChiaviDb.h"
#include "NVEsito.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Every index of the database as "table|index|non_unique|columns".
QStringList indici(const NVTestDb& db)
{
    return db.righe("SELECT TABLE_NAME, INDEX_NAME, MAX(NON_UNIQUE), GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) "
                    "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA='" +
                    db.nome().toUtf8() + "' GROUP BY TABLE_NAME, INDEX_NAME ORDER BY TABLE_NAME, INDEX_NAME");
}

QStringList definizioni(const NVTestDb& db)
{
    QStringList testi;
    for (const char* tabella : {"articoli", "fatture", "bolle"})
        testi << db.campi(QByteArray("SHOW CREATE TABLE ") + tabella).value(0).value(1);
    return testi;
}

QStringList documenti(const NVTestDb& db)
{
    return db.righe("SELECT 'F', fatturaID, anno, numero FROM fatture UNION ALL "
                    "SELECT 'B', bollaID, anno, numero FROM bolle ORDER BY 1, 2");
}

// The main window's start-up check on the test database; true when the
// window opened with no box shown.
bool avvia()
{
    FintoModale modale;
    NVFinestra finestra;
    if (!modale.visti().isEmpty())
        qWarning() << modale.testi();
    return finestra.isAvviato() && modale.visti().isEmpty();
}

// The keys as a database of the earlier version has them: the yearly numbers
// indexed but not unique (or not at all), no statistics indexes.
const QByteArrayList versionePrecedente = {
    "ALTER TABLE fatture DROP KEY anno_numero, ADD KEY anno_numero (anno, numero)",
    "ALTER TABLE bolle DROP KEY anno_numero, ADD KEY anno_numero (anno, numero)",
    "ALTER TABLE articoli DROP KEY stat_giorno, DROP KEY stat_cliente, DROP KEY stat_fornitore, DROP KEY stat_tipo"};

// A database as the previous release made it: its creation script's tables
// in Latin-1, the keys above, and neither the column for the writes' tokens
// nor the tables of their records.
bool versioneAnteriore(NVTestDb& db)
{
    db.installaFile();
    if (!db.pronto())
        return false;
    for (const QByteArray& istruzione : versionePrecedente)
        if (!db.esegui(istruzione))
            return false;
    for (const QString& tabella : NVEsito::tabelle())
        if (!db.esegui("ALTER TABLE " + tabella.toUtf8() + " DROP COLUMN esito"))
            return false;
    if (!db.esegui("DROP TABLE esiti, esiti_blocchi"))
        return false;
    for (const QString& tabella : db.righe("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                           "DATABASE() AND TABLE_TYPE = 'BASE TABLE'"))
        if (!db.esegui("ALTER TABLE " + tabella.toUtf8() + " CONVERT TO CHARACTER SET latin1"))
            return false;
    return db.esegui("ALTER DATABASE `" + db.nome().toUtf8() + "` CHARACTER SET latin1");
}

// The charset of the database and of each of its tables.
QStringList caratteri(const NVTestDb& db)
{
    return db.righe("SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = "
                    "DATABASE() UNION ALL SELECT DISTINCT TABLE_COLLATION FROM information_schema.TABLES WHERE "
                    "TABLE_SCHEMA = DATABASE()");
}

// The engines and charsets of the database's tables, each pair once, as
// "InnoDB utf8mb4".
QStringList tabelle(const NVTestDb& db)
{
    return db.righe("SELECT DISTINCT CONCAT(ENGINE, ' ', SUBSTRING_INDEX(TABLE_COLLATION, '_', 1)) FROM "
                    "information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() ORDER BY 1");
}

// The environment variable that makes this program a workstation starting up
// in its working folder instead of a test run.
const char* const avvioPostazione = "NORVEL_AVVIO_POSTAZIONE";

// A workstation's start-up, in a process of its own: the main window's check
// on the database of config.cfg. Every box it would show is written to
// standard error and closed; the exit code is 0 when the window opened with
// no box.
int avviaPostazione()
{
    QStringList visti;
    NVModale::impostaGestore([&visti](QDialog* d) {
        const auto* box = qobject_cast<QMessageBox*>(d);
        visti << d->windowTitle() + QStringLiteral(": ") + (box ? box->text() : QString());
        return int(QDialog::Rejected);
    });
    bool avviato = false;
    {
        NVFinestra finestra;
        avviato = finestra.isAvviato();
    }
    NVModale::impostaGestore({});
    for (const QString& visto : visti)
        std::fprintf(stderr, "box: %s\n", qPrintable(visto));
    return avviato && visti.isEmpty() ? 0 : 1;
}

// Runs `comando` in bash with the restore's shared functions
// (tools/restorecommon.sh) sourced, its arguments after them as $1, $2,
// `ingresso` on its standard input: what it printed, its status in `stato`
// (-1 when it did not end by itself).
QByteArray conRipristino(const QString& comando, const QStringList& argomenti, const QByteArray& ingresso, int& stato)
{
    QProcess bash;
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"), QStringLiteral("source \"$0\" && ") + comando,
                           NVTestDb::cartellaShare() + QStringLiteral("/../tools/restorecommon.sh")} +
                   argomenti);
    bash.write(ingresso);
    bash.closeWriteChannel();
    const bool finito = bash.waitForFinished(NVTest::limiteEvento) && bash.exitStatus() == QProcess::NormalExit;
    stato = finito ? bash.exitCode() : -1;
    if (!finito)
        bash.kill();
    const QByteArray errori = bash.readAllStandardError();
    if (!errori.isEmpty())
        qWarning().noquote() << errori;
    return bash.readAllStandardOutput();
}

// What the restore's check of the staged tables says of the tables of the
// database: the columns its own statement reads from the server's catalogue,
// held against the program's tables as it takes them from the creation
// script. One line for each table that is not the program's, none when each
// is; "no check" when the tool did not run or its status disagrees.
QStringList estranee(const NVTestDb& db)
{
    int stato = 0;
    const QByteArray istruzione =
        conRipristino(QStringLiteral("staged_columns_query \"$1\""), {db.nome()}, {}, stato).trimmed();
    if (stato != 0 || istruzione.isEmpty())
        return {QStringLiteral("no check")};
    QByteArray colonne;
    for (const QStringList& riga : db.campi(istruzione))
        colonne += riga.join(QLatin1Char('\t')).toUtf8() + '\n';
    const QString detto = QString::fromUtf8(
        conRipristino(QStringLiteral("foreign_tables \"$(program_schema \"$1\")\""),
                      {NVTestDb::cartellaShare() + QStringLiteral("/query/resetDB.sql")}, colonne, stato));
    const QStringList righe = detto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (stato != (righe.isEmpty() ? 0 : 1))
        return {QStringLiteral("no check")};
    return righe;
}

} // namespace

class TstNVAggiornaDb : public QObject
{
    Q_OBJECT

private slots:
    void chiaviAggiunte_data();
    void chiaviAggiunte();
    void numeriDoppi_data();
    void numeriDoppi();
    void dbCompletoNonToccato();
    void soloIlProprioDatabase();
    void rifiutoRiportato();
    void istruzioniRipetibili();
    void turnoDiUnAltraPostazione_data();
    void turnoDiUnAltraPostazione();
    void trePostazioniInsieme();
    void registroPulito();
    void tabelleDelRipristino_data();
    void tabelleDelRipristino();
};

void TstNVAggiornaDb::chiaviAggiunte_data()
{
    QTest::addColumn<QByteArrayList>("preparazione");
    // The tables' engines and charsets it leaves (tabelle()); the database
    // itself stays in utf8mb4.
    QTest::addColumn<QStringList>("tabellePrima");
    const QStringList innoDb{"InnoDB utf8mb4"};
    QTest::newRow("earlier version") << versionePrecedente << innoDb;
    QTest::newRow("no numbering key at all")
        << QByteArrayList{"ALTER TABLE fatture DROP KEY anno_numero", "ALTER TABLE bolle DROP KEY anno_numero",
                          versionePrecedente.last()}
        << innoDb;
    QTest::newRow("one statistics index missing")
        << QByteArrayList{"ALTER TABLE articoli DROP KEY stat_tipo"} << innoDb;
    QTest::newRow("index of that name on other columns")
        << QByteArrayList{"ALTER TABLE articoli DROP KEY stat_cliente, ADD KEY stat_cliente (clienteID)",
                          "ALTER TABLE bolle DROP KEY anno_numero, ADD UNIQUE KEY anno_numero (numero, anno)"}
        << innoDb;
    QTest::newRow("no token column") << QByteArrayList{"ALTER TABLE clienti DROP COLUMN esito",
                                                       "ALTER TABLE articoli DROP COLUMN esito",
                                                       "ALTER TABLE fatture DROP COLUMN esito"}
                                     << innoDb;
    QTest::newRow("no table of the writes' records") << QByteArrayList{"DROP TABLE esiti, esiti_blocchi"} << innoDb;
    QTest::newRow("no table of the records of the writes under LOCK TABLES")
        << QByteArrayList{"DROP TABLE esiti_blocchi"} << innoDb;
    QTest::newRow("MyISAM tables, one in Latin-1")
        << versionePrecedente + QByteArrayList{"ALTER TABLE fatture ENGINE=MyISAM",
                                               "ALTER TABLE articoli ENGINE=MyISAM, CONVERT TO CHARACTER SET latin1"}
        << QStringList{"InnoDB utf8mb4", "MyISAM latin1", "MyISAM utf8mb4"};
    // Nothing but the engine to change: every key there, every charset
    // utf8mb4.
    QTest::newRow("MyISAM tables in utf8mb4")
        << QByteArrayList{"ALTER TABLE fatture ENGINE=MyISAM", "ALTER TABLE articoli ENGINE=MyISAM"}
        << QStringList{"InnoDB utf8mb4", "MyISAM utf8mb4"};
    QTest::newRow("Aria tables in utf8mb4")
        << QByteArrayList{"ALTER TABLE bolle ENGINE=Aria"} << QStringList{"Aria utf8mb4", "InnoDB utf8mb4"};
    QTest::newRow("Latin-1 too") << versionePrecedente +
                                        QByteArrayList{"ALTER TABLE fatture CONVERT TO CHARACTER SET latin1",
                                                       "ALTER TABLE articoli CONVERT TO CHARACTER SET latin1"}
                                 << QStringList{"InnoDB latin1", "InnoDB utf8mb4"};
}

// A database that lacks keys gets them at start-up, exactly as a new one has
// them, and keeps its documents; the next start finds nothing to do.
void TstNVAggiornaDb::chiaviAggiunte()
{
    QFETCH(QByteArrayList, preparazione);
    QFETCH(QStringList, tabellePrima);
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.pronto());
    const QStringList attesi = indici(db);
    const QList<QStringList> registro = db.campi("SHOW CREATE TABLE esiti");
    const QList<QStringList> registroBlocchi = db.campi("SHOW CREATE TABLE esiti_blocchi");
    for (const QByteArray& istruzione : preparazione)
        QVERIFY(db.esegui(istruzione));
    const bool senzaGettone = !db.righe(NVEsito::istruzioneColonneMancanti().toLatin1()).isEmpty();
    QVERIFY(db.esegui("INSERT INTO fatture (anno, numero) VALUES (2025, 1), (2026, 1), (2026, 2)"));
    QVERIFY(db.esegui("INSERT INTO bolle (anno, numero) VALUES (2026, 1), (2026, 2)"));
    QVERIFY(db.esegui("INSERT INTO articoli (stato) VALUES (1)"));
    QVERIFY(senzaGettone || indici(db) != attesi || tabellePrima != QStringList{"InnoDB utf8mb4"});
    QCOMPARE(tabelle(db), tabellePrima);
    QCOMPARE(db.valore("SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = "
                       "DATABASE()"),
             QString("utf8mb4"));
    const QStringList prima = documenti(db);
    {
        FintoModale modale;
        NVsql sql(nullptr);
        QVERIFY(sql.dbDaAggiornare());
    }

    QVERIFY(avvia());
    QCOMPARE(indici(db), attesi);
    // Every table InnoDB and utf8mb4, the converted ones too.
    QCOMPARE(tabelle(db), QStringList{"InnoDB utf8mb4"});
    QCOMPARE(db.righe(NVEsito::istruzioneColonneMancanti().toLatin1()), QStringList());
    QCOMPARE(db.righe(NVEsito::istruzioneRegistroMancante().toLatin1()), QStringList());
    // Made at start-up as the creation script makes it.
    QCOMPARE(db.campi("SHOW CREATE TABLE esiti"), registro);
    QCOMPARE(db.campi("SHOW CREATE TABLE esiti_blocchi"), registroBlocchi);
    QCOMPARE(documenti(db), prima);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE stato=1"), QString("1"));
    FintoModale modale;
    NVsql sql(nullptr);
    QVERIFY(!sql.dbDaAggiornare());
    QVERIFY(modale.visti().isEmpty());
}

void TstNVAggiornaDb::numeriDoppi_data()
{
    QTest::addColumn<QByteArray>("tabella");
    QTest::addColumn<QByteArray>("altra");
    QTest::newRow("invoices") << QByteArray("fatture") << QByteArray("bolle");
    QTest::newRow("D.D.T.s") << QByteArray("bolle") << QByteArray("fatture");
}

// Rows of an earlier version that share a year and number cannot take the
// unique key: the start-up goes on with the rows untouched and the old index
// kept, every other key is added, and each later start works too.
void TstNVAggiornaDb::numeriDoppi()
{
    QFETCH(QByteArray, tabella);
    QFETCH(QByteArray, altra);
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.pronto());
    const QStringList attesi = indici(db);
    for (const QByteArray& istruzione : versionePrecedente)
        QVERIFY(db.esegui(istruzione));
    QVERIFY(db.esegui("INSERT INTO " + tabella + " (anno, numero) VALUES (2026, 1), (2026, 1), (2026, 2)"));
    QVERIFY(db.esegui("INSERT INTO " + altra + " (anno, numero) VALUES (2026, 1), (2026, 2)"));
    const QStringList prima = documenti(db);

    for (int avvio = 1; avvio <= 2; ++avvio) {
        QVERIFY(avvia());
        QCOMPARE(documenti(db), prima);
        const QString doppio = QString::fromLatin1(tabella + "|anno_numero|");
        for (const QString& indice : indici(db)) {
            if (indice.startsWith(doppio))
                QCOMPARE(indice, doppio + "1|anno,numero");
            else
                QVERIFY2(attesi.contains(indice), qPrintable(indice));
        }
        QCOMPARE(indici(db).size(), attesi.size());
    }
}

// A database made by this version is left alone: nothing to upgrade, and the
// start-up changes none of its tables.
void TstNVAggiornaDb::dbCompletoNonToccato()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.pronto());
    const QStringList prima = definizioni(db);
    {
        FintoModale modale;
        NVsql sql(nullptr);
        QVERIFY(!sql.dbDaAggiornare());
        QVERIFY(sql.aggiornaDb());
        QVERIFY(modale.visti().isEmpty());
    }
    QVERIFY(avvia());
    QCOMPARE(definizioni(db), prima);
}

// The start-up checks read the catalogue of the program's own database: a
// shop's server may hold many others (restored copies, other programs), and
// reading all of them made every start slower with each one.
void TstNVAggiornaDb::soloIlProprioDatabase()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.pronto());
    const QString controlli[] = {NVChiaviDb::istruzioneMancanti(), NVEsito::istruzioneColonneMancanti(),
                                 NVEsito::istruzioneRegistroMancante()};
    for (const QString& controllo : controlli) {
        const QList<QStringList> piano = db.campi("EXPLAIN " + controllo.toUtf8());
        QVERIFY2(!piano.isEmpty(), qPrintable(controllo));
        for (const QStringList& passo : piano)
            QVERIFY2(!passo.join(' ').contains("Scanned all databases"), qPrintable(passo.join(' ')));
    }
}

// The records of the writes are kept as long as a write left without an
// answer may still be looked up: the start-up removes those older than that,
// and no other.
void TstNVAggiornaDb::registroPulito()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.pronto());
    const int giorni = NVEsito::giorniRegistro;
    const QStringList registri = NVEsito::tabelleRegistro();
    QCOMPARE(registri, QStringList({"esiti", "esiti_blocchi"}));
    for (const QString& registro : registri)
        QVERIFY(db.esegui("INSERT INTO " + registro.toUtf8() +
                          " (gettone, tabella, chiave, quando) VALUES ('vecchio', 'scadenze', '1', NOW() - INTERVAL " +
                          QByteArray::number(giorni) +
                          " DAY - INTERVAL 1 HOUR), ('recente', 'scadenze', '2', NOW() - "
                          "INTERVAL " +
                          QByteArray::number(giorni - 1) + " DAY), ('nuovo', 'fatture', '3', NOW())"));
    QVERIFY(avvia());
    for (const QString& registro : registri)
        QCOMPARE(db.righe("SELECT gettone FROM " + registro.toUtf8() + " ORDER BY chiave"),
                 QStringList({"recente", "nuovo"}));
}

// Any other refusal stops the upgrade with the server's reason, for the
// start-up check to show; no box of its own.
void TstNVAggiornaDb::rifiutoRiportato()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    QVERIFY(db.esegui("ALTER TABLE articoli DROP KEY stat_giorno, DROP KEY stat_tipo, DROP COLUMN iva"));
    FintoModale modale;
    NVsql sql(nullptr);
    QVERIFY(sql.dbDaAggiornare());
    QVERIFY(!sql.aggiornaDb());
    QVERIFY(sql.isErrore(2));
    QVERIFY2(sql.getErroreServer().contains("iva"), qPrintable(sql.getErroreServer()));
    QVERIFY(modale.visti().isEmpty());
}

// Each statement that adds a key or a column may run again once it has
// succeeded, as it would on a workstation that found it missing just before
// another one added it.
void TstNVAggiornaDb::istruzioniRipetibili()
{
    NVTestDb db;
    QVERIFY(versioneAnteriore(db));
    QStringList istruzioni;
    for (const NVChiaviDb::Chiave& chiave : NVChiaviDb::attese())
        if (!chiave.unica)
            istruzioni << NVChiaviDb::istruzioneAggiunta(chiave, false);
    for (const QString& tabella : NVEsito::tabelle())
        istruzioni << NVEsito::istruzioneAggiunta(tabella);
    for (const QString& tabella : NVEsito::tabelleRegistro())
        istruzioni << NVEsito::creazioneRegistro(tabella);
    for (int volta = 1; volta <= 2; ++volta)
        for (const QString& istruzione : istruzioni)
            QVERIFY2(db.esegui(istruzione.toUtf8()), qPrintable(istruzione));
    QCOMPARE(db.righe(NVEsito::istruzioneColonneMancanti().toUtf8()), QStringList());
    QCOMPARE(db.righe(NVEsito::istruzioneRegistroMancante().toUtf8()), QStringList());
    QStringList mancanti = db.righe(NVChiaviDb::istruzioneMancanti().toUtf8());
    mancanti.sort();
    QCOMPARE(mancanti, QStringList({"bolle|anno_numero|1", "fatture|anno_numero|1"}));
}

namespace {

// What the workstation that holds the update's lock does once the other one
// has started waiting for it.
enum Altra { Lascia, Aggiorna, Tiene };

} // namespace

void TstNVAggiornaDb::turnoDiUnAltraPostazione_data()
{
    QTest::addColumn<int>("altra");
    QTest::newRow("the other one lets go") << int(Lascia);
    QTest::newRow("the other one updates the database") << int(Aggiorna);
    QTest::newRow("the other one never finishes") << int(Tiene);
}

// Another workstation holds the update's lock: this one waits for it, telling
// so in the progress window, and touches nothing meanwhile. Once the lock is
// free it looks again and updates only what is still missing: nothing, when
// the other one has done it. One that waits past its bound gives up with the
// reason for the start-up check to show, and changes nothing.
void TstNVAggiornaDb::turnoDiUnAltraPostazione()
{
    QFETCH(int, altra);
    NVTestDb db;
    QVERIFY(versioneAnteriore(db));
    const QStringList prima = indici(db);
    auto lock = db.altraPostazione("", ".aggiornamento");
    QVERIFY(lock);
    FintoModale modale;
    NVsql sql(nullptr);
    QVERIFY(sql.dbDaAggiornare());
    const QString attesa = "Un'altra postazione sta aggiornando il database: attendo che finisca…";
    QStringList passi;
    bool intatto = true;
    const bool riuscito = sql.aggiornaDb(
        [&](const QString& passo) {
            if (passi.isEmpty()) {
                intatto = indici(db) == prima;
                if (altra != Tiene) {
                    lock.reset();
                    QVERIFY(db.attendiLibero(".aggiornamento"));
                }
                if (altra == Aggiorna) {
                    NVsql primaPostazione(nullptr);
                    QVERIFY(primaPostazione.aggiornaDb());
                }
            }
            passi << passo;
        },
        2);
    QVERIFY(!passi.isEmpty());
    QCOMPARE(passi.first(), attesa);
    QVERIFY(intatto);
    QCOMPARE(riuscito, altra != Tiene);
    if (altra == Aggiorna)
        QCOMPARE(passi, QStringList{attesa});
    else if (altra == Lascia)
        QVERIFY(passi.size() > 1);
    if (altra != Tiene) {
        QVERIFY(!sql.dbDaAggiornare());
    } else {
        QVERIFY(sql.isErrore(3));
        QCOMPARE(sql.motivoGuasto(),
                 QString("un'altra postazione lo sta aggiornando e non ha ancora finito; riprova tra qualche minuto"));
        QCOMPARE(indici(db), prima);
        QCOMPARE(caratteri(db).first(), QString("latin1"));
    }
    QVERIFY(modale.visti().isEmpty());
}

// Three workstations started at the same moment on the previous release's
// database: each opens its main window with no box, and the database ends as
// this version makes it, its documents untouched.
void TstNVAggiornaDb::trePostazioniInsieme()
{
    QStringList attesi;
    {
        NVTestDb nuovo;
        nuovo.installaFile();
        QVERIFY(nuovo.pronto());
        attesi = indici(nuovo);
    }
    NVTestDb db;
    QVERIFY(versioneAnteriore(db));
    QVERIFY(db.esegui("INSERT INTO fatture (anno, numero) VALUES (2026, 1), (2026, 2)"));
    QVERIFY(db.esegui("INSERT INTO articoli (stato, descrizione) VALUES (1, 'Décolleté')"));
    const QStringList prima = documenti(db);

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(avvioPostazione, "1");
    std::vector<std::unique_ptr<QProcess>> postazioni;
    for (int i = 0; i < 3; ++i) {
        auto postazione = std::make_unique<QProcess>();
        postazione->setProcessEnvironment(ambiente);
        postazione->setWorkingDirectory(db.cartella());
        postazioni.push_back(std::move(postazione));
    }
    for (auto& postazione : postazioni)
        postazione->start(QCoreApplication::applicationFilePath(), {});
    for (auto& postazione : postazioni) {
        QVERIFY(postazione->waitForFinished(90000));
        const QByteArray registro = postazione->readAllStandardError();
        QVERIFY2(postazione->exitStatus() == QProcess::NormalExit && postazione->exitCode() == 0, registro.constData());
        QVERIFY2(!registro.contains("Duplicate"), registro.constData());
    }
    QCOMPARE(indici(db), attesi);
    QCOMPARE(db.righe(NVEsito::istruzioneColonneMancanti().toUtf8()), QStringList());
    for (const QString& insieme : caratteri(db))
        QVERIFY2(insieme.startsWith("utf8mb4"), qPrintable(insieme));
    QCOMPARE(documenti(db), prima);
    QCOMPARE(db.valore("SELECT descrizione FROM articoli"), QString("Décolleté"));
}

// How the database of a row of tabelleDelRipristino is made.
enum Fatto { Avviata, Anteriore, AnterioreConvertita, AltroProgramma };

void TstNVAggiornaDb::tabelleDelRipristino_data()
{
    QTest::addColumn<int>("fatto");
    QTest::addColumn<QStringList>("detto");
    QTest::newRow("this version, started") << int(Avviata) << QStringList();
    QTest::newRow("the earlier version") << int(Anteriore) << QStringList();
    QTest::newRow("the earlier version, converted at start") << int(AnterioreConvertita) << QStringList();
    QTest::newRow("another program's tables")
        << int(AltroProgramma)
        << QStringList{"    articoli: without the program's columns articoloID, fornitoreID, clienteID, "
                       "tipo_articoloID, bollaID and 30 more; with columns the program does not have: id, nome, "
                       "giacenza",
                       "    movimenti: a table the program does not have"};
}

// A backup comes back (tools/restore.sh) only when each of its tables is
// one of the program's, with the columns the program reads and writes by
// position; the tool takes them from the creation script. Its own check,
// on the server's catalogue of a database as this version's start-up
// leaves it, and of one of the earlier version before and after the
// start-up converts it, finds nothing; it names another program's tables.
void TstNVAggiornaDb::tabelleDelRipristino()
{
    QFETCH(int, fatto);
    QFETCH(QStringList, detto);
    NVTestDb db;
    switch (fatto) {
    case Avviata:
        db.installaFile();
        QVERIFY(db.pronto());
        QVERIFY(avvia());
        break;
    case Anteriore:
    case AnterioreConvertita:
        QVERIFY(versioneAnteriore(db));
        QCOMPARE(db.valore("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                           "COLUMN_NAME = 'esito'"),
                 QString("0"));
        if (fatto == AnterioreConvertita)
            QVERIFY(avvia());
        break;
    default:
        QVERIFY(db.esegui("CREATE TABLE articoli (id INT UNSIGNED NOT NULL PRIMARY KEY, nome VARCHAR(64) NOT NULL, "
                          "giacenza INT NOT NULL)"));
        QVERIFY(db.esegui("CREATE TABLE movimenti (id INT UNSIGNED NOT NULL PRIMARY KEY)"));
    }
    QCOMPARE(estranee(db), detto);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(avvioPostazione))
        return avviaPostazione();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstNVAggiornaDb test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_nvaggiornadb.moc"
