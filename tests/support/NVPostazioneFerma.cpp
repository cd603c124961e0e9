/*
 * Runs a helper program as a child process and drives it through its pipes: complete lines on its
 * standard output are compared with an expected one, and a newline on its standard input lets it
 * go on. Lines read on the way to a match are kept in one list, and a later wait starts after the
 * last line consumed.
 */
#include "NVPostazioneFerma.h"

#include "NVConnessione.h"

#include <QElapsedTimer>

NVPostazioneFerma::NVPostazioneFerma(const QString& programma, const QString& cartella, const QString& modo)
{
    processo.setWorkingDirectory(cartella);
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.start(programma, {modo});
}

// A test that failed half-way leaves no workstation behind.
NVPostazioneFerma::~NVPostazioneFerma()
{
    if (processo.state() == QProcess::NotRunning)
        return;
    processo.kill();
    processo.waitForFinished();
}

bool NVPostazioneFerma::avviata()
{
    return processo.waitForStarted();
}

pid_t NVPostazioneFerma::pid() const
{
    return static_cast<pid_t>(processo.processId());
}

bool NVPostazioneFerma::attendi(const QString& attesa, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        while (processo.canReadLine()) {
            const QString riga = QString::fromUtf8(processo.readLine()).trimmed();
            righe << riga;
            if (riga == attesa)
                return true;
        }
        // Waits in slices of at most 200 ms, so that the outer loop checks the deadline again even
        // when nothing arrives.
        processo.waitForReadyRead(200);
    }
    return false;
}

void NVPostazioneFerma::prosegui()
{
    processo.write("\n");
}

bool NVPostazioneFerma::finita()
{
    // Reads the output up to that line before waiting for the exit.
    return attendi(QStringLiteral("FINE")) && processo.waitForFinished();
}

bool NVPostazioneFerma::lavoraAltrove(NVConnessione& altra)
{
    return altra.invia("LOCK TABLES fatture WRITE, articoli WRITE") &&
           altra.invia("UPDATE articoli SET stato=1 WHERE articoloID=3") &&
           altra.invia("INSERT INTO fatture (clienteID, data_fattura, numero, anno) "
                       "VALUES (1, '2026-12-14', 7, 2026)") &&
           altra.invia("UNLOCK TABLES");
}
