/*
 * Checks how NVNumero reads numbers typed the Italian way, with a decimal comma and dots between
 * thousands. The same text goes through several entry points that must agree: leggi gives the
 * value, centesimi the hundredths, errore the kind of failure and rifiuto the sentence shown to
 * the user. The tables cover signed amounts, a price field and a field of whole numbers. Nothing
 * is shared between rows, so a case can be added or moved freely.
 */
#include "NVNumero.h"

#include <QTest>

class TstNVNumero : public QObject
{
    Q_OBJECT

private slots:
    void leggi_data();
    void leggi();
    void rifiuto_data();
    void rifiuto();
    void intero_data();
    void intero();
};

// Refused rows carry 0 in centesimi only to fill the column: leggi() compares the amount just when
// valido is true.
void TstNVNumero::leggi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<qint64>("centesimi");
    QTest::newRow("virgola") << "12,50" << true << qint64(1250);
    QTest::newRow("punto") << "12.50" << true << qint64(1250);
    QTest::newRow("un decimale") << "12,5" << true << qint64(1250);
    QTest::newRow("intero") << "12" << true << qint64(1200);
    QTest::newRow("separatore finale") << "12," << true << qint64(1200);
    QTest::newRow("spazi attorno") << " 3,10 " << true << qint64(310);
    QTest::newRow("negativo") << "-0,75" << true << qint64(-75);
    // The limit itself is accepted, and one hundredth more is refused: 50000000 gives 5000000000
    // hundredths, while 50000000,01 would give 5000000001. Both amounts exceed 32 bits, hence
    // qint64.
    QTest::newRow("limite") << "50000000" << true << qint64(5000000000);
    QTest::newRow("oltre il limite") << "50000000,01" << false << qint64(0);
    QTest::newRow("migliaia e decimali") << "1.250,00" << true << qint64(125000);
    QTest::newRow("migliaia negative") << "-1.234,50" << true << qint64(-123450);
    // A comma, even with nothing after it, settles that the dots before it separate thousands, so
    // "1.234," reads as 1234 and gives 123400 hundredths.
    QTest::newRow("migliaia e virgola finale") << "1.234," << true << qint64(123400);
    QTest::newRow("limite con migliaia") << "50.000.000,00" << true << qint64(5000000000);
    QTest::newRow("zeri davanti") << "0012,5" << true << qint64(1250);
    QTest::newRow("punto finale") << "7." << true << qint64(700);
    // A lone dot counts as a decimal separator when one or two digits follow it, so 1234.5 gives
    // 123450. With three digits after it, as in "1.234", it could mean 1234 or 1,234, and the text
    // is refused rather than guessed.
    QTest::newRow("punto e quattro cifre") << "1234.5" << true << qint64(123450);
    QTest::newRow("punto ambiguo") << "1.234" << false << qint64(0);
    QTest::newRow("due punti senza virgola") << "1.234.567" << false << qint64(0);
    QTest::newRow("migliaia fuori posto") << "1.23,4" << false << qint64(0);
    QTest::newRow("punto dopo la virgola") << "1,234.50" << false << qint64(0);
    QTest::newRow("due virgole") << "12,5,0" << false << qint64(0);
    QTest::newRow("tre decimali") << "1,234" << false << qint64(0);
    QTest::newRow("vuoto") << "" << false << qint64(0);
    QTest::newRow("solo spazi") << "   " << false << qint64(0);
    QTest::newRow("lettere") << "abc" << false << qint64(0);
    QTest::newRow("nan") << "nan" << false << qint64(0);
    QTest::newRow("inf") << "inf" << false << qint64(0);
    QTest::newRow("esponente") << "1e3" << false << qint64(0);
    QTest::newRow("spazio interno") << "1 250" << false << qint64(0);
    QTest::newRow("troppe cifre") << "12345678901234567890" << false << qint64(0);
}

void TstNVNumero::leggi()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QFETCH(qint64, centesimi);
    // The two calls take the same range in different units: centesimi wants its bounds in
    // hundredths, leggi in whole units together with the number of decimals. If one pair changes,
    // the other must follow, or the rows at the limit disagree.
    const auto c = NVNumero::centesimi(testo, -5000000000, 5000000000);
    const auto d = NVNumero::leggi(testo, 2, -50000000, 50000000);
    QCOMPARE(c.has_value(), valido);
    QCOMPARE(d.has_value(), valido);
    QCOMPARE(NVNumero::errore(testo, 2, -50000000, 50000000) == NVNumero::Errore::Nessuno, valido);
    if (valido) {
        QCOMPARE(*c, centesimi);
        // leggi gives a fractional value, so it is multiplied by 100 and rounded before the
        // comparison: 12.5 becomes 1250. Rounding absorbs the small error of binary fractions.
        QCOMPARE(qRound64(*d * 100), centesimi);
    }
}

// A price field from 0 to 50000000 with two decimals: what the user typed,
// the hundredths it stands for, or the whole refusal with its reason.
void TstNVNumero::rifiuto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<qint64>("centesimi");
    QTest::addColumn<QString>("messaggio");
    // %1 is the text as typed and appears twice, %2 the same digits without dots. For "1.234" the
    // advice becomes: scrivi 1234 oppure 1.234,00.
    const QString ambiguo = "Prezzo: \"%1\" è ambiguo (migliaia o decimali?): "
                            "scrivi %2 oppure %1,00.";
    const QString fuori = "Prezzo: \"%1\" è fuori dai limiti (da 0,00 a 50.000.000,00).";
    const QString nonNumero = "Prezzo: \"%1\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50.";
    const QString decimali = "Prezzo: \"%1\" ha troppi decimali, al massimo 2.";
    QTest::newRow("migliaia") << "1.234,50" << qint64(123450) << QString();
    QTest::newRow("milioni") << "1.234.567,89" << qint64(123456789) << QString();
    QTest::newRow("virgola") << "1,5" << qint64(150) << QString();
    QTest::newRow("punto") << "1.5" << qint64(150) << QString();
    QTest::newRow("spazi attorno") << " 12,50 " << qint64(1250) << QString();
    QTest::newRow("massimo") << "50.000.000,00" << qint64(5000000000) << QString();
    QTest::newRow("zero") << "0" << qint64(0) << QString();
    // In refused rows -1 is a filler that is never compared, since centesimi then returns no
    // value. An empty message marks an accepted row.
    QTest::newRow("punto ambiguo") << "1.234" << qint64(-1) << ambiguo.arg("1.234", "1234");
    QTest::newRow("milioni senza virgola") << "1.234.567" << qint64(-1) << ambiguo.arg("1.234.567", "1234567");
    // Here the comma is present, so the dots can only be thousands; the group after the dot has
    // two digits instead of three, and this has a message of its own.
    QTest::newRow("migliaia fuori posto")
        << "1.23,4" << qint64(-1)
        << "Prezzo: in \"1.23,4\" i punti delle migliaia devono separare gruppi di tre cifre, "
           "come in 1.234.567,89.";
    QTest::newRow("tre decimali") << "12,345" << qint64(-1) << decimali.arg("12,345");
    QTest::newRow("millesimi") << "0,001" << qint64(-1) << decimali.arg("0,001");
    QTest::newRow("negativo") << "-5" << qint64(-1) << fuori.arg("-5");
    QTest::newRow("oltre il massimo") << "50.000.000,01" << qint64(-1) << fuori.arg("50.000.000,01");
    QTest::newRow("lettere") << "abc" << qint64(-1) << nonNumero.arg("abc");
    QTest::newRow("all'inglese") << "1,234.50" << qint64(-1) << nonNumero.arg("1,234.50");
    QTest::newRow("vuoto") << "" << qint64(-1) << "Prezzo: manca il valore.";
}

void TstNVNumero::rifiuto()
{
    QFETCH(QString, testo);
    QFETCH(qint64, centesimi);
    QFETCH(QString, messaggio);
    // An empty sentence means that the text is accepted, so the two functions are held together:
    // centesimi must give a value exactly when rifiuto has nothing to say.
    QCOMPARE(NVNumero::rifiuto("Prezzo", testo, 2, 0, 50000000), messaggio);
    const auto letti = NVNumero::centesimi(testo, 0, 5000000000);
    QCOMPARE(letti.has_value(), messaggio.isEmpty());
    if (letti)
        QCOMPARE(*letti, centesimi);
}

// A field of whole numbers says so, and names no decimal comma.
void TstNVNumero::intero_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("intero") << "22" << QString();
    QTest::newRow("decimali") << "22,5"
                              << "IVA: \"22,5\" non è un numero intero.";
    QTest::newRow("lettere") << "x"
                             << "IVA: \"x\" non è un numero intero.";
    QTest::newRow("oltre") << "101"
                           << "IVA: \"101\" è fuori dai limiti (da 0 a 100).";
    // The ambiguity is told before the range: read as 1000 the text would exceed 100, yet the user
    // is asked to rewrite it. With no decimals allowed, only the form without dots is suggested.
    QTest::newRow("migliaia") << "1.000"
                              << "IVA: \"1.000\" è ambiguo (migliaia o decimali?): scrivi 1000.";
}

void TstNVNumero::intero()
{
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    QCOMPARE(NVNumero::rifiuto("IVA", testo, 0, 0, 100), messaggio);
}

QTEST_GUILESS_MAIN(TstNVNumero)
#include "tst_nvnumero.moc"
