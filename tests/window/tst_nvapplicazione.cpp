#include "NVApplicazione.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

// The application set-up of the program's start: its font and Qt's own
// texts in Italian.
class TstNVApplicazione : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fontIsTheProgramsOwn();
    void localeIsItalian();
    void standardButtonsSpeakItalian_data();
    void standardButtonsSpeakItalian();
    void fileDialogSpeaksItalian();
};

void TstNVApplicazione::initTestCase()
{
    QVERIFY(NVApplicazione::prepara(*qApp));
}

// The font is really there, not a fallback with other metrics.
void TstNVApplicazione::fontIsTheProgramsOwn()
{
    const QFontInfo carattere(QApplication::font());
    QCOMPARE(carattere.family(), QString("Liberation Sans"));
    QCOMPARE(QApplication::font().pointSize(), 8);
}

// Whatever the machine's language: dates and numbers that widgets show with
// the locale read Italian.
void TstNVApplicazione::localeIsItalian()
{
    QCOMPARE(QLocale().language(), QLocale::Italian);
    QCOMPARE(QLocale().toString(QDate(2026, 12, 14), QStringLiteral("dddd dd MMM yyyy")),
             QString("lunedì 14 dic 2026"));
}

void TstNVApplicazione::standardButtonsSpeakItalian_data()
{
    QTest::addColumn<int>("pulsante");
    QTest::addColumn<QString>("testo");
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << "&Annulla";
    QTest::newRow("yes") << int(QDialogButtonBox::Yes) << "&Sì";
    QTest::newRow("close") << int(QDialogButtonBox::Close) << "&Chiudi";
}

void TstNVApplicazione::standardButtonsSpeakItalian()
{
    QFETCH(int, pulsante);
    QFETCH(QString, testo);
    QDialogButtonBox pulsanti;
    const auto standard = static_cast<QDialogButtonBox::StandardButton>(pulsante);
    pulsanti.setStandardButtons(standard);
    QCOMPARE(pulsanti.button(standard)->text().remove('&'), QString(testo).remove('&'));
}

// Qt's own folder chooser, as the preferences open it.
void TstNVApplicazione::fileDialogSpeaksItalian()
{
    QFileDialog dialogo(nullptr, "Cartella");
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::Directory);
    QCOMPARE(dialogo.labelText(QFileDialog::Reject).remove('&'), QString("Annulla"));
    QCOMPARE(dialogo.labelText(QFileDialog::LookIn), QString("Cerca in:"));
}

QTEST_MAIN(TstNVApplicazione)
#include "tst_nvapplicazione.moc"
