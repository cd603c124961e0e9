#include "FintoModale.h"
#include "NVApplicazione.h"
#include "NVCampoData.h"
#include "NVDialogScarica.h"
#include "NVFinestra.h"
#include "NVTempo.h"
#include "NVTestDb.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QTest>
#include <memory>

// The program speaks Italian on a machine whose own language is another:
// this test runs with LANG=C.UTF-8 (see CMakeLists.txt) and reads the dates
// of the real screens on 14 December 2026, a Monday.
namespace {

const QDate giorno(2026, 12, 14);

// Every date field of the screens: the command that shows it, its container
// and name, its text on that day and, with `conLetto`, how it shows the
// 15th of March 2026 once typed.
void campiData(bool conLetto)
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("contenitore");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    if (conLetto)
        QTest::addColumn<QString>("letto");
    struct Campo {
        const char* nome;
        const char* comando;
        const char* contenitore;
        const char* campo;
        const char* testo;
        const char* letto;
    };
    const Campo campi[] = {
        {"warehouse from", "scaricoMerce", "scarico", "dataDal", "14-dic-2026", "15-mar-2026"},
        {"warehouse to", "scaricoMerce", "scarico", "dataAl", "14-dic-2026", "15-mar-2026"},
        {"invoice date", "addFattura", "moduloFattura", "editData", "14-dic-2026", "15-mar-2026"},
        {"invoice picker from", "addFattura", "dialogFattura", "dataDal", "14-dic-2026", "15-mar-2026"},
        {"invoice picker to", "addFattura", "dialogFattura", "dataAl", "14-dic-2026", "15-mar-2026"},
        {"D.D.T. date", "addBolla", "moduloBolla", "editData", "14-dic-2026", "15-mar-2026"},
        {"D.D.T. picker from", "addBolla", "dialogBolla", "dataDal", "14-dic-2026", "15-mar-2026"},
        {"D.D.T. picker to", "addBolla", "dialogBolla", "dataAl", "14-dic-2026", "15-mar-2026"},
        {"deadline due date", "addScadenza", "moduloScadenza", "editData", "14-dicembre-2026", "15-marzo-2026"},
        {"deadlines month", "visScadenze", "grigliaSca", "editMese", "dicembre-2026", "marzo-2026"},
    };
    for (const Campo& c : campi) {
        QTestData& riga = QTest::newRow(c.nome)
                          << QString(c.comando) << QString(c.contenitore) << QString(c.campo) << QString(c.testo);
        if (conLetto)
            riga << QString(c.letto);
    }
}

} // namespace

class TstNVItaliano : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dateFieldsSpeakItalian_data();
    void dateFieldsSpeakItalian();
    void dateFieldsReadWhatIsTyped_data();
    void dateFieldsReadWhatIsTyped();
    void listsShowItalianDates_data();
    void listsShowItalianDates();
    void saleDialogNamesTheDayInItalian();
    void calendarSpeaksItalian();

private:
    std::unique_ptr<NVTestDb> db;
    std::unique_ptr<FintoModale> modale;
    std::unique_ptr<NVFinestra> finestra;
};

void TstNVItaliano::initTestCase()
{
    QVERIFY2(QLocale::system().language() != QLocale::Italian, "the test must run on a machine that is not Italian");
    NVApplicazione::prepara(*qApp);
    NVTempo::imposta([] { return QDateTime(giorno, QTime(10, 30)); });
    db = std::make_unique<NVTestDb>();
    QVERIFY(db->pronto());
    db->esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Alfa')");
    db->esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Bianchi')");
    db->esegui("INSERT INTO fatture (clienteID, data_fattura, numero, anno) VALUES (1, '2026-12-14', 1, 2026)");
    db->esegui("INSERT INTO bolle (fornitoreID, data_bolla, numero, anno) VALUES (1, '2026-12-14', 1, 2026)");
    // Paid, so that the start-up reminder leaves it alone.
    db->esegui("INSERT INTO scadenze (fornitoreID, descrizione, somma, data_scadenza, stato) "
               "VALUES (1, 'Affitto', 100.00, '2026-12-14', 1)");
    modale = std::make_unique<FintoModale>();
    finestra = std::make_unique<NVFinestra>();
    QVERIFY(finestra->isAvviato());
}

void TstNVItaliano::cleanupTestCase()
{
    finestra.reset();
    modale.reset();
    db.reset();
    NVTempo::imposta({});
}

void TstNVItaliano::dateFieldsSpeakItalian_data()
{
    campiData(false);
}

// Each date field as the screen shows it after its command.
void TstNVItaliano::dateFieldsSpeakItalian()
{
    QFETCH(QString, comando);
    QFETCH(QString, contenitore);
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QVERIFY(QMetaObject::invokeMethod(finestra.get(), qPrintable(comando)));
    auto* dove = finestra->findChild<QWidget*>(contenitore);
    QVERIFY(dove);
    auto* data = dove->findChild<QDateEdit*>(campo);
    QVERIFY(data);
    QCOMPARE(data->text(), testo);
    finestra->menuPrincipale();
}

// Every date field of the screens, typed into and left as the user does:
// two refused texts in turn leave it on its date, each time; a day written
// the usual Italian way becomes its date.
void TstNVItaliano::dateFieldsReadWhatIsTyped_data()
{
    campiData(true);
}

void TstNVItaliano::dateFieldsReadWhatIsTyped()
{
    QFETCH(QString, comando);
    QFETCH(QString, contenitore);
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(QString, letto);
    QVERIFY(QMetaObject::invokeMethod(finestra.get(), qPrintable(comando)));
    auto* data = finestra->findChild<QWidget*>(contenitore)->findChild<NVCampoData*>(campo);
    QVERIFY(data);
    auto* riga = data->findChild<QLineEdit*>();
    const auto lascia = [&](const QString& tasti) {
        riga->selectAll();
        QTest::keyClicks(data, tasti);
        QCOMPARE(riga->text(), tasti);
        QFocusEvent uscita(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(data, &uscita);
    };
    const QDate prima = data->date();
    for (const QString& rifiutato : QStringList{"29-febbraio-2027", "31-aprile-2026"}) {
        lascia(rifiutato);
        QCOMPARE(data->date(), prima);
        QCOMPARE(riga->text(), testo);
    }
    QCOMPARE(data->erroreData(), "La data \"31-aprile-2026\" non esiste: aprile 2026 ha 30 giorni.\n"
                                 "Il campo è tornato a " +
                                     testo + ": controlla la data.");
    for (const QString& tasti : QStringList{"15/03/2026", "15 mar 26", "15-Marzo-2026"}) {
        data->setDate(prima);
        lascia(tasti);
        QCOMPARE(riga->text(), letto);
        QCOMPARE(data->erroreData(), QString());
        QCOMPARE(data->date().month(), 3);
    }
    data->setDate(prima); // as the next tests expect the screens
    finestra->menuPrincipale();
}

void TstNVItaliano::listsShowItalianDates_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("griglia");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("testo");
    QTest::newRow("invoices") << "visFatture"
                              << "grigliaFat" << 2 << "14-dic-2026";
    QTest::newRow("D.D.T.s") << "visBolle"
                             << "grigliaBol" << 2 << "14-dic-2026";
    QTest::newRow("deadlines") << "visScadenze"
                               << "grigliaSca" << 4 << "14-dic-2026";
}

void TstNVItaliano::listsShowItalianDates()
{
    QFETCH(QString, comando);
    QFETCH(QString, griglia);
    QFETCH(int, colonna);
    QFETCH(QString, testo);
    QVERIFY(QMetaObject::invokeMethod(finestra.get(), qPrintable(comando)));
    auto* tabella = finestra->findChild<QWidget*>(griglia)->findChild<QTableWidget*>(QStringLiteral("tabella"));
    QVERIFY(tabella);
    QCOMPARE(tabella->rowCount(), 1);
    QCOMPARE(tabella->item(0, colonna)->text(), testo);
    finestra->menuPrincipale();
}

// "L'articolo risulta caricato in magazzino lunedì, 14 dic 2026".
void TstNVItaliano::saleDialogNamesTheDayInItalian()
{
    auto* vendita = finestra->findChild<NVDialogScarica*>();
    QVERIFY(vendita);
    vendita->setInfoArticolo("AB12", "Decolleté", "38", "7", "1", "2026-12-14");
    QVERIFY2(vendita->labelInfo->text().endsWith("<b>lunedì, 14 dic 2026</b>"), qPrintable(vendita->labelInfo->text()));
}

// Qt's own calendar, the one the date fields open, names days and months in
// Italian and starts the week on Monday.
void TstNVItaliano::calendarSpeaksItalian()
{
    QCalendarWidget calendario;
    QCOMPARE(calendario.locale().language(), QLocale::Italian);
    QCOMPARE(calendario.firstDayOfWeek(), Qt::Monday);
    QCOMPARE(calendario.locale().standaloneMonthName(12), QString("dicembre"));
    QCOMPARE(calendario.locale().dayName(1, QLocale::ShortFormat), QString("lun"));
}

QTEST_MAIN(TstNVItaliano)
#include "tst_nvitaliano.moc"
