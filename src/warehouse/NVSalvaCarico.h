#pragma once

#include "NVRigaCarico.h"

#include <QCoreApplication>
#include <QHash>
#include <functional>

class NVEsito;
class NVsql;

// Writes a delivery into stock, all or nothing: on the connection of `sql`,
// autocommit off, the five tables locked, the option descriptions read once
// per key, the pieces sent in multi-row INSERTs, COMMIT, UNLOCK TABLES. The
// first failure rolls the whole load back. It shows no message: the caller
// tells the user once the tables are free again.
class NVSalvaCarico
{
    Q_DECLARE_TR_FUNCTIONS(NVSalvaCarico)

public:
    // Pieces per INSERT statement.
    static constexpr int perIstruzione = 500;

    // `esito`, when given, is the load's token: the first piece of the last
    // INSERT carries it, and the load is recorded by that piece's key in the
    // COMMIT's round trip, so a COMMIT whose answer is lost can be looked up
    // (NVScrittura).
    explicit NVSalvaCarico(NVsql* sql, const NVEsito* esito = nullptr);

    // Called after each statement with the pieces written so far and the total.
    void setAvanzamento(std::function<void(int, int)> funzione) { avanzamento = std::move(funzione); }

    // Stores every piece of `righe` (their option descriptions are filled in
    // here); true when all of them are committed.
    bool salva(const QString& fornitoreID, const QString& tipoID, QList<NVRigaCarico>& righe);
    // Pieces really stored by the last salva(): all or none.
    int getInseriti() const { return inseriti; }
    // What went wrong, for the user.
    QString getErrore() const { return errore; }
    // The COMMIT was sent and its answer lost: the load may be stored or
    // not. The marker of the session that sent it, and the piece that
    // carries the token.
    bool isIgnota() const { return ignota; }
    QByteArray marcatoreIgnoto() const { return marcatore; }
    QString chiaveMarcata() const { return marcata; }

private:
    bool esegui(const QString& istruzione);
    QString ultimoInserito();
    bool leggiOpzioni(QList<NVRigaCarico>& righe);
    bool fallito(const QString& testo);

    // `pezzo`: the key of a piece of the load, empty for a load of none.
    bool conferma(const QString& pezzo);

    NVsql* sql;
    const NVEsito* esito;
    std::function<void(int, int)> avanzamento;
    int inseriti = 0;
    QString errore;
    bool ignota = false;
    QByteArray marcatore;
    QString marcata;
};
