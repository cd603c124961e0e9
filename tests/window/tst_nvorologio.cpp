#include "NVOrologio.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"

#include <QTest>

class TstNVOrologio : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { NVTempo::imposta({}); }
    void testo_data();
    void testo();
    void mostraOra();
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

QTEST_MAIN(TstNVOrologio)
#include "tst_nvorologio.moc"
