#include "NVProgrammiEsterni.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void eseguibile(const QString& percorso)
{
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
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
    QCOMPARE(NVProgrammiEsterni::manuale("/home/negozio/run").toString(),
             QString("file:///home/negozio/run/docs/it/index.html"));
    QCOMPARE(NVProgrammiEsterni::manuale("/home/negozio/una cartella").toLocalFile(),
             QString("/home/negozio/una cartella/docs/it/index.html"));
}

QTEST_MAIN(TstNVProgrammiEsterni)
#include "tst_nvprogrammiesterni.moc"
