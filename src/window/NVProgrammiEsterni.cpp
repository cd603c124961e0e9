/*
 * Looks for desktop programs on the PATH and opens the manual in a separate process without
 * blocking the window. apriManuale reports a missing file or opener at once through the callback;
 * otherwise the process's signals report the outcome later, and the destruction of the parent ends
 * the process silently.
 */
#include "NVProgrammiEsterni.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// How long an opener killed with the window may take to be gone.
constexpr int millisecondiFine = 5000;

// The context is fixed, so translations of these texts must be filed under NVFinestra.
QString tradotto(const char* testo)
{
    return QCoreApplication::translate("NVFinestra", testo);
}

} // namespace

// The order is the preference: trova stops at the first name it finds.
const QStringList NVProgrammiEsterni::calcolatrici{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                                   QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
                                                   QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};

const QStringList NVProgrammiEsterni::rubriche{QStringLiteral("gnome-contacts"), QStringLiteral("kaddressbook")};

QString NVProgrammiEsterni::trova(const QStringList& candidati)
{
    for (const QString& nome : candidati) {
        const QString percorso = QStandardPaths::findExecutable(nome);
        if (!percorso.isEmpty())
            return percorso;
    }
    return QString();
}

QString NVProgrammiEsterni::fileManuale(const QString& cartellaLavoro)
{
    return cartellaLavoro + QStringLiteral("/docs/it/index.html");
}

void NVProgrammiEsterni::apriManuale(const QString& cartellaLavoro, QObject* genitore, const Esito& esito)
{
    const QString file = fileManuale(cartellaLavoro);
    if (!QFileInfo::exists(file)) {
        esito(tradotto("Manuale non trovato!\n") + file);
        return;
    }
    const QString senzaBrowser = tradotto("Nessun browser disponibile per aprire il manuale!\n") + file;
    const QString apritore = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (apritore.isEmpty()) {
        esito(senzaBrowser);
        return;
    }
    auto* processo = new QProcess(genitore);
    processo->setProgram(apritore);
    processo->setArguments({file});
    processo->setStandardOutputFile(QProcess::nullDevice());
    processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(processo, &QProcess::finished, processo,
                     [processo, esito, senzaBrowser](int codice, QProcess::ExitStatus stato) {
                         // The object is still emitting this signal, so it is deleted later from
                         // the event loop.
                         processo->deleteLater();
                         esito(stato == QProcess::NormalExit && codice == 0 ? QString() : senzaBrowser);
                     });
    QObject::connect(processo, &QProcess::errorOccurred, processo,
                     [processo, esito, senzaBrowser](QProcess::ProcessError errore) {
                         // A crash also emits finished, which reports it; only a failed start has
                         // no finished after it. Without this test a crash would call esito twice.
                         if (errore != QProcess::FailedToStart)
                             return;
                         processo->deleteLater();
                         esito(senzaBrowser);
                     });
    // Closed while the opener still runs, the window is told nothing: its
    // answer would reach a window half gone. The opener is ended with it.
    QObject::connect(genitore, &QObject::destroyed, processo, [processo] {
        // Disconnecting comes first, or the kill would emit finished and call esito. The process
        // is still alive here, since QObject emits destroyed before deleting its children.
        processo->disconnect();
        processo->kill();
        processo->waitForFinished(millisecondiFine);
    });
    // Started last, so that even an immediate failure finds its handler connected.
    processo->start();
}
