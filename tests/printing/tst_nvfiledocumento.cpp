#include "NVCartellaDocumenti.h"
#include "NVCartellaFerma.h"
#include "NVFileDocumento.h"
#include "NVParziale.h"
#include "NVSenzaThread.h"
#include "NVSincronie.h"
#include "NVTestAiuti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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
    void aDocumentIsMadeAsAnyNewFile();
    void onlyAWholePdfIsWhole_data();
    void onlyAWholePdfIsWhole();
    void placedNeverOverAnotherFile_data();
    void placedNeverOverAnotherFile();
    void aFolderMadeIsNamedOnTheDevice_data();
    void aFolderMadeIsNamedOnTheDevice();
    void noPieceAfterAnnulla();
    void noThreadToldAsAPrintout();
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
    const NVCartellaDocumenti::Esito esito = NVCartellaDocumenti::prepara(dir.path(), nome, {});
    QVERIFY2(esito.riuscito(), qPrintable(esito.errore));
    QCOMPARE(esito.percorso, dir.filePath(atteso));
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

// Writes `dati` into `file`, as the pages drawn into it; false when it could
// not.
bool disegna(const QString& file, const QByteArray& dati)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

} // namespace

// The pages are drawn into a new file of the computer's temporary folder,
// another for each job, readable by its owner only; the document copied
// into its folder is made as any new file is (its permissions follow the
// user's file mask), and the folder is made when it is missing.
void TstNVFileDocumento::aDocumentIsMadeAsAnyNewFile()
{
    QTemporaryDir dir;
    const QByteArray prima = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const auto uno = NVCartellaDocumenti::fileTemporaneo();
    const auto due = NVCartellaDocumenti::fileTemporaneo();
    qputenv("TMPDIR", prima);
    QVERIFY(uno && due);
    QVERIFY(uno->percorso() != due->percorso());
    for (const auto* f : {uno.get(), due.get()}) {
        const QString nome = QFile::decodeName(f->percorso().c_str());
        QVERIFY2(nome.startsWith(dir.path() + "/norvel-stampa-") && nome.endsWith(".pdf"), qPrintable(nome));
        QCOMPARE(QFileInfo(nome).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
    QFile disegno(QFile::decodeName(uno->percorso().c_str()));
    QVERIFY(disegno.open(QIODevice::WriteOnly));
    disegno.write(intero);
    disegno.close();
    const QString cartella = dir.filePath("documenti");
    const NVCartellaDocumenti::Esito esito =
        NVCartellaDocumenti::colloca(disegno.fileName(), {cartella, "Magazzino", false}, {});
    QVERIFY2(esito.riuscito(), qPrintable(esito.errore));
    QCOMPARE(esito.percorso, cartella + "/Magazzino.pdf");
    QFile nuovo(dir.filePath("nuovo"));
    QVERIFY(nuovo.open(QIODevice::WriteOnly));
    QCOMPARE(QFileInfo(esito.percorso).permissions(), nuovo.permissions());
    QCOMPARE(contenuto(esito.percorso), intero);
    QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{"Magazzino.pdf"});
}

void TstNVFileDocumento::onlyAWholePdfIsWhole_data()
{
    QTest::addColumn<QByteArray>("scritto");
    QTest::addColumn<bool>("atteso");
    QTest::newRow("whole") << intero << true;
    QTest::newRow("cut short (a full disk)") << intero.left(40) << false;
    QTest::newRow("nothing written") << QByteArray() << false;
}

// A file drawn whole ends as a PDF does; one cut short is never copied
// into the documents folder.
void TstNVFileDocumento::onlyAWholePdfIsWhole()
{
    QFETCH(QByteArray, scritto);
    QFETCH(bool, atteso);
    QTemporaryDir dir;
    QFile f(dir.filePath("disegno.pdf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(scritto);
    f.close();
    QCOMPARE(NVFileDocumento::intero(f.fileName()), atteso);
}

void TstNVFileDocumento::placedNeverOverAnotherFile_data()
{
    QTest::addColumn<bool>("scelto"); // the name chosen in the print dialog
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QString>("atteso");
    const QStringList presi{"Magazzino.pdf", "Magazzino (2).pdf"};
    QTest::newRow("a fresh name") << false << QStringList() << "Magazzino.pdf";
    QTest::newRow("the name is taken: the next") << false << presi << "Magazzino (3).pdf";
    QTest::newRow("the name chosen replaces the file") << true << presi << "Magazzino.pdf";
    QTest::newRow("a part an ended program left is removed")
        << false << QStringList{"Magazzino.pdf.abc123.part"} << "Magazzino.pdf";
}

// The document takes its name once copied whole and on the device: in place
// of no other file, except the one the user chose, and its name is put on
// the device too; nothing else is left in the folder.
void TstNVFileDocumento::placedNeverOverAnotherFile()
{
    QFETCH(bool, scelto);
    QFETCH(QStringList, presenti);
    QFETCH(QString, atteso);
    QTemporaryDir dir;
    const QString disegno = dir.filePath("disegno");
    QVERIFY(disegna(disegno, intero));
    const QString cartella = dir.filePath("documenti");
    QVERIFY(QDir().mkpath(cartella));
    for (const QString& p : presenti) {
        QFile esistente(cartella + "/" + p);
        QVERIFY(esistente.open(QIODevice::WriteOnly));
        esistente.write(p.toUtf8());
    }
    const NVSincronie sincronie;
    const NVCartellaDocumenti::Esito esito = NVCartellaDocumenti::colloca(
        disegno, {cartella, scelto ? QString("Magazzino.pdf") : QString("Magazzino"), scelto}, {});
    QVERIFY2(esito.riuscito(), qPrintable(esito.errore));
    QCOMPARE(esito.percorso, cartella + "/" + atteso);
    QCOMPARE(contenuto(esito.percorso), intero);
    QVERIFY(sincronie.sincronizzatoPrimaDelNome(esito.percorso));
    QVERIFY(sincronie.nomeSincronizzato(esito.percorso));
    QStringList restano;
    for (const QString& p : presenti)
        if (!p.endsWith(".part") && p != atteso) {
            QCOMPARE(contenuto(cartella + "/" + p), p.toUtf8());
            restano << p;
        }
    restano << atteso;
    restano.sort();
    QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden), restano);
}

void TstNVFileDocumento::aFolderMadeIsNamedOnTheDevice_data()
{
    QTest::addColumn<bool>("copia"); // the copy of the document makes it, not the look for a name
    QTest::newRow("the look for a free name") << false;
    QTest::newRow("the copy of the document") << true;
}

// The documents folder, made when it is missing, has its name on the device
// before anything is written into it.
void TstNVFileDocumento::aFolderMadeIsNamedOnTheDevice()
{
    QFETCH(bool, copia);
    QTemporaryDir dir;
    const QString disegno = dir.filePath("disegno");
    QVERIFY(disegna(disegno, intero));
    const QString cartella = dir.filePath("documenti");
    const NVSincronie sincronie;
    const NVCartellaDocumenti::Esito esito =
        copia ? NVCartellaDocumenti::colloca(disegno, {cartella, "Magazzino", false}, {})
              : NVCartellaDocumenti::prepara(cartella, "Magazzino", {});
    QVERIFY2(esito.riuscito(), qPrintable(esito.errore));
    QVERIFY(QFileInfo(cartella).isDir());
    QVERIFY(sincronie.nomeSincronizzato(cartella));
}

// "Annulla" pressed while a piece of the copy is being written: once that
// write returns, no other piece is written, and the part goes.
void TstNVFileDocumento::noPieceAfterAnnulla()
{
    QTemporaryDir dir;
    const QString disegno = dir.filePath("disegno");
    QVERIFY(disegna(disegno, QByteArray(int(3 * NVCartella::pezzoCopia + 100), 'x')));
    const QString cartella = dir.filePath("documenti");
    QVERIFY(QDir().mkpath(cartella));
    // The second piece's write hangs until the test lets it go; "Annulla"
    // comes while it hangs.
    const auto lenta =
        std::make_shared<NVCartellaFerma>(QString(), std::nullopt, std::chrono::milliseconds(NVTest::limiteEvento));
    NVCartella::Sorveglianza sorveglianza;
    sorveglianza.scrittore = NVCartellaFerma::scrittore(lenta, 1);
    sorveglianza.annullato = [&lenta] { return lenta->trattenute > 0; };
    const NVCartellaDocumenti::Esito esito =
        NVCartellaDocumenti::colloca(disegno, {cartella, "Magazzino", false}, sorveglianza);
    QCOMPARE(esito.fine, NVCartellaDocumenti::Fine::annullato);
    QVERIFY2(!lenta->rilasciata, "the stop was heard only once the hung write returned");
    sorveglianza = {};
    lenta->ferma = false;
    QVERIFY(NVCartellaFerma::lasciata(lenta));
    QCOMPARE(lenta->scritture.load(), 2);
    QCOMPARE(QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A printout whose call on the folder the system gives no thread fails
// before it touches the folder, and the log says that a printout failed, not
// a backup.
void TstNVFileDocumento::noThreadToldAsAPrintout()
{
    QTemporaryDir dir;
    const QString cartella = dir.filePath("documenti");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Norvel: stampa non riuscita: "));
    NVSenzaThread::attivo = true;
    const NVCartellaDocumenti::Esito esito = NVCartellaDocumenti::prepara(cartella, "Fattura 5-2026", {});
    NVSenzaThread::attivo = false;
    QCOMPARE(esito.fine, NVCartellaDocumenti::Fine::nonAvviata);
    QVERIFY(!QFileInfo::exists(cartella));
}

QTEST_GUILESS_MAIN(TstNVFileDocumento)
#include "tst_nvfiledocumento.moc"
