#include "NVBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>

namespace {

const QStringList strumenti{QStringLiteral("mysqldump"), QStringLiteral("mariadb-dump")};

constexpr QFileDevice::Permissions soloProprietario = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString testoUscita(QProcess& processo)
{
    QString errore = QString::fromLocal8Bit(processo.readAllStandardError()).trimmed();
    if (!errore.isEmpty())
        return errore;
    if (processo.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("%1 si è interrotto.").arg(processo.program());
    return QStringLiteral("%1 è terminato con il codice %2.").arg(processo.program()).arg(processo.exitCode());
}

// Creates a file of this run's own beside the final dump, empty and
// owner-only, before the tool opens it: the dump is never readable by others,
// and two workstations backing up into one shared folder on the same day
// never write into each other's file.
QString creaRiservato(const QString& fileFinale)
{
    QTemporaryFile file(fileFinale + QStringLiteral(".XXXXXX.part"));
    file.setAutoRemove(false);
    if (!file.open() || !file.setPermissions(soloProprietario)) {
        file.remove();
        return QString();
    }
    return file.fileName();
}

bool sostituisci(const QString& da, const QString& a)
{
    return std::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0;
}

} // namespace

QString NVBackup::nome(const QDate& data)
{
    return QStringLiteral("bak_") + data.toString(QStringLiteral("yyyy-MM-dd"));
}

QString NVBackup::trovaStrumento(const QString& cartellaMysql)
{
    if (!cartellaMysql.isEmpty()) {
        const QStringList bin{cartellaMysql + QStringLiteral("/bin")};
        for (const QString& nome : strumenti) {
            const QString trovato = QStandardPaths::findExecutable(nome, bin);
            if (!trovato.isEmpty())
                return trovato;
        }
    }
    for (const QString& nome : strumenti) {
        const QString trovato = QStandardPaths::findExecutable(nome);
        if (!trovato.isEmpty())
            return trovato;
    }
    return QString();
}

QStringList NVBackup::argomenti(const NVImpostazioni& imp, const QString& fileOpzioni, const QString& fileRisultato)
{
    return {QStringLiteral("--defaults-extra-file=") + fileOpzioni,
            QStringLiteral("--host=") + QString::fromLatin1(imp.serverAddr),
            QStringLiteral("--port=") + QString::fromLatin1(imp.serverPort),
            QStringLiteral("--user=") + QString::fromLatin1(imp.userLog),
            QStringLiteral("--result-file=") + fileRisultato,
            QString::fromLatin1(imp.dbName)};
}

QByteArray NVBackup::opzioni(const QByteArray& password)
{
    QByteArray valore = password;
    valore.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
    return "[client]\npassword=\"" + valore + "\"\n";
}

bool NVBackup::preparaCartelle(const QString& cartella, const QString& nomeBackup, const QString& nomeDb)
{
    if (cartella.isEmpty())
        return false;
    QDir dir;
    if (!dir.cd(cartella) && !(dir.mkdir(cartella) && dir.cd(cartella)))
        return false;
    dir.mkdir(nomeBackup);
    dir.mkdir(nomeBackup + QLatin1Char('/') + nomeDb);
    const QFileInfo dated(dir.filePath(nomeBackup + QLatin1Char('/') + nomeDb));
    return QFileInfo(dir.path()).isWritable() && dated.isDir();
}

NVBackup::Esito NVBackup::dump(const QString& programma, const NVImpostazioni& imp, const QString& fileFinale,
                               const QProcessEnvironment& base, int limiteMs)
{
    const QString temporaneo = creaRiservato(fileFinale);
    if (temporaneo.isEmpty())
        return {false, QStringLiteral("Impossibile scrivere il file %1.").arg(fileFinale)};
    // The password reaches the tool in a file only its owner can read,
    // removed when the dump is over; never on the command line or in the
    // environment.
    QTemporaryFile fileOpzioni(QDir::tempPath() + QStringLiteral("/norvel-dump-XXXXXX.cnf"));
    if (!fileOpzioni.open() || !fileOpzioni.setPermissions(soloProprietario) ||
        fileOpzioni.write(opzioni(imp.userPwd)) < 0 || !fileOpzioni.flush()) {
        QFile::remove(temporaneo);
        return {false, QStringLiteral("Impossibile scrivere il file %1.").arg(fileOpzioni.fileName())};
    }
    QProcessEnvironment ambiente = base;
    ambiente.remove(QStringLiteral("MYSQL_PWD"));
    QProcess processo;
    processo.setProgram(programma);
    processo.setArguments(argomenti(imp, fileOpzioni.fileName(), temporaneo));
    processo.setProcessEnvironment(ambiente);
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.start();
    if (!processo.waitForStarted(-1)) {
        QFile::remove(temporaneo);
        return {false, processo.errorString()};
    }
    QString errore;
    if (!processo.waitForFinished(limiteMs)) {
        processo.kill();
        processo.waitForFinished(-1);
        errore = QStringLiteral("%1 non ha finito in tempo ed è stato fermato.").arg(programma);
    } else if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        errore = testoUscita(processo);
    else if (QFileInfo(temporaneo).size() == 0)
        errore = QStringLiteral("%1 non ha scritto alcun dato.").arg(programma);
    if (!errore.isEmpty()) {
        QFile::remove(temporaneo);
        return {false, errore};
    }
    QFile::setPermissions(temporaneo, soloProprietario);
    if (!sostituisci(temporaneo, fileFinale)) {
        QFile::remove(temporaneo);
        return {false, QStringLiteral("Impossibile scrivere il file %1.").arg(fileFinale)};
    }
    return {true, QString()};
}

void NVBackup::copiaCartella(const QString& sorgente, const QString& destinazione, int fine,
                             const std::function<void(int)>& avanzamento)
{
    // An empty setting names no folder; QDir("") would be the working one.
    const QStringList voci = sorgente.isEmpty() ? QStringList() : QDir(sorgente).entryList();
    const auto n = static_cast<int>(voci.size());
    for (int i = 0; i < n; ++i) {
        const QString origine = sorgente + QLatin1Char('/') + voci.at(i);
        if (QFileInfo(origine).isFile())
            QFile::copy(origine, destinazione + QLatin1Char('/') + voci.at(i));
        if (n > 1)
            avanzamento(i * fine / (n - 1));
    }
}
