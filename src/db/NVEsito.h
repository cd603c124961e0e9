#pragma once

#include <QString>
#include <QStringList>

// The outcome of one action's write whose answer may never come back: a
// statement the server received and may have run when the link or the
// server stopped before its answer. Every such write records its token, with
// the table and the key of the row it wrote, in a table of records
// (`tabellaRegistro()`), in the write's own transaction and in the same
// round trip as its COMMIT: the write is done exactly when its record is
// there, whatever other writes made of the row since, and its outcome is
// read there (NVScrittura). Records older than `giorniRegistro` days are
// removed at start-up.
//
// The writes made under LOCK TABLES (an invoice, a D.D.T., a load) record
// into a table of their own, `esiti_blocchi`, locked with their other
// tables and touched otherwise only by their look-ups and by the removal of
// old records at start-up (which, beside such a save, waits the lock's
// bound, fails, is logged and is done by the next start); every other write
// (a customer, a supplier, a return address, a service, a deadline, the
// company, a sale, a picker's reservation) records into `esiti`, which no
// one locks. So no such save, and no look-up of one, ever waits behind
// another workstation's document or load save; only the look-up of a
// document's or a load's write may, within the connection's bound, and is
// then told not known yet. A write carries its kind (`Registro`) from its
// NVScrittura to its record and to its look-up.
//
// The token is also stored in the `esito` column of the row it writes (an
// invisible column, so SELECT * and the inserts that give every column by
// position stay as they were): it is the row's version. Every write of a
// row that a form edits gives it a new token (aggiornamento): a save its
// own write's, a mark from a list or a reminder a fresh one, unless it
// leaves the row as it was (cambio). Every edit of a record loaded with one
// token is written only where the row still carries it
// (condizioneVersione), so a row this program wrote since (a save, a
// deadline marked paid) is not overwritten. A writer that leaves the token
// alone (another program, an administrator's client) is seen only over a
// write found done: there the condition also holds what that write sent,
// column by column (a form's one row, a document's header; not a
// document's rows).
class NVEsito
{
public:
    // How long a record is kept, in days: a write still pending after that
    // long can no longer be looked up.
    static constexpr int giorniRegistro = 90;
    // Where a write records its token: `comune`, or `blocchi` for the
    // writes made under LOCK TABLES, which lock it with their tables.
    enum class Registro { comune, blocchi };
    static QString tabellaRegistro(Registro registro);
    // "`esiti_blocchi` WRITE": the last lock of the LOCK TABLES statement
    // of a write recorded in `Registro::blocchi`.
    static QString bloccoRegistro();
    // Every table of records.
    static const QStringList& tabelleRegistro();
    // Creates the table of records `tabella`, unless it is there by then.
    static QString creazioneRegistro(const QString& tabella);
    // Names each table of records that a database holding any of tabelle()
    // lacks.
    static QString istruzioneRegistroMancante();
    // Removes the records of `tabella` older than `giorniRegistro` days.
    static QString puliziaRegistro(const QString& tabella);
    // The key the write of `gettone` recorded; no row when it was not done.
    static QString letturaRegistro(const QString& gettone, Registro registro);

    // The column and the tables that carry it.
    static QString colonna();
    static const QStringList& tabelle();
    // One select naming each of those tables that lacks the column.
    static QString istruzioneColonneMancanti();
    // Adds the column to the table, unless it is there by then.
    static QString istruzioneAggiunta(const QString& tabella);
    // The row's token in a single-row select: "SELECT *, esito FROM ..."
    // keeps every column where it was and puts the token last.
    static QString selezioneConVersione(const QString& tabella, const QString& colonnaChiave, const QString& chiave);
    // The row's token, then 1 when it still holds `contenuto` (a condition,
    // condizioneContenuto; 1 when empty), else 0.
    static QString selezioneVersione(const QString& tabella, const QString& colonnaChiave, const QString& chiave,
                                     const QString& contenuto = QString());
    // True while the row holds `valori` in `colonne`: text exactly (case
    // and trailing spaces count), numbers and dates by value. A text longer
    // than its column, stored cut, reads as changed.
    static QString condizioneContenuto(const QStringList& colonne, const QStringList& valori);
    // Every write of a row that a form edits, whoever makes it: "UPDATE
    // <tabella> SET <colonne>=<valori>, esito=<gettone> WHERE
    // <colonnaChiave>=<chiave>". A form's save adds its conditions
    // (condizioneVersione) and uses its own write's token.
    static QString aggiornamento(const QString& tabella, const QString& colonnaChiave, const QString& chiave,
                                 const QStringList& colonne, const QStringList& valori, const QString& gettone);
    // The same with a new token, of a write no form makes (a deadline marked
    // paid or unpaid from its list or its reminder), and only where the row
    // does not hold `valori` yet: a row it would leave as it was keeps its
    // token, so a form open on it is not refused for nothing.
    static QString cambio(const QString& tabella, const QString& colonnaChiave, const QString& chiave,
                          const QStringList& colonne, const QStringList& valori);

    // A new token, for one write of a row of `tabella`, recorded in the
    // table of records of `registro`.
    NVEsito(const QString& tabella, const QString& colonnaChiave, Registro registro = Registro::comune);

    QString gettone() const { return valore; }
    Registro registro() const { return dove; }
    // The row this write goes over: its key and the token it carries now
    // (both empty for a new row). `ripresa`: that row was written by an
    // earlier write of the same record whose answer was lost, found done,
    // so what the form holds of it beyond its own fields (a document's
    // rows) may not be what it stores; `contenuto` then is what that write
    // sent, as a condition (condizioneContenuto), when it is known.
    void setRiga(const QString& chiave, const QString& versione, bool ripresa, const QString& contenuto = QString());
    QString chiave() const { return chiaveRiga; }
    QString versione() const { return versioneRiga; }
    bool isNuova() const { return chiaveRiga.isEmpty(); }
    bool isRipresa() const { return ripresa; }
    // " AND esito='<versione>'": an UPDATE's condition that the row is
    // still as the write found it; over a write found done, also that it
    // still holds what that write sent (" AND `tel` <=> '...' ...").
    QString condizioneVersione() const;
    // "esito='<token>'", for the SET of the statement that writes.
    QString assegnazione() const;
    // Marks the row `chiave` (empty: the one LAST_INSERT_ID() names).
    QString marca(const QString& chiave = QString()) const;
    // The record of this write of the row `chiave` (empty: the one
    // LAST_INSERT_ID() names), among the statements of its transaction
    // before the COMMIT.
    QString registrazione(const QString& chiave = QString()) const;
    // The same right after a statement that writes one row `chiave` with
    // assegnazione() in its SET (a conditional UPDATE), recorded only when
    // that statement changed it: when the row carries this write's token.
    QString registrazioneSeScritta(const QString& chiave) const;

    // What the user reads while the outcome is unknown, of a save and of a
    // counter sale; of a write found not done; of a retry that found the
    // earlier write done and did not repeat it.
    static QString messaggioIgnoto();
    static QString messaggioVenditaIgnota();
    // A save again while the earlier one's outcome is still unknown: this
    // one was not sent.
    static QString messaggioNonInviato();
    // The same of a write that carries no token.
    static QString messaggioOperazioneIgnota();
    static QString messaggioNonFatta();
    static QString notaGiaFatta();
    // A retry that found the earlier write done and wrote over it what the
    // form holds now.
    static QString notaCorretta();
    // An edit refused because another workstation saved the record since
    // it was loaded: an invoice or a D.D.T.; the data of a form's one row
    // (a customer, a supplier, a return address, a service, a deadline, the
    // company).
    static QString messaggioModificatoAltrove();
    static QString messaggioDatiModificatiAltrove();

private:
    QString tabella;
    QString colonnaChiave;
    Registro dove;
    QString valore;
    QString chiaveRiga;
    QString versioneRiga;
    QString contenutoRiga;
    bool ripresa = false;
};
