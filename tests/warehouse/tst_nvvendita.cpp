/*
 * Data-driven Qt tests for the warehouse sale helpers and for the statement that lists stock. The
 * `NVVendita` functions are called with text as a user would type or scan it: article codes,
 * prices and discounts. Their results are compared with literal strings, so a change in the
 * wording of an Italian message fails a test too. The listing test builds statements from a filter
 * and inspects their text; it runs no query.
 */
#include "NVEscape.h"
#include "NVListaMagazzino.h"
#include "NVVendita.h"

#include <QTest>

// Qt Test runs each private slot as a test, except those ending in `_data`, which it calls first
// to fill the table for the slot of the same name. Renaming one of a pair without the other leaves
// the test without its rows.
class TstNVVendita : public QObject
{
    Q_OBJECT

private slots:
    void codice_data();
    void codice();
    void arithmetic_data();
    void arithmetic();
    void saleRefusals_data();
    void saleRefusals();
    void listingStatement();
};

// A code is valid when, after trimming surrounding white space, one to ten ASCII digits remain.
// The limit counts characters and not value: "00000000123" is refused although it stands for 123.
// The key drops the leading zeros but keeps a lone "0". The largest row, 4294967295, is the top of
// an unsigned 32-bit integer and overflows a signed one.
void TstNVVendita::codice_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("chiave");
    QTest::newRow("plain") << "123" << true << "123";
    QTest::newRow("padded as printed") << "0000000123" << true << "123";
    QTest::newRow("ten digits") << "4294967295" << true << "4294967295";
    QTest::newRow("zero") << "0" << true << "0";
    QTest::newRow("eleven digits") << "00000000123" << false << "";
    QTest::newRow("blank") << "" << false << "";
    QTest::newRow("blank before") << " 12" << true << "12";
    QTest::newRow("scanned with a trailing blank") << "0000000005 " << true << "5";
    QTest::newRow("tab and newline around") << "\t0000000123\n" << true << "123";
    QTest::newRow("inner blank") << "00000 00005" << false << "";
    QTest::newRow("blanks only") << "   " << false << "";
    QTest::newRow("quote") << "0'OR'1" << false << "";
    QTest::newRow("letters") << "12a" << false << "";
    QTest::newRow("sign") << "-1" << false << "";
    QTest::newRow("decimal") << "1.5" << false << "";
    // `QChar::isDigit` accepts these digits as well, so a check built on it would let this row
    // through.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << false << "";
}

void TstNVVendita::codice()
{
    QFETCH(QString, codice);
    QFETCH(bool, valido);
    QFETCH(QString, chiave);
    QCOMPARE(NVVendita::codiceValido(codice), valido);
    // Refused rows carry a placeholder key that is never compared, so nothing is tested about the
    // key of an invalid code.
    if (valido)
        QCOMPARE(NVVendita::chiaveDaCodice(codice), chiave);
}

// The sale price is the list price less the discount, rounded to the cent
// once, half away from zero; the discount read back from a price is rounded
// to a hundredth.
void TstNVVendita::arithmetic_data()
{
    QTest::addColumn<QString>("listino");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("scontoRiletto");
    // Worked example: 49.75 at 10% is 44.775, which becomes 44.78; the discount read back is 4.97
    // / 49.75 = 9.9899%, so 9.99 and not the 10 typed. A list price of 0.00 must read back as
    // 0.00, since there is nothing to divide by. The 50,000,000.00 row exceeds 32 bits once
    // counted in cents.
    const struct {
        const char* listino;
        const char* sconto;
        const char* prezzo;
        const char* scontoRiletto;
    } casi[] = {
        {"33.33", "10", "30.00", "9.99"},
        {"120.00", "10", "108.00", "10.00"},
        {"89.90", "0", "89.90", "0.00"},
        {"0.00", "30", "0.00", "0.00"},
        {"49.75", "10", "44.78", "9.99"},    // 44.775
        {"19.90", "15", "16.92", "14.97"},   // 16.915
        {"10.25", "10", "9.23", "9.95"},     // 9.225
        {"10.05", "50", "5.03", "49.95"},    // 5.025
        {"29.95", "30", "20.97", "29.98"},   // 20.965
        {"19.99", "12,5", "17.49", "12.51"}, // 17.49125
        {"10.05", "-10", "11.06", "-10.05"}, // 11.055, above the list price
        {"-10.25", "10", "-9.23", "9.95"},   // half away from zero below zero too
        {"50000000.00", "0.01", "49995000.00", "0.01"},
    };
    // `addRow` formats the name printf-style, hence the doubled percent sign. The `const char*`
    // values are stored as `QString`, matching the declared columns.
    for (const auto& c : casi)
        QTest::addRow("%s at %s%%", c.listino, c.sconto) << c.listino << c.sconto << c.prezzo << c.scontoRiletto;
}

void TstNVVendita::arithmetic()
{
    QFETCH(QString, listino);
    QFETCH(QString, sconto);
    QFETCH(QString, prezzo);
    QFETCH(QString, scontoRiletto);
    // The price is formatted and parsed again before the discount is worked out, so the second
    // comparison starts from the rounded price and also checks that `numero` reads what
    // `dueDecimali` writes.
    const qint64 l = NVVendita::numero(listino);
    const QString p = NVVendita::dueDecimali(NVVendita::prezzoScontato(l, NVVendita::numero(sconto)));
    QCOMPARE(p, prezzo);
    QCOMPARE(NVVendita::dueDecimali(NVVendita::scontoDaPrezzo(l, NVVendita::numero(p))), scontoRiletto);
    // Printed codes are padded with zeros to ten digits; a longer one comes back whole, not cut.
    QCOMPARE(NVVendita::codiceStampato("123"), QString("0000000123"));
    QCOMPARE(NVVendita::codiceStampato("12345678901"), QString("12345678901"));
}

// Every refusal says what is wrong with the text typed, and blames the field
// typed: a discount worked out from a typed price is the price's fault.
void TstNVVendita::saleRefusals_data()
{
    using NVVendita::Digitato;
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("listino");
    // The enum travels as an int and is cast back in `saleRefusals`.
    QTest::addColumn<int>("digitato");
    const QString alto = "Prezzo troppo alto, massimo 50.000.000,00.\nArticolo non scaricato!";
    const QString fine = "\nArticolo non scaricato!";
    // `QString` decodes these literals as UTF-8, so the source must stay in that encoding or the
    // accented letters will not match.
    const QString nonNumero =
        "Prezzo di vendita: \"%1\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50." + fine;
    const QString negativo = "Prezzo di vendita: \"%1\" è fuori dai limiti (da 0,00 a 50.000.000,00)." + fine;
    const QString decimali = "Prezzo di vendita: \"%1\" ha troppi decimali, al massimo 2." + fine;
    const QString sconto = "Sconto: \"%1\" è fuori dai limiti (da -9.999,00 a 100,00)." + fine;
    // The bound follows from the lowest discount: 120.00 × (1 + 99.99) = 12,118.80. One cent more
    // gives -9999.01%, and the message blames the price because that was typed.
    const QString oltreIlListino = "Prezzo di vendita: \"%1\" è fuori dai limiti (da 0,00 a 12.118,80).\nCon il "
                                   "prezzo di listino di 120,00 lo sconto non può scendere sotto -9.999,00." +
                                   fine;
    struct Caso {
        const char* nome;
        const char* prezzo;
        const char* sconto;
        QString errore;
        const char* listino = ""; // none: no bound from it
        Digitato digitato = Digitato::Prezzo;
    };
    // A comma marks decimals, so "12,345" has too many. A lone point followed by three digits, as
    // in "1.234", could mean either and is refused, while "108.00" is read as decimals. With a
    // list price given, an ambiguous price is still reported as ambiguous, before any bound from
    // the list.
    const Caso casi[] = {
        {"ordinary", "108.00", "10.00", ""},
        {"comma", "108,50", "9,5", ""},
        {"thousands and decimals", "1.234,50", "0", ""},
        {"millions", "1.234.567,89", "0", ""},
        {"blanks around", " 12,50 ", "0", ""},
        {"free", "0", "100", ""},
        {"exactly the maximum", "50000000", "0", ""},
        {"the maximum with thousands", "50.000.000,00", "0", ""},
        {"above the list price", "120.00", "-20.00", ""},
        {"a hundred times the list price", "10000", "-9999", ""},
        {"above the maximum", "50000000.01", "0", alto},
        {"above the maximum with thousands", "50.000.000,01", "0", alto},
        {"negative", "-1", "0", negativo.arg("-1")},
        {"minus five", "-5", "0", negativo.arg("-5")},
        {"empty", "", "0", "Prezzo di vendita: manca il valore." + fine},
        {"not a number", "inf", "0", nonNumero.arg("inf")},
        {"letters", "abc", "0", nonNumero.arg("abc")},
        {"exponent", "1e9", "0", nonNumero.arg("1e9")},
        {"three decimals", "12,345", "0", decimali.arg("12,345")},
        {"thousandths", "0,001", "0", decimali.arg("0,001")},
        {"ambiguous point", "1.234", "0",
         "Prezzo di vendita: \"1.234\" è ambiguo (migliaia o decimali?): scrivi 1234 oppure "
         "1.234,00." +
             fine},
        {"thousands out of place", "1.23,4", "0",
         "Prezzo di vendita: in \"1.23,4\" i punti delle migliaia devono separare gruppi di tre cifre, come in "
         "1.234.567,89." +
             fine},
        {"discount above 100", "10", "101", sconto.arg("101")},
        {"discount below -9999", "10", "-10000", sconto.arg("-10000")},
        {"empty discount", "10", "", "Sconto: manca il valore." + fine},
        {"discount of letters", "10", "abc",
         "Sconto: \"abc\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50." + fine},
        {"typed price, its discount below -9999", "1.234.567,89", "-1028706.57", oltreIlListino.arg("1.234.567,89"),
         "120.00"},
        {"typed price, the list's limit", "12.118,80", "-9999.00", "", "120.00"},
        {"typed price, a cent above the list's limit", "12118,81", "-9999.01", oltreIlListino.arg("12118,81"),
         "120.00"},
        {"typed price, refused as such", "1.234", "0",
         "Prezzo di vendita: \"1.234\" è ambiguo (migliaia o "
         "decimali?): scrivi 1234 oppure 1.234,00." +
             fine,
         "120.00"},
        {"typed discount above 100, its price negative", "-50.00", "150", sconto.arg("150"), "100.00",
         Digitato::Sconto},
        {"typed discount, its price above the maximum", "50000010.00", "-9999", alto, "500000.00", Digitato::Sconto},
        {"typed discount, accepted", "120.00", "-20", "", "100.00", Digitato::Sconto},
    };
    // Rows that leave out the last two members get the defaults declared in `Caso`: no list price,
    // and the price as the typed field.
    for (const Caso& c : casi)
        QTest::newRow(c.nome) << c.prezzo << c.sconto << c.errore << c.listino << int(c.digitato);
}

void TstNVVendita::saleRefusals()
{
    QFETCH(QString, prezzo);
    QFETCH(QString, sconto);
    QFETCH(QString, errore);
    QFETCH(QString, listino);
    QFETCH(int, digitato);
    QCOMPARE(NVVendita::erroreVendita(prezzo, sconto, listino, NVVendita::Digitato(digitato)), errore);
}

// Checks the statement text for one filter, then changes that filter and builds it again.
// `conAcquisto` and `conData` are left at their defaults the first time, so those defaults are
// under test as well.
void TstNVVendita::listingStatement()
{
    NVListaMagazzino::Filtri f;
    f.stato = "1";
    f.fornitoreID = "0";
    f.dal = QDate(2026, 1, 2);
    f.al = QDate(2026, 3, 4);
    f.descrizione = "d'a\\b";
    f.codice = "0000000042";
    const QString s = NVListaMagazzino::istruzione(f);
    QVERIFY(s.contains(" AND articoloID='42'"));
    // The filter text is d'a\b. The quote gains one backslash, and the single backslash becomes
    // four: the string literal halves them to two, and the LIKE pattern reads those two as one
    // literal backslash.
    QVERIFY(s.contains(" AND descrizione LIKE '%d\\'a\\\\\\\\b%'"));
    QVERIFY(s.contains(" AND articoli.data_sr >= '2026-01-02' AND articoli.data_sr <= '2026-03-04'"));
    QVERIFY(!s.contains("prezzo,iva"));
    QVERIFY(s.endsWith(" ORDER BY articoli.ts"));
    f.conAcquisto = true;
    f.stato = "0";
    // `dal` and `al` stay set, so this shows that the flag alone removes the date condition. The
    // check on "data" is broad: any column name containing it would fail.
    f.conData = false;
    const QString conAcquisto = NVListaMagazzino::istruzione(f);
    QVERIFY(conAcquisto.contains("stagione,prezzo,iva,fatturaID"));
    QVERIFY(!conAcquisto.contains("data"));
}

// Starts the tests with a `QCoreApplication`, so no display is needed. The moc include below is
// required because the `Q_OBJECT` class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TstNVVendita)
#include "tst_nvvendita.moc"
