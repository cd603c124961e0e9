// Times the work of the counter while a backup goes to a slow folder: on the
// database of config.cfg (run "bench_avvio prepara" first: a million pieces,
// or the count given after it), the backup makes its dump on this computer
// and copies it into a folder that takes 15 MB/s (a USB stick's pace;
// NORVEL_COPIA_MBS sets another): each write into that folder returns only
// once the folder has taken its bytes, in whatever thread it is made. All
// the while this workstation and another one, a process of its own, each
// sell a piece and save an invoice in turn, ten times a second (NVBanco).
// It prints the dump's and the copy's time and, for each workstation and
// each phase, the sales and saves made, failed and the longest, beside those
// due. "bench_copia postazione" is that other workstation.
#include "NVAltraPostazione.h"
#include "NVBackup.h"
#include "NVBanco.h"
#include "NVBench.h"
#include "NVFinestra.h"
#include "NVsql.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int pezziInVendita = 5000;

// The slow folder: where it is, the bytes a second it takes, and when the
// first write into it came (ms since the epoch, 0 before).
struct CartellaLenta {
    QByteArray percorso;
    double byteAlSecondo = 0;
    std::atomic<qint64> primaScrittura{0};
    std::mutex mutex;
    std::chrono::steady_clock::time_point libera;
};

CartellaLenta lenta;

// The folder's device takes `n` bytes: returns once it has, after the bytes
// written before them.
void attendiDispositivo(size_t n)
{
    qint64 zero = 0;
    lenta.primaScrittura.compare_exchange_strong(zero, QDateTime::currentMSecsSinceEpoch());
    std::chrono::steady_clock::time_point fine;
    {
        std::lock_guard<std::mutex> g(lenta.mutex);
        const std::chrono::duration<double> durata(static_cast<double>(n) / lenta.byteAlSecondo);
        lenta.libera = std::max(lenta.libera, std::chrono::steady_clock::now()) +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(durata);
        fine = lenta.libera;
    }
    std::this_thread::sleep_until(fine);
}

// True when `fd` is a plain file in the slow folder.
bool nellaCartellaLenta(int fd)
{
    struct stat s {
    };
    if (lenta.percorso.isEmpty() || ::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode))
        return false;
    char percorso[4096];
    const QByteArray collegamento = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(collegamento.constData(), percorso, sizeof percorso);
    return n > 0 && QByteArray(percorso, static_cast<int>(n)).startsWith(lenta.percorso);
}

} // namespace

// Every write of this process goes through here (it takes the C library's
// place for the Qt libraries too): one into the slow folder waits for its
// device first, as a write into a full cache of a slow device does.
extern "C" ssize_t write(int fd, const void* dati, size_t n)
{
    using Scrivi = ssize_t (*)(int, const void*, size_t);
    static const auto vera = reinterpret_cast<Scrivi>(::dlsym(RTLD_NEXT, "write"));
    if (nellaCartellaLenta(fd))
        attendiDispositivo(n);
    return vera(fd, dati, n);
}

namespace {

// When the backup started, when its copy into the slow folder did, and when
// it ended (ms since the epoch).
struct Copia {
    qint64 inizio = 0;
    qint64 copia = 0;
    qint64 fine = 0;
    double mb = 0;
    bool riuscita = false;
};

// The backup into the slow folder, the counter at work meanwhile.
Copia copiaLenta(const NVImpostazioni& imp, double mbs, NVBanco& banco)
{
    const QString cartella = QDir::current().filePath(QStringLiteral("copie-lente"));
    QDir().mkpath(cartella);
    lenta.percorso = QFile::encodeName(QFileInfo(cartella).canonicalFilePath() + QLatin1Char('/'));
    lenta.byteAlSecondo = mbs * 1e6;
    const QString file = cartella + QStringLiteral("/bak.sql");
    Copia c;
    banco.avvia();
    c.inizio = QDateTime::currentMSecsSinceEpoch();
    c.riuscita = NVBackup::dump(NVBackup::trovaStrumento(QString()), imp, file).riuscito();
    c.fine = QDateTime::currentMSecsSinceEpoch();
    banco.ferma();
    c.copia = lenta.primaScrittura ? lenta.primaScrittura.load() : c.fine;
    c.mb = static_cast<double>(QFileInfo(file).size()) / 1e6;
    QFile::remove(file);
    return c;
}

void stampa(const Copia& c, double mbs, const std::vector<NVBanco::Azione>& qui,
            const std::vector<NVBanco::Azione>& altre)
{
    std::printf("backup of %.0f MB to a folder that takes %.0f MB/s: dump %.1f s, copy %.1f s (%s)\n", c.mb, mbs,
                static_cast<double>(c.copia - c.inizio) / 1000, static_cast<double>(c.fine - c.copia) / 1000,
                c.riuscita ? "done" : "FAILED");
    if (!lenta.primaScrittura)
        std::printf("  the slow folder saw no write\n");
    const std::pair<const char*, std::pair<qint64, qint64>> fasi[] = {{"dump", {c.inizio, c.copia}},
                                                                      {"copy", {c.copia, c.fine}}};
    for (const auto& [nome, tempi] : fasi) {
        std::printf("  during the %s:\n", nome);
        NVBanco::stampa("this workstation", qui, tempi.first, tempi.second);
        NVBanco::stampa("another workstation", altre, tempi.first, tempi.second);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (NVAltraPostazione::richiesta(argc, argv))
        return NVAltraPostazione::esegui();
    const double mbs =
        qEnvironmentVariableIntValue("NORVEL_COPIA_MBS") > 0 ? qEnvironmentVariableIntValue("NORVEL_COPIA_MBS") : 15;
    NVBanco::rispondiAiDialoghi();
    const NVImpostazioni imp = NVsql(nullptr).getImpostazioni();
    if (!NVBanco::prepara(imp)) {
        std::fprintf(stderr, "no database: run bench_avvio prepara first\n");
        return 1;
    }
    NVAltraPostazione altra;
    if (!altra.avvia(QDir::currentPath()))
        return 1;
    NVFinestra finestra;
    if (!finestra.isAvviato()) {
        std::fprintf(stderr, "the start did not complete\n");
        return 1;
    }
    NVBanco banco(finestra, NVBanco::pezzi(imp, pezziInVendita, 0), 0);
    const Copia c = copiaLenta(imp, mbs, banco);
    stampa(c, mbs, banco.azioni(), altra.ferma());
    return c.riuscita && lenta.primaScrittura ? 0 : 1;
}
