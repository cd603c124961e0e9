#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <mutex>

// While one lives, the lines the program writes to its log (its warnings,
// from any thread) are kept as they are written, and go on to QtTest as
// ever: its ignoreMessage() and its output see them all the same. One at a
// time.
class NVRigheRegistro
{
public:
    // `ascolta`, when given, is shown each line as it is written, on the
    // thread that writes it: a test notes there what it sees at that moment.
    explicit NVRigheRegistro(std::function<void(const QString& riga)> ascolta = {});
    ~NVRigheRegistro();
    NVRigheRegistro(const NVRigheRegistro&) = delete;
    NVRigheRegistro& operator=(const NVRigheRegistro&) = delete;

    // The lines kept that match `modello`, in the order written.
    QStringList righe(const QRegularExpression& modello) const;

private:
    static void annota(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo);

    const std::function<void(const QString& riga)> ascolta;
    mutable std::mutex mutex;
    QStringList scritte;
};
