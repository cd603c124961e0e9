#include "NVOrologio.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"

#include <QTest>
#include <QTextDocument>
#include <QtMath>

class TstNVOrologio : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { NVTempo::imposta({}); }
    void testo_data();
    void testo();
    void mostraOra();
    void ogniDataEntra();
};

void TstNVOrologio::testo_data()
{
    QTest::addColumn<QDateTime>("momento");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("odd second") << QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7))
                                << "14 dicembre 2026<br>(lunedì) 09:05.07";
    QTest::newRow("even second") << QDateTime(QDate(2026, 12, 14), QTime(9, 5, 8))
                                 << "14 dicembre 2026<br>(lunedì) 09:05 08";
    QTest::newRow("second 0") << QDateTime(QDate(2026, 3, 1), QTime(14, 0, 0))
                              << "01 marzo 2026<br>(domenica) 14:00 00";
    QTest::newRow("second 59") << QDateTime(QDate(2026, 3, 1), QTime(14, 0, 59))
                               << "01 marzo 2026<br>(domenica) 14:00.59";
    QTest::newRow("before midnight") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))
                                     << "31 dicembre 2026<br>(giovedì) 23:59.59";
    QTest::newRow("midnight") << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0))
                              << "01 gennaio 2027<br>(venerdì) 00:00 00";
}

void TstNVOrologio::testo()
{
    QFETCH(QDateTime, momento);
    QFETCH(QString, atteso);
    QCOMPARE(NVOrologio::testo(momento), atteso);
}

void TstNVOrologio::mostraOra()
{
    QDateTime adesso(QDate(2026, 12, 31), QTime(23, 59, 59));
    NVTempo::imposta([&] { return adesso; });
    NVOrologio orologio;
    QCOMPARE(orologio.textFormat(), Qt::RichText);
    QCOMPARE(orologio.alignment(), Qt::Alignment(Qt::AlignHCenter));
    QCOMPARE(orologio.text(), QString("31 dicembre 2026<br>(giovedì) 23:59.59"));
    // The timer's tick reads the clock once: date and time of one reading.
    adesso = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(orologio.text(), QString("01 gennaio 2027<br>(venerdì) 00:00 00"), NVTest::limiteEvento);
}

// Made at a narrow moment (a Monday of March, at 11:11.11), the clock is as
// wide as its widest text: every day of a year, at an odd and an even
// second, at hours and minutes of every digit, fits the width it keeps,
// measured as the label lays out its text in its own font. The toolbar
// gives the clock its place once.
void TstNVOrologio::ogniDataEntra()
{
    const QDateTime stretto(QDate(2026, 3, 2), QTime(11, 11, 11));
    NVTempo::imposta([&] { return stretto; });
    const NVOrologio orologio;
    QCOMPARE(orologio.text(), QString("02 marzo 2026<br>(lunedì) 11:11.11"));
    QTextDocument documento;
    documento.setDefaultFont(orologio.font());
    documento.setDocumentMargin(0);
    int massima = 0;
    QString larga;
    const QTime ore[] = {QTime(0, 0, 0),   QTime(11, 11, 11), QTime(22, 22, 23), QTime(3, 33, 33),
                         QTime(4, 44, 45), QTime(5, 55, 55),  QTime(6, 6, 7),    QTime(7, 7, 7),
                         QTime(8, 8, 9),   QTime(9, 9, 9),    QTime(19, 59, 58)};
    for (QDate giorno(2026, 1, 1); giorno.year() == 2026; giorno = giorno.addDays(1)) {
        for (const QTime& ora : ore) {
            const QString testo = NVOrologio::testo(QDateTime(giorno, ora));
            documento.setHtml(testo);
            const int serve = qCeil(documento.idealWidth());
            if (serve > massima) {
                massima = serve;
                larga = testo;
            }
        }
    }
    const QString detto =
        QStringLiteral("\"%1\" needs %2, the clock keeps %3").arg(larga).arg(massima).arg(orologio.minimumWidth());
    QVERIFY2(massima <= orologio.minimumWidth(), qPrintable(detto));
}

QTEST_MAIN(TstNVOrologio)
#include "tst_nvorologio.moc"
