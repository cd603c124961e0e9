#include "NVFileDocumento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TstNVFileDocumento : public QObject
{
    Q_OBJECT

private slots:
    void namesSayWhatTheFileHolds_data();
    void namesSayWhatTheFileHolds();
    void neverAnExistingFile_data();
    void neverAnExistingFile();
    void folderInTheWorkingDirectory();
    void aNewPartBesideTheFile();
    void onlyAWholePdfIsNamed_data();
    void onlyAWholePdfIsNamed();
};

void TstNVFileDocumento::namesSayWhatTheFileHolds_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("atteso");
    const QDateTime momento(QDate(2026, 12, 14), QTime(10, 5, 59));
    QTest::newRow("invoice") << NVFileDocumento::fattura("5", "2026") << "Fattura 5-2026";
    QTest::newRow("D.D.T.") << NVFileDocumento::bolla("1", "2026") << "DDT 1-2026";
    QTest::newRow("labels") << NVFileDocumento::conMomento("Etichette", momento) << "Etichette 2026-12-14 10.05";
    QTest::newRow("stock list") << NVFileDocumento::conMomento("Magazzino", momento) << "Magazzino 2026-12-14 10.05";
    QTest::newRow("just after midnight") << NVFileDocumento::conMomento("Servizi",
                                                                        QDateTime(QDate(2027, 1, 2), QTime(0, 7)))
                                         << "Servizi 2027-01-02 00.07";
}

void TstNVFileDocumento::namesSayWhatTheFileHolds()
{
    QFETCH(QString, nome);
    QFETCH(QString, atteso);
    QCOMPARE(nome, atteso);
}

void TstNVFileDocumento::neverAnExistingFile_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("free") << "Fattura 5-2026" << QStringList{"DDT 5-2026.pdf"} << "Fattura 5-2026.pdf";
    QTest::newRow("taken") << "Fattura 5-2026" << QStringList{"Fattura 5-2026.pdf"} << "Fattura 5-2026 (2).pdf";
    QTest::newRow("taken twice") << "Etichette 2026-12-14 10.05"
                                 << QStringList{"Etichette 2026-12-14 10.05.pdf", "Etichette 2026-12-14 10.05 (2).pdf"}
                                 << "Etichette 2026-12-14 10.05 (3).pdf";
    QTest::newRow("a gap is filled") << "DDT 1-2026" << QStringList{"DDT 1-2026.pdf", "DDT 1-2026 (3).pdf"}
                                     << "DDT 1-2026 (2).pdf";
    QTest::newRow("a folder of that name") << "Magazzino" << QStringList{"Magazzino.pdf/"} << "Magazzino (2).pdf";
    QTest::newRow("a link to nowhere") << "Magazzino" << QStringList{"Magazzino.pdf@"} << "Magazzino (2).pdf";
    QTest::newRow("other case is another file on this system")
        << "Fattura 5-2026" << QStringList{"fattura 5-2026.pdf"} << "Fattura 5-2026.pdf";
    QTest::newRow("a number that leaves the folder")
        << NVFileDocumento::fattura("../../x", "2026") << QStringList{} << "Fattura .._.._x-2026.pdf";
    QTest::newRow("a hidden name") << ".bashrc" << QStringList{} << "_bashrc.pdf";
    QTest::newRow("signs a file name may not hold") << "A<b>:*?\"|\\" << QStringList{} << "A_b_______.pdf";
    QTest::newRow("nothing") << "" << QStringList{} << "_.pdf";
}

// The name proposed is in the folder and names no file, folder or link
// that is already there.
void TstNVFileDocumento::neverAnExistingFile()
{
    QFETCH(QString, nome);
    QFETCH(QStringList, presenti);
    QFETCH(QString, atteso);
    QTemporaryDir dir;
    for (const QString& p : presenti) {
        if (p.endsWith('/'))
            QVERIFY(QDir(dir.path()).mkdir(p.chopped(1)));
        else if (p.endsWith('@'))
            QVERIFY(QFile::link(dir.filePath("manca"), dir.filePath(p.chopped(1))));
        else
            QVERIFY(QFile(dir.filePath(p)).open(QIODevice::WriteOnly));
    }
    QCOMPARE(NVFileDocumento::libero(dir.path(), nome), dir.filePath(atteso));
}

void TstNVFileDocumento::folderInTheWorkingDirectory()
{
    QTemporaryDir dir;
    const QString prima = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QString cartella = NVFileDocumento::cartella();
    QDir::setCurrent(prima);
    QCOMPARE(cartella, QDir(dir.path()).absoluteFilePath("documenti"));
}

namespace {

const QByteArray intero = "%PDF-1.4\n" + QByteArray(64, 'x') + "\nstartxref\n123\n%%EOF\n";

QByteArray contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Each job's temporary file is new, beside the file it will become, named
// so that it passes for no document, and made as any new file is (its
// permissions follow the user's file mask); none where no file can be made.
void TstNVFileDocumento::aNewPartBesideTheFile()
{
    QTemporaryDir dir;
    const QString finale = dir.filePath("Magazzino.pdf");
    const QString prima = NVFileDocumento::creaParziale(finale);
    const QString seconda = NVFileDocumento::creaParziale(finale);
    for (const QString& parziale : {prima, seconda}) {
        QVERIFY2(parziale.startsWith(finale + ".") && parziale.endsWith(".part"), qPrintable(parziale));
        QCOMPARE(QFileInfo(parziale).size(), 0);
    }
    QVERIFY(prima != seconda);
    QFile nuovo(dir.filePath("nuovo"));
    QVERIFY(nuovo.open(QIODevice::WriteOnly));
    QCOMPARE(QFileInfo(prima).permissions(), nuovo.permissions());
    QVERIFY(!QFile::exists(finale));
    QCOMPARE(NVFileDocumento::creaParziale(dir.filePath("manca/Magazzino.pdf")), QString());
}

void TstNVFileDocumento::onlyAWholePdfIsNamed_data()
{
    QTest::addColumn<QByteArray>("scritto");
    QTest::addColumn<bool>("scelto"); // the name chosen in the print dialog
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QString>("atteso"); // empty: not named
    const QStringList presi{"Magazzino.pdf", "Magazzino (2).pdf"};
    QTest::newRow("a fresh name") << intero << false << QStringList() << "Magazzino.pdf";
    QTest::newRow("the name is taken: the next") << intero << false << presi << "Magazzino (3).pdf";
    QTest::newRow("the name chosen replaces the file") << intero << true << presi << "Magazzino.pdf";
    QTest::newRow("cut short (a full disk)") << intero.left(40) << false << presi << "";
    QTest::newRow("cut short, the file chosen stays") << intero.left(40) << true << presi << "";
    QTest::newRow("nothing written") << QByteArray() << false << QStringList() << "";
}

// The job's file takes its name only once it ends as a PDF does: in place
// of no other file, except the one the user chose; a file cut short is left
// under its temporary name, for the job to remove, and replaces nothing.
void TstNVFileDocumento::onlyAWholePdfIsNamed()
{
    QFETCH(QByteArray, scritto);
    QFETCH(bool, scelto);
    QFETCH(QStringList, presenti);
    QFETCH(QString, atteso);
    QTemporaryDir dir;
    const QString parziale = dir.filePath("Magazzino.pdf.abc123.part");
    QFile f(parziale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(scritto);
    f.close();
    for (const QString& p : presenti) {
        QFile esistente(dir.filePath(p));
        QVERIFY(esistente.open(QIODevice::WriteOnly));
        esistente.write(p.toUtf8());
    }
    const QString preso =
        scelto ? (NVFileDocumento::daiNome(parziale, dir.filePath("Magazzino.pdf")) ? dir.filePath("Magazzino.pdf")
                                                                                    : QString())
               : NVFileDocumento::daiNomeLibero(parziale, dir.path(), "Magazzino");
    QCOMPARE(preso, atteso.isEmpty() ? QString() : dir.filePath(atteso));
    QCOMPARE(QFile::exists(parziale), atteso.isEmpty());
    if (!atteso.isEmpty())
        QCOMPARE(contenuto(preso), scritto);
    for (const QString& p : presenti)
        if (dir.filePath(p) != preso)
            QCOMPARE(contenuto(dir.filePath(p)), p.toUtf8());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), presenti.size() + (scelto && !atteso.isEmpty() ? 0 : 1));
}

QTEST_GUILESS_MAIN(TstNVFileDocumento)
#include "tst_nvfiledocumento.moc"
