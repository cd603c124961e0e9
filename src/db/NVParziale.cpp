#include "NVParziale.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int lettereCasuali = 6;
// How many times a file removed by another backup's cleanup between its
// creation and its lock is made again.
constexpr int tentativi = 3;

// Whether `percorso` still names the file open as `descrittore`, a plain one.
bool stessoFile(int descrittore, const std::string& percorso)
{
    struct stat aperto = {};
    struct stat nome = {};
    return ::fstat(descrittore, &aperto) == 0 && ::lstat(percorso.c_str(), &nome) == 0 && S_ISREG(aperto.st_mode) &&
           aperto.st_dev == nome.st_dev && aperto.st_ino == nome.st_ino;
}

// Whether a link that failed so says that the folder's system makes none.
bool senzaLink(int errore)
{
    return errore == EPERM || errore == ENOTSUP || errore == ENOSYS;
}

} // namespace

NVParziale::NVParziale(const std::string& inizio, const std::string& fine)
{
    for (int i = 0; i < tentativi && descrittore < 0; ++i) {
        std::string modello = inizio + std::string(lettereCasuali, 'X') + fine;
        const int creato = ::mkostemps(modello.data(), static_cast<int>(fine.size()), O_CLOEXEC);
        if (creato < 0)
            return;
        // A cleanup that locked the file first has removed it. A folder that
        // keeps no locks leaves the file unlocked, and no cleanup removes it.
        if (::flock(creato, LOCK_EX) == 0 && !stessoFile(creato, modello)) {
            ::close(creato);
            errno = EEXIST;
            continue;
        }
        nome = modello;
        descrittore = creato;
    }
}

NVParziale::~NVParziale()
{
    if (descrittore < 0)
        return;
    ::unlink(nome.c_str());
    ::close(descrittore);
}

bool NVParziale::rinomina(const std::string& finale)
{
    if (::rename(nome.c_str(), finale.c_str()) != 0)
        return false;
    return lascia(finale);
}

bool NVParziale::colloca(const std::string& finale)
{
    return prendiNome(finale, false);
}

bool NVParziale::collocaInCartellaPropria(const std::string& finale)
{
    return prendiNome(finale, true);
}

bool NVParziale::prendiNome(const std::string& finale, bool propria)
{
    if (::renameat2(AT_FDCWD, nome.c_str(), AT_FDCWD, finale.c_str(), RENAME_NOREPLACE) == 0)
        return lascia(finale);
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // A folder whose system cannot refuse to replace in a rename: a link
    // fails on a name taken, then the part's name goes.
    if (::link(nome.c_str(), finale.c_str()) == 0) {
        ::unlink(nome.c_str());
        return lascia(finale);
    }
    if (!senzaLink(errno))
        return false;
    if (!propria) {
        errno = ENOTSUP;
        return false;
    }
    // Nobody else writes into the folder: a name free now is free at the
    // rename.
    struct stat dati = {};
    if (::lstat(finale.c_str(), &dati) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && rinomina(finale);
}

bool NVParziale::lascia(const std::string& finale)
{
    ::close(descrittore);
    descrittore = -1;
    return sincronizzaCartella(finale);
}

bool NVParziale::sincronizzaCartella(const std::string& file)
{
    const std::string::size_type barra = file.rfind('/');
    const std::string cartella = barra == std::string::npos ? std::string(".")
                                 : barra == 0               ? std::string("/")
                                                            : file.substr(0, barra);
    const int dir = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const bool sincronizzata = ::fsync(dir) == 0 || errno == EINVAL;
    const int errore = errno;
    ::close(dir);
    errno = errore;
    return sincronizzata;
}

bool NVParziale::nomeDi(const std::string& nome, const std::string& inizio, const std::string& fine)
{
    if (nome.size() != inizio.size() + lettereCasuali + fine.size() || nome.compare(0, inizio.size(), inizio) != 0 ||
        nome.compare(nome.size() - fine.size(), fine.size(), fine) != 0)
        return false;
    const auto casuali = nome.begin() + static_cast<std::ptrdiff_t>(inizio.size());
    return std::all_of(casuali, casuali + lettereCasuali, [](unsigned char c) { return std::isalnum(c) != 0; });
}

void NVParziale::rimuoviAbbandonati(const std::string& cartella, const std::function<bool(const std::string&)>& nostro)
{
    std::vector<std::string> nomi;
    if (DIR* dir = ::opendir(cartella.c_str())) {
        while (const dirent* voce = ::readdir(dir))
            if (nostro(voce->d_name))
                nomi.emplace_back(voce->d_name);
        ::closedir(dir);
    }
    for (const std::string& nome : nomi) {
        const std::string percorso = cartella + '/' + nome;
        const int file = ::open(percorso.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            continue;
        // Removed while locked: a backup that makes a file of this name now
        // sees it gone once it has the lock, and makes another.
        if (::flock(file, LOCK_EX | LOCK_NB) == 0 && stessoFile(file, percorso))
            ::unlink(percorso.c_str());
        ::close(file);
    }
}
