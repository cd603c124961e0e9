#include "NVFileDocumento.h"

#include <QDir>
#include <QFile>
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

QTEST_GUILESS_MAIN(TstNVFileDocumento)
#include "tst_nvfiledocumento.moc"
