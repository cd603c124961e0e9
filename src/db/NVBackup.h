#pragma once

#include "NVImpostazioni.h"

#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

// The work of a backup that needs no window: the dated names, the folders,
// the dump tool's command and its run, and the copies of the server's
// files. The dump tool gets an argument list, never a command line to
// split, and the database password through an option file only.
class NVBackup
{
public:
    // Why a dump failed, as the user is told.
    enum class Guasto {
        nessuno,
        strumento,       // the tool could not be started
        password,        // the database password cannot be handed to the tool
        scrittura,       // the dump could not be written in the backup folder
        temporaneo,      // the dump could not be written on this computer first
        irraggiungibile, // the server could not be reached or went away
        pieno,           // the server refused one more connection
        occupato,        // another workstation holds the archive
        permessi,        // the account may not read or lock what the dump needs
        silenzio,        // nothing came from the server for too long
        annullato,       // the user stopped it
        altro,
    };

    struct Esito {
        Guasto guasto = Guasto::nessuno;
        // The tool's own error text, or why it could not run: for the log.
        QString errore;
        bool riuscito() const { return guasto == Guasto::nessuno; }
    };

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

    // Enters the backup folder, creating its last level when missing, then
    // creates the dated folder and the database's folder in it. False when
    // any of them is missing afterwards or the folder cannot be written.
    static bool preparaCartelle(const QString& cartella, const QString& nomeBackup, const QString& nomeDb);

    // How long the dump may go without writing anything before the server is
    // taken for gone; the tool itself has no bound on its network reads.
    static constexpr int silenzioPredefinito = 30 * 1000;
    // How long the tool may take to start, and to end once it is stopped.
    static constexpr int avvioMassimo = 30 * 1000;
    static constexpr int arrestoMassimo = 5 * 1000;
    // The copy into the backup folder goes a piece of this size at a time.
    static constexpr qint64 pezzoCopia = 1024 * 1024;

    // How much of the dump has been copied into the backup folder.
    using Avanzamento = std::function<void(qint64 copiati, qint64 totale)>;
    // Writes one piece of the copy into the open file `file` in the backup
    // folder: all `quanti` bytes, or false with errno saying why. It runs in
    // the copy's own thread and may take as long as the folder does: a write
    // that hangs holds that thread alone. The plain one is scrivi(); a test
    // or a benchmark gives one that holds a write back or keeps a pace, and
    // then calls scrivi().
    using Scrittore = std::function<bool(int file, const char* dati, qint64 quanti)>;
    static bool scrivi(int file, const char* dati, qint64 quanti);

    // Refuses a password that the option file cannot carry (passwordAmmessa)
    // before anything runs. Removes what earlier backups that ended without
    // cleaning up left in the temporary folder, then runs the tool, the
    // event loop running meanwhile, until it ends, until its dump file has
    // not grown for `silenzioMs` milliseconds, or until `annullato` answers
    // true (asked every tenth of a second); a tool stopped then, or left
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
                      int silenzioMs = silenzioPredefinito, const std::function<bool()>& annullato = {},
                      const Avanzamento& avanzamento = {}, const Scrittore& scrittore = {});

    // Copies a finished dump to `fileFinale` in a thread of its own, through
    // `scrittore` (scrivi() when empty): first it removes the copies that
    // backups ended without cleaning up left in that folder, then it writes
    // into a file of this run's own beside the final one, flushed to its
    // device, which then replaces the final file. Meanwhile the event loop
    // runs; `avanzamento` is told 0 as the copy begins, then how far it has
    // gone, and `annullato` is asked, every tenth of a second. A stopped copy returns at once: its
    // thread is left to a write that may hang, and removes its file once the
    // write returns; once the file is on the device and taking its final
    // name the copy is no longer stopped. A copy that fails or is stopped
    // leaves no part of a dump in the folder, and an earlier dump of the day
    // stays as it was.
    static Esito copia(const QString& origine, const QString& fileFinale, const std::function<bool()>& annullato = {},
                       const Avanzamento& avanzamento = {}, const Scrittore& scrittore = {});

    // What the tool's error output says went wrong, by the error number it
    // quotes.
    static Guasto guastoDa(const QString& uscita);

    // Copies the plain files that stand directly in the source folder into
    // the target, never replacing a file there, in a thread of its own as
    // copia does: each through a file of its own beside the target, on the
    // device before it takes the target's name, so that no part of a file
    // is left under its name; the pass first removes such files that passes
    // ended without cleaning up left there. After the entry at position i
    // of n, the progress is i * fine / (n - 1), told in order; a list of
    // fewer than two entries reports no progress. A file that cannot be
    // copied is passed over. False when `annullato` stopped the pass.
    static bool copiaCartella(const QString& sorgente, const QString& destinazione, int fine,
                              const std::function<void(int)>& avanzamento, const std::function<bool()>& annullato = {},
                              const Scrittore& scrittore = {});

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
