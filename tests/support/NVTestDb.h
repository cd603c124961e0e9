#pragma once

#include "NVConnessione.h"
#include "NVImpostazioni.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A database of a test's own on the private test server, with a working
// directory of its own holding a config.cfg that points at it. The
// constructor makes that directory current; the destructor drops the
// database and goes back.
class NVTestDb
{
public:
    explicit NVTestDb(bool creaDatabase = true);
    ~NVTestDb();
    NVTestDb(const NVTestDb&) = delete;
    NVTestDb& operator=(const NVTestDb&) = delete;

    // The settings of the test account, on the test database.
    NVImpostazioni impostazioni() const;
    QString nome() const { return QString::fromLatin1(nomeDb); }
    QString cartella() const { return dir.path(); }

    // Copies the program's runtime files (query/, pic/, texts) into the
    // working directory.
    void installaFile() const;
    // Creates the tables and rows of a new database from the real script.
    void creaTabelle();

    // A second workstation: a raw connection of its own to the test database.
    std::unique_ptr<NVConnessione> altraPostazione() const;
    // Runs a statement on a fresh connection; fails the test when refused.
    void esegui(const QByteArray& istruzione) const;
    // First column of the first row, "<NULL>" for a NULL, "<nessuna riga>".
    QString valore(const QByteArray& istruzione) const;
    // Every row as "a|b|c".
    QStringList righe(const QByteArray& istruzione) const;
    // Every row as its list of fields.
    QList<QStringList> campi(const QByteArray& istruzione) const;

    static QString cartellaShare();
    static NVImpostazioni server();

private:
    QTemporaryDir dir;
    QString precedente;
    QByteArray nomeDb;
};
