/*
 * Puts its own pthread_create in front of the system's and, while the flag is set, refuses the
 * threads whose start routine lies in libstdc++. The others go on to the real function.
 */
#include "NVSenzaThread.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>

std::atomic<bool> NVSenzaThread::attivo{false};

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributi, void* (*funzione)(void*),
                              void* argomento)
{
    using Crea = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto vera = reinterpret_cast<Crea>(::dlsym(RTLD_NEXT, "pthread_create"));
    Dl_info origine = {};
    // With a shared libstdc++, std::thread starts in a routine of that library, so the file dladdr
    // names tells its threads apart.
    if (NVSenzaThread::attivo && ::dladdr(reinterpret_cast<void*>(funzione), &origine) != 0 && origine.dli_fname &&
        std::strstr(origine.dli_fname, "libstdc++") != nullptr)
        return EAGAIN;
    return vera(thread, attributi, funzione, argomento);
}
