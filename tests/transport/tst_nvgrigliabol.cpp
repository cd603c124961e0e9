/*
 * Checks a grid of transport documents against a small database: which rows each filter leaves,
 * how the cells read, and that deletion is not offered. Each test first fills the database through
 * popola, then builds its own grid, so no rows or filters carry over. The first two tests call
 * visBolle to reload the table, then compare its cell text and the messages collected by
 * FintoModale.
 */
#include "FintoModale.h"
#include "NVGrigliaBol.h"
#include "NVTestDb.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Bolla 12 names supplier 3, which is not inserted, so the supplier join must keep it out of every
// result. Bolla 11 has no date and carries the codes 7 and 9, which have no label. The && chain
// stops at the first failed insert and returns false.
bool popola(NVTestDb& db)
{
    return db.pronto() && db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Verdi'), (2, 'Bianchi')") &&
           db.esegui("INSERT INTO bolle (bollaID, fornitoreID, causale, mezzo, aspetto, colli, peso_kg, porto, "
                     "vettore1, vettore2, vettore3, note, data_bolla, numero, anno) VALUES "
                     "(9, 1, 'Reso difettosi', 1, 'Scatole', '1', '3', 1, 'Neri', '', '', 'n', '2026-03-05', 1, 2026),"
                     "(10, 2, 'Fine stagione', 2, 'Pacchi', '12', '10', 2, '', '', 'Rossi trasporti', '', "
                     "'2026-04-01', 2, 2026),"
                     "(11, 1, 'Reso 100% l''anno', 7, 'Sacchi', '21', '', 9, '', '', '', '', '', 3, 2026),"
                     "(12, 3, 'Fornitore cancellato', 1, '', '', '', 1, '', '', '', '', '2026-05-01', 4, 2026)");
}

// Reads the bollaID from column 0 in displayed order, so comparisons check sorting too. Every row
// needs an item there, since the pointer is not tested.
QStringList chiavi(const QTableWidget* t)
{
    QStringList valori;
    for (int r = 0; r < t->rowCount(); ++r)
        valori << t->item(r, 0)->text();
    return valori;
}

} // namespace

class TstNVGrigliaBol : public QObject
{
    Q_OBJECT

private slots:
    void filtri_data();
    void filtri();
    void righe();
    void senzaCancellazione();
};

void TstNVGrigliaBol::filtri_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QStringList>("attese");
    QTest::newRow("nothing set: every D.D.T. with its supplier, newest first") << ""
                                                                               << "" << QStringList({"11", "10", "9"});
    QTest::newRow("supplier") << "comboFornitori"
                              << "1" << QStringList({"11", "9"});
    QTest::newRow("carried by Vettore") << "comboMezzo"
                                        << "2" << QStringList({"10"});
    QTest::newRow("porto Franco") << "comboPorto"
                                  << "1" << QStringList({"9"});
    QTest::newRow("reason inside") << "editCausale"
                                   << "stagione" << QStringList({"10"});
    QTest::newRow("percent matches itself") << "editCausale"
                                            << "100%" << QStringList({"11"});
    QTest::newRow("apostrophe") << "editCausale"
                                << "l'anno" << QStringList({"11"});
    // Matches a substring: "1" occurs in "1", "12" and "21".
    QTest::newRow("parcels anywhere") << "editColli"
                                      << "1" << QStringList({"11", "10", "9"});
    QTest::newRow("appearance") << "editAspetto"
                                << "acc" << QStringList({"11", "10"});
    QTest::newRow("weight") << "editPeso"
                            << "10" << QStringList({"10"});
    // Lower-case "rossi" must find "Rossi trasporti", stored in vettore3 with the other two
    // carriers empty.
    QTest::newRow("carrier on the third line") << "editVettore"
                                               << "rossi" << QStringList({"10"});
}

// One filter at a time; the supplier join always holds.
void TstNVGrigliaBol::filtri()
{
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    QFETCH(QStringList, attese);
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVGrigliaBol griglia(nullptr);
    griglia.visBolle();
    if (auto* combo = griglia.findChild<QComboBox*>(campo)) {
        combo->setCurrentIndex(combo->findData(valore));
        // findData gives -1 for a missing value; that and entry 0 both fail here, so a row cannot
        // pass without really choosing a filter.
        QVERIFY(combo->currentIndex() > 0);
    } else if (auto* edit = griglia.findChild<QLineEdit*>(campo)) {
        edit->setText(valore);
    }
    griglia.visBolle();
    QCOMPARE(chiavi(griglia.tabella), attese);
    // Each data row leaves at least one document, so the empty-result message must not appear.
    QCOMPARE(modale.testi(), QStringList());
    // "Azzera" lists everything again.
    griglia.pulsanteAzzera->click();
    // visBolle is not called again: the click itself has to clear the filter and reload.
    QCOMPARE(chiavi(griglia.tabella), QStringList({"11", "10", "9"}));
}

void TstNVGrigliaBol::righe()
{
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVGrigliaBol griglia(nullptr);
    griglia.visBolle();
    QStringList celle;
    for (int r = 0; r < griglia.tabella->rowCount(); ++r) {
        QStringList riga;
        for (int c = 1; c < griglia.tabella->columnCount(); ++c)
            riga << griglia.tabella->item(r, c)->text();
        celle << riga.join("|");
    }
    const QString marzo = QDate(2026, 3, 5).toString("dd-MMM-yyyy");
    const QString aprile = QDate(2026, 4, 1).toString("dd-MMM-yyyy");
    // Codes 1 and 2 become words, while 7 and 9 stay as numbers. The three carriers are joined by
    // single spaces even when empty, hence two spaces before "Rossi trasporti" and two after
    // "Neri".
    QCOMPARE(celle,
             QStringList({"3||Verdi|7|Reso 100% l'anno|Sacchi|21||9|  |",
                          "2|" + aprile + "|Bianchi|Vettore|Fine stagione|Pacchi|12|10|Assegnato|  Rossi trasporti|",
                          "1|" + marzo + "|Verdi|Mittente|Reso difettosi|Scatole|1|3|Franco|Neri  |n"}));
    QVERIFY(griglia.tabella->isColumnHidden(0));

    db.esegui("DELETE FROM bolle");
    griglia.visBolle();
    // The texts accumulate, so a single entry also shows that the first load, which had rows,
    // raised no message.
    QCOMPARE(modale.testi(), QStringList({"Nessun documento di trasporto trovato!"}));
}

// A D.D.T. is never deleted: the grid offers no way to.
void TstNVGrigliaBol::senzaCancellazione()
{
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVGrigliaBol griglia(nullptr);
    // Child widgets report isVisible() as false until their window is shown, so without this the
    // check on the delete button would prove nothing.
    griglia.show();
    QVERIFY(!griglia.pulsanteCancella->isVisible());
    QVERIFY(!griglia.azioneCancella->isEnabled());
    QVERIFY(griglia.pulsanteStampa->isVisible());
    QVERIFY(griglia.pulsanteVisualizza->isVisible());
}

QTEST_MAIN(TstNVGrigliaBol)
#include "tst_nvgrigliabol.moc"
