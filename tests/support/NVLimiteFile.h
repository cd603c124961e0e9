#pragma once

#include <sys/resource.h>

// While it lives, no file this process writes may grow beyond `byte`: a
// write past it fails (EFBIG) as a full disk or a quota would refuse it,
// without the signal that would end the process.
class NVLimiteFile
{
public:
    explicit NVLimiteFile(rlim_t byte);
    ~NVLimiteFile();
    NVLimiteFile(const NVLimiteFile&) = delete;
    NVLimiteFile& operator=(const NVLimiteFile&) = delete;

private:
    rlimit prima{};
    void (*segnale)(int) = nullptr;
};
