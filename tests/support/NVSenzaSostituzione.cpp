/*
 * Puts its own renameat2 and link in front of the system's, which it finds with dlsym and
 * RTLD_NEXT. The constructor and the destructor switch one path fragment and one flag shared by
 * the whole process. Both functions ask vale about the new path and either fail with an errno or
 * pass the call on unchanged.
 */
#include "NVSenzaSostituzione.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Written only while no folder is affected, read by any thread while one is.
std::string frammentoAttivo;
std::atomic<bool> attivo{false};

} // namespace

NVSenzaSostituzione::NVSenzaSostituzione(const std::string& frammento)
{
    // The fragment is written before the release store, so a thread that reads the flag as true
    // also sees the whole fragment.
    frammentoAttivo = frammento;
    attivo.store(true, std::memory_order_release);
}

NVSenzaSostituzione::~NVSenzaSostituzione()
{
    attivo.store(false, std::memory_order_release);
}

bool NVSenzaSostituzione::vale(const char* percorso)
{
    // The path is compared as the caller wrote it: a relative path that lacks the fragment does
    // not match.
    return attivo.load(std::memory_order_acquire) && std::strstr(percorso, frammentoAttivo.c_str()) != nullptr;
}

extern "C" int renameat2(int da, const char* vecchio, int a, const char* nuovo, unsigned int modo) noexcept
{
    using Rinomina = int (*)(int, const char*, int, const char*, unsigned int);
    static const auto vera = reinterpret_cast<Rinomina>(::dlsym(RTLD_NEXT, "renameat2"));
    if ((modo & RENAME_NOREPLACE) != 0 && NVSenzaSostituzione::vale(nuovo)) {
        errno = EINVAL;
        return -1;
    }
    return vera(da, vecchio, a, nuovo, modo);
}

extern "C" int link(const char* vecchio, const char* nuovo) noexcept
{
    using Collega = int (*)(const char*, const char*);
    static const auto vera = reinterpret_cast<Collega>(::dlsym(RTLD_NEXT, "link"));
    if (NVSenzaSostituzione::vale(nuovo)) {
        errno = EPERM;
        return -1;
    }
    return vera(vecchio, nuovo);
}
