#pragma once

#include "NVImpostazioni.h"
#include "NVScrittura.h"

#include <QList>
#include <QStringList>

// The writes whose outcome was still unknown when the program ended, kept
// for the next start to look up and tell (NVSospese). They are kept in the
// file `nomeFile` of the working directory, beside config.cfg, one write a
// line with the server ("host:port") and the database it was sent to: a
// write is looked up only on the database it was sent to, never taken as
// not written on another. Every field is percent-encoded, so any
// description round-trips and a line holds no space but its separators.
//
// Every instance of the program started in that directory shares the file:
// each change is made under its lock (NVFileCondiviso), and a rewrite that
// fails leaves the file as it was. A line this version cannot read is kept
// as it is.
class NVSospeseConservate
{
public:
    static constexpr const char* nomeFile = "scritture_sospese.txt";

    // Adds `sospese`, sent to the database of `imp`; false (logged) when
    // the file could not be rewritten with them.
    static bool aggiungi(const NVImpostazioni& imp, const QList<NVScrittura::Sospesa>& sospese);
    // The writes kept for the database of `imp`, in the order they were
    // added; the file is left as it is.
    static QList<NVScrittura::Sospesa> leggi(const NVImpostazioni& imp);
    // Takes out the writes of these tokens, whatever database they were
    // sent to; false (logged) when the file could not be rewritten.
    static bool togli(const QStringList& gettoni);
};
