#pragma once

#include <atomic>

// While `attivo` holds, the system makes no thread of the C++ library's
// (those of the works on a folder, NVInDisparte) as when it has run out of
// them; Qt's own threads, its painting's among them, are made.
class NVSenzaThread
{
public:
    static std::atomic<bool> attivo;
};
