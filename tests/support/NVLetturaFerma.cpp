/*
 * Creates a named pipe whose reader stays blocked until apri() opens the writing end. The
 * destructor calls apri() before the members go, so a waiting reader is released while the pipe
 * still has its path.
 */
#include "NVLetturaFerma.h"

#include "NVEscape.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

NVLetturaFerma::NVLetturaFerma() : percorso(cartella.filePath("fermo").toLocal8Bit())
{
    creata = cartella.isValid() && mkfifo(percorso.constData(), 0666) == 0;
}

NVLetturaFerma::~NVLetturaFerma()
{
    apri();
}

QByteArray NVLetturaFerma::espressione() const
{
    return "LOAD_FILE(" + sqlValore(QString::fromLocal8Bit(percorso)).toUtf8() + ")";
}

// Opening the writing end does not wait: it fails while nobody reads.
void NVLetturaFerma::apri()
{
    const int fd = ::open(percorso.constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
        // A successful open proves that a reader was there; closing at once then gives it an end
        // of file.
        aperta = true;
        ::close(fd);
    }
}

bool NVLetturaFerma::attendeApertura(const QByteArray& tid)
{
    const QByteArray wchan = "/proc/" + tid + "/wchan";
    const int fd = ::open(wchan.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    char nome[64] = {};
    const ssize_t letti = ::read(fd, nome, sizeof nome - 1);
    ::close(fd);
    return letti > 0 && qstrcmp(nome, "wait_for_partner") == 0;
}
