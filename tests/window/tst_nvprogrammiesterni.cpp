#include "NVProgrammiEsterni.h"
#include "NVTestAiuti.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <memory>
#include <signal.h>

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
    void openerStillRunning_data();
    void openerStillRunning();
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

enum Fine { Aperto, SenzaBrowserDopo, FinestraChiusa };

// An opener that keeps running, as xdg-open does while it starts a browser
// that is not running yet, or while the browser stays open: it writes its
// pid to a file, waits until the test releases it by creating another (at
// most about a minute, so that it never outlives a failed test), writes the
// argument it got, marks its end and exits with the given code.
void TstNVProgrammiEsterni::openerStillRunning_data()
{
    QTest::addColumn<int>("fine");
    QTest::newRow("opened once released") << int(Aperto);
    QTest::newRow("no browser found once released") << int(SenzaBrowserDopo);
    QTest::newRow("window closed while the opener runs") << int(FinestraChiusa);
}

// The window's event loop goes on while the opener runs, and what it is
// told comes once the opener ends; a window closed first is told nothing,
// and no opener is left running. The window's close ends the opener
// itself: an opener left to Qt is ended only when the object that runs it
// is destroyed, which Qt tells with a warning.
void TstNVProgrammiEsterni::openerStillRunning()
{
    QFETCH(int, fine);
    QTest::failOnWarning(QRegularExpression("^QProcess: Destroyed while process .* is still running"));
    QTemporaryDir cartella;
    const QString lavoro = cartella.filePath("lavoro");
    const QString file = lavoro + "/docs/it/index.html";
    QVERIFY(QDir().mkpath(lavoro + "/docs/it"));
    QFile pagina(file);
    QVERIFY(pagina.open(QIODevice::WriteOnly));
    pagina.close();
    const QString bin = cartella.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    const QString pid = cartella.filePath("pid");
    const QString rilascio = cartella.filePath("rilascio");
    const QString finito = cartella.filePath("finito");
    const QString argomento = cartella.filePath("argomento");
    const QString codice = fine == Aperto ? "0" : "3";
    // The opener finds its tools on the test's own PATH, not on the one
    // the program is given.
    eseguibile(bin + "/xdg-open", QString("PATH='%6'\n"
                                          "echo $$ > '%1.tmp' && mv '%1.tmp' '%1'\n"
                                          "i=0\n"
                                          "while [ ! -e '%2' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
                                          "printf '%s' \"$1\" > '%3'\n"
                                          ": > '%4'\n"
                                          "exit %5\n")
                                      .arg(pid, rilascio, argomento, finito, codice, qEnvironmentVariable("PATH"))
                                      .toUtf8());
    // The opener runs until released: it has written its pid and not yet
    // marked its end.
    const auto inCorso = [&] { return QFile::exists(pid) && !QFile::exists(finito) && !QFile::exists(rilascio); };
    auto genitore = std::make_unique<QObject>();
    QStringList avvisi;
    // Turns of the event loop seen while the opener runs, counted from
    // before it is started.
    int giri = 0;
    QTimer battito;
    QObject::connect(&battito, &QTimer::timeout, [&] { giri += inCorso() ? 1 : 0; });
    battito.start(10);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin));
    NVProgrammiEsterni::apriManuale(lavoro, genitore.get(), [&avvisi](const QString& a) { avvisi << a; });
    qputenv("PATH", path);
    QVERIFY2(avvisi.isEmpty(), qPrintable("told before the opener was released: [" + avvisi.join("] [") + "]"));
    QTRY_VERIFY_WITH_TIMEOUT(giri >= 3, NVTest::limiteEvento);
    QVERIFY2(inCorso(), "the opener ended before it was released");
    QVERIFY(avvisi.isEmpty());
    QFile numero(pid);
    QVERIFY(numero.open(QIODevice::ReadOnly));
    const pid_t apritore = pid_t(numero.readAll().trimmed().toLongLong());
    QVERIFY(apritore > 0);
    // The opener's process is gone and reaped.
    const auto andato = [apritore] {
        errno = 0;
        return ::kill(apritore, 0) == -1 && errno == ESRCH;
    };
    if (fine == FinestraChiusa) {
        // Looked at as the window goes: after what the window does as it is
        // destroyed, before the objects it holds are destroyed with it.
        bool andatoConLaFinestra = false;
        QObject::connect(genitore.get(), &QObject::destroyed, [&] { andatoConLaFinestra = andato(); });
        genitore.reset();
        QVERIFY2(andatoConLaFinestra, "the opener still ran when the window was gone");
    } else {
        QVERIFY(QFile(rilascio).open(QIODevice::WriteOnly));
        QTRY_VERIFY_WITH_TIMEOUT(!avvisi.isEmpty(), NVTest::limiteEvento);
        QVERIFY(QFile::exists(finito));
    }
    const QString attesi[] = {QString(), "Nessun browser disponibile per aprire il manuale!\n" + file};
    QCOMPARE(avvisi, fine == FinestraChiusa ? QStringList() : QStringList{attesi[fine]});
    if (fine == Aperto) {
        QFile scritto(argomento);
        QVERIFY(scritto.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(scritto.readAll()), file);
    }
    // Nothing left: the opener's process, and the object that ran it.
    QVERIFY2(andato(), "the opener is still there");
    if (genitore)
        QTRY_VERIFY_WITH_TIMEOUT(genitore->findChildren<QProcess*>().isEmpty(), NVTest::limiteEvento);
    QCoreApplication::processEvents();
    QCOMPARE(avvisi.size(), fine == FinestraChiusa ? 0 : 1);
}

QTEST_MAIN(TstNVProgrammiEsterni)
#include "tst_nvprogrammiesterni.moc"
