#pragma once

#include <functional>
#include <string>

// A file of a backup's own while it is being written: the dump on this
// computer, its copy beside its final name, the option file that gives the
// dump tool the password. Its name is a given start, six random letters or
// digits and a given ending; it is created empty, readable by its owner only,
// and held under an exclusive lock (flock) for as long as this object lives.
// The next backup, in this program or in another, thus tells a file still
// being written from one left behind by a program that ended without
// cleaning up: the system lets go of a lock when its holder ends, however it
// ends. The object removes its file when it goes, unless the file has taken
// its final name.
//
// It uses the system's calls alone: the copy's thread may still hold one
// while the program ends.
class NVParziale
{
public:
    // Creates the file; valido() is false when it could not, errno saying
    // why.
    NVParziale(const std::string& inizio, const std::string& fine);
    ~NVParziale();
    NVParziale(const NVParziale&) = delete;
    NVParziale& operator=(const NVParziale&) = delete;

    bool valido() const { return descrittore >= 0; }
    int file() const { return descrittore; }
    const std::string& percorso() const { return nome; }
    // Gives the file the name `finale`, replacing any file there, lets go
    // of it and puts the new name on the device (sincronizzaCartella); false,
    // errno saying why, when it could not do either.
    bool rinomina(const std::string& finale);
    // The same, but never replacing a file: false, errno EEXIST, when
    // `finale` exists, whenever it appeared. The name is taken in one step
    // that fails on a name taken (a rename that refuses to replace, or, on a
    // folder that has none, a second link removed after); the file stays
    // this object's when it could not. On a folder whose system has neither
    // (no rename that refuses to replace, no links) it is false, errno
    // ENOTSUP: the file cannot take a name there without the risk of
    // replacing one.
    bool colloca(const std::string& finale);
    // The same, in a folder that this program has just made and that no
    // other program writes into: on a folder whose system has neither way,
    // the file takes the name with a plain rename, after a look that finds
    // no file at that name (false, errno EEXIST, when it finds one).
    bool collocaInCartellaPropria(const std::string& finale);

    // Puts on the device the names in the folder of `file`, so that a file
    // that took its name there keeps it through a power cut; false, errno
    // saying why, when the folder could not be flushed. A folder whose
    // system cannot flush a folder (EINVAL) holds its names as well as it
    // can.
    static bool sincronizzaCartella(const std::string& file);

    // Whether `nome` is `inizio`, six letters or digits and `fine`: the name
    // of a file made from them.
    static bool nomeDi(const std::string& nome, const std::string& inizio, const std::string& fine);
    // Removes the plain files of `cartella` whose names `nostro` accepts and
    // whose lock nobody holds: those of backups that ended without cleaning
    // up. A file of another user, or on a folder that keeps no locks, stays.
    static void rimuoviAbbandonati(const std::string& cartella, const std::function<bool(const std::string&)>& nostro);

private:
    // Lets go of the file, which has taken the name `finale`, and flushes
    // that name.
    bool lascia(const std::string& finale);
    // colloca(), and on a folder with no way to refuse to replace, a plain
    // rename onto a free name when `propria`.
    bool prendiNome(const std::string& finale, bool propria);

    std::string nome;
    int descrittore = -1;
};
