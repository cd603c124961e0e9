/*
 * Keeps the text of each Qt warning while passing every message on to the handler that was
 * installed before.
 */
#include "NVRigheRegistro.h"

#include <atomic>

namespace {

std::atomic<NVRigheRegistro*> attivo{nullptr};
std::atomic<QtMessageHandler> precedente{nullptr};

} // namespace

NVRigheRegistro::NVRigheRegistro(std::function<void(const QString& riga)> ascolta) : ascolta(std::move(ascolta))
{
    // Set before the handler is installed, and cleared after its removal, so that no warning in
    // between is missed.
    attivo = this;
    precedente = qInstallMessageHandler(annota);
}

NVRigheRegistro::~NVRigheRegistro()
{
    qInstallMessageHandler(precedente);
    attivo = nullptr;
}

QStringList NVRigheRegistro::righe(const QRegularExpression& modello) const
{
    const std::lock_guard<std::mutex> chiave(mutex);
    return scritte.filter(modello);
}

void NVRigheRegistro::annota(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo)
{
    if (NVRigheRegistro* registro = attivo; registro && tipo == QtWarningMsg) {
        const std::lock_guard<std::mutex> chiave(registro->mutex);
        registro->scritte.append(testo);
        // Runs with the mutex held, so the listener must not call righe() or write a warning
        // itself.
        if (registro->ascolta)
            registro->ascolta(testo);
    }
    if (const QtMessageHandler avanti = precedente)
        avanti(tipo, contesto, testo);
}
