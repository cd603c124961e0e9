#include "NVApplicazione.h"
#include "NVTestAiuti.h"
#include "NVTraduzioniQt.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstdlib>

// Qt's own dialogs, as the print dialog and its file chooser show them,
// speak Italian on a machine whose language is another: this program runs
// once with LANG=de_DE.UTF-8 and once with LANG=C (see CMakeLists.txt).
namespace {

// The environment as the program found it.
QByteArray linguaIniziale;
QByteArray tuttoIniziale;
bool tuttoImpostato = false;

// Every text a dialog shows: captions, buttons, group titles, tabs, combo
// entries, tooltips, column headers, the window title.
QStringList testi(QWidget* radice)
{
    QList<QWidget*> widget = radice->findChildren<QWidget*>();
    widget << radice;
    QStringList elenco;
    for (QWidget* w : widget) {
        if (auto* l = qobject_cast<QLabel*>(w))
            elenco << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            elenco << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            elenco << g->title();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                elenco << c->itemText(i);
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                elenco << t->tabText(i);
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c)
                elenco << v->model()->headerData(c, Qt::Horizontal).toString();
        elenco << w->toolTip() << w->windowTitle();
    }
    elenco.removeDuplicates();
    return elenco;
}

QStringList testiDialoghi()
{
    QPrinter stampante;
    QPrintDialog stampa(&stampante);
    stampa.show();
    QFileDialog file(nullptr, QStringLiteral("Scegli il file"));
    file.setOption(QFileDialog::DontUseNativeDialog);
    file.show();
    QStringList elenco = testi(&stampa) + testi(&file);
    // the title is the program's own
    elenco.removeAll(file.windowTitle());
    return elenco;
}

} // namespace

class TstNVDialoghiQt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void environmentKept();
    void fileChooserShowsItalianDates();
    void fileChooserNamesFolderType();
    void noTextLeftInEnglish();
    void supplementAnswersOnlyForItsTexts_data();
    void supplementAnswersOnlyForItsTexts();
};

void TstNVDialoghiQt::initTestCase()
{
    QVERIFY(NVApplicazione::prepara(*qApp));
}

// The C library and the programs started from here see the machine's own
// language; Qt reads Italian.
void TstNVDialoghiQt::environmentKept()
{
    QCOMPARE(qgetenv("LANG"), linguaIniziale);
    QCOMPARE(qEnvironmentVariableIsSet("LC_ALL"), tuttoImpostato);
    QCOMPARE(qgetenv("LC_ALL"), tuttoIniziale);
    QCOMPARE(QLocale::system().language(), QLocale::Italian);
    // numbers from the database are read with their point
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
    QCOMPARE(std::strtod("15.50", nullptr), 15.5);
}

// The date column of the file chooser, for a file last changed on
// 14 December 2026 at 10:05.
void TstNVDialoghiQt::fileChooserShowsItalianDates()
{
    QTemporaryDir cartella;
    QFile file(cartella.filePath(QStringLiteral("etichette.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(10, 5)), QFileDevice::FileModificationTime));
    file.close();
    QFileDialog dialogo(nullptr, QStringLiteral("File"), cartella.path());
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.show();
    auto* modello = dialogo.findChild<QFileSystemModel*>();
    QVERIFY(modello);
    QModelIndex indice;
    QTRY_VERIFY_WITH_TIMEOUT((indice = modello->index(file.fileName())).isValid(), NVTest::limiteEvento);
    QTRY_COMPARE_WITH_TIMEOUT(modello->data(indice.siblingAtColumn(3)).toString(), QString("14/12/26 10:05"),
                              NVTest::limiteEvento);
}

// The type column of the file chooser, for a folder.
void TstNVDialoghiQt::fileChooserNamesFolderType()
{
    QTemporaryDir cartella;
    QVERIFY(QDir(cartella.path()).mkdir(QStringLiteral("etichette")));
    QFileDialog dialogo(nullptr, QStringLiteral("File"), cartella.path());
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.show();
    auto* modello = dialogo.findChild<QFileSystemModel*>();
    QVERIFY(modello);
    QModelIndex indice;
    QTRY_VERIFY_WITH_TIMEOUT((indice = modello->index(cartella.filePath(QStringLiteral("etichette")))).isValid(),
                             NVTest::limiteEvento);
    QTRY_COMPARE_WITH_TIMEOUT(modello->data(indice.siblingAtColumn(2)).toString(), QString("Cartella"),
                              NVTest::limiteEvento);
}

// Each text of the print dialog and of the file chooser differs from Qt's
// English one, but for those without words (numbers, paths).
void TstNVDialoghiQt::noTextLeftInEnglish()
{
    const QList<QTranslator*> traduzioni = qApp->findChildren<QTranslator*>();
    QCOMPARE(traduzioni.size(), 2);
    for (QTranslator* t : traduzioni)
        QCoreApplication::removeTranslator(t);
    const QStringList inglese = testiDialoghi();
    for (QTranslator* t : traduzioni)
        QCoreApplication::installTranslator(t);
    const QStringList italiano = testiDialoghi();
    static const QRegularExpression parole("[A-Za-z]{2}");
    QStringList rimasti;
    for (const QString& t : italiano)
        if (inglese.contains(t) && t.contains(parole) && !t.startsWith(QLatin1Char('/')))
            rimasti << t;
    QVERIFY2(rimasti.isEmpty(), qPrintable(rimasti.join(QLatin1String(" | "))));
    QVERIFY(italiano.contains(QStringLiteral("Pagine")));
}

void TstNVDialoghiQt::supplementAnswersOnlyForItsTexts_data()
{
    QTest::addColumn<QByteArray>("contesto");
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QString>("italiano");
    QTest::newRow("pages") << QByteArray("QPrintSettingsOutput") << QByteArray("Pages") << "Pagine";
    QTest::newRow("double sided") << QByteArray("QPrintSettingsOutput") << QByteArray("Double Sided Printing")
                                  << "Stampa fronte/retro";
    QTest::newRow("printer properties tab")
        << QByteArray("QPrintPropertiesWidget") << QByteArray("Advanced") << "Avanzate";
    QTest::newRow("a folder's type") << QByteArray("QAbstractFileIconProvider") << QByteArray("Folder") << "Cartella";
    QTest::newRow("the same words elsewhere") << QByteArray("QPrintDialog") << QByteArray("Pages") << "";
    QTest::newRow("what qtbase_it has") << QByteArray("QPrintSettingsOutput") << QByteArray("Copies") << "";
}

// An empty answer sends Qt on to the next translation, qtbase_it.
void TstNVDialoghiQt::supplementAnswersOnlyForItsTexts()
{
    QFETCH(QByteArray, contesto);
    QFETCH(QByteArray, testo);
    QFETCH(QString, italiano);
    const NVTraduzioniQt traduzioni;
    QCOMPARE(traduzioni.translate(contesto.constData(), testo.constData()), italiano);
}

int main(int argc, char** argv)
{
    linguaIniziale = qgetenv("LANG");
    tuttoIniziale = qgetenv("LC_ALL");
    tuttoImpostato = qEnvironmentVariableIsSet("LC_ALL");
    NVApplicazione::italianoDiSistema();
    QApplication app(argc, argv);
    TstNVDialoghiQt test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nvdialoghiqt.moc"
