/*
 * Drives a second copy of the running executable over its standard streams. The parent starts the
 * child and waits for the line PRONTA; later it writes to the child's input to end the work, then
 * parses the rows the child prints before it exits. In the child, a counter works on the main
 * window inside an event loop, and its actions are printed once the loop quits. The argument, the
 * ready line and the row format must stay the same on both sides.
 */
#include "NVAltraPostazione.h"

#include "NVFinestra.h"
#include "NVsql.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int pezziInVendita = 5000;
constexpr int attesaMassima = 60000; // ms, for its start and for its end

} // namespace

NVAltraPostazione::~NVAltraPostazione()
{
    if (processo.state() != QProcess::NotRunning) {
        processo.kill();
        processo.waitForFinished(attesaMassima);
    }
}

bool NVAltraPostazione::avvia(const QString& cartella)
{
    processo.setWorkingDirectory(cartella);
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("postazione")});
    // The bound applies to each wait, not to the whole start. Data without a newline keeps the
    // loop going; a timeout or the child's exit ends it.
    while (!processo.canReadLine() && processo.waitForReadyRead(attesaMassima)) {
    }
    if (processo.readLine().trimmed() == "PRONTA")
        return true;
    std::fprintf(stderr, "the other workstation did not start its work\n");
    return false;
}

std::vector<NVBanco::Azione> NVAltraPostazione::ferma()
{
    // Returned empty on failure, so an empty list does not prove that the counter was idle.
    std::vector<NVBanco::Azione> azioni;
    processo.write("fine\n");
    processo.closeWriteChannel();
    if (!processo.waitForFinished(attesaMassima) || processo.exitCode() != 0) {
        std::fprintf(stderr, "the other workstation did not end cleanly\n");
        return azioni;
    }
    // "start ms kind text", the text percent-encoded.
    for (const QByteArray& riga : processo.readAllStandardOutput().split('\n')) {
        // Percent-encoding leaves no space or newline in the text, so a row splits into four
        // fields, the last one empty when the action succeeded.
        const QList<QByteArray> campi = riga.split(' ');
        // The output ends with a newline, so the split leaves a last empty piece, dropped here.
        if (campi.size() < 3)
            continue;
        NVBanco::Azione a;
        a.inizio = campi.at(0).toLongLong();
        a.ms = campi.at(1).toDouble();
        a.fattura = campi.at(2) == "1";
        if (campi.size() > 3)
            a.errore = QString::fromUtf8(QByteArray::fromPercentEncoding(campi.at(3)));
        azioni.push_back(a);
    }
    return azioni;
}

bool NVAltraPostazione::richiesta(int argc, char** argv)
{
    return argc > 1 && QByteArray(argv[1]) == "postazione";
}

int NVAltraPostazione::esegui()
{
    NVBanco::rispondiAiDialoghi();
    const NVImpostazioni imp = NVsql(nullptr).getImpostazioni();
    NVFinestra finestra;
    if (!finestra.isAvviato())
        return 1;
    NVBanco banco(finestra, NVBanco::pezzi(imp, pezziInVendita, 1), 50);
    // Anything on standard input, or its end, ends the work.
    QEventLoop ciclo;
    QSocketNotifier ingresso(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&ingresso, &QSocketNotifier::activated, &ciclo, &QEventLoop::quit);
    banco.avvia();
    std::printf("PRONTA\n");
    // Output to a pipe is held in a buffer; without the flush the parent would wait in avvia for a
    // line not yet sent.
    std::fflush(stdout);
    ciclo.exec();
    banco.ferma();
    for (const NVBanco::Azione& a : banco.azioni())
        std::printf("%lld %.1f %d %s\n", a.inizio, a.ms, a.fattura ? 1 : 0,
                    a.errore.toUtf8().toPercentEncoding().constData());
    return 0;
}
