/*
 * Checks that NVElenco::unisci joins texts into one Italian phrase, with commas between the items
 * and " e " before the last.
 */
#include "NVElenco.h"

#include <QTest>

class TstNVElenco : public QObject
{
    Q_OBJECT

private slots:
    void unisci_data();
    void unisci();
};

void TstNVElenco::unisci_data()
{
    QTest::addColumn<QStringList>("voci");
    QTest::addColumn<QString>("frase");
    QTest::newRow("nessuna") << QStringList{} << QString();
    QTest::newRow("una") << QStringList{"110"} << "110";
    QTest::newRow("due") << QStringList{"109", "110"} << "109 e 110";
    QTest::newRow("tre") << QStringList{"109", "110", "111"} << "109, 110 e 111";
    // Items go in as they stand: a comma or an "e" inside one is neither quoted nor escaped.
    QTest::newRow("nomi con virgola e spazi") << QStringList{"Rossi, Mario", "a e b"} << "Rossi, Mario e a e b";
}

void TstNVElenco::unisci()
{
    QFETCH(QStringList, voci);
    QFETCH(QString, frase);
    QCOMPARE(NVElenco::unisci(voci), frase);
}

QTEST_GUILESS_MAIN(TstNVElenco)
#include "tst_nvelenco.moc"
