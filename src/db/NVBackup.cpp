#include "NVBackup.h"

#include "NVCompressione.h"
#include "NVConnessione.h"
#include "NVErroreServer.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unistd.h>

namespace {

const QStringList strumenti{QStringLiteral("mysqldump"), QStringLiteral("mariadb-dump")};

constexpr QFileDevice::Permissions soloProprietario = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// How often a running dump is looked at.
constexpr int intervalloControllo = 100;

QString testoUscita(QProcess& processo, const QString& errore)
{
    if (!errore.isEmpty())
        return errore;
    if (processo.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("%1 si è interrotto.").arg(processo.program());
    return QStringLiteral("%1 è terminato con il codice %2.").arg(processo.program()).arg(processo.exitCode());
}

// The server's and the client library's error numbers the tool quotes: "Got
// error: 2013: ..." or "...: Lost connection to server during query (2013)".
NVBackup::Guasto guastoPerCodice(unsigned int codice)
{
    using Guasto = NVBackup::Guasto;
    constexpr unsigned int tempoIstruzioneScaduto = 1969;
    static const unsigned int permessi[] = {1044, 1045, 1142, 1227}; // access or privilege denied
    if (NVErroreServer::serverPieno(codice))
        return Guasto::pieno;
    if (NVErroreServer::archivioOccupato(codice) || codice == tempoIstruzioneScaduto)
        return Guasto::occupato;
    if (NVErroreServer::connessionePersa(codice))
        return Guasto::irraggiungibile;
    if (std::find(std::begin(permessi), std::end(permessi), codice) != std::end(permessi))
        return Guasto::permessi;
    return Guasto::altro;
}

// Creates a file of this run's own named after `base`, empty and owner-only,
// before anything writes into it: a dump is never readable by others, and
// two workstations backing up into one shared folder on the same day never
// write into each other's file.
QString creaRiservato(const QString& base)
{
    QTemporaryFile file(base + QStringLiteral(".XXXXXX.part"));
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

// Writes every byte of `sorgente` into `destinazione` a piece at a time,
// then has the system put them on the device: a backup said complete is on
// the USB stick, not in the computer's memory.
NVBackup::Guasto travasa(QFile& sorgente, QFile& destinazione, const std::function<bool()>& annullato,
                         const NVBackup::Avanzamento& avanzamento)
{
    using Guasto = NVBackup::Guasto;
    if (!destinazione.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Guasto::scrittura;
    const qint64 totale = sorgente.size();
    qint64 copiati = 0;
    while (copiati < totale) {
        const QByteArray pezzo = sorgente.read(NVBackup::pezzoCopia);
        if (pezzo.isEmpty())
            return Guasto::temporaneo;
        if (destinazione.write(pezzo) != pezzo.size())
            return Guasto::scrittura;
        copiati += pezzo.size();
        if (avanzamento)
            avanzamento(copiati, totale);
        if (annullato && annullato())
            return Guasto::annullato;
    }
    return ::fsync(destinazione.handle()) == 0 ? Guasto::nessuno : Guasto::scrittura;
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

// Every table is InnoDB: one transaction's snapshot gives a consistent dump
// while the other workstations go on selling and saving. No table lock and no
// global read lock, whatever the server's option files ask for (a flush of
// the logs or a lock of all tables would take one). The rows travel
// compressed from a server on another computer only (NVCompressione).
QStringList NVBackup::argomenti(const NVImpostazioni& imp, const QString& fileOpzioni, const QString& fileRisultato)
{
    return {QStringLiteral("--defaults-extra-file=") + fileOpzioni,
            QStringLiteral("--single-transaction"),
            QStringLiteral("--skip-lock-tables"),
            QStringLiteral("--skip-lock-all-tables"),
            QStringLiteral("--skip-flush-logs"),
            NVCompressione::perServer(imp) ? QStringLiteral("--compress") : QStringLiteral("--skip-compress"),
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

NVBackup::Esito NVBackup::fallito(Guasto guasto, const QString& errore)
{
    if (guasto != Guasto::annullato)
        qWarning().noquote() << QStringLiteral("Norvel: copia di sicurezza non riuscita: %1").arg(errore);
    return {guasto, errore};
}

NVBackup::Esito NVBackup::dump(const QString& programma, const NVImpostazioni& imp, const QString& fileFinale,
                               const QProcessEnvironment& base, int silenzioMs, const std::function<bool()>& annullato,
                               const Avanzamento& avanzamento)
{
    const QString locale =
        creaRiservato(QDir::tempPath() + QStringLiteral("/norvel-") + QFileInfo(fileFinale).fileName());
    if (locale.isEmpty())
        return fallito(Guasto::temporaneo,
                       QStringLiteral("Impossibile scrivere un file nella cartella %1.").arg(QDir::tempPath()));
    const auto rimuovi = qScopeGuard([&locale] { QFile::remove(locale); });
    const Esito esito = esegui(programma, imp, locale, base, silenzioMs, annullato);
    return esito.riuscito() ? copia(locale, fileFinale, annullato, avanzamento) : esito;
}

NVBackup::Esito NVBackup::copia(const QString& origine, const QString& fileFinale,
                                const std::function<bool()>& annullato, const Avanzamento& avanzamento)
{
    QFile sorgente(origine);
    if (!sorgente.open(QIODevice::ReadOnly))
        return fallito(Guasto::temporaneo,
                       QStringLiteral("Impossibile leggere il file %1: %2").arg(origine, sorgente.errorString()));
    const QString parziale = creaRiservato(fileFinale);
    if (parziale.isEmpty())
        return fallito(Guasto::scrittura, QStringLiteral("Impossibile scrivere il file %1.").arg(fileFinale));
    auto rimuovi = qScopeGuard([&parziale] { QFile::remove(parziale); });
    QFile destinazione(parziale);
    Guasto guasto = travasa(sorgente, destinazione, annullato, avanzamento);
    destinazione.close();
    if (guasto == Guasto::nessuno && !sostituisci(parziale, fileFinale))
        guasto = Guasto::scrittura;
    switch (guasto) {
    case Guasto::nessuno:
        rimuovi.dismiss();
        return {};
    case Guasto::annullato:
        return fallito(guasto, QStringLiteral("Copia nella cartella delle copie di sicurezza fermata dall'utente."));
    case Guasto::temporaneo:
        return fallito(guasto,
                       QStringLiteral("Impossibile leggere il file %1: %2").arg(origine, sorgente.errorString()));
    default:
        return fallito(
            guasto, QStringLiteral("Impossibile scrivere il file %1: %2").arg(fileFinale, destinazione.errorString()));
    }
}

// Runs the tool with its result file at `file`.
NVBackup::Esito NVBackup::esegui(const QString& programma, const NVImpostazioni& imp, const QString& file,
                                 const QProcessEnvironment& base, int silenzioMs,
                                 const std::function<bool()>& annullato)
{
    // The password reaches the tool in a file only its owner can read,
    // removed when the dump is over; never on the command line or in the
    // environment.
    QTemporaryFile fileOpzioni(QDir::tempPath() + QStringLiteral("/norvel-dump-XXXXXX.cnf"));
    if (!fileOpzioni.open() || !fileOpzioni.setPermissions(soloProprietario) ||
        fileOpzioni.write(opzioni(imp.userPwd)) < 0 || !fileOpzioni.flush())
        return fallito(Guasto::temporaneo,
                       QStringLiteral("Impossibile scrivere il file %1.").arg(fileOpzioni.fileName()));
    QProcessEnvironment ambiente = base;
    ambiente.remove(QStringLiteral("MYSQL_PWD"));
    QProcess processo;
    processo.setProgram(programma);
    processo.setArguments(argomenti(imp, fileOpzioni.fileName(), file));
    processo.setProcessEnvironment(ambiente);
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.start();
    if (!processo.waitForStarted(avvioMassimo)) {
        const QString errore = processo.errorString();
        processo.kill();
        processo.waitForFinished(arrestoMassimo);
        return fallito(Guasto::strumento, programma + QStringLiteral(": ") + errore);
    }
    Guasto guasto = attendi(processo, file, silenzioMs, annullato, [&imp] { return causaSilenzio(imp); });
    const QString uscita = QString::fromLocal8Bit(processo.readAllStandardError()).trimmed();
    QString errore;
    if (guasto == Guasto::silenzio)
        errore = QStringLiteral("%1 non ha scritto nulla per %2 ms ed è stato fermato.").arg(programma).arg(silenzioMs);
    else if (guasto == Guasto::occupato)
        errore = QStringLiteral("%1 ha atteso per %2 ms una tabella tenuta da un'altra connessione ed è stato fermato.")
                     .arg(programma)
                     .arg(silenzioMs);
    else if (guasto == Guasto::annullato)
        errore = QStringLiteral("%1 fermato dall'utente.").arg(programma);
    else if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        errore = testoUscita(processo, uscita);
        guasto = guastoDa(uscita);
    } else if (QFileInfo(file).size() == 0) {
        errore = QStringLiteral("%1 non ha scritto alcun dato.").arg(programma);
        guasto = Guasto::altro;
    }
    if (guasto != Guasto::nessuno)
        return fallito(guasto, errore);
    return {};
}

// Waits for the tool with the event loop running. The dump file growing is
// the sign that the server still answers: a tool that writes nothing for
// too long, or that the user stops, is killed.
NVBackup::Guasto NVBackup::attendi(QProcess& processo, const QString& file, int silenzioMs,
                                   const std::function<bool()>& annullato, const std::function<Guasto()>& perche)
{
    Guasto fermato = Guasto::nessuno;
    qint64 scritti = 0;
    QElapsedTimer silenzio;
    silenzio.start();
    QEventLoop ciclo;
    QTimer controllo;
    QObject::connect(&processo, &QProcess::finished, &ciclo, &QEventLoop::quit);
    QObject::connect(&controllo, &QTimer::timeout, [&] {
        // A killed tool that does not end is waited for no longer.
        if (fermato != Guasto::nessuno) {
            if (silenzio.elapsed() >= arrestoMassimo)
                ciclo.quit();
            return;
        }
        const qint64 dimensione = QFileInfo(file).size();
        if (dimensione != scritti) {
            scritti = dimensione;
            silenzio.restart();
        }
        if (annullato && annullato())
            fermato = Guasto::annullato;
        else if (silenzio.elapsed() >= silenzioMs)
            fermato = perche(); // asked while the tool still waits
        if (fermato != Guasto::nessuno) {
            processo.kill();
            silenzio.restart();
        }
    });
    controllo.start(intervalloControllo);
    if (processo.state() != QProcess::NotRunning)
        ciclo.exec();
    return fermato;
}

NVBackup::Guasto NVBackup::causaSilenzio(const NVImpostazioni& imp)
{
    NVConnessione conn;
    if (!conn.apri(imp) ||
        !conn.invia("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE() AND "
                    "STATE = 'Waiting for table metadata lock' AND INFO LIKE 'SELECT /*!40001 SQL\\_NO\\_CACHE */%'"))
        return Guasto::silenzio;
    NVRisultato r = conn.risultato();
    return r.prossima() && r.campo(0) != QLatin1String("0") ? Guasto::occupato : Guasto::silenzio;
}

NVBackup::Guasto NVBackup::guastoDa(const QString& uscita)
{
    // A failed write of the dump, on this computer, reads "Got errno 28 on
    // write".
    if (uscita.contains(QRegularExpression(QStringLiteral("Got errno \\d+ on write"))))
        return Guasto::temporaneo;
    static const QRegularExpression codice(QStringLiteral("Got error: (\\d+)|\\((\\d+)\\)\\s*$"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch trovato = codice.match(uscita);
    if (!trovato.hasMatch())
        return Guasto::altro;
    const QString numero = trovato.captured(1).isEmpty() ? trovato.captured(2) : trovato.captured(1);
    return guastoPerCodice(numero.toUInt());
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
