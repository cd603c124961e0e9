#include "NVBackup.h"

#include "NVCompressione.h"
#include "NVConnessione.h"
#include "NVErroreServer.h"
#include "NVParziale.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QStringList strumenti{QStringLiteral("mysqldump"), QStringLiteral("mariadb-dump")};

// How often a running dump is looked at.
constexpr int intervalloControllo = 100;

// The longest line the tool's option file reader takes whole, with its end.
constexpr int rigaOpzioniMassima = 4095;

// A value of the option file, quoted by the caller. Within quotes the reader
// turns these escapes back into their bytes and keeps every other byte as it
// is; an unescaped quote would end the value, and a "#" after it would begin
// a comment.
QByteArray valoreOpzione(const QByteArray& testo)
{
    QByteArray valore;
    for (const char c : testo) {
        switch (c) {
        case '\\':
        case '"':
            valore += '\\';
            valore += c;
            break;
        case '\n':
            valore += "\\n";
            break;
        case '\r':
            valore += "\\r";
            break;
        case '\t':
            valore += "\\t";
            break;
        case '\b':
            valore += "\\b";
            break;
        default:
            valore += c;
        }
    }
    return valore;
}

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

// The temporary folder's files of a backup: the dump, "norvel-", its final
// name and ".XXXXXX.part", and the option file, "norvel-dump-XXXXXX.cnf".
bool temporaneoNostro(const std::string& nome)
{
    constexpr std::size_t coda = 12; // ".XXXXXX.part"
    if (NVParziale::nomeDi(nome, "norvel-dump-", ".cnf"))
        return true;
    return nome.size() > coda && nome.rfind("norvel-", 0) == 0 &&
           NVParziale::nomeDi(nome, nome.substr(0, nome.size() - coda + 1), ".part") && nome[nome.size() - coda] == '.';
}

// A dated dump's name: "bak_" and a date as yyyy-MM-dd, then ".sql".
bool datato(const std::string& nome)
{
    static constexpr char modello[] = "bak_####-##-##.sql";
    return nome.size() == sizeof(modello) - 1 && std::equal(nome.begin(), nome.end(), modello, [](char c, char m) {
               return m == '#' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : c == m;
           });
}

// The backup folder's copies under way: a dated dump's name, or the final
// name of this copy, then ".XXXXXX.part".
bool copiaNostra(const std::string& nome, const std::string& finale)
{
    constexpr std::size_t coda = 12;
    if (nome.size() <= coda)
        return false;
    const std::string inizio = nome.substr(0, nome.size() - coda);
    return (inizio == finale || datato(inizio)) && NVParziale::nomeDi(nome, inizio + ".", ".part");
}

std::string percorsoDi(const QString& percorso)
{
    return QFile::encodeName(percorso).toStdString();
}

QString testoErrno(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

// What the window's thread and the copy's thread share. The copy's thread
// alone writes the outcome, before it sets `fase` to finita; the window's
// thread reads it only then. A stopped copy's thread goes on alone, with
// this and what it was given, until its write returns.
struct Travaso {
    enum Fase { inCorso, annullata, sostituzione, finita };

    std::atomic<int> fase{inCorso};
    std::atomic<qint64> copiati{0};
    qint64 totale = 0;
    int sorgente = -1;
    std::string cartella;
    std::string finale;
    std::string nomeFinale;
    NVBackup::Scrittore scrittore;
    NVBackup::Guasto guasto = NVBackup::Guasto::nessuno;
    int errore = 0;

    Travaso() = default;
    Travaso(const Travaso&) = delete;
    Travaso& operator=(const Travaso&) = delete;
    ~Travaso()
    {
        if (sorgente >= 0)
            ::close(sorgente);
    }
};

// Reads the dump a piece at a time into `parziale`, then has the system put
// it on the device (a backup said complete is on the USB stick, not in the
// computer's memory), then gives it the final name unless stopped first.
NVBackup::Guasto travasa(Travaso& t, NVParziale& parziale)
{
    using Guasto = NVBackup::Guasto;
    if (!parziale.valido())
        return Guasto::scrittura;
    std::vector<char> pezzo(NVBackup::pezzoCopia);
    while (t.copiati < t.totale) {
        if (t.fase == Travaso::annullata)
            return Guasto::annullato;
        const ssize_t letti = ::read(t.sorgente, pezzo.data(), pezzo.size());
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti <= 0)
            return Guasto::temporaneo;
        if (!t.scrittore(parziale.file(), pezzo.data(), letti))
            return Guasto::scrittura;
        t.copiati += letti;
    }
    if (::fsync(parziale.file()) != 0)
        return Guasto::scrittura;
    int attesa = Travaso::inCorso;
    if (!t.fase.compare_exchange_strong(attesa, Travaso::sostituzione))
        return Guasto::annullato;
    return parziale.rinomina(t.finale) ? Guasto::nessuno : Guasto::scrittura;
}

// The copy's thread. It uses the system's calls alone, so that it may
// outlive the window and, while a write hangs, the program's end.
void copiaDaSola(const std::shared_ptr<Travaso>& t)
{
    NVParziale::rimuoviAbbandonati(t->cartella,
                                   [&t](const std::string& nome) { return copiaNostra(nome, t->nomeFinale); });
    NVBackup::Guasto guasto = NVBackup::Guasto::nessuno;
    int errore = 0;
    {
        NVParziale parziale(t->finale + ".", ".part");
        guasto = travasa(*t, parziale);
        errore = errno;
    } // a file not renamed is gone before the window's thread hears the outcome
    t->guasto = guasto;
    t->errore = errore;
    t->fase = Travaso::finita;
}

// Runs the event loop until `fatto` answers true, or until the program's
// end ends it; `fatto` is asked every tenth of a second.
void giraFinche(const std::function<bool()>& fatto)
{
    QEventLoop ciclo;
    QTimer controllo;
    QObject::connect(&controllo, &QTimer::timeout, [&] {
        if (fatto())
            ciclo.quit();
    });
    controllo.start(intervalloControllo);
    ciclo.exec();
}

// Starts `lavoro` in a thread of its own, left to end alone; false, logged,
// when the system makes no thread.
bool inDisparte(std::function<void()> lavoro)
{
    try {
        std::thread(std::move(lavoro)).detach();
        return true;
    } catch (const std::system_error& e) {
        qWarning().noquote()
            << QStringLiteral("Norvel: copia di sicurezza non riuscita: %1").arg(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

// Waits for the copy's thread with the event loop running, and every tenth
// of a second tells `avanzamento` how far it has gone and asks `annullato`.
// A loop ended by the program's end stops the copy as the user would.
NVBackup::Guasto attendiCopia(Travaso& t, const std::function<bool()>& annullato,
                              const NVBackup::Avanzamento& avanzamento)
{
    qint64 detti = 0;
    const auto racconta = [&] {
        const qint64 copiati = t.copiati;
        if (copiati != detti && avanzamento)
            avanzamento(copiati, t.totale);
        detti = copiati;
    };
    const auto ferma = [&t] {
        int attesa = Travaso::inCorso;
        return t.fase.compare_exchange_strong(attesa, Travaso::annullata);
    };
    bool fermata = false;
    giraFinche([&] {
        racconta();
        if (t.fase != Travaso::finita && annullato && annullato())
            fermata = ferma(); // too late once the final rename has begun
        return fermata || t.fase == Travaso::finita;
    });
    if (fermata || t.fase != Travaso::finita) {
        ferma(); // when the program's end ended the loop
        return NVBackup::Guasto::annullato;
    }
    racconta();
    return t.guasto;
}

// A pass over a folder's entries, shared as a Travaso is. An entry that is
// no plain file has no source.
struct Passata {
    std::vector<std::string> origini;
    std::vector<std::string> copie;
    std::string cartella;
    std::vector<std::string> nomi;
    NVBackup::Scrittore scrittore;
    std::atomic<int> fatte{0};
    std::atomic<bool> fermata{false};
    std::atomic<bool> finita{false};
};

std::shared_ptr<Passata> passataDi(const QString& sorgente, const QStringList& voci, const QString& destinazione)
{
    auto passata = std::make_shared<Passata>();
    passata->cartella = percorsoDi(destinazione);
    for (const QString& voce : voci) {
        const QString origine = sorgente + QLatin1Char('/') + voce;
        const bool file = QFileInfo(origine).isFile();
        passata->origini.push_back(file ? percorsoDi(origine) : std::string());
        passata->copie.push_back(percorsoDi(destinazione + QLatin1Char('/') + voce));
        if (file)
            passata->nomi.push_back(percorsoDi(voce));
    }
    return passata;
}

// Copies one file, unless the copy is there already or the pass is stopped.
void copiaVoce(const Passata& p, const std::string& origine, const std::string& copia)
{
    const int sorgente = ::open(origine.c_str(), O_RDONLY | O_CLOEXEC);
    if (sorgente < 0)
        return;
    if (::access(copia.c_str(), F_OK) != 0) {
        NVParziale parziale(copia + ".", ".part");
        std::vector<char> pezzo(NVBackup::pezzoCopia);
        bool intera = parziale.valido();
        while (intera && !p.fermata) {
            const ssize_t letti = ::read(sorgente, pezzo.data(), pezzo.size());
            if (letti == 0)
                break;
            intera = letti < 0 ? errno == EINTR : p.scrittore(parziale.file(), pezzo.data(), letti);
        }
        if (intera && !p.fermata && ::fsync(parziale.file()) == 0 && ::access(copia.c_str(), F_OK) != 0)
            parziale.rinomina(copia);
    }
    ::close(sorgente);
}

// The pass's thread, with the system's calls alone, as copiaDaSola.
void copiaVoci(const std::shared_ptr<Passata>& p)
{
    NVParziale::rimuoviAbbandonati(p->cartella, [&p](const std::string& nome) {
        return std::any_of(p->nomi.begin(), p->nomi.end(),
                           [&nome](const std::string& voce) { return NVParziale::nomeDi(nome, voce + ".", ".part"); });
    });
    for (std::size_t i = 0; i < p->origini.size() && !p->fermata; ++i) {
        if (!p->origini[i].empty())
            copiaVoce(*p, p->origini[i], p->copie[i]);
        ++p->fatte;
    }
    p->finita = true;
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
    return "[client]\npassword=\"" + valoreOpzione(password) + "\"\n";
}

bool NVBackup::passwordAmmessa(const QByteArray& password)
{
    return !password.contains('\0') && opzioni(password).size() < rigaOpzioniMassima;
}

bool NVBackup::scrivi(int file, const char* dati, qint64 quanti)
{
    while (quanti > 0) {
        const ssize_t scritti = ::write(file, dati, static_cast<std::size_t>(quanti));
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti < 0)
            return false;
        dati += scritti;
        quanti -= scritti;
    }
    return true;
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
                               const Avanzamento& avanzamento, const Scrittore& scrittore)
{
    if (!passwordAmmessa(imp.userPwd))
        return fallito(Guasto::password,
                       QStringLiteral("La password del database contiene un carattere nullo o è troppo "
                                      "lunga per il file delle opzioni di %1.")
                           .arg(programma));
    const QString temporanea = QDir::tempPath();
    NVParziale::rimuoviAbbandonati(percorsoDi(temporanea), temporaneoNostro);
    const NVParziale locale(
        percorsoDi(temporanea + QStringLiteral("/norvel-") + QFileInfo(fileFinale).fileName() + QLatin1Char('.')),
        ".part");
    if (!locale.valido())
        return fallito(Guasto::temporaneo,
                       QStringLiteral("Impossibile scrivere un file nella cartella %1.").arg(temporanea));
    const QString file = QFile::decodeName(locale.percorso().c_str());
    const Esito esito = esegui(programma, imp, file, base, silenzioMs, annullato);
    return esito.riuscito() ? copia(file, fileFinale, annullato, avanzamento, scrittore) : esito;
}

NVBackup::Esito NVBackup::copia(const QString& origine, const QString& fileFinale,
                                const std::function<bool()>& annullato, const Avanzamento& avanzamento,
                                const Scrittore& scrittore)
{
    auto travaso = std::make_shared<Travaso>();
    travaso->sorgente = ::open(QFile::encodeName(origine).constData(), O_RDONLY | O_CLOEXEC);
    struct stat dati = {};
    if (travaso->sorgente < 0 || ::fstat(travaso->sorgente, &dati) != 0)
        return fallito(Guasto::temporaneo,
                       QStringLiteral("Impossibile leggere il file %1: %2").arg(origine, testoErrno(errno)));
    const QFileInfo finale(fileFinale);
    travaso->totale = dati.st_size;
    travaso->cartella = percorsoDi(finale.path());
    travaso->finale = percorsoDi(fileFinale);
    travaso->nomeFinale = percorsoDi(finale.fileName());
    travaso->scrittore = scrittore ? scrittore : scrivi;
    if (avanzamento)
        avanzamento(0, travaso->totale); // the copy has begun
    if (!inDisparte([travaso] { copiaDaSola(travaso); }))
        return {Guasto::altro, QStringLiteral("Impossibile avviare la copia.")};
    const Guasto guasto = attendiCopia(*travaso, annullato, avanzamento);
    switch (guasto) {
    case Guasto::nessuno:
        return {};
    case Guasto::annullato:
        return fallito(guasto, QStringLiteral("Copia nella cartella delle copie di sicurezza fermata dall'utente."));
    case Guasto::temporaneo:
        return fallito(guasto,
                       QStringLiteral("Impossibile leggere il file %1: %2").arg(origine, testoErrno(travaso->errore)));
    default:
        return fallito(
            guasto, QStringLiteral("Impossibile scrivere il file %1: %2").arg(fileFinale, testoErrno(travaso->errore)));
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
    const NVParziale fileOpzioni(percorsoDi(QDir::tempPath() + QStringLiteral("/norvel-dump-")), ".cnf");
    const QByteArray testoOpzioni = opzioni(imp.userPwd);
    if (!fileOpzioni.valido() || !scrivi(fileOpzioni.file(), testoOpzioni.constData(), testoOpzioni.size()))
        return fallito(Guasto::temporaneo,
                       QStringLiteral("Impossibile scrivere un file nella cartella %1.").arg(QDir::tempPath()));
    QProcessEnvironment ambiente = base;
    ambiente.remove(QStringLiteral("MYSQL_PWD"));
    QProcess processo;
    processo.setProgram(programma);
    processo.setArguments(argomenti(imp, QFile::decodeName(fileOpzioni.percorso().c_str()), file));
    processo.setProcessEnvironment(ambiente);
    processo.setStandardInputFile(QProcess::nullDevice());
    // A tool left running by a program that ends without stopping it would
    // keep its snapshot open on the server and go on writing a dump nobody
    // copies.
    processo.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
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

bool NVBackup::copiaCartella(const QString& sorgente, const QString& destinazione, int fine,
                             const std::function<void(int)>& avanzamento, const std::function<bool()>& annullato,
                             const Scrittore& scrittore)
{
    // An empty setting names no folder; QDir("") would be the working one.
    const QStringList voci = sorgente.isEmpty() ? QStringList() : QDir(sorgente).entryList();
    const std::shared_ptr<Passata> passata = passataDi(sorgente, voci, destinazione);
    passata->scrittore = scrittore ? scrittore : scrivi;
    const auto n = static_cast<int>(voci.size());
    int detti = 0;
    const auto racconta = [&] {
        for (; detti < passata->fatte; ++detti)
            if (n > 1)
                avanzamento(detti * fine / (n - 1));
    };
    if (voci.isEmpty() || !inDisparte([passata] { copiaVoci(passata); }))
        return true;
    giraFinche([&] {
        racconta();
        if (!passata->finita && annullato && annullato())
            passata->fermata = true;
        return passata->fermata || passata->finita;
    });
    if (!passata->finita)
        passata->fermata = true; // when the program's end ended the loop
    else
        racconta();
    return !passata->fermata;
}
