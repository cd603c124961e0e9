#include "NVProgrammiEsterni.h"
#include "NVTestAiuti.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void eseguibile(const QString& percorso, const QByteArray& corpo = QByteArray())
{
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + corpo);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TstNVProgrammiEsterni : public QObject
{
    Q_OBJECT

private slots:
    void firstInstalledOnPath_data();
    void firstInstalledOnPath();
    void manualInWorkingDirectory();
    void opensManual_data();
    void opensManual();
};

void TstNVProgrammiEsterni::firstInstalledOnPath_data()
{
    QTest::addColumn<QStringList>("installati");
    QTest::addColumn<QString>("calcolatrice");
    QTest::addColumn<QString>("rubrica");
    QTest::newRow("nothing") << QStringList{} << ""
                             << "";
    QTest::newRow("xcalc only") << QStringList{"xcalc"} << "xcalc"
                                << "";
    QTest::newRow("gnome before xcalc") << QStringList{"xcalc", "gnome-calculator"} << "gnome-calculator"
                                        << "";
    QTest::newRow("kde") << QStringList{"kcalc", "kaddressbook"} << "kcalc"
                         << "kaddressbook";
    QTest::newRow("gnome contacts first") << QStringList{"kaddressbook", "gnome-contacts"} << ""
                                          << "gnome-contacts";
}

void TstNVProgrammiEsterni::firstInstalledOnPath()
{
    QFETCH(QStringList, installati);
    QFETCH(QString, calcolatrice);
    QFETCH(QString, rubrica);
    QTemporaryDir bin;
    for (const QString& nome : installati)
        eseguibile(bin.path() + "/" + nome);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    const QString trovataCalcolatrice = NVProgrammiEsterni::calcolatrice();
    const QString trovataRubrica = NVProgrammiEsterni::rubrica();
    qputenv("PATH", path);
    QCOMPARE(trovataCalcolatrice, calcolatrice.isEmpty() ? QString() : bin.path() + "/" + calcolatrice);
    QCOMPARE(trovataRubrica, rubrica.isEmpty() ? QString() : bin.path() + "/" + rubrica);
}

void TstNVProgrammiEsterni::manualInWorkingDirectory()
{
    QCOMPARE(NVProgrammiEsterni::fileManuale("/home/negozio/run"), QString("/home/negozio/run/docs/it/index.html"));
    QCOMPARE(NVProgrammiEsterni::fileManuale("/home/negozio/una cartella"),
             QString("/home/negozio/una cartella/docs/it/index.html"));
}

enum Avviso { Nessuno, NonTrovato, SenzaBrowser };

// The manual of a working directory whose name has a blank, opened with
// only the stand-in opener on the PATH (%1 in its script: a file where it
// writes the argument it got). Any failure is told in a box that names the
// manual's file; the window never waits for the opener.
void TstNVProgrammiEsterni::opensManual_data()
{
    QTest::addColumn<bool>("manuale");
    QTest::addColumn<QString>("apritore"); // the script of xdg-open; none on the PATH when empty
    QTest::addColumn<int>("avviso");
    const QString apre = "printf '%s' \"$1\" > '%1'\nexit 0\n";
    QTest::newRow("opened") << true << apre << int(Nessuno);
    QTest::newRow("no manual") << false << apre << int(NonTrovato);
    QTest::newRow("no opener") << true << QString() << int(SenzaBrowser);
    QTest::newRow("opener finds no browser")
        << true << "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n"
        << int(SenzaBrowser);
    QTest::newRow("opener killed") << true << "kill -9 $$\n" << int(SenzaBrowser);
}

void TstNVProgrammiEsterni::opensManual()
{
    QFETCH(bool, manuale);
    QFETCH(QString, apritore);
    QFETCH(int, avviso);
    QTemporaryDir cartella;
    const QString lavoro = cartella.filePath("una cartella");
    const QString file = lavoro + "/docs/it/index.html";
    QVERIFY(QDir().mkpath(lavoro + "/docs/it"));
    if (manuale) {
        QFile pagina(file);
        QVERIFY(pagina.open(QIODevice::WriteOnly));
    }
    const QString bin = cartella.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    const QString argomento = cartella.filePath("argomento");
    if (!apritore.isEmpty())
        eseguibile(bin + "/xdg-open", QString(apritore).replace("%1", argomento).toUtf8());
    QObject genitore;
    QStringList avvisi;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin));
    NVProgrammiEsterni::apriManuale(lavoro, &genitore, [&avvisi](const QString& a) { avvisi << a; });
    qputenv("PATH", path);
    QTRY_VERIFY_WITH_TIMEOUT(!avvisi.isEmpty(), NVTest::limiteEvento);
    const QString attesi[] = {QString(), "Manuale non trovato!\n" + file,
                              "Nessun browser disponibile per aprire il manuale!\n" + file};
    QCOMPARE(avvisi, QStringList{attesi[avviso]});
    if (avviso == Nessuno) {
        QFile scritto(argomento);
        QVERIFY(scritto.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(scritto.readAll()), file);
    }
    // Told once.
    QCoreApplication::processEvents();
    QCOMPARE(avvisi.size(), 1);
}

QTEST_MAIN(TstNVProgrammiEsterni)
#include "tst_nvprogrammiesterni.moc"
