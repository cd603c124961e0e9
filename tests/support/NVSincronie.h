#pragma once

#include <QString>

// While one lives, every flush (fsync) of this process is recorded before it
// is made: a folder's with the names it held then, a file's with the name it
// had then. A test asks afterwards whether a file was on the device before
// it took its name, and whether a name (a file's or a folder's) was on the
// device in its folder.
class NVSincronie
{
public:
    // Forgets what an earlier one recorded.
    NVSincronie();
    ~NVSincronie();
    NVSincronie(const NVSincronie&) = delete;
    NVSincronie& operator=(const NVSincronie&) = delete;

    // Whether the folder of `percorso` was flushed while it held that name.
    bool nomeSincronizzato(const QString& percorso) const;
    // Whether the file now at `percorso` was flushed while it had another
    // name: its data were on the device before it took this one.
    bool sincronizzatoPrimaDelNome(const QString& percorso) const;
};
