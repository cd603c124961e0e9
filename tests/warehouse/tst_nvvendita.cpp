#include "NVEscape.h"
#include "NVListaMagazzino.h"
#include "NVVendita.h"

#include <QTest>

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
    QTest::newRow("space") << " 12" << false << "";
    QTest::newRow("quote") << "0'OR'1" << false << "";
    QTest::newRow("letters") << "12a" << false << "";
    QTest::newRow("sign") << "-1" << false << "";
    QTest::newRow("decimal") << "1.5" << false << "";
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << false << "";
}

void TstNVVendita::codice()
{
    QFETCH(QString, codice);
    QFETCH(bool, valido);
    QFETCH(QString, chiave);
    QCOMPARE(NVVendita::codiceValido(codice), valido);
    if (valido)
        QCOMPARE(NVVendita::chiaveDaCodice(codice), chiave);
}

void TstNVVendita::arithmetic_data()
{
    QTest::addColumn<double>("listino");
    QTest::addColumn<double>("sconto");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("scontoRiletto");
    QTest::newRow("33.33 at 10 %") << 33.33 << 10.0 << "30.00"
                                   << "9.99";
    QTest::newRow("120.00 at 10 %") << 120.0 << 10.0 << "108.00"
                                    << "10.00";
    QTest::newRow("no discount") << 89.9 << 0.0 << "89.90"
                                 << "0.00";
    QTest::newRow("list price 0") << 0.0 << 30.0 << "0.00"
                                  << "0.00";
}

void TstNVVendita::arithmetic()
{
    QFETCH(double, listino);
    QFETCH(double, sconto);
    QFETCH(QString, prezzo);
    QFETCH(QString, scontoRiletto);
    const QString p = NVVendita::dueDecimali(NVVendita::prezzoScontato(listino, sconto));
    QCOMPARE(p, prezzo);
    QCOMPARE(NVVendita::dueDecimali(NVVendita::scontoDaPrezzo(listino, NVVendita::numero(p))), scontoRiletto);
    QCOMPARE(NVVendita::codiceStampato("123"), QString("0000000123"));
    QCOMPARE(NVVendita::codiceStampato("12345678901"), QString("12345678901"));
}

void TstNVVendita::saleRefusals_data()
{
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<QString>("errore");
    const QString alto = "Prezzo troppo alto, massimo 50.000.000,00.\nArticolo non scaricato!";
    const QString prezzo = "Prezzo di vendita non valido: da 0 a 50.000.000,00.\nArticolo non scaricato!";
    const QString sconto = "Sconto non valido: da -9999 a 100.\nArticolo non scaricato!";
    QTest::newRow("ordinary") << "108.00"
                              << "10.00"
                              << "";
    QTest::newRow("comma") << "108,50"
                           << "9,5"
                           << "";
    QTest::newRow("free") << "0"
                          << "100"
                          << "";
    QTest::newRow("exactly the maximum") << "50000000"
                                         << "0"
                                         << "";
    QTest::newRow("above the list price") << "120.00"
                                          << "-20.00"
                                          << "";
    QTest::newRow("a hundred times the list price") << "10000"
                                                    << "-9999"
                                                    << "";
    QTest::newRow("above the maximum") << "50000000.01"
                                       << "0" << alto;
    QTest::newRow("negative") << "-1"
                              << "0" << prezzo;
    QTest::newRow("minus five") << "-5"
                                << "0" << prezzo;
    QTest::newRow("empty") << ""
                           << "0" << prezzo;
    QTest::newRow("not a number") << "inf"
                                  << "0" << prezzo;
    QTest::newRow("letters") << "abc"
                             << "0" << prezzo;
    QTest::newRow("exponent") << "1e9"
                              << "0" << prezzo;
    QTest::newRow("three decimals") << "12,345"
                                    << "0" << prezzo;
    QTest::newRow("thousands and decimals") << "1.234,50"
                                            << "0" << prezzo;
    QTest::newRow("discount above 100") << "10"
                                        << "101" << sconto;
    QTest::newRow("discount below -9999") << "10"
                                          << "-10000" << sconto;
    QTest::newRow("empty discount") << "10"
                                    << "" << sconto;
    QTest::newRow("discount of letters") << "10"
                                         << "abc" << sconto;
}

void TstNVVendita::saleRefusals()
{
    QFETCH(QString, prezzo);
    QFETCH(QString, sconto);
    QFETCH(QString, errore);
    QCOMPARE(NVVendita::erroreVendita(prezzo, sconto), errore);
}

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
    QVERIFY(s.contains(" AND descrizione LIKE '%d\\'a\\\\\\\\b%'"));
    QVERIFY(s.contains(" AND articoli.data_sr >= '2026-01-02' AND articoli.data_sr <= '2026-03-04'"));
    QVERIFY(!s.contains("prezzo,iva"));
    QVERIFY(s.endsWith(" ORDER BY articoli.ts"));
    f.conAcquisto = true;
    f.stato = "0";
    f.conData = false;
    const QString conAcquisto = NVListaMagazzino::istruzione(f);
    QVERIFY(conAcquisto.contains("stagione,prezzo,iva,fatturaID"));
    QVERIFY(!conAcquisto.contains("data"));
}

QTEST_GUILESS_MAIN(TstNVVendita)
#include "tst_nvvendita.moc"
