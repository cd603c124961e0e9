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
        aperta = true;
        ::close(fd);
    }
}
