/*
 * Pairs what a user may type in an amount filter with either the stored amounts it must find or
 * the exact refusal it must show. The stored amounts and the rows depend on each other: changing
 * an amount changes the expected lists.
 */
#include "NVCasiImporto.h"

#include <QTest>

namespace NVCasiImporto {

QStringList importi()
{
    // 12 is also a part of 112.50 and of 1234.00, so a filter that matched pieces of text would
    // list too many records.
    return {"12.00", "12.50", "112.50", "1234.00", "1234.50"};
}

void casi(const QString& campo)
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("trovati");
    QTest::addColumn<QString>("motivo");
    const QStringList nessuno;
    QTest::newRow("empty: no condition") << "" << importi() << "";
    QTest::newRow("blanks: no condition") << "   " << importi() << "";
    QTest::newRow("whole number: its whole part") << "1234" << QStringList{"1234.00", "1234.50"} << "";
    QTest::newRow("whole number, not a part of another") << "12" << QStringList{"12.00", "12.50"} << "";
    QTest::newRow("thousands and decimals: exactly") << "1.234,50" << QStringList{"1234.50"} << "";
    QTest::newRow("decimal comma: exactly") << "12,50" << QStringList{"12.50"} << "";
    QTest::newRow("blanks around") << " 12,50 " << QStringList{"12.50"} << "";
    // One digit after the point cannot be a group of thousands, so this is read as 12.50, unlike
    // "1.234" below.
    QTest::newRow("decimal point: exactly") << "12.5" << QStringList{"12.50"} << "";
    QTest::newRow("no such amount") << "12,51" << nessuno << "";
    QTest::newRow("ambiguous point")
        << "1.234" << nessuno << campo + ": \"1.234\" è ambiguo (migliaia o decimali?): scrivi 1234 oppure 1.234,00.";
    QTest::newRow("letters") << "abc" << nessuno
                             << campo + ": \"abc\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50.";
    QTest::newRow("thousands out of place")
        << "1.23,4" << nessuno
        << campo + ": in \"1.23,4\" i punti delle migliaia devono separare gruppi di tre cifre, come in "
                   "1.234.567,89.";
    // In an SQL LIKE, "12%" would match every amount that starts with 12; it must be refused
    // instead.
    QTest::newRow("a wildcard is no amount")
        << "12%" << nessuno << campo + ": \"12%\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50.";
    QTest::newRow("three decimals") << "12,505" << nessuno << campo + ": \"12,505\" ha troppi decimali, al massimo 2.";
}

} // namespace NVCasiImporto
