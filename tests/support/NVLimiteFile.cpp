/*
 * Lowers only the soft limit, because a process without privileges could not raise the hard one
 * again afterwards.
 */
#include "NVLimiteFile.h"

#include <csignal>

NVLimiteFile::NVLimiteFile(rlim_t byte)
{
    getrlimit(RLIMIT_FSIZE, &prima);
    segnale = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = prima;
    limite.rlim_cur = byte;
    setrlimit(RLIMIT_FSIZE, &limite);
}

NVLimiteFile::~NVLimiteFile()
{
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, segnale);
}
