/*
 * Tests the information dialog: its two title lines and the read-only view that three buttons fill
 * from text files. The helpers write a file under a relative name, press a button found by object
 * name and read the view back as plain text. The licence file, where a test needs it, is written
 * before the dialog is built, since the view is already filled at construction; the other files
 * are read when their button is pressed.
 */
#include "FintoModale.h"
#include "NVDialogInfo.h"
#include "NVModale.h"
#include "NVTestDb.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Truncate makes a second call under the same name replace the old text. The file is closed when
// the function returns, so its bytes are on disk before the dialog reads them. The result is void
// because QVERIFY leaves with a bare return.
void scrivi(const QString& nome, const QByteArray& contenuto)
{
    QFile file(nome);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contenuto);
}

QString testo(NVDialogInfo& d)
{
    return d.findChild<QTextEdit*>("vistaTesto")->toPlainText();
}

// click() emits the signal before it returns, so callers can read the view on the next line.
void premi(NVDialogInfo& d, const char* pulsante)
{
    d.findChild<QPushButton*>(QLatin1String(pulsante))->click();
}

} // namespace

class TstNVDialogInfo : public QObject
{
    Q_OBJECT

private slots:
    void titleLines();
    void licenceShownAtStart();
    void fileTexts_data();
    void fileTexts();
    void buttonsReadTheirFiles();
    void reopeningKeepsLastText();
    void installedTexts();
};

void TstNVDialogInfo::titleLines()
{
    NVTestDb db(false);
    NVDialogInfo d(nullptr);
    QCOMPARE(d.findChild<QLabel*>("etichettaTitolo")->text(),
             QString("<b>Norvel<font color=#ff0000><i>!</i></font></b>&nbsp;&nbsp;1.0.0 (versione database 1.0) "
                     "Sviluppato sotto GNU da <b>il team di Norvel!</b>"));
    QCOMPARE(d.findChild<QLabel*>("etichettaStrumenti")->text(),
             QString("<b>Norvel<font color=#ff0000><i>!</i></font></b>&nbsp;è stato creato usando i seguenti "
                     "strumenti di sviluppo GNU:"));
    QVERIFY(d.findChild<QTextEdit*>("vistaTesto")->isReadOnly());
    QCOMPARE(d.windowTitle(), QString("Informazioni su Norvel!"));
}

void TstNVDialogInfo::licenceShownAtStart()
{
    NVTestDb db(false);
    scrivi("license.it.txt", "Licenza d'uso");
    NVDialogInfo d(nullptr);
    // The view ends the last line even where the file does not: "Licenza d'uso" shows as "Licenza
    // d'uso\n".
    QCOMPARE(testo(d), QString("Licenza d'uso\n"));
}

void TstNVDialogInfo::fileTexts_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("mostrato");
    QTest::newRow("last line without end") << QByteArray("uno\ndue") << "uno\ndue\n";
    QTest::newRow("last line with end") << QByteArray("uno\ndue\n") << "uno\ndue\n";
    QTest::newRow("windows line ends") << QByteArray("uno\r\ndue\r\n") << "uno\ndue\n";
    QTest::newRow("blank lines kept") << QByteArray("uno\n\n\ndue\n") << "uno\n\n\ndue\n";
    // An empty file has no line to end, so nothing is shown, not a lone "\n".
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("accented, utf-8") << QByteArray("Forlì, perché\n") << "Forlì, perché\n";
    // EF BB BF is the UTF-8 byte-order mark; it must not reach the view as a character.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFStoria\n") << "Storia\n";
}

void TstNVDialogInfo::fileTexts()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, mostrato);
    NVTestDb db(false);
    scrivi("license.it.txt", "licenza");
    NVDialogInfo d(nullptr);
    // Written after the dialog exists, so the text can come only from the press. The view starts
    // with "licenza\n", which no row expects: a press that did nothing fails, the empty row
    // included.
    scrivi("history.it.txt", contenuto);
    premi(d, "pulsanteStoria");
    QCOMPARE(testo(d), mostrato);
}

void TstNVDialogInfo::buttonsReadTheirFiles()
{
    NVTestDb db(false);
    scrivi("license.it.txt", "licenza");
    scrivi("author.it.txt", "autore");
    NVDialogInfo d(nullptr);
    premi(d, "pulsanteAutore");
    QCOMPARE(testo(d), QString("autore\n"));
    // missing file: the view is emptied, nothing is said
    premi(d, "pulsanteStoria");
    QCOMPARE(testo(d), QString());
    premi(d, "pulsanteLicenza");
    QCOMPARE(testo(d), QString("licenza\n"));
    // an edit while the program runs shows at the next press
    scrivi("license.it.txt", "licenza nuova\nseconda riga");
    QCOMPARE(testo(d), QString("licenza\n"));
    premi(d, "pulsanteLicenza");
    QCOMPARE(testo(d), QString("licenza nuova\nseconda riga\n"));
}

void TstNVDialogInfo::reopeningKeepsLastText()
{
    NVTestDb db(false);
    scrivi("license.it.txt", "licenza");
    scrivi("history.it.txt", "storia");
    FintoModale modale;
    NVDialogInfo d(nullptr);
    // Answers the next modal run from inside: it loads the history, closes the dialog by its own
    // button and hands back the result that button set.
    modale.rispondi([](QDialog* dialogo) {
        dialogo->findChild<QPushButton*>("pulsanteStoria")->click();
        dialogo->findChild<QPushButton*>("pulsanteChiudi")->click();
        return dialogo->result();
    });
    QCOMPARE(NVModale::esegui(&d), int(QDialog::Accepted));
    // The second run presses no button, so "storia\n" must still be there from the first; a reload
    // on opening would bring back "licenza\n".
    modale.rispondi(QDialog::Rejected);
    NVModale::esegui(&d);
    QCOMPARE(testo(d), QString("storia\n"));
}

void TstNVDialogInfo::installedTexts()
{
    NVTestDb db(false);
    db.installaFile();
    NVDialogInfo d(nullptr);
    for (const char* pulsante : {"pulsanteLicenza", "pulsanteAutore", "pulsanteStoria"}) {
        premi(d, pulsante);
        QVERIFY2(testo(d).size() > 20, pulsante);
        // U+FFFD stands where bytes could not be decoded, so finding it would mean an installed
        // file is not valid UTF-8.
        QVERIFY2(!testo(d).contains(QChar::ReplacementCharacter), pulsante);
    }
}

QTEST_MAIN(TstNVDialogInfo)
#include "tst_nvdialoginfo.moc"
