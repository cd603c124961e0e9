// A backup made as "Copia di sicurezza" makes its dump, for the tests of the
// tools that bring one back: the program's own dump (NVBackup::dump), with
// the dump tool it finds and the account and database of a settings file.
//   copia_di_prova CONFIG_FILE BACKUP_FILE
// Ends with 0 once the dump is written, else 1 saying why.
#include "NVBackup.h"
#include "NVImpostazioni.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

int fallita(const QString& perche)
{
    std::fprintf(stderr, "copia_di_prova: %s\n", qPrintable(perche));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() != 3) {
        std::fprintf(stderr, "usage: copia_di_prova CONFIG_FILE BACKUP_FILE\n");
        return 2;
    }
    // A missing settings file would leave the defaults: another server.
    if (!QFileInfo(argomenti.at(1)).isFile())
        return fallita(QStringLiteral("no settings file ") + argomenti.at(1));
    NVImpostazioni imp;
    if (!imp.carica(argomenti.at(1)))
        return fallita(imp.illeggibile);
    const QString strumento = NVBackup::trovaStrumento(QString());
    if (strumento.isEmpty())
        return fallita(QStringLiteral("no dump tool"));
    const NVBackup::Esito esito = NVBackup::dump(strumento, imp, argomenti.at(2));
    return esito.riuscito() ? 0 : fallita(esito.errore);
}
