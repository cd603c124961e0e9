#pragma once

#include "NVImpostazioni.h"

#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

// The work of a backup that needs no window: the dated names, the folders,
// the dump tool's command and its run, and the copies of the server's
// files. The dump tool gets an argument list, never a command line to
// split, and the database password through its environment only.
class NVBackup
{
public:
    struct Esito {
        bool riuscito = false;
        // The tool's own error text, or why it could not run.
        QString errore;
    };

    // "bak_" and the date as yyyy-MM-dd.
    static QString nome(const QDate& data);

    // The dump tool: mysqldump or mariadb-dump in the "bin" folder of the
    // MySQL folder, else on the PATH; empty when there is none.
    static QString trovaStrumento(const QString& cartellaMysql);

    // The option file first, then the connection options, the result file
    // and the database name last; the password is not among them.
    static QStringList argomenti(const NVImpostazioni& imp, const QString& fileOpzioni, const QString& fileRisultato);
    // The option file that gives the tool the password.
    static QByteArray opzioni(const QByteArray& password);

    // Enters the backup folder, creating its last level when missing, then
    // creates the dated folder and the database's folder in it. False when
    // any of them is missing afterwards or the folder cannot be written.
    static bool preparaCartelle(const QString& cartella, const QString& nomeBackup, const QString& nomeDb);

    // How long a dump may take before the tool is taken for hung.
    static constexpr int limitePredefinito = 10 * 60 * 1000;

    // Runs the tool and waits for it at most `limiteMs` milliseconds; a tool
    // still running then is killed and the dump fails with a text that says
    // so. The dump is
    // written into a file of this run's own beside the final file and
    // replaces it only when the tool succeeded and wrote something, so a
    // failed run leaves an earlier dump of the day as it was. The dump is
    // readable by its owner only.
    static Esito dump(const QString& programma, const NVImpostazioni& imp, const QString& fileFinale,
                      const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment(),
                      int limiteMs = limitePredefinito);

    // Copies the plain files that stand directly in the source folder into
    // the target, never replacing a file there. After the entry at position
    // i of n, the progress is i * fine / (n - 1); a list of fewer than two
    // entries reports no progress.
    static void copiaCartella(const QString& sorgente, const QString& destinazione, int fine,
                              const std::function<void(int)>& avanzamento);
};
