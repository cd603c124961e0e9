/*
 * Makes folders and copies files through direct system calls, with errno left to explain most
 * failures. riversa reads the source itself but passes each write and the final flush to the
 * work's chiamaLunga, so a folder that hangs is met there; scrivi is the plain writer behind that
 * step.
 */
#include "NVCartella.h"

#include "NVParziale.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

bool NVCartella::scrivi(int file, const char* dati, qint64 quanti)
{
    while (quanti > 0) {
        const ssize_t scritti = ::write(file, dati, static_cast<std::size_t>(quanti));
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti < 0)
            return false;
        // A write may take fewer bytes than asked, so the rest goes in the next round.
        dati += scritti;
        quanti -= scritti;
    }
    return true;
}

NVCartella::Riversato NVCartella::riversa(NVInDisparte& lavoro, int sorgente, qint64 totale, int file,
                                          const Scrittore& scrittore)
{
    std::vector<char> pezzo(pezzoCopia);
    while (lavoro.fatti < totale) {
        if (lavoro.fermata())
            return Riversato::fermato;
        const ssize_t letti = ::read(sorgente, pezzo.data(), pezzo.size());
        if (letti < 0 && errno == EINTR)
            continue;
        // A source that ends before `totale` bytes counts as a failed read, though errno is then
        // not set.
        if (letti <= 0)
            return Riversato::lettura;
        if (!lavoro.chiamaLunga(0, [&] { return scrittore(file, pezzo.data(), letti); }))
            return Riversato::scrittura;
        lavoro.fatti += letti;
    }
    return lavoro.chiamaLunga(0, [file] { return ::fsync(file) == 0; }) ? Riversato::fatto : Riversato::scrittura;
}

std::string NVCartella::percorsoDi(const QString& percorso)
{
    return QFile::encodeName(percorso).toStdString();
}

bool NVCartella::creaCartella(const std::string& percorso, const std::function<void()>& fatta)
{
    if (::mkdir(percorso.c_str(), 0777) == 0) {
        // Told before the flush, so the new folder is known even when its flush fails.
        if (fatta)
            fatta();
        return NVParziale::sincronizzaCartella(percorso);
    }
    struct stat dati = {};
    if (errno != EEXIST || ::stat(percorso.c_str(), &dati) != 0)
        return false;
    // Set beforehand for the false case: stat succeeded, so errno would not say that the name
    // belongs to something else.
    errno = ENOTDIR;
    return S_ISDIR(dati.st_mode);
}
