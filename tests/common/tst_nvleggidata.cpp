/*
 * Feeds typed dates and months to NVLeggiData and pins down both the QDate it returns and the
 * exact Italian sentence it gives when it refuses. The _data slots build tables of rows, and the
 * slot of the same name without _data runs once per row, fetching the columns by name. A Lettura
 * carries the date and the error together: a good reading has a valid date and an empty error, a
 * refusal a null date and a message. The messages are compared word for word, so a new wording in
 * the class has to be copied here.
 */
#include "NVLeggiData.h"

#include <QTest>

// Days and months as an Italian types them, read or refused with the reason.
class TstNVLeggiData : public QObject
{
    Q_OBJECT

private slots:
    void giorno_data();
    void giorno();
    void intervallo_data();
    void intervallo();
    void mese_data();
    void mese();
    void nomiDellaLinguaDelCampo();
};

namespace {

// Must be called before letta() or rifiutata(), which stream their values in the order of these
// columns. QFETCH finds them again by the same names and types, so a change here touches the test
// slots too.
void colonne()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("data");     // null when refused
    QTest::addColumn<QString>("errore"); // empty when read
}

void letta(const char* nome, const QString& testo, const QDate& data)
{
    QTest::newRow(nome) << testo << data << QString();
}

// The null QDate counts as much as the message: a refused text must not leave a half-read date
// behind.
void rifiutata(const char* nome, const QString& testo, const QString& errore)
{
    QTest::newRow(nome) << testo << QDate() << errore;
}

// Ends the message for text that cannot be taken for a date at all, such as "abc". A text with a
// recognisable shape gets a message about the part that is wrong instead.
const QString esempio = QStringLiteral("scrivi giorno, mese e anno, per esempio 15/03/2026.");

} // namespace

void TstNVLeggiData::giorno_data()
{
    colonne();
    const QDate marzo15(2026, 3, 15);
    letta("slashes", "15/03/2026", marzo15);
    letta("dashes", "15-03-2026", marzo15);
    letta("points, two-digit year", "15.03.26", marzo15);
    letta("one-digit day and month", "5/3/2026", QDate(2026, 3, 5));
    letta("blanks around", "  15/03/2026 ", marzo15);
    letta("mixed separators", "15/03-2026", marzo15);
    // Without separators the length decides: eight digits split as 15 03 2026, six as 15 03 26.
    // Seven fit neither and are refused below.
    letta("eight digits", "15032026", marzo15);
    letta("six digits", "150326", marzo15);
    letta("abbreviation", "15 mar 2026", marzo15);
    letta("abbreviation with a point", "15-mar.-2026", marzo15);
    letta("abbreviation, capital", "15 Mar 26", marzo15);
    letta("full name", "15 marzo 2026", marzo15);
    letta("full name, capitals", "15-MARZO-2026", marzo15);
    letta("the field's own way", "15-marzo-2026", marzo15);
    letta("no separators by a name", "15mar2026", marzo15);
    // The beginning of a name is enough, so "sett" finds settembre. The "ma" refused further down
    // begins both marzo and maggio.
    letta("beginning of a name", "14 sett 2026", QDate(2026, 9, 14));
    letta("apostrophe year", "15 mar '26", marzo15);
    letta("year first", "2026-03-15", marzo15);
    letta("leap day", "29/02/2028", QDate(2028, 2, 29));
    letta("last of December", "31/12/2026", QDate(2026, 12, 31));
    rifiutata("empty", "", "Manca la data: scrivila, per esempio 15/03/2026.");
    rifiutata("blanks", "   ", "Manca la data: scrivila, per esempio 15/03/2026.");
    rifiutata("31 April", "31/04/2026", "La data \"31/04/2026\" non esiste: aprile 2026 ha 30 giorni.");
    rifiutata("29 February of 2026", "29-feb-2026", "La data \"29-feb-2026\" non esiste: febbraio 2026 ha 28 giorni.");
    // 2100 divides by 100 but not by 400, so it has no leap day, unlike 2028 above.
    rifiutata("29 February of 2100", "29/02/2100", "La data \"29/02/2100\" non esiste: febbraio 2100 ha 28 giorni.");
    rifiutata("day 0", "0/3/2026", "La data \"0/3/2026\" non esiste: marzo 2026 ha 31 giorni.");
    rifiutata("day 32", "32.01.26", "La data \"32.01.26\" non esiste: gennaio 2026 ha 31 giorni.");
    rifiutata("month 13", "15/13/2026", "La data \"15/13/2026\" non esiste: i mesi vanno da 1 a 12.");
    rifiutata("month 0", "15/00/2026", "La data \"15/00/2026\" non esiste: i mesi vanno da 1 a 12.");
    rifiutata("no such month", "14-brumaio-2026", "La data \"14-brumaio-2026\" non esiste: \"brumaio\" non è un mese.");
    rifiutata("two letters of a month", "14 ma 2026", "La data \"14 ma 2026\" non esiste: \"ma\" non è un mese.");
    rifiutata("no year", "15/03", "La data \"15/03\" è incompleta: scrivi giorno, mese e anno.");
    rifiutata("day alone", "15", "La data \"15\" è incompleta: scrivi giorno, mese e anno.");
    rifiutata("three-digit year", "15/03/202", "La data \"15/03/202\": l'anno va scritto con due o con quattro cifre.");
    rifiutata("one-digit year", "15/03/6", "La data \"15/03/6\": l'anno va scritto con due o con quattro cifre.");
    rifiutata("year in letters", "15 marzo duemila",
              "La data \"15 marzo duemila\": dopo il mese va scritto l'anno in cifre.");
    rifiutata("letters", "abc", "\"abc\" non è una data: " + esempio);
    rifiutata("four parts", "15/03/2026/1", "\"15/03/2026/1\" non è una data: " + esempio);
    // Three digits do not have the shape of a day, so the whole text is refused as no date. The 32
    // above does have it, and is refused as a day that does not exist.
    rifiutata("three-digit day", "150/03/2026", "\"150/03/2026\" non è una data: " + esempio);
    rifiutata("seven digits", "1503202", "\"1503202\" non è una data: " + esempio);
    rifiutata("a sign", "15/03/2026+", "\"15/03/2026+\" non è una data: " + esempio);
    rifiutata("a time", "15/03/2026 10:30", "\"15/03/2026 10:30\" non è una data: " + esempio);
}

void TstNVLeggiData::giorno()
{
    QFETCH(QString, testo);
    QFETCH(QDate, data);
    QFETCH(QString, errore);
    const NVLeggiData::Lettura l = NVLeggiData().giorno(testo);
    QCOMPARE(l.data, data);
    QCOMPARE(l.errore, errore);
}

// A document's year, and any other range.
void TstNVLeggiData::intervallo_data()
{
    QTest::addColumn<QDate>("minimo");
    QTest::addColumn<QDate>("massimo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("errore");
    // A range that runs from 1 January to 31 December of one year gets the short message that
    // names the year; the other ranges have both ends spelled out. The rows for 2026 sit on its
    // first and last day and one day beyond each.
    const QDate inizio(2026, 1, 1);
    const QDate fine(2026, 12, 31);
    QTest::newRow("first day of the year") << inizio << fine << "01/01/2026"
                                           << "";
    QTest::newRow("last day of the year") << inizio << fine << "31/12/26"
                                          << "";
    QTest::newRow("next year") << inizio << fine << "01/01/2027"
                               << "La data \"01/01/2027\" è fuori dall'anno del documento: deve essere del 2026.";
    QTest::newRow("year before") << inizio << fine << "31 dic 2025"
                                 << "La data \"31 dic 2025\" è fuori dall'anno del documento: deve essere del 2026.";
    QTest::newRow("before the range") << QDate(1752, 9, 29) << QDate(7999, 12, 31) << "01/01/1700"
                                      << "La data \"01/01/1700\" è fuori dall'intervallo ammesso:\n"
                                         "dal 29 settembre 1752 al 31 dicembre 7999.";
    // QDate has no year 0, so this date cannot be built as a valid one. The answer must still be
    // about the range, not that the day does not exist.
    QTest::newRow("year 0") << QDate(1752, 9, 29) << QDate(7999, 12, 31) << "01/01/0000"
                            << "La data \"01/01/0000\" è fuori dall'intervallo ammesso:\n"
                               "dal 29 settembre 1752 al 31 dicembre 7999.";
    QTest::newRow("a day of two years") << QDate(2026, 3, 1) << QDate(2027, 2, 28) << "01/03/2027"
                                        << "La data \"01/03/2027\" è fuori dall'intervallo ammesso:\n"
                                           "dal 1 marzo 2026 al 28 febbraio 2027.";
}

void TstNVLeggiData::intervallo()
{
    QFETCH(QDate, minimo);
    QFETCH(QDate, massimo);
    QFETCH(QString, testo);
    QFETCH(QString, errore);
    const NVLeggiData::Lettura l = NVLeggiData(QLocale(QLocale::Italian), minimo, massimo).giorno(testo);
    QCOMPARE(l.errore, errore);
    // The table has no date column: what is checked is that a valid date comes back exactly when
    // no error is expected.
    QCOMPARE(l.data.isValid(), errore.isEmpty());
}

void TstNVLeggiData::mese_data()
{
    colonne();
    // A month is returned as its first day, so even "15/03/2026" must come back as 1 March.
    const QDate marzo(2026, 3, 1);
    const QString esempioMese = "scrivi mese e anno, per esempio marzo 2026 o 03/2026.";
    letta("name and year", "marzo 2026", marzo);
    letta("the field's own way", "marzo-2026", marzo);
    letta("capital, two-digit year", "Marzo 26", marzo);
    letta("abbreviation", "mar-2026", marzo);
    letta("abbreviation with a point", "mar. 2026", marzo);
    letta("slash", "03/2026", marzo);
    letta("one digit and a dash", "3-2026", marzo);
    letta("point, two-digit year", "3.26", marzo);
    letta("year first", "2026-03", marzo);
    letta("a whole day", "15/03/2026", marzo);
    letta("December", "dicembre-2026", QDate(2026, 12, 1));
    rifiutata("empty", "", "Manca il mese: scrivilo con l'anno, per esempio marzo 2026 o 03/2026.");
    rifiutata("no year", "marzo", "Il mese \"marzo\" è incompleto: manca l'anno.");
    rifiutata("number alone", "3", "Il mese \"3\" è incompleto: manca l'anno.");
    rifiutata("month 13", "13/2026", "Il mese \"13/2026\" non esiste: i mesi vanno da 1 a 12.");
    rifiutata("no such month", "brumaio 2026", "Il mese \"brumaio 2026\" non esiste: \"brumaio\" non è un mese.");
    rifiutata("three-digit year", "03/202", "Il mese \"03/202\": l'anno va scritto con due o con quattro cifre.");
    rifiutata("year alone", "2026", "\"2026\" non è un mese: " + esempioMese);
    rifiutata("letters", "abc", "\"abc\" non è un mese: " + esempioMese);
    // A whole date must exist even though only its month is wanted, and the refusal is the one
    // giorno() gives for the same text.
    rifiutata("a day that does not exist", "31/04/2026",
              "La data \"31/04/2026\" non esiste: aprile 2026 ha 30 giorni.");
}

void TstNVLeggiData::mese()
{
    QFETCH(QString, testo);
    QFETCH(QDate, data);
    QFETCH(QString, errore);
    const NVLeggiData::Lettura l = NVLeggiData().mese(testo);
    QCOMPARE(l.data, data);
    QCOMPARE(l.errore, errore);
}

// A field in another language reads its own names as well as the Italian ones.
void TstNVLeggiData::nomiDellaLinguaDelCampo()
{
    // QLocale::c() has English month names. Only the language is passed, so the range is left at
    // its defaults.
    const NVLeggiData inglese(QLocale::c());
    QCOMPARE(inglese.giorno("15-Mar-2026").data, QDate(2026, 3, 15));
    QCOMPARE(inglese.giorno("15 December 2026").data, QDate(2026, 12, 15));
    QCOMPARE(inglese.giorno("15 dicembre 2026").data, QDate(2026, 12, 15));
    // The counter-check: without that locale the same English name is refused, so the readings
    // above do depend on it.
    QCOMPARE(NVLeggiData().giorno("15 December 2026").errore,
             QString("La data \"15 December 2026\" non esiste: \"December\" non è un mese."));
}

QTEST_GUILESS_MAIN(TstNVLeggiData)
#include "tst_nvleggidata.moc"
