#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The five connection settings of config.cfg, held as Latin-1 bytes.
// Each value keeps at most 254 bytes: a longer one is cut, never carried
// into the next setting.
struct NVImpostazioni {
    static constexpr int lunghezzaMassima = 254;
    // The settings file, in the working directory.
    static constexpr const char* nomeFile = "config.cfg";

    QByteArray serverAddr;
    QByteArray serverPort;
    QByteArray userLog;
    QByteArray userPwd;
    QByteArray dbName;
    // Why the settings file could not be read, naming it; empty when it was
    // read or is missing.
    QString illeggibile;

    // Defaults of a new file: this machine's host name, port 3306, user
    // root, no password, database "norvel".
    static NVImpostazioni predefinite();
    // Replaces the port of the defaults (tests point it at a port where
    // nothing listens); an empty one restores 3306.
    static void impostaPortaPredefinita(const QByteArray& porta);

    // Reads key/value line pairs, skipping a UTF-8 byte-order mark at the
    // start of the file; bracketed and bare keys are accepted, an
    // unknown key skips its value line, the last pair of a key wins and a
    // key missing from the file leaves its value as it was.
    void leggi(QIODevice& file);
    // Reads the settings file at `percorso` as leggi() does. A file that is
    // there but cannot be opened for reading (another user's, a folder) is
    // not taken for a missing one: the settings keep their values,
    // `illeggibile` says why with the system's reason, and it is logged;
    // false then. A missing file is no fault: nothing is read.
    bool carica(const QString& percorso);
    // Why these settings cannot be used to connect, empty when they can: the
    // file they come from could not be read, a port that is not a number,
    // an empty database name (when the connection is to the database).
    QString difetto(bool conDb = true) const;
    // Writes the ten lines in the fixed key order.
    void scrivi(QIODevice& file) const;
    // Replaces the settings file at `percorso` with these settings, under
    // the lock that every instance of the program takes, readable by its
    // owner alone. False (logged) when it could not be written: the previous
    // file is left as it was. A file there that cannot be read is never
    // replaced: it holds settings the program could not see.
    bool salva(const QString& percorso) const;
    // Writes the defaults when no file is at `percorso`.
    static bool creaSeManca(const QString& percorso);

    static QByteArray taglia(const QByteArray& valore);

    // The file holds the database password: only its owner may read or
    // write it. A file that other users may read or write is made private;
    // anything but a file (a folder of that name) is left alone.
    enum class Accesso {
        Privato,      // nothing to do (or no file yet)
        Ristretto,    // it was open to others and is private now
        NonRistretto, // it is open to others and cannot be changed
    };
    static Accesso rendiPrivato(const QString& percorso);
};
