/*
 * Puts its own fsync in front of the system's and, while recording is on, notes what is about to
 * be flushed before the real flush is made. The notes go into one register for the whole process,
 * whose lists are guarded by a mutex. The constructor empties them and turns recording on, the
 * destructor turns it off and leaves them. The queries search the notes for a folder by its path
 * or for a file by its device and inode.
 */
#include "NVSincronie.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file flushed: which file it was, and the name it had then.
struct FileSincronizzato {
    // Device and inode together still identify the file after a rename, when its path no longer
    // does.
    dev_t dispositivo;
    ino_t numero;
    QString nome;
};

struct Registro {
    std::atomic<bool> attivo{false};
    std::mutex mutex;
    QList<QPair<QString, QStringList>> cartelle;
    QList<FileSincronizzato> file;
};

Registro& registro()
{
    // Built at its first use, so an fsync made while other static objects are being initialised
    // finds it ready.
    static Registro r;
    return r;
}

// The path of the open file `descrittore`, as the system names it now.
QString percorsoDi(int descrittore)
{
    return QFileInfo(QStringLiteral("/proc/self/fd/") + QString::number(descrittore)).symLinkTarget();
}

void annota(int descrittore)
{
    struct stat dati = {};
    if (::fstat(descrittore, &dati) != 0)
        return;
    const QString percorso = percorsoDi(descrittore);
    Registro& r = registro();
    if (S_ISDIR(dati.st_mode)) {
        const QStringList nomi =
            QDir(percorso).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // Taken only after the folder has been read, so that other threads' flushes do not wait
        // for the listing.
        const std::lock_guard<std::mutex> chiave(r.mutex);
        r.cartelle.append({percorso, nomi});
    } else if (S_ISREG(dati.st_mode)) {
        const std::lock_guard<std::mutex> chiave(r.mutex);
        r.file.append({dati.st_dev, dati.st_ino, percorso});
    }
}

} // namespace

NVSincronie::NVSincronie()
{
    Registro& r = registro();
    {
        const std::lock_guard<std::mutex> chiave(r.mutex);
        r.cartelle.clear();
        r.file.clear();
    }
    r.attivo = true;
}

NVSincronie::~NVSincronie()
{
    registro().attivo = false;
}

bool NVSincronie::nomeSincronizzato(const QString& percorso) const
{
    const QFileInfo info(percorso);
    // Links are resolved here because the recorded path comes from the system, which names the
    // folder without them.
    const QString cartella = info.canonicalPath();
    const QString nome = info.fileName();
    Registro& r = registro();
    const std::lock_guard<std::mutex> chiave(r.mutex);
    return std::any_of(r.cartelle.begin(), r.cartelle.end(), [&](const QPair<QString, QStringList>& c) {
        return c.first == cartella && c.second.contains(nome);
    });
}

bool NVSincronie::sincronizzatoPrimaDelNome(const QString& percorso) const
{
    struct stat dati = {};
    if (::stat(QFile::encodeName(percorso).constData(), &dati) != 0)
        return false;
    const QString nome = QFileInfo(percorso).canonicalFilePath();
    Registro& r = registro();
    const std::lock_guard<std::mutex> chiave(r.mutex);
    return std::any_of(r.file.begin(), r.file.end(), [&](const FileSincronizzato& f) {
        // A file flushed as "a.tmp" and then renamed "a" has the same inode under another name and
        // matches; one flushed only as "a" does not.
        return f.dispositivo == dati.st_dev && f.numero == dati.st_ino && f.nome != nome;
    });
}

// Every fsync of this process, a backup's and a printout's among them, goes
// through here.
extern "C" int fsync(int descrittore)
{
    using Fsync = int (*)(int);
    static const auto vera = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (registro().attivo)
        annota(descrittore);
    return vera(descrittore);
}
