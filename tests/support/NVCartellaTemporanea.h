#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

// The computer's temporary folder, for as long as this lives, is a folder of
// the test's own: what a backup or a printout leaves there can be seen.
struct NVCartellaTemporanea {
    QTemporaryDir dir;
    QByteArray prima = qgetenv("TMPDIR");

    NVCartellaTemporanea();
    ~NVCartellaTemporanea();
    NVCartellaTemporanea(const NVCartellaTemporanea&) = delete;
    NVCartellaTemporanea& operator=(const NVCartellaTemporanea&) = delete;
    QStringList contenuto() const;
};
