/*
 * Checks how NVCampoData treats typed dates: which texts become a date, which are refused and with
 * what message, and what the field shows afterwards. Each test builds a Campo, types into it with
 * key events and ends the entry by asking erroreData(), by Enter or by leaving the field. Until
 * then the text has to stand as typed, so the order of the checks matters: raw text first, then
 * erroreData(), then the date and the text shown. correggi() and tornato() build the two kinds of
 * refusal, for a text still on screen and for one already replaced.
 */
#include "NVCampoData.h"
#include "NVTestAiuti.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The date each Campo starts with, and the one expected back when a text is refused before another
// was taken. Its month has 28 days, so typing 31 over the day gives a date that does not exist.
const QDate giorno(2026, 2, 14);

// An Italian field on 14 February 2026, as the deadline form has it, in a
// window with a button to click after typing, as the user does.
struct Campo {
    explicit Campo(const QString& formato = QStringLiteral("dd-MMMM-yyyy"))
    {
        // Month names are read and written in the field's own locale, so the Italian texts hold
        // whatever the machine's language. By the time this body runs the members below are
        // already built, so data and pulsante can be used.
        data->setLocale(QLocale(QLocale::Italian));
        data->setDisplayFormat(formato);
        auto* colonna = new QVBoxLayout(&finestra);
        colonna->addWidget(data);
        colonna->addWidget(pulsante);
    }
    QLineEdit* riga() const { return data->findChild<QLineEdit*>(); }
    QString testo() const { return riga()->text(); }
    void scrivi(const QString& tasti) { NVTest::scriviData(data, tasti); }
    // Delivers the focus-out event straight to the field and returns when it is handled, so this
    // way of leaving needs no active window, unlike a click on the button.
    void esci()
    {
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(data, &uscita);
    }

    // finestra must come before the two pointers, because their initialisers pass its address as
    // parent. The window owns both and deletes them. data is created before pulsante, which also
    // makes the button the next stop for Tab.
    QWidget finestra;
    NVCampoData* data = new NVCampoData(giorno, &finestra);
    QPushButton* pulsante = new QPushButton(QStringLiteral("Inserisci"), &finestra);
};

QString correggi(const QString& perche)
{
    return perche + "\nCorreggi la data.";
}

QString tornato(const QString& perche, const QString& mostrata)
{
    return perche + "\nIl campo è tornato a " + mostrata + ": controlla la data.";
}

} // namespace

class TstNVCampoData : public QObject
{
    Q_OBJECT

private slots:
    void digitata_data();
    void digitata();
    void formati_data();
    void formati();
    void scrittoSopraLaSelezione_data();
    void scrittoSopraLaSelezione();
    void sezioneDelGiorno();
    void uscitaConUnaDataInesistente();
    void rifiutateDiSeguito_data();
    void rifiutateDiSeguito();
    void invioPrendeIlGiorno();
    void invioLasciaIlTestoRifiutato();
    void tabPassaAlCampoDopo();
    void frecce_data();
    void frecce();
    void fuoriIntervallo();
    void mese_data();
    void mese();
};

// Whatever is typed stays as typed; a text naming a day of the range is the
// date (written the field's way once taken), any other is refused by name.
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
    // 26 has to mean 2026 here, although QDate::fromString() by default puts a two-digit year in
    // the 1900s.
    QTest::newRow("short year") << "14-marzo-26" << QDate(2026, 3, 14) << ""
                                << "14-marzo-2026";
    QTest::newRow("15/03/2026") << "15/03/2026" << QDate(2026, 3, 15) << ""
                                << "15-marzo-2026";
    QTest::newRow("15.03.26") << "15.03.26" << QDate(2026, 3, 15) << ""
                              << "15-marzo-2026";
    QTest::newRow("15 mar 2026") << "15 mar 2026" << QDate(2026, 3, 15) << ""
                                 << "15-marzo-2026";
    // The date does not change here, yet the text must still be rewritten in the field's format,
    // so the rewriting cannot depend on a change of date.
    QTest::newRow("the date held, written another way") << "14/02/2026" << giorno << ""
                                                        << "14-febbraio-2026";
    QTest::newRow("31 February") << "31-febbraio-2026" << giorno
                                 << correggi("La data \"31-febbraio-2026\" non esiste: febbraio 2026 ha 28 giorni.")
                                 << "31-febbraio-2026";
    // The message quotes the text as typed, but names the month in words even when it was typed as
    // 04, and gives that month's length.
    QTest::newRow("31 April") << "31/04/2026" << giorno
                              << correggi("La data \"31/04/2026\" non esiste: aprile 2026 ha 30 giorni.")
                              << "31/04/2026";
    QTest::newRow("day 0") << "00-marzo-2026" << giorno
                           << correggi("La data \"00-marzo-2026\" non esiste: marzo 2026 ha 31 giorni.")
                           << "00-marzo-2026";
    QTest::newRow("no such month") << "14-brumaio-2026" << giorno
                                   << correggi("La data \"14-brumaio-2026\" non esiste: \"brumaio\" non è un mese.")
                                   << "14-brumaio-2026";
    QTest::newRow("no year") << "14-marzo" << giorno
                             << correggi("La data \"14-marzo\" è incompleta: scrivi giorno, mese e anno.")
                             << "14-marzo";
    QTest::newRow("letters") << "abc" << giorno
                             << correggi("\"abc\" non è una data: scrivi giorno, mese e anno, per esempio 15/03/2026.")
                             << "abc";
    QTest::newRow("empty") << "" << giorno << correggi("Manca la data: scrivila, per esempio 15/03/2026.") << "";
}

void TstNVCampoData::digitata()
{
    QFETCH(QString, tasti);
    QFETCH(QDate, data);
    QFETCH(QString, errore);
    QFETCH(QString, mostrato);
    Campo c;
    QSignalSpy cambi(c.data, &QDateEdit::dateChanged);
    c.scrivi(tasti);
    QCOMPARE(c.testo(), tasti); // no key refused, no day moved to fit the month
    QCOMPARE(cambi.count(), 0); // nor read halfway through
    // This call checks the typed text: it takes a good date and rewrites the text, or leaves both
    // as they are and returns the reason. The comparisons of the raw text and of dateChanged
    // therefore come before it, those of the date and the shown text after it.
    QCOMPARE(c.data->erroreData(), errore);
    QCOMPARE(c.data->date(), data);
    QCOMPARE(c.testo(), mostrato);
}

// The same text in the formats of the program's date fields.
void TstNVCampoData::formati_data()
{
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("mostrato");
    QTest::newRow("document, numbers") << "dd-MMM-yyyy"
                                       << "15/03/2026"
                                       << "15-mar-2026";
    QTest::newRow("document, full name") << "dd-MMM-yyyy"
                                         << "15 marzo 26"
                                         << "15-mar-2026";
    QTest::newRow("document, its own way") << "dd-MMM-yyyy"
                                           << "15-mar-2026"
                                           << "15-mar-2026";
    QTest::newRow("deadline, abbreviation") << "dd-MMMM-yyyy"
                                            << "15-mar-2026"
                                            << "15-marzo-2026";
    QTest::newRow("month, numbers") << "MMMM-yyyy"
                                    << "3/2026"
                                    << "marzo-2026";
    // A full day is accepted in a month field too; just month and year are shown, so 15.03.26
    // reads marzo-2026 afterwards.
    QTest::newRow("month, a day") << "MMMM-yyyy"
                                  << "15.03.26"
                                  << "marzo-2026";
}

void TstNVCampoData::formati()
{
    QFETCH(QString, formato);
    QFETCH(QString, tasti);
    QFETCH(QString, mostrato);
    Campo c(formato);
    c.scrivi(tasti);
    c.esci();
    QCOMPARE(c.testo(), mostrato);
    QCOMPARE(c.data->erroreData(), QString());
    QCOMPARE(c.data->date().month(), 3);
}

// What is typed over a selection takes its place, whatever part of the date
// it covers; the keys never jump from one part of the date to the next.
void TstNVCampoData::scrittoSopraLaSelezione_data()
{
    QTest::addColumn<int>("inizio");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<QDate>("data");
    // "14-febbraio-2026"
    QTest::newRow("all of it") << 0 << 16 << "6-febbraio-2027"
                               << "6-febbraio-2027" << QDate(2027, 2, 6);
    QTest::newRow("all of it, numbers") << 0 << 16 << "06/02/2027"
                                        << "06/02/2027" << QDate(2027, 2, 6);
    // Positions count from 0 in the 16 characters of the starting text: the day covers 0 and 1,
    // the month 3 to 10, the year 12 to 15, with the dashes at 2 and 11. Month and year together
    // are thus 13 characters from 3.
    QTest::newRow("the day") << 0 << 2 << "3"
                             << "3-febbraio-2026" << QDate(2026, 2, 3);
    QTest::newRow("the month") << 3 << 8 << "marzo"
                               << "14-marzo-2026" << QDate(2026, 3, 14);
    QTest::newRow("the year") << 12 << 4 << "27"
                              << "14-febbraio-27" << QDate(2027, 2, 14);
    QTest::newRow("month and year") << 3 << 13 << "3-2026"
                                    << "14-3-2026" << QDate(2026, 3, 14);
}

void TstNVCampoData::scrittoSopraLaSelezione()
{
    QFETCH(int, inizio);
    QFETCH(int, lunghezza);
    QFETCH(QString, tasti);
    QFETCH(QString, scritto);
    QFETCH(QDate, data);
    Campo c;
    QVERIFY(NVTest::attiva(c.data));
    c.data->setFocus();
    c.riga()->setSelection(inizio, lunghezza);
    QTest::keyClicks(c.data, tasti);
    QCOMPARE(c.testo(), scritto);
    // The click moves the focus to the button, and it is this leaving that makes the field take
    // the text.
    QTest::mouseClick(c.pulsante, Qt::LeftButton);
    QCOMPARE(c.data->erroreData(), QString());
    QCOMPARE(c.data->date(), data);
}

// The day typed over the selected day of 14 February, as the user does.
void TstNVCampoData::sezioneDelGiorno()
{
    Campo c;
    c.data->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(c.data, "31");
    QCOMPARE(c.testo(), QString("31-febbraio-2026"));
    QCOMPARE(c.data->erroreData(), correggi("La data \"31-febbraio-2026\" non esiste: febbraio 2026 ha 28 giorni."));
    // The text on screen is no valid date at this point, and the day must still be selectable in
    // it, so that 28 replaces just the 31.
    c.data->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(c.data, "28");
    QCOMPARE(c.data->erroreData(), QString());
    QCOMPARE(c.data->date(), QDate(2026, 2, 28));
}

// Leaving the field puts back the date it held; the form is told once, with
// the text dropped and the date now shown.
void TstNVCampoData::uscitaConUnaDataInesistente()
{
    Campo c;
    c.scrivi("31-febbraio-2026");
    c.esci();
    QCOMPARE(c.testo(), QString("14-febbraio-2026"));
    QCOMPARE(c.data->erroreData(),
             tornato("La data \"31-febbraio-2026\" non esiste: febbraio 2026 ha 28 giorni.", "14-febbraio-2026"));
    // Asking clears the report, so a second call is empty; a caller that needs the message twice
    // has to keep it.
    QCOMPARE(c.data->erroreData(), QString());
    QCOMPARE(c.data->date(), giorno);
    // a new date set meanwhile is no news to tell, even while the field is
    // silenced
    c.scrivi("abc");
    c.esci();
    {
        // dateChanged is not emitted inside this block, so the pending report has to be dropped
        // without the help of that signal.
        const QSignalBlocker silenzio(c.data);
        c.data->setDate(QDate(2026, 5, 1));
    }
    QCOMPARE(c.data->erroreData(), QString());
    // nor is typing again
    c.scrivi("abc");
    c.esci();
    c.scrivi("02-maggio-2026");
    QCOMPARE(c.data->erroreData(), QString());
    QCOMPARE(c.data->date(), QDate(2026, 5, 2));
}

// Texts typed one after the other, each left by a click on the button: a
// refused one takes the field back to the last date it took, every time,
// and never to a day read from a refused text.
void TstNVCampoData::rifiutateDiSeguito_data()
{
    QTest::addColumn<QStringList>("tasti");
    QTest::addColumn<QStringList>("errori"); // erroreData() after each click
    QTest::addColumn<QDate>("data");         // the date in the end
    const QString febbraio = "La data \"29-febbraio-2027\" non esiste: febbraio 2027 ha 28 giorni.";
    const QString aprile = "La data \"31-aprile-2026\" non esiste: aprile 2026 ha 30 giorni.";
    QTest::newRow("two refused") << QStringList{"29-febbraio-2027", "31-aprile-2026"}
                                 << QStringList{tornato(febbraio, "14-febbraio-2026"),
                                                tornato(aprile, "14-febbraio-2026")}
                                 << giorno;
    QTest::newRow("taken, then two refused")
        << QStringList{"15/03/2026", "29-febbraio-2027", "31-aprile-2026"}
        << QStringList{"", tornato(febbraio, "15-marzo-2026"), tornato(aprile, "15-marzo-2026")} << QDate(2026, 3, 15);
    QTest::newRow("refused, then taken") << QStringList{"31-aprile-2026", "30/04/2026"}
                                         << QStringList{tornato(aprile, "14-febbraio-2026"), ""} << QDate(2026, 4, 30);
    // 20 is read as 2020, a leap year, so 29 February exists and is taken. The refused text after
    // it must lead back to that day and not to 14 February.
    QTest::newRow("two-digit year, then refused")
        << QStringList{"29-febbraio-20", "31-aprile-2026"} << QStringList{"", tornato(aprile, "29-febbraio-2020")}
        << QDate(2020, 2, 29);
}

void TstNVCampoData::rifiutateDiSeguito()
{
    QFETCH(QStringList, tasti);
    QFETCH(QStringList, errori);
    QFETCH(QDate, data);
    Campo c;
    QVERIFY(NVTest::attiva(c.data));
    for (int i = 0; i < tasti.size(); ++i) {
        NVTest::digitaData(c.data, tasti.at(i));
        QCOMPARE(c.testo(), tasti.at(i));
        QTest::mouseClick(c.pulsante, Qt::LeftButton);
        // If the button did not take the focus, the field would not have been left, and the
        // message would be the one for a text still on screen.
        QVERIFY(!c.data->hasFocus());
        QCOMPARE(c.data->erroreData(), errori.at(i));
    }
    QCOMPARE(c.data->date(), data);
    QCOMPARE(c.testo(), c.data->locale().toString(data, c.data->displayFormat()));
}

void TstNVCampoData::invioPrendeIlGiorno()
{
    Campo c;
    QSignalSpy invio(c.data, &NVCampoData::invio);
    c.scrivi("3-marzo-2026");
    // The first Enter changes the date from 14 February to 3 March, which dateChanged reports, so
    // invio stays silent. The second finds nothing new to take and emits invio, so a form
    // listening to both signals does not hear the first Enter twice.
    QTest::keyClick(c.data, Qt::Key_Return);
    QCOMPARE(c.testo(), QString("03-marzo-2026"));
    QCOMPARE(c.data->date(), QDate(2026, 3, 3));
    QCOMPARE(c.data->erroreData(), QString());
    QCOMPARE(invio.count(), 0); // the new date says so itself
    QTest::keyClick(c.data, Qt::Key_Return);
    QCOMPARE(invio.count(), 1);
}

// Enter on a refused text leaves it on screen to be corrected.
void TstNVCampoData::invioLasciaIlTestoRifiutato()
{
    Campo c;
    QSignalSpy invio(c.data, &NVCampoData::invio);
    c.scrivi("31/04/2026");
    QTest::keyClick(c.data, Qt::Key_Return);
    // No date changes here, so it is invio that tells the form of this key; the form can then ask
    // erroreData() for the reason.
    QCOMPARE(invio.count(), 1);
    QCOMPARE(c.testo(), QString("31/04/2026"));
    QCOMPARE(c.data->date(), giorno);
    QCOMPARE(c.data->erroreData(), correggi("La data \"31/04/2026\" non esiste: aprile 2026 ha 30 giorni."));
}

// Tab goes on to the next field, taking the day typed.
void TstNVCampoData::tabPassaAlCampoDopo()
{
    Campo c;
    QVERIFY(NVTest::attiva(c.data));
    // The button gets the focus first so that the next call really moves it, with Tab as the
    // reason. Arriving by Tab selects the whole text, and the keys then replace it.
    c.pulsante->setFocus();
    c.data->setFocus(Qt::TabFocusReason);
    QCOMPARE(c.riga()->selectedText(), QString("14-febbraio-2026"));
    QTest::keyClicks(c.data, "15/03/2026");
    QTest::keyClick(c.data, Qt::Key_Tab);
    // A QDateTimeEdit by itself uses Tab to step from one part of the date to the next; here one
    // Tab must leave the field.
    QVERIFY(c.pulsante->hasFocus());
    QCOMPARE(c.data->date(), QDate(2026, 3, 15));
    QCOMPARE(c.testo(), QString("15-marzo-2026"));
}

// The arrow keys step the part of the date the cursor is in.
void TstNVCampoData::frecce_data()
{
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<int>("cursore");
    QTest::addColumn<int>("tasto");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("mostrato");
    // The cursor positions refer to "14-febbraio-2026": 1 lies in the day, 5 in the month, 14 in
    // the year. An empty tasti means that nothing is typed and the field keeps that text.
    QTest::newRow("day up") << "" << 1 << int(Qt::Key_Up) << QDate(2026, 2, 15) << "15-febbraio-2026";
    QTest::newRow("month down") << "" << 5 << int(Qt::Key_Down) << QDate(2026, 1, 14) << "14-gennaio-2026";
    QTest::newRow("year up") << "" << 14 << int(Qt::Key_Up) << QDate(2027, 2, 14) << "14-febbraio-2027";
    QTest::newRow("typed day, then up") << "15/03/2026" << 1 << int(Qt::Key_Up) << QDate(2026, 3, 16)
                                        << "16-marzo-2026";
    // Stepping from the date held would replace the refused text with 15-febbraio-2026, so the key
    // must change nothing here.
    QTest::newRow("refused text stays") << "31/04/2026" << 1 << int(Qt::Key_Up) << giorno << "31/04/2026";
}

void TstNVCampoData::frecce()
{
    QFETCH(QString, tasti);
    QFETCH(int, cursore);
    QFETCH(int, tasto);
    QFETCH(QDate, data);
    QFETCH(QString, mostrato);
    Campo c;
    if (!tasti.isEmpty()) {
        c.scrivi(tasti);
        QTest::keyClick(c.data, Qt::Key_Return);
    }
    // Set after Enter, because taking a text rewrites it and moves what lies at each position:
    // 15/03/2026 becomes 15-marzo-2026.
    c.riga()->setCursorPosition(cursore);
    QTest::keyClick(c.data, Qt::Key(tasto));
    QCOMPARE(c.data->date(), data);
    QCOMPARE(c.testo(), mostrato);
}

// A document edited within its year: another year's day is refused by name.
void TstNVCampoData::fuoriIntervallo()
{
    Campo c;
    c.data->setDateRange(QDate(2026, 1, 1), QDate(2026, 12, 31));
    c.scrivi("14-marzo-2027");
    QCOMPARE(c.testo(), QString("14-marzo-2027"));
    QCOMPARE(c.data->erroreData(),
             correggi("La data \"14-marzo-2027\" è fuori dall'anno del documento: deve essere del 2026."));
    QCOMPARE(c.data->date(), giorno);
    // 27 is read as 2027 and refused like the full year; the message quotes the short text as
    // typed. After leaving, it also names the date put back.
    c.scrivi("14/03/27");
    c.esci();
    QCOMPARE(
        c.data->erroreData(),
        tornato("La data \"14/03/27\" è fuori dall'anno del documento: deve essere del 2026.", "14-febbraio-2026"));
}

// The month filter: a month and its year, typed any usual way; the day the
// field held stays while the month does not change.
void TstNVCampoData::mese_data()
{
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("mostrato");
    // Another month than the one held gives its first day: typing marzo-2026 makes the date 1
    // March, not 14 March.
    QTest::newRow("name") << "marzo-2026" << QDate(2026, 3, 1) << ""
                          << "marzo-2026";
    QTest::newRow("abbreviation") << "mar 2026" << QDate(2026, 3, 1) << ""
                                  << "marzo-2026";
    QTest::newRow("03/2026") << "03/2026" << QDate(2026, 3, 1) << ""
                             << "marzo-2026";
    QTest::newRow("3-2026") << "3-2026" << QDate(2026, 3, 1) << ""
                            << "marzo-2026";
    // February is the month held, so the day stays 14 even though the text names none.
    QTest::newRow("the month held") << "02/2026" << giorno << ""
                                    << "febbraio-2026";
    QTest::newRow("month 13") << "13/2026" << giorno
                              << correggi("Il mese \"13/2026\" non esiste: i mesi vanno da 1 a 12.") << "13/2026";
    QTest::newRow("no year") << "marzo" << giorno << correggi("Il mese \"marzo\" è incompleto: manca l'anno.")
                             << "marzo";
}

void TstNVCampoData::mese()
{
    QFETCH(QString, tasti);
    QFETCH(QDate, data);
    QFETCH(QString, errore);
    QFETCH(QString, mostrato);
    Campo c(QStringLiteral("MMMM-yyyy"));
    c.scrivi(tasti);
    QCOMPARE(c.data->erroreData(), errore);
    QCOMPARE(c.data->date(), data);
    QCOMPARE(c.testo(), mostrato);
}

QTEST_MAIN(TstNVCampoData)
#include "tst_nvcampodata.moc"
