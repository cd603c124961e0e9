#pragma once

#include "NVCartella.h"

#include <QString>
#include <functional>
#include <memory>

class NVParziale;

// The calls a printout makes on the folder its PDF goes to (the documents
// folder, or the one the user chose), each run in a thread of its own as a
// backup's are (NVInDisparte): a folder that stalls (a network folder) holds
// that thread alone, the window's event loop turns meanwhile, and the busy
// window that waits can stop the printout at any step. The pages are drawn
// first into a file of the computer's temporary folder; only once that file
// is a whole PDF is it copied beside its final name into a file of its own,
// put on the device, and given the name, never in place of another file
// (NVParziale::colloca), unless the user chose that file. A copy stopped or
// failed leaves nothing in the folder: a call left hanging removes its file
// once it returns.
class NVCartellaDocumenti
{
public:
    enum class Fine {
        fatto,
        annullato,     // the user stopped it
        muta,          // a call on the folder did not return within the bound
        incerta,       // the folder stopped answering while the file took its name
        piena,         // no room in the folder (a full disk, a quota, a size limit)
        sostituirebbe, // the folder cannot give a file its name without the risk of replacing another
        fallita,       // any other failure of the folder
        nonAvviata,    // the system made no thread for it
    };

    struct Esito {
        Fine fine = Fine::fatto;
        // The folder that failed or did not answer.
        QString cartella;
        // The file proposed, or the one the document took.
        QString percorso;
        // Why it failed, for the log.
        QString errore;
        bool riuscito() const { return fine == Fine::fatto; }
    };

    // Where the file the pages are drawn into is to go.
    struct Destinazione {
        QString cartella;
        // The document's name (NVFileDocumento::pulito makes the file's), or
        // with `scelto` the name of the file the user chose, which it
        // replaces.
        QString nome;
        bool scelto = false;
    };

    using Avanzamento = std::function<void(qint64 copiati, qint64 totale)>;

    // Makes the folder when it is missing (its parent must be there), then
    // looks for the first name of `nome` free in it (NVFileDocumento::primoLibero),
    // the path proposed.
    static Esito prepara(const QString& cartella, const QString& nome, const NVCartella::Sorveglianza& sorveglianza);

    // Copies `origine`, a whole PDF, to its destination, telling
    // `avanzamento` how far the copy has gone every tenth of a second; the
    // path the document took.
    static Esito colloca(const QString& origine, const Destinazione& destinazione,
                         const NVCartella::Sorveglianza& sorveglianza, const Avanzamento& avanzamento = {});

    // A new file in the computer's temporary folder to draw the pages into,
    // held as a backup's own files are; those that printouts of a program
    // that ended without cleaning up left there are removed first. Null, errno
    // saying why, when none can be made.
    static std::unique_ptr<NVParziale> fileTemporaneo();

    // Whether a write into the open file `file` finds no room (a full disk, a
    // quota, a size limit): tried with a few megabytes, then undone.
    static bool senzaSpazio(int file);
    // Whether the error number says that.
    static bool spazioFinito(int errore);
};
