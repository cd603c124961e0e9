#include "NVCampoData.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

const QDate giorno(2026, 2, 14);

// An Italian field on 14 February 2026, as the deadline form has it.
struct Campo {
    Campo()
    {
        data.setLocale(QLocale(QLocale::Italian));
        data.setDisplayFormat(QStringLiteral("dd-MMMM-yyyy"));
    }
    QString testo() const { return data.findChild<QLineEdit*>()->text(); }
    void scrivi(const QString& tasti)
    {
        data.findChild<QLineEdit*>()->selectAll();
        if (tasti.isEmpty())
            QTest::keyClick(&data, Qt::Key_Delete);
        QTest::keyClicks(&data, tasti);
    }
    void esci()
    {
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&data, &uscita);
    }

    NVCampoData data{giorno, nullptr};
};

QString nonEsiste(const QString& testo)
{
    return QStringLiteral("La data \"%1\" non esiste o è incompleta.\nCorreggi la data.").arg(testo);
}

} // namespace

class TstNVCampoData : public QObject
{
    Q_OBJECT

private slots:
    void digitata_data();
    void digitata();
    void sezioneDelGiorno();
    void uscitaConUnaDataInesistente();
    void invioPrendeIlGiorno();
    void fuoriIntervallo();
};

// Whatever is typed stays as typed; a text naming a day of the range is the
// date (written the field's way once taken), any other is refused.
void TstNVCampoData::digitata_data()
{
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QDate>("data");     // the date once the field is checked
    QTest::addColumn<QString>("errore"); // erroreData(), empty when taken
    QTest::addColumn<QString>("mostrato");
    QTest::newRow("a day") << "28-febbraio-2026" << QDate(2026, 2, 28) << ""
                           << "28-febbraio-2026";
    QTest::newRow("leap day") << "29-febbraio-2028" << QDate(2028, 2, 29) << ""
                              << "29-febbraio-2028";
    QTest::newRow("one-digit day") << "3-marzo-2026" << QDate(2026, 3, 3) << ""
                                   << "03-marzo-2026";
    QTest::newRow("capital month") << "03-Marzo-2026" << QDate(2026, 3, 3) << ""
                                   << "03-marzo-2026";
    QTest::newRow("31 February") << "31-febbraio-2026" << giorno << nonEsiste("31-febbraio-2026") << "31-febbraio-2026";
    QTest::newRow("29 February of 2026") << "29-febbraio-2026" << giorno << nonEsiste("29-febbraio-2026")
                                         << "29-febbraio-2026";
    QTest::newRow("31 April") << "31-aprile-2026" << giorno << nonEsiste("31-aprile-2026") << "31-aprile-2026";
    QTest::newRow("day 0") << "00-marzo-2026" << giorno << nonEsiste("00-marzo-2026") << "00-marzo-2026";
    QTest::newRow("no such month") << "14-brumaio-2026" << giorno << nonEsiste("14-brumaio-2026") << "14-brumaio-2026";
    QTest::newRow("short year") << "14-marzo-26" << giorno << nonEsiste("14-marzo-26") << "14-marzo-26";
    QTest::newRow("letters") << "abc" << giorno << nonEsiste("abc") << "abc";
    QTest::newRow("empty") << "" << giorno << nonEsiste("") << "";
}

void TstNVCampoData::digitata()
{
    QFETCH(QString, tasti);
    QFETCH(QDate, data);
    QFETCH(QString, errore);
    QFETCH(QString, mostrato);
    Campo c;
    c.scrivi(tasti);
    QCOMPARE(c.testo(), tasti); // no key refused, no day moved to fit the month
    QCOMPARE(c.data.erroreData(), errore);
    QCOMPARE(c.data.date(), data);
    QCOMPARE(c.testo(), mostrato);
}

// The day typed over the selected day of 14 February, as the user does.
void TstNVCampoData::sezioneDelGiorno()
{
    Campo c;
    c.data.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&c.data, "31");
    QCOMPARE(c.testo(), QString("31-febbraio-2026"));
    QCOMPARE(c.data.erroreData(), nonEsiste("31-febbraio-2026"));
    c.data.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&c.data, "28");
    QCOMPARE(c.data.erroreData(), QString());
    QCOMPARE(c.data.date(), QDate(2026, 2, 28));
}

// Leaving the field puts back the date it held; the form is told once, with
// the text dropped and the date now shown.
void TstNVCampoData::uscitaConUnaDataInesistente()
{
    Campo c;
    c.scrivi("31-febbraio-2026");
    c.esci();
    QCOMPARE(c.testo(), QString("14-febbraio-2026"));
    QCOMPARE(c.data.erroreData(), QString("La data \"31-febbraio-2026\" non esiste o è incompleta:\n"
                                          "il campo è tornato a 14-febbraio-2026.\nControlla la data."));
    QCOMPARE(c.data.erroreData(), QString());
    QCOMPARE(c.data.date(), giorno);
    // a new date set meanwhile is no news to tell
    c.scrivi("abc");
    c.esci();
    c.data.setDate(QDate(2026, 5, 1));
    QCOMPARE(c.data.erroreData(), QString());
    // nor is typing again
    c.scrivi("abc");
    c.esci();
    c.scrivi("02-maggio-2026");
    QCOMPARE(c.data.erroreData(), QString());
    QCOMPARE(c.data.date(), QDate(2026, 5, 2));
}

void TstNVCampoData::invioPrendeIlGiorno()
{
    Campo c;
    c.scrivi("3-marzo-2026");
    QTest::keyClick(&c.data, Qt::Key_Return);
    QCOMPARE(c.testo(), QString("03-marzo-2026"));
    QCOMPARE(c.data.date(), QDate(2026, 3, 3));
    QCOMPARE(c.data.erroreData(), QString());
}

// A document edited within its year: another year's day is refused by name.
void TstNVCampoData::fuoriIntervallo()
{
    Campo c;
    c.data.setDateRange(QDate(2026, 1, 1), QDate(2026, 12, 31));
    c.scrivi("14-marzo-2027");
    QCOMPARE(c.testo(), QString("14-marzo-2027"));
    QCOMPARE(c.data.erroreData(), QString("La data \"14-marzo-2027\" è fuori dall'intervallo ammesso,\n"
                                          "dal 01-gennaio-2026 al 31-dicembre-2026.\nCorreggi la data."));
    QCOMPARE(c.data.date(), giorno);
}

QTEST_MAIN(TstNVCampoData)
#include "tst_nvcampodata.moc"
