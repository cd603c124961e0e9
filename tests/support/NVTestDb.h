#pragma once

#include "NVCampoLetto.h"
#include "NVConnessione.h"
#include "NVImpostazioni.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A database of a test's own on the private test server, with a working
// directory of its own holding a config.cfg that points at it. The
// constructor makes that directory current; the destructor drops the
// database and goes back. It is used from the test's own thread only (it
// fails the test and reports through QtTest, and every connection it opens
// is one of the program's own): another thread that plays a workstation
// uses NVSentinella.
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

    // Backs up the database as `imp` reaches it, with the backup's dump
    // tool, into a file of this test's folder: empty when the copy holds
    // the program's tables and rows, else why it does not.
    QString copiaDiProva(const NVImpostazioni& imp) const;
    // Copies the program's runtime files (query/, pic/, texts) into the
    // working directory.
    void installaFile() const;
    // Creates the tables and rows of a new database from the real script.
    // Fails the test and returns false when refused: QVERIFY(db.creaTabelle()).
    [[nodiscard]] bool creaTabelle();
    // The tables plus company 1 "Calzature Rossi": the database of a shop in
    // use, where the main window opens straight away. QVERIFY(db.pronto()).
    [[nodiscard]] bool pronto();
    // A shop at work: pronto() plus customer 1 Rossi, supplier 1 Verdi, the
    // type "Borse" (a plain quantity), pieces 1 and 3 in stock and 2 and 4
    // sold, invoice 5 and D.D.T. 4 of 2026. QVERIFY(db.negozio()).
    [[nodiscard]] bool negozio();
    // The working directory's config.cfg leads to this database through
    // `porta` on this machine (a proxy in front of the test server).
    void attraverso(int porta) const;
    // The runtime files, a shop at work (negozio()) and config.cfg leading
    // to it through `porta`: the program of a window test behind a proxy.
    // QVERIFY(db.negozioAttraverso(proxy.porta())).
    [[nodiscard]] bool negozioAttraverso(int porta);

    // A second workstation: a raw connection of its own to the test database.
    std::unique_ptr<NVConnessione> altraPostazione() const;
    // The same once `istruzione` has been run (none when empty), holding
    // this database's named lock `suffisso` (none when empty); null, with
    // the test failed, when the lock is refused: QVERIFY(altra).
    std::unique_ptr<NVConnessione> altraPostazione(const QByteArray& istruzione, const QString& suffisso) const;
    // Takes this database's named lock `nome()` + `suffisso` (".fatture") on
    // that connection; fails the test and returns false unless granted:
    // QVERIFY(db.prendiLock(*altra, ".carico")).
    [[nodiscard]] bool prendiLock(NVConnessione& conn, const QString& suffisso) const;
    // The same as a question: true when granted, false while another holds
    // it, the test going on either way.
    [[nodiscard]] bool provaLock(NVConnessione& conn, const QString& suffisso) const;
    // Waits until the server says this database's named lock `nome()` +
    // `suffisso` is free, as it is once it has ended the session of a
    // workstation that held it and closed its connection (a moment after the
    // client): up to NVTest::limiteEvento, failing the test and returning
    // false otherwise: QVERIFY(db.attendiLibero(".fatture")).
    [[nodiscard]] bool attendiLibero(const QString& suffisso) const;
    // Runs a statement on a fresh connection; fails the test (and returns
    // false) when refused.
    bool esegui(const QByteArray& istruzione) const;
    // Makes the server refuse every insert, update and delete on the table
    // with the message "scrittura rifiutata", as a full disk or a lost right
    // would: the save paths' errors without faking the server.
    bool rifiutaScritture(const QByteArray& tabella) const;
    // The table takes writes again: the triggers of rifiutaScritture gone.
    bool accettaScritture(const QByteArray& tabella) const;
    // The sessions that a workstation reaching the server through `porta`
    // left there (a connection given up) are ended as the program's next
    // connection through it ends them, and waited gone with what they held
    // (up to NVTest::limiteEvento); fails the test and returns false
    // otherwise: QVERIFY(db.finisciLasciate(proxy.porta())).
    [[nodiscard]] bool finisciLasciate(int porta) const;
    // The first field of the first row: a text, a NULL or no row, each
    // unmistakable (NVCampoLetto): QCOMPARE(db.valore(...), QString("1")).
    NVCampoLetto valore(const QByteArray& istruzione) const;
    // Every row as "a|b|c", "<NULL>" for a NULL.
    QStringList righe(const QByteArray& istruzione) const;
    // Every row as its list of fields.
    QList<QStringList> campi(const QByteArray& istruzione) const;

    static QString cartellaShare();
    // The folder of the test server's state (its port, its home), the
    // run's unless a test's server of its own (NVServerPrivato) lives.
    static QString cartellaServer();
    static NVImpostazioni server();

private:
    QTemporaryDir dir;
    QString precedente;
    QByteArray nomeDb;
};
