#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QLockFile>
#include <QString>

// A small file of the working directory that every instance of the program
// started there reads and rewrites (the settings, the sessions left on the
// server). A change is read, made and written back while this object holds
// the lock file beside it, which all the instances take, so two instances
// never overwrite each other's change. A rewrite replaces the file whole or
// not at all: a write that fails leaves the previous file as it was, and
// the failure is logged.
class NVFileCondiviso
{
public:
    // The longest wait for another instance's change, in milliseconds.
    static constexpr int millisecondiAttesa = 5000;

    explicit NVFileCondiviso(const QString& percorso);
    NVFileCondiviso(const NVFileCondiviso&) = delete;
    NVFileCondiviso& operator=(const NVFileCondiviso&) = delete;

    // Takes the lock, waiting at most millisecondiAttesa; false (logged)
    // when another instance holds it longer or it cannot be made. The lock
    // is held until this object goes.
    bool blocca();
    bool esiste() const;
    // The file's contents, empty when it is missing or unreadable.
    QByteArray leggi() const;
    // Replaces the file with `contenuto`, given `permessi` from its first
    // byte on. False when any step fails: the previous file is untouched.
    bool scrivi(const QByteArray& contenuto, QFileDevice::Permissions permessi = {});
    bool rimuovi();
    // Why the last blocca, scrivi or rimuovi failed.
    QString errore() const { return ultimoErrore; }

private:
    bool fallito(const QString& motivo);

    QString percorso;
    QLockFile lock;
    QString ultimoErrore;
};
