#include "FintoModale.h"
#include "NVEsito.h"
#include "NVFinestra.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QDebug>
#include <QTest>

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
    void rifiutoRiportato();
};

void TstNVAggiornaDb::chiaviAggiunte_data()
{
    QTest::addColumn<QByteArrayList>("preparazione");
    QTest::newRow("earlier version") << versionePrecedente;
    QTest::newRow("no numbering key at all")
        << QByteArrayList{"ALTER TABLE fatture DROP KEY anno_numero", "ALTER TABLE bolle DROP KEY anno_numero",
                          versionePrecedente.last()};
    QTest::newRow("one statistics index missing") << QByteArrayList{"ALTER TABLE articoli DROP KEY stat_tipo"};
    QTest::newRow("index of that name on other columns")
        << QByteArrayList{"ALTER TABLE articoli DROP KEY stat_cliente, ADD KEY stat_cliente (clienteID)",
                          "ALTER TABLE bolle DROP KEY anno_numero, ADD UNIQUE KEY anno_numero (numero, anno)"};
    QTest::newRow("no token column") << QByteArrayList{"ALTER TABLE clienti DROP COLUMN esito",
                                                       "ALTER TABLE articoli DROP COLUMN esito",
                                                       "ALTER TABLE fatture DROP COLUMN esito"};
    QTest::newRow("Latin-1 too") << versionePrecedente +
                                        QByteArrayList{"ALTER TABLE fatture CONVERT TO CHARACTER SET latin1",
                                                       "ALTER TABLE articoli CONVERT TO CHARACTER SET latin1"};
}

// A database that lacks keys gets them at start-up, exactly as a new one has
// them, and keeps its documents; the next start finds nothing to do.
void TstNVAggiornaDb::chiaviAggiunte()
{
    QFETCH(QByteArrayList, preparazione);
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.pronto());
    const QStringList attesi = indici(db);
    for (const QByteArray& istruzione : preparazione)
        QVERIFY(db.esegui(istruzione));
    const bool senzaGettone = !db.righe(NVEsito::istruzioneColonneMancanti().toLatin1()).isEmpty();
    QVERIFY(db.esegui("INSERT INTO fatture (anno, numero) VALUES (2025, 1), (2026, 1), (2026, 2)"));
    QVERIFY(db.esegui("INSERT INTO bolle (anno, numero) VALUES (2026, 1), (2026, 2)"));
    QVERIFY(db.esegui("INSERT INTO articoli (stato) VALUES (1)"));
    QVERIFY(senzaGettone || indici(db) != attesi);
    const QStringList prima = documenti(db);
    {
        FintoModale modale;
        NVsql sql(nullptr);
        QVERIFY(sql.dbDaAggiornare());
    }

    QVERIFY(avvia());
    QCOMPARE(indici(db), attesi);
    QCOMPARE(db.righe(NVEsito::istruzioneColonneMancanti().toLatin1()), QStringList());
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

QTEST_MAIN(TstNVAggiornaDb)
#include "tst_nvaggiornadb.moc"
