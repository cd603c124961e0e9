/*
 * Checks the Code 128 encoder against widths and results worked out independently of it. The table
 * below holds the published bar and space widths; moduliDa turns them into the module strings that
 * pattern() is compared with. The other tests follow a key through padding, check value, caption,
 * list of symbol values and finished row of modules, and settle which keys are accepted at all.
 * The data functions supply the rows, and nothing is shared between tests but the constant table.
 */
#include "NVCode128.h"

#include <QSet>
#include <QTest>
#include <iterator>

namespace {

// The widths of the symbol characters of Code 128 as the standard gives them,
// value by value: bar, space, bar, space, bar, space in modules (STOP has a
// seventh element, its termination bar).
const char* const larghezze[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", // 0-9
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", // 10-19
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", // 20-29
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313", // 30-39
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331", // 40-49
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111", // 50-59
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214", // 60-69
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", // 70-79
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141", // 80-89
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141", // 90-99
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};                             // 100-106
static_assert(std::size(larghezze) == 107, "values 0 to 106");

// The modules of a width string: "1" for each bar module, "0" for each space module.
QString moduliDa(const QString& larghezza)
{
    // The first digit is a bar and colours then alternate, so even positions give "1" and odd ones
    // "0". For value 0, "212222" becomes 11 0 11 00 11 00, the string 11011001100 that
    // patternTable expects too.
    QString moduli;
    for (int i = 0; i < larghezza.size(); ++i)
        moduli += QString(larghezza.at(i).digitValue(), i % 2 ? QLatin1Char('0') : QLatin1Char('1'));
    return moduli;
}

} // namespace

class TstNVCode128 : public QObject
{
    Q_OBJECT

private slots:
    void checkValue_data();
    void checkValue();
    void patternTable();
    void standardWidths_data();
    void standardWidths();
    void symbolModules();
    void validKeys_data();
    void validKeys();
};

void TstNVCode128::checkValue_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("didascalia");
    // The key is padded to ten digits and read as five pairs weighted 1 to 5, with START C adding
    // 105. For 123 the pairs are 00 00 00 01 23, so 105 + 4*1 + 5*23 = 224, and 224 modulo 103
    // leaves 18.
    QTest::newRow("123") << "123" << 18 << "0000000123-18";
    QTest::newRow("ten zeros") << "0" << 2 << "0000000000-2";
    QTest::newRow("last pair weighs five") << "1" << 7 << "0000000001-7";
    QTest::newRow("middle pair weighs three") << "10000" << 5 << "0000010000-5";
    // 12 + 2*34 + 3*56 + 4*78 + 5*90 is 1010; with 105 it makes 1115, which leaves 85. Swapping
    // two weights would change this result, which the rows with a single nonzero pair cannot show
    // on their own.
    QTest::newRow("every pair") << "1234567890" << 85 << "1234567890-85";
    QTest::newRow("all nines") << "9999999999" << 45 << "9999999999-45";
}

void TstNVCode128::checkValue()
{
    QFETCH(QString, chiave);
    QFETCH(int, check);
    QFETCH(QString, didascalia);
    QCOMPARE(NVCode128::checkCode128(NVCode128::dieciCifre(chiave)), check);
    QCOMPARE(NVCode128::didascalia(chiave), didascalia);
    // Eight values: START C, the five pairs, the check value at index 6 and STOP.
    const QList<int> valori = NVCode128::valori(chiave);
    QCOMPARE(valori.size(), 8);
    QCOMPARE(valori.first(), NVCode128::startC);
    QCOMPARE(valori.at(6), check);
    QCOMPARE(valori.last(), NVCode128::stop);
}

// Every symbol character has 11 modules in three bars and three spaces,
// starts with a bar, has an even count of bar modules, and differs from all
// others; STOP carries its termination bar.
void TstNVCode128::patternTable()
{
    QSet<QString> visti;
    // The loop ends at 105 because STOP, value 106, has 13 modules and four bars and would fail
    // these shape checks; it is compared by itself below.
    for (int v = 0; v <= 105; ++v) {
        const QString p = NVCode128::pattern(v);
        QCOMPARE(p.size(), 11);
        QVERIFY2(p.startsWith('1') && p.endsWith('0'), qPrintable(QString::number(v)));
        QCOMPARE(p.count('1') % 2, 0);
        QCOMPARE(p.split('0', Qt::SkipEmptyParts).size(), 3);
        QVERIFY2(!visti.contains(p), qPrintable(QString::number(v)));
        visti.insert(p);
    }
    QCOMPARE(NVCode128::pattern(0), QString("11011001100"));
    QCOMPARE(NVCode128::pattern(18), QString("11001110010"));
    QCOMPARE(NVCode128::pattern(105), QString("11010011100"));
    QCOMPARE(NVCode128::pattern(106), QString("1100011101011"));
    // A value past the table gives eleven space modules, so the result keeps the width of a symbol
    // character.
    QCOMPARE(NVCode128::pattern(107), QString("00000000000"));
}

void TstNVCode128::standardWidths_data()
{
    QTest::addColumn<int>("valore");
    QTest::addColumn<QString>("larghezza");
    for (int v = 0; v < int(std::size(larghezze)); ++v)
        QTest::newRow(qPrintable(QString::number(v))) << v << QString::fromLatin1(larghezze[v]);
}

// Every symbol character, START C and STOP included, against the standard.
void TstNVCode128::standardWidths()
{
    QFETCH(int, valore);
    QFETCH(QString, larghezza);
    QCOMPARE(NVCode128::pattern(valore), moduliDa(larghezza));
}

void TstNVCode128::symbolModules()
{
    const QString m = NVCode128::moduli("123");
    // Eleven blank modules come first, then START C at 11, the five pairs from 22, the check value
    // at 77, STOP at 88 and eleven blank modules again, 112 in that layout. The fifth pair of
    // 0000000123 is 23, hence pattern(23) at 66.
    QCOMPARE(m.size(), NVCode128::moduliSimbolo);
    QVERIFY(m.startsWith(QString(11, '0')));
    QVERIFY(m.endsWith("1100011101011" + QString(11, '0')));
    QCOMPARE(m.mid(11, 11), NVCode128::pattern(105));
    QCOMPARE(m.mid(66, 11), NVCode128::pattern(23));
    QCOMPARE(m.mid(77, 11), NVCode128::pattern(18));
}

void TstNVCode128::validKeys_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<bool>("valida");
    // One to ten digits are accepted, as many as the five pairs can hold. A trailing blank is
    // refused, not trimmed.
    QTest::newRow("one digit") << "7" << true;
    QTest::newRow("ten digits") << "4294967295" << true;
    QTest::newRow("eleven digits") << "12345678901" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letters") << "12A" << false;
    QTest::newRow("blank") << "12 " << false;
}

void TstNVCode128::validKeys()
{
    QFETCH(QString, chiave);
    QFETCH(bool, valida);
    QCOMPARE(NVCode128::chiaveValida(chiave), valida);
}

QTEST_GUILESS_MAIN(TstNVCode128)
#include "tst_nvcode128.moc"
