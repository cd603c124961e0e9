#pragma once

#include "NVImpostazioni.h"

// Whether the rows from a server travel compressed (the client's compressed
// protocol): on a line to another computer a long read of `articoli` (the
// backup's dump, a warehouse listing) ends several times sooner, and every
// workstation's invoice, D.D.T. and loading saves, which wait for such a read
// to end, wait that much less. A server on this computer is read without:
// there is no line to spare there, only processor time to spend.
class NVCompressione
{
public:
    // False when the settings name a server on this computer: by no name,
    // as localhost, by its loopback address (127.0.0.1, ::1) or by this
    // computer's own name; true for any other.
    static bool perServer(const NVImpostazioni& imp);
};
