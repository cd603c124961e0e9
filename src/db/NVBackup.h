#pragma once

#include "NVCartella.h"
#include "NVImpostazioni.h"
#include "NVInDisparte.h"

#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QProcess;

// The work of a backup that needs no window: the dated names, the folders,
// the dump tool's command and its run, and the copies of the server's
// files. The dump tool gets an argument list, never a command line to
// split, and the database password through an option file only.
class NVBackup
{
public:
    // Why a backup failed, as the user is told.
    enum class Guasto {
        nessuno,
        introvabile,     // no dump tool was found
        cartella,        // the backup folder cannot be used
        strumento,       // the tool could not be started
        password,        // the database password cannot be handed to the tool
        scrittura,       // the dump could not be written in the backup folder
        discoPieno,      // no room for the dump in the backup folder
        temporaneo,      // the dump could not be written on this computer first
        irraggiungibile, // the server could not be reached or went away
        pieno,           // the server refused one more connection
        bloccato,        // the account is locked on the server (a restore under way)
        occupato,        // another workstation holds the archive
        permessi,        // the account may not read or lock what the dump needs
        silenzio,        // nothing came from the server for too long
        muta,            // a folder did not answer
        incerto,         // a folder stopped answering while the dump took its name
        avvio,           // the system made no thread for a copy
        mancanti,        // some of the server's files were not copied (Esito::mancati)
        annullato,       // the user stopped it
        altro,
    };

    // Why a file of the server was not copied.
    enum class Motivo {
        pieno,         // no room left in the folder
        nomePreso,     // a folder, a link or another kind of file has its name
        sostituirebbe, // the folder cannot place a file without the risk of replacing one
        lettura,       // the server's file could not be read
        scrittura,     // the copy could not be written
    };

    struct Mancato {
        // The folder the file could not be written into, or read from.
        QString cartella;
        // Empty: the source folder `cartella` is there but could not be
        // listed, and none of its files was copied (Motivo::lettura).
        QString nome;
        Motivo motivo = Motivo::scrittura;
    };

    struct Esito {
        Guasto guasto = Guasto::nessuno;
        // The tool's own error text, or why it could not run: for the log.
        QString errore;
        // The folder that could not be used or did not answer.
        QString cartella;
        // The server's files not copied, in the order of the passes.
        QList<Mancato> mancati;
        bool riuscito() const { return guasto == Guasto::nessuno; }
    };

    // The folders a backup has made, shared by the threads of its steps.
    class CartelleNuove;
    // A record of the folders a backup makes, for Sorveglianza::nuove.
    static std::shared_ptr<CartelleNuove> nuoveCartelle();
    // The backup is over. Unless it `riuscito`, the folders it made that are
    // empty are removed, the innermost first, once no step's thread holds
    // them any longer: at once in a thread of their own, or by the last
    // thread left in a call that hangs, once that call returns. Never a
    // folder it did not make, never one with something in it.
    static void congeda(std::shared_ptr<CartelleNuove> nuove, bool riuscito);

    // "bak_" and the date as yyyy-MM-dd.
    static QString nome(const QDate& data);

    // The dump tool: mysqldump or mariadb-dump in the "bin" folder of the
    // MySQL folder, else on the PATH; empty when there is none.
    static QString trovaStrumento(const QString& cartellaMysql);

    // The option file first, then the options of a dump that locks nothing,
    // the connection options, the result file and the database name last;
    // the password is not among them.
    static QStringList argomenti(const NVImpostazioni& imp, const QString& fileOpzioni, const QString& fileRisultato);
    // The option file that gives the tool the password. The value is quoted
    // and its backslashes, quotes, tabs, backspaces, line feeds and carriage
    // returns escaped: the tool's reader gives back every other byte as it
    // is, "#" and ";" included.
    static QByteArray opzioni(const QByteArray& password);
    // Whether the option file can carry the password exactly: no NUL byte,
    // and a line short enough for the tool's reader (4 kB).
    static bool passwordAmmessa(const QByteArray& password);

    // How long the dump may go without writing anything before the server is
    // taken for gone; the tool itself has no bound on its network reads.
    static constexpr int silenzioPredefinito = 30 * 1000;
    // How long the tool may take to start, and to end once it is stopped.
    static constexpr int avvioMassimo = 30 * 1000;
    static constexpr int arrestoMassimo = 5 * 1000;

    // How much of the dump has been copied into the backup folder.
    using Avanzamento = std::function<void(qint64 copiati, qint64 totale)>;
    // How the copy writes into the backup folder, and the calls on a folder
    // as a test sees them (NVCartella).
    using Scrittore = NVCartella::Scrittore;
    using Passo = NVInDisparte::Passo;
    using Varco = NVInDisparte::Varco;

    // What the window gives the steps of a backup that touch a folder
    // (NVCartella::Sorveglianza), with the folders this backup has made:
    // preparaCartella and the passes of copiaCartella record them, each step
    // holds them while its thread runs (congeda). None: a preparation given up removes those it made,
    // nothing else does.
    struct Sorveglianza : NVCartella::Sorveglianza {
        std::shared_ptr<CartelleNuove> nuove;
    };

    // Looks for the dump tool (trovaStrumento) in a thread of its own while
    // the event loop runs, and gives its path in `strumento`; introvabile
    // when there is none.
    static Esito cercaStrumento(const QString& cartellaMysql, const Sorveglianza& sorveglianza, QString& strumento);
    // In a thread of its own while the event loop runs: enters the backup
    // folder, creating its last level when missing, its name put on the
    // device and recorded in the sorveglianza's `nuove`. Guasto::cartella
    // when it is missing afterwards or cannot be written. The day's folders
    // are not made here: each copy of the server's files makes its own, when
    // it has a file to put there (copiaCartella). A preparation that fails
    // or is given up removes, once its call returns, the empty folder it
    // made, unless `nuove` holds it for the backup (congeda).
    static Esito preparaCartella(const QString& cartella, const Sorveglianza& sorveglianza = {});

    // Refuses a password that the option file cannot carry (passwordAmmessa)
    // before anything runs. Removes what earlier backups that ended without
    // cleaning up left in the temporary folder, then runs the tool, the
    // event loop running meanwhile, until it ends, until its dump file has
    // not grown for `silenzioMs` milliseconds, or until the user stops it
    // (asked every tenth of a second); a tool stopped then, or left
    // behind by the program's end, is killed. A tool that does not start within
    // avvioMassimo is a tool that cannot start. The tool cannot be given a
    // bound on its wait for a table another workstation holds: a dump found
    // waiting for one when it falls silent has found the archive in use.
    // The tool writes into a file of this run's own in the computer's
    // temporary folder, so that its reads of the archive never wait for a
    // slow backup folder (a USB stick, a network folder); only once it has
    // ended is the dump copied into place (copia). The temporary file is
    // removed whatever happens. The dump is readable by its owner only. A
    // failure goes to the program's log (standard error) with the tool's own
    // text.
    static Esito dump(const QString& programma, const NVImpostazioni& imp, const QString& fileFinale,
                      const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment(),
                      int silenzioMs = silenzioPredefinito, const Sorveglianza& sorveglianza = {},
                      const Avanzamento& avanzamento = {});

    // Copies a finished dump to `fileFinale` in a thread of its own: first it
    // removes the copies that backups ended without cleaning up left in that
    // folder, then it writes into a file of this run's own beside the final
    // one, flushed to its device, which then replaces the final file, and the
    // folder's new name is flushed too. Meanwhile the event loop runs;
    // `avanzamento` is told 0 as the copy begins, then how far it has gone,
    // every tenth of a second. A copy stopped or given up returns at once:
    // its thread is left to a call that may hang, and removes its file once
    // the call returns. Once the file is on the device and taking its final
    // name the copy is no longer stopped; given up then, when the folder
    // does not answer, it is incerto. A copy that fails or is stopped leaves
    // no part of a dump in the folder, and an earlier dump of the day stays
    // as it was.
    static Esito copia(const QString& origine, const QString& fileFinale, const Sorveglianza& sorveglianza = {},
                       const Avanzamento& avanzamento = {});

    // What the tool's error output says went wrong, by the error number it
    // quotes.
    static Guasto guastoDa(const QString& uscita);

    // Copies the plain files that stand directly in the source folder into
    // the target, `sottocartella` of the backup folder `cartella`, never
    // replacing a file there, in a thread of its own as copia does, from the
    // listing of the source on. Only once the source is found to hold a plain
    // file does the pass make the target's levels that are missing, the
    // outermost first, each name put on the device and recorded in the
    // sorveglianza's `nuove`; never the backup folder itself. Each file goes
    // through a file of its own beside the target, on the device before it
    // takes the target's name, which it takes only while no file has it. The pass first removes
    // such files that passes ended without cleaning up left there. After the
    // entry at position i of n (".", ".." and the folders among them), the
    // progress is i * fine / (n - 1), told in order; a list of fewer than two
    // entries reports no progress. A plain file already at a copy's name is
    // kept, and counts as copied: it is the day's earlier copy. A file that
    // cannot be copied does not stop the pass: the pass is then
    // Guasto::mancanti, each such file in Esito::mancati. On a target whose
    // system cannot refuse to replace a file, the files take their names by a
    // plain rename only in a folder the backup has made (the sorveglianza's
    // `nuove`); elsewhere they are Motivo::sostituirebbe. A source that is
    // not here (the server is on another computer) has nothing to copy; one
    // that is here but cannot be listed (no permission, an I/O error) is
    // Guasto::mancanti, with a Mancato of no name for the folder.
    static Esito copiaCartella(const QString& sorgente, const QString& cartella, const QString& sottocartella, int fine,
                               const std::function<void(int)>& avanzamento, const Sorveglianza& sorveglianza = {});

private:
    static Esito esegui(const QString& programma, const NVImpostazioni& imp, const QString& file,
                        const QProcessEnvironment& base, int silenzioMs, const std::function<bool()>& annullato);
    static Guasto attendi(QProcess& processo, const QString& file, int silenzioMs,
                          const std::function<bool()>& annullato, const std::function<Guasto()>& perche);
    // Why a dump writes nothing: occupato when a dump of this database waits
    // for a table, else silenzio.
    static Guasto causaSilenzio(const NVImpostazioni& imp);
    static Esito fallito(Guasto guasto, const QString& errore);
};
