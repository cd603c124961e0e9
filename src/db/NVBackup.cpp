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
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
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
    if (NVErroreServer::utenteBloccato(codice))
        return Guasto::bloccato;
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

QString testoErrno(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

using Fine = NVInDisparte::Fine;
using Passo = NVInDisparte::Passo;

// What a backup's works are part of, for the log (NVInDisparte::avvia).
constexpr char opera[] = "copia di sicurezza";

// The outcome of `cosa`, a work whose wait did not see it over.
NVBackup::Esito esitoDi(Fine fine, const NVInDisparte& lavoro, const QString& cosa, int limiteMs)
{
    using Guasto = NVBackup::Guasto;
    const QString cartella = lavoro.cartellaFerma();
    switch (fine) {
    case Fine::finita:
        break;
    case Fine::annullata:
        return {Guasto::annullato, QStringLiteral("%1: fermata dall'utente.").arg(cosa), QString(), {}};
    case Fine::muta:
        qWarning().noquote() << QStringLiteral("Norvel: copia di sicurezza non riuscita: %1: la cartella %2 non ha "
                                               "risposto per %3 ms.")
                                    .arg(cosa, cartella)
                                    .arg(limiteMs);
        return {Guasto::muta, cosa, cartella, {}};
    case Fine::incerta:
        qWarning().noquote() << QStringLiteral("Norvel: copia di sicurezza non riuscita: %1: la cartella %2 non ha "
                                               "risposto mentre il file prendeva il suo nome.")
                                    .arg(cosa, cartella);
        return {Guasto::incerto, cosa, cartella, {}};
    case Fine::nonAvviata:
        return {Guasto::avvio, QStringLiteral("%1: il sistema non ha avviato il thread.").arg(cosa), QString(), {}};
    }
    return {};
}

// Whether `percorso` names a plain file that may be run.
bool eseguibile(const std::string& percorso)
{
    struct stat dati = {};
    return ::stat(percorso.c_str(), &dati) == 0 && S_ISREG(dati.st_mode) && ::access(percorso.c_str(), X_OK) == 0;
}

// Where the dump tool is looked for, in order: each name in the "bin" folder
// of the MySQL folder, then each name along the PATH.
std::vector<std::string> candidati(const QString& cartellaMysql)
{
    std::vector<std::string> percorsi;
    if (!cartellaMysql.isEmpty())
        for (const QString& nome : strumenti)
            percorsi.push_back(NVCartella::percorsoDi(cartellaMysql + QStringLiteral("/bin/") + nome));
    const QStringList path = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& nome : strumenti)
        for (const QString& cartella : path)
            percorsi.push_back(NVCartella::percorsoDi(QDir(cartella).absoluteFilePath(nome)));
    return percorsi;
}

std::vector<std::string> cartelleDi(const std::vector<std::string>& percorsi)
{
    std::vector<std::string> cartelle;
    for (const std::string& percorso : percorsi)
        cartelle.push_back(percorso.substr(0, percorso.rfind('/')));
    return cartelle;
}

// The look for the dump tool, in a thread of its own: each candidate is a
// call on its own folder.
struct Ricerca {
    std::vector<std::string> candidati;
    NVInDisparte lavoro;
    std::string trovato;

    Ricerca(std::vector<std::string> percorsi, const NVInDisparte::Varco& varco)
        : candidati(std::move(percorsi)), lavoro(cartelleDi(candidati), varco)
    {
    }
};

void cerca(Ricerca& r)
{
    for (std::size_t i = 0; i < r.candidati.size() && !r.lavoro.fermata(); ++i) {
        const std::string& percorso = r.candidati[i];
        if (r.lavoro.chiama(int(i), Passo::guarda, percorso, [&percorso] { return eseguibile(percorso); })) {
            r.trovato = percorso;
            return;
        }
    }
}

// The backup folder, prepared in a thread of its own; made, it goes into
// `nuove`.
struct Preparazione {
    std::string cartella;
    NVInDisparte lavoro;
    bool pronta = false;
    // Last: let go of first, once the work is over.
    std::shared_ptr<NVBackup::CartelleNuove> nuove;

    Preparazione(const std::string& c, const NVInDisparte::Varco& varco, std::shared_ptr<NVBackup::CartelleNuove> n)
        : cartella(c), lavoro({c}, varco), nuove(std::move(n))
    {
    }
};

} // namespace

// The folders a backup made, in order; those left empty go with the record
// when the backup did not succeed.
class NVBackup::CartelleNuove
{
public:
    CartelleNuove() = default;
    CartelleNuove(const CartelleNuove&) = delete;
    CartelleNuove& operator=(const CartelleNuove&) = delete;
    ~CartelleNuove()
    {
        if (!daRimuovere)
            return;
        // rmdir removes an empty folder only.
        for (auto fatta = fatte.rbegin(); fatta != fatte.rend(); ++fatta)
            ::rmdir(fatta->c_str());
    }

    void aggiungi(const std::string& cartella)
    {
        const std::lock_guard<std::mutex> chiave(mutex);
        fatte.push_back(cartella);
    }
    bool contiene(const std::string& cartella) const
    {
        const std::lock_guard<std::mutex> chiave(mutex);
        return std::find(fatte.begin(), fatte.end(), cartella) != fatte.end();
    }
    void rimuoviVuote() { daRimuovere = true; }

private:
    mutable std::mutex mutex;
    std::vector<std::string> fatte;
    std::atomic<bool> daRimuovere{false};
};

namespace {

void prepara(Preparazione& p)
{
    NVInDisparte& l = p.lavoro;
    const std::string& backup = p.cartella;
    p.pronta = !l.fermata() &&
               l.chiama(0, Passo::crea, backup,
                        [&] { return NVCartella::creaCartella(backup, [&] { p.nuove->aggiungi(backup); }); }) &&
               !l.fermata() &&
               l.chiama(0, Passo::guarda, backup, [&backup] { return ::access(backup.c_str(), W_OK) == 0; });
}

// The copy of the dump into the backup folder, in a thread of its own. The
// copy's thread alone writes the outcome, before the work is over; the
// window's thread reads it only then. A copy given up goes on alone, with
// this and what it was given, until its call returns.
struct Travaso {
    NVInDisparte lavoro;
    qint64 totale = 0;
    int sorgente = -1;
    std::string cartella;
    std::string finale;
    std::string nomeFinale;
    NVBackup::Scrittore scrittore;
    NVBackup::Guasto guasto = NVBackup::Guasto::nessuno;
    int errore = 0;
    // Last: let go of first, once the work is over.
    std::shared_ptr<NVBackup::CartelleNuove> nuove;

    Travaso(const std::string& c, const NVInDisparte::Varco& varco, std::shared_ptr<NVBackup::CartelleNuove> n)
        : lavoro({c}, varco), cartella(c), nuove(std::move(n))
    {
    }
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
    using Riversato = NVCartella::Riversato;
    NVInDisparte& l = t.lavoro;
    if (!parziale.valido())
        return Guasto::scrittura;
    switch (NVCartella::riversa(l, t.sorgente, t.totale, parziale.file(), t.scrittore)) {
    case Riversato::fatto:
        break;
    case Riversato::fermato:
        return Guasto::annullato;
    case Riversato::lettura:
        return Guasto::temporaneo;
    case Riversato::scrittura:
        return Guasto::scrittura;
    }
    if (!l.definitiva())
        return Guasto::annullato;
    return l.chiama(0, Passo::colloca, t.finale, [&] { return parziale.rinomina(t.finale); }) ? Guasto::nessuno
                                                                                              : Guasto::scrittura;
}

// The copy's thread. It uses the system's calls alone, so that it may
// outlive the window and, while a call hangs, the program's end.
void copiaDaSola(Travaso& t)
{
    NVInDisparte& l = t.lavoro;
    l.chiama(0, Passo::elenca, t.cartella, [&t] {
        NVParziale::rimuoviAbbandonati(t.cartella,
                                       [&t](const std::string& nome) { return copiaNostra(nome, t.nomeFinale); });
    });
    std::optional<NVParziale> parziale;
    const std::string inizio = t.finale + ".";
    if (!l.fermata())
        l.chiama(0, Passo::crea, inizio, [&] { parziale.emplace(inizio, ".part"); });
    const NVBackup::Guasto guasto = parziale ? travasa(t, *parziale) : NVBackup::Guasto::annullato;
    const int errore = errno;
    parziale.reset(); // a file not renamed is gone before the window's thread hears the outcome
    t.guasto = guasto;
    t.errore = errore;
}

using Motivo = NVBackup::Motivo;

// A file of the source that a pass could not copy; no name: the source
// could not be listed, and none of its files was copied.
struct Mancanza {
    std::string nome;
    Motivo motivo;
    int errore;
};

// A pass over a folder's entries, shared as a Travaso is: the source is
// folder 0 of its work, the target folder 1, and the target's levels to make
// when missing, the outermost first, folders 2 on.
struct Passata {
    std::string sorgente;
    std::vector<std::string> livelli;
    std::string destinazione;
    NVInDisparte lavoro;
    NVBackup::Scrittore scrittore;
    // Whether the backup made the target: no other program writes there.
    // Written and read by the pass's thread alone.
    bool propria = false;
    // How many entries the source has, once listed.
    std::atomic<int> voci{-1};
    // Written by the pass's thread, read once the work is over.
    std::vector<Mancanza> mancanze;
    // Last: let go of first, once the work is over.
    std::shared_ptr<NVBackup::CartelleNuove> nuove;

    Passata(const std::string& s, const std::string& d, const std::vector<std::string>& l,
            const NVInDisparte::Varco& varco, std::shared_ptr<NVBackup::CartelleNuove> n)
        : sorgente(s), livelli(l), destinazione(d), lavoro(cartelle(s, d, l), varco), nuove(std::move(n))
    {
    }

private:
    static std::vector<std::string> cartelle(const std::string& s, const std::string& d,
                                             const std::vector<std::string>& l)
    {
        std::vector<std::string> tutte{s, d};
        tutte.insert(tutte.end(), l.begin(), l.end());
        return tutte;
    }
};

// Makes the target's levels that are missing, each recorded as the backup's.
// One that cannot be made is told by the copies that cannot be written into
// it.
void faiDestinazione(Passata& p)
{
    NVInDisparte& l = p.lavoro;
    bool fatta = true;
    for (std::size_t i = 0; i < p.livelli.size() && fatta && !l.fermata(); ++i) {
        const std::string& livello = p.livelli[i];
        fatta = l.chiama(int(i) + 2, Passo::crea, livello, [&] {
            return NVCartella::creaCartella(livello, [&] {
                if (p.nuove)
                    p.nuove->aggiungi(livello);
            });
        });
    }
    p.propria = p.nuove && p.nuove->contiene(p.destinazione);
}

// The names in `cartella`, "." and ".." among them, in order; none when no
// such folder is here (the server is on another computer). Nothing, its
// error number in `errore`, when the folder is there but its listing failed.
std::optional<std::vector<std::string>> elenco(const std::string& cartella, int& errore)
{
    std::vector<std::string> nomi;
    DIR* dir = ::opendir(cartella.c_str());
    if (!dir) {
        errore = errno;
        return errore == ENOENT || errore == ENOTDIR ? std::optional(nomi) : std::nullopt;
    }
    for (;;) {
        errno = 0; // the end of the listing and its failure differ by errno alone
        const dirent* voce = ::readdir(dir);
        if (!voce)
            break;
        nomi.emplace_back(voce->d_name);
    }
    errore = errno;
    ::closedir(dir);
    if (errore != 0)
        return std::nullopt;
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

bool fileSemplice(const std::string& percorso)
{
    struct stat dati = {};
    return ::stat(percorso.c_str(), &dati) == 0 && S_ISREG(dati.st_mode);
}

// Why a write into the backup folder failed, by its error number.
Motivo motivoScrittura(int errore)
{
    return errore == ENOSPC || errore == EDQUOT || errore == EFBIG ? Motivo::pieno : Motivo::scrittura;
}

// Copies the open file `sorgente` into `parziale` and puts it on the device;
// why not, errno saying more, when a read or a write failed. Nothing also
// when the pass was stopped.
std::optional<Motivo> travasaVoce(Passata& p, int sorgente, NVParziale& parziale)
{
    NVInDisparte& l = p.lavoro;
    std::vector<char> pezzo(NVCartella::pezzoCopia);
    while (!l.fermata()) {
        const ssize_t letti = l.chiamaLunga(0, [&] { return ::read(sorgente, pezzo.data(), pezzo.size()); });
        if (letti == 0)
            return l.chiamaLunga(1, [&parziale] { return ::fsync(parziale.file()) == 0; })
                       ? std::nullopt
                       : std::optional(motivoScrittura(errno));
        if (letti < 0 && errno != EINTR)
            return Motivo::lettura;
        if (letti > 0 && !l.chiamaLunga(1, [&] { return p.scrittore(parziale.file(), pezzo.data(), letti); }))
            return motivoScrittura(errno);
    }
    return std::nullopt;
}

// What has the name of a copy: a plain file is the day's earlier copy, kept
// as it is; anything else takes the name the copy needs.
std::optional<Motivo> presente(const struct stat& dati, int& errore)
{
    errore = EEXIST;
    return S_ISREG(dati.st_mode) ? std::nullopt : std::optional(Motivo::nomePreso);
}

// Copies one file, unless the copy is there already or the pass is stopped:
// a copy that finds its name taken by a plain file when it is complete is
// dropped, that file being the day's copy. Why the file is not in place, with
// its error number in `errore`, when it is not.
std::optional<Motivo> copiaVoce(Passata& p, const std::string& nome, int& errore)
{
    NVInDisparte& l = p.lavoro;
    const std::string origine = p.sorgente + '/' + nome;
    const std::string copia = p.destinazione + '/' + nome;
    struct stat dati = {};
    const auto guarda = [&] {
        return l.chiama(1, Passo::guarda, copia, [&] { return ::lstat(copia.c_str(), &dati); });
    };
    if (guarda() == 0)
        return presente(dati, errore);
    const int sorgente =
        l.chiama(0, Passo::guarda, origine, [&origine] { return ::open(origine.c_str(), O_RDONLY | O_CLOEXEC); });
    if (sorgente < 0) {
        errore = errno;
        return Motivo::lettura;
    }
    std::optional<NVParziale> parziale;
    const std::string inizio = copia + ".";
    l.chiama(1, Passo::crea, inizio, [&] { parziale.emplace(inizio, ".part"); });
    const std::optional<Motivo> motivo =
        parziale->valido() ? travasaVoce(p, sorgente, *parziale) : std::optional(motivoScrittura(errno));
    errore = errno;
    ::close(sorgente);
    if (motivo || l.fermata())
        return motivo;
    if (l.chiama(1, Passo::colloca, copia,
                 [&] { return p.propria ? parziale->collocaInCartellaPropria(copia) : parziale->colloca(copia); }))
        return std::nullopt;
    errore = errno;
    if (errore == EEXIST && guarda() == 0)
        return presente(dati, errore);
    return errore == ENOTSUP ? Motivo::sostituirebbe : motivoScrittura(errore);
}

// The pass's thread, with the system's calls alone, as copiaDaSola.
void copiaVoci(Passata& p)
{
    NVInDisparte& l = p.lavoro;
    int erroreElenco = 0;
    std::optional<std::vector<std::string>> elencati =
        l.chiama(0, Passo::elenca, p.sorgente, [&] { return elenco(p.sorgente, erroreElenco); });
    if (!elencati) {
        if (!l.fermata())
            p.mancanze.push_back({std::string(), Motivo::lettura, erroreElenco}); // none of its files
        return;
    }
    std::vector<std::string>& nomi = *elencati;
    std::vector<std::string> file;
    for (std::size_t i = 0; i < nomi.size() && !l.fermata(); ++i) {
        const std::string percorso = p.sorgente + '/' + nomi[i];
        if (l.chiama(0, Passo::guarda, percorso, [&percorso] { return fileSemplice(percorso); }))
            file.push_back(nomi[i]);
        else
            nomi[i].clear(); // not a plain file: passed over
    }
    p.voci = static_cast<int>(nomi.size());
    // No plain file to copy: no folder for none.
    if (!file.empty() && !l.fermata())
        faiDestinazione(p);
    if (!file.empty() && !l.fermata())
        l.chiama(1, Passo::elenca, p.destinazione, [&] {
            NVParziale::rimuoviAbbandonati(p.destinazione, [&file](const std::string& nome) {
                return std::any_of(file.begin(), file.end(), [&nome](const std::string& voce) {
                    return NVParziale::nomeDi(nome, voce + ".", ".part");
                });
            });
        });
    for (std::size_t i = 0; i < nomi.size() && !l.fermata(); ++i) {
        int errore = 0;
        const std::optional<Motivo> motivo = nomi[i].empty() ? std::nullopt : copiaVoce(p, nomi[i], errore);
        if (motivo && !l.fermata())
            p.mancanze.push_back({nomi[i], *motivo, errore});
        ++l.fatti;
    }
}

} // namespace

QString NVBackup::nome(const QDate& data)
{
    return QStringLiteral("bak_") + data.toString(QStringLiteral("yyyy-MM-dd"));
}

QString NVBackup::trovaStrumento(const QString& cartellaMysql)
{
    for (const std::string& percorso : candidati(cartellaMysql))
        if (eseguibile(percorso))
            return QFile::decodeName(percorso.c_str());
    return QString();
}

NVBackup::Esito NVBackup::cercaStrumento(const QString& cartellaMysql, const Sorveglianza& sorveglianza,
                                         QString& strumento)
{
    const auto ricerca = std::make_shared<Ricerca>(candidati(cartellaMysql), sorveglianza.varco);
    const Fine fine = NVInDisparte::esegui(opera, ricerca, cerca, sorveglianza, [] {});
    if (fine != Fine::finita)
        return esitoDi(fine, ricerca->lavoro, QStringLiteral("Ricerca di mysqldump"), sorveglianza.limiteMs);
    strumento = QFile::decodeName(ricerca->trovato.c_str());
    if (strumento.isEmpty())
        return {Guasto::introvabile, QStringLiteral("mysqldump non trovato."), QString(), {}};
    return {};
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

NVBackup::Esito NVBackup::preparaCartella(const QString& cartella, const Sorveglianza& sorveglianza)
{
    const Esito inutilizzabile{Guasto::cartella, QStringLiteral("Cartella inutilizzabile."), cartella, {}};
    if (cartella.isEmpty())
        return inutilizzabile;
    const std::shared_ptr<CartelleNuove> nuove = sorveglianza.nuove ? sorveglianza.nuove : nuoveCartelle();
    auto preparazione = std::make_shared<Preparazione>(NVCartella::percorsoDi(cartella), sorveglianza.varco, nuove);
    const Fine fine = NVInDisparte::esegui(opera, preparazione, prepara, sorveglianza, [] {});
    const Esito esito =
        fine != Fine::finita
            ? esitoDi(fine, preparazione->lavoro, QStringLiteral("Preparazione della cartella"), sorveglianza.limiteMs)
        : preparazione->pronta ? Esito{}
                               : inutilizzabile;
    preparazione.reset(); // this thread is not the last to hold the folders
    if (!sorveglianza.nuove)
        congeda(nuove, esito.riuscito());
    return esito;
}

std::shared_ptr<NVBackup::CartelleNuove> NVBackup::nuoveCartelle()
{
    return std::make_shared<CartelleNuove>();
}

void NVBackup::congeda(std::shared_ptr<CartelleNuove> nuove, bool riuscito)
{
    if (!nuove || riuscito)
        return;
    nuove->rimuoviVuote();
    // The window's thread lets go of them in a thread of its own: the last
    // to hold them removes them, and a folder may hang. With no thread to
    // be had, the record goes here with the work that was to hold it: the
    // folders go all the same, and the log has already said how the backup
    // ended.
    NVInDisparte::avvia(nullptr, [ultima = std::move(nuove)]() mutable { ultima.reset(); });
}

NVBackup::Esito NVBackup::fallito(Guasto guasto, const QString& errore)
{
    if (guasto != Guasto::annullato)
        qWarning().noquote() << QStringLiteral("Norvel: copia di sicurezza non riuscita: %1").arg(errore);
    return {guasto, errore, QString(), {}};
}

NVBackup::Esito NVBackup::dump(const QString& programma, const NVImpostazioni& imp, const QString& fileFinale,
                               const QProcessEnvironment& base, int silenzioMs, const Sorveglianza& sorveglianza,
                               const Avanzamento& avanzamento)
{
    if (!passwordAmmessa(imp.userPwd))
        return fallito(Guasto::password,
                       QStringLiteral("La password del database contiene un carattere nullo o è troppo "
                                      "lunga per il file delle opzioni di %1.")
                           .arg(programma));
    const QString temporanea = QDir::tempPath();
    NVParziale::rimuoviAbbandonati(NVCartella::percorsoDi(temporanea), temporaneoNostro);
    const NVParziale locale(NVCartella::percorsoDi(temporanea + QStringLiteral("/norvel-") +
                                                   QFileInfo(fileFinale).fileName() + QLatin1Char('.')),
                            ".part");
    if (!locale.valido())
        return fallito(Guasto::temporaneo,
                       QStringLiteral("Impossibile scrivere un file nella cartella %1.").arg(temporanea));
    const QString file = QFile::decodeName(locale.percorso().c_str());
    const Esito esito = esegui(programma, imp, file, base, silenzioMs, sorveglianza.annullato);
    return esito.riuscito() ? copia(file, fileFinale, sorveglianza, avanzamento) : esito;
}

NVBackup::Esito NVBackup::copia(const QString& origine, const QString& fileFinale, const Sorveglianza& sorveglianza,
                                const Avanzamento& avanzamento)
{
    const QFileInfo finale(fileFinale);
    auto travaso =
        std::make_shared<Travaso>(NVCartella::percorsoDi(finale.path()), sorveglianza.varco, sorveglianza.nuove);
    travaso->sorgente = ::open(QFile::encodeName(origine).constData(), O_RDONLY | O_CLOEXEC);
    struct stat dati = {};
    if (travaso->sorgente < 0 || ::fstat(travaso->sorgente, &dati) != 0)
        return fallito(Guasto::temporaneo,
                       QStringLiteral("Impossibile leggere il file %1: %2").arg(origine, testoErrno(errno)));
    travaso->totale = dati.st_size;
    travaso->finale = NVCartella::percorsoDi(fileFinale);
    travaso->nomeFinale = NVCartella::percorsoDi(finale.fileName());
    travaso->scrittore = sorveglianza.scrittore ? sorveglianza.scrittore : NVCartella::scrivi;
    if (avanzamento)
        avanzamento(0, travaso->totale); // the copy has begun
    qint64 detti = 0;
    const auto racconta = [&] {
        const qint64 copiati = travaso->lavoro.fatti;
        if (copiati != detti && avanzamento)
            avanzamento(copiati, travaso->totale);
        detti = copiati;
    };
    const Fine fine = NVInDisparte::esegui(opera, travaso, copiaDaSola, sorveglianza, racconta);
    if (fine != Fine::finita)
        return esitoDi(fine, travaso->lavoro, QStringLiteral("Copia in %1").arg(fileFinale), sorveglianza.limiteMs);
    racconta();
    switch (travaso->guasto) {
    case Guasto::nessuno:
        return {};
    case Guasto::annullato:
        return fallito(travaso->guasto,
                       QStringLiteral("Copia nella cartella delle copie di sicurezza fermata dall'utente."));
    case Guasto::temporaneo:
        return fallito(travaso->guasto,
                       QStringLiteral("Impossibile leggere il file %1: %2").arg(origine, testoErrno(travaso->errore)));
    default:
        break;
    }
    const Guasto guasto = motivoScrittura(travaso->errore) == Motivo::pieno ? Guasto::discoPieno : travaso->guasto;
    Esito esito = fallito(
        guasto, QStringLiteral("Impossibile scrivere il file %1: %2").arg(fileFinale, testoErrno(travaso->errore)));
    esito.cartella = finale.path();
    return esito;
}

// Runs the tool with its result file at `file`.
NVBackup::Esito NVBackup::esegui(const QString& programma, const NVImpostazioni& imp, const QString& file,
                                 const QProcessEnvironment& base, int silenzioMs,
                                 const std::function<bool()>& annullato)
{
    // The password reaches the tool in a file only its owner can read,
    // removed when the dump is over; never on the command line or in the
    // environment.
    const NVParziale fileOpzioni(NVCartella::percorsoDi(QDir::tempPath() + QStringLiteral("/norvel-dump-")), ".cnf");
    const QByteArray testoOpzioni = opzioni(imp.userPwd);
    if (!fileOpzioni.valido() || !NVCartella::scrivi(fileOpzioni.file(), testoOpzioni.constData(), testoOpzioni.size()))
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
    Guasto guasto = attendi(processo, file, silenzioMs, annullato, [&imp] { return causaSilenzio(imp); });
    if (guasto == Guasto::strumento || (guasto == Guasto::nessuno && processo.error() == QProcess::FailedToStart))
        return fallito(Guasto::strumento, programma + QStringLiteral(": ") + processo.errorString());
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

// Waits for the tool with the event loop running, from its start on: a tool
// on a folder that does not answer may take long to start. The dump file
// growing is the sign that the server still answers: a tool that does not
// start in time, that writes nothing for too long, or that the user stops, is
// killed.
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
    QObject::connect(&processo, &QProcess::errorOccurred, &ciclo, [&processo, &ciclo] {
        if (processo.state() == QProcess::NotRunning)
            ciclo.quit(); // it could not start
    });
    QObject::connect(&processo, &QProcess::started, &ciclo, [&silenzio] { silenzio.restart(); });
    QObject::connect(&controllo, &QTimer::timeout, [&] {
        // A killed tool that does not end is waited for no longer.
        if (fermato != Guasto::nessuno) {
            if (silenzio.elapsed() >= arrestoMassimo)
                ciclo.quit();
            return;
        }
        const bool avviato = processo.state() == QProcess::Running;
        const qint64 dimensione = QFileInfo(file).size();
        if (dimensione != scritti) {
            scritti = dimensione;
            silenzio.restart();
        }
        if (annullato && annullato())
            fermato = Guasto::annullato;
        else if (!avviato && silenzio.elapsed() >= avvioMassimo)
            fermato = Guasto::strumento;
        else if (avviato && silenzio.elapsed() >= silenzioMs)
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

NVBackup::Esito NVBackup::copiaCartella(const QString& sorgente, const QString& cartella, const QString& sottocartella,
                                        int fine, const std::function<void(int)>& avanzamento,
                                        const Sorveglianza& sorveglianza)
{
    // An empty setting names no folder.
    if (sorgente.isEmpty())
        return {};
    QString destinazione = cartella;
    std::vector<std::string> livelli;
    for (const QString& livello : sottocartella.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        destinazione += QLatin1Char('/') + livello;
        livelli.push_back(NVCartella::percorsoDi(destinazione));
    }
    auto passata = std::make_shared<Passata>(NVCartella::percorsoDi(sorgente), NVCartella::percorsoDi(destinazione),
                                             livelli, sorveglianza.varco, sorveglianza.nuove);
    passata->scrittore = sorveglianza.scrittore ? sorveglianza.scrittore : NVCartella::scrivi;
    int detti = 0;
    const auto racconta = [&] {
        const int n = passata->voci;
        for (; detti < passata->lavoro.fatti; ++detti)
            if (n > 1)
                avanzamento(detti * fine / (n - 1));
    };
    const Fine esito = NVInDisparte::esegui(opera, passata, copiaVoci, sorveglianza, racconta);
    if (esito != Fine::finita)
        return esitoDi(esito, passata->lavoro, QStringLiteral("Copia di %1").arg(sorgente), sorveglianza.limiteMs);
    racconta();
    Esito mancanti;
    for (const Mancanza& m : passata->mancanze) {
        const QString nome = QFile::decodeName(m.nome.c_str());
        const QString cartella = m.motivo == Motivo::lettura ? sorgente : destinazione;
        if (nome.isEmpty())
            qWarning().noquote() << QStringLiteral("Norvel: copia di sicurezza non riuscita: la cartella %1 non si è "
                                                   "potuta elencare: %2")
                                        .arg(sorgente, testoErrno(m.errore));
        else
            qWarning().noquote() << QStringLiteral("Norvel: copia di sicurezza non riuscita: il file %1 di %2 non è "
                                                   "stato copiato in %3: %4")
                                        .arg(nome, sorgente, destinazione, testoErrno(m.errore));
        mancanti.mancati.append({cartella, nome, m.motivo});
    }
    if (!mancanti.mancati.isEmpty())
        mancanti.guasto = Guasto::mancanti;
    return mancanti;
}
