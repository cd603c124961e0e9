/*
 * Ties an object's place in the list of pending writes to its construction, copy, assignment and
 * destruction.
 */
#include "NVTitolareSospese.h"

#include "NVScrittura.h"
#include "NVSospese.h"

NVTitolareSospese::NVTitolareSospese()
{
    NVSospese::iscrivi(static_cast<const NVScrittura*>(this));
}

// A copy enrols its own address and takes nothing from the source here.
NVTitolareSospese::NVTitolareSospese(const NVTitolareSospese&) : NVTitolareSospese() {}

// Runs before the members of the NVScrittura are assigned over.
NVTitolareSospese& NVTitolareSospese::operator=(const NVTitolareSospese& altro)
{
    // Self-assignment replaces nothing.
    if (this != &altro)
        NVSospese::consegna(static_cast<const NVScrittura*>(this)->sospeseElencate());
    return *this;
}

NVTitolareSospese::~NVTitolareSospese()
{
    NVSospese::cancella(static_cast<const NVScrittura*>(this));
}
