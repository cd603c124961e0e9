#pragma once

#include "NVEsito.h"
#include "NVImpostazioni.h"
#include "NVTitolareSospese.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The writes of one form or till whose answer may be lost, from the token
// to the verdict. It keeps one record at a time (the one the form shows):
// each write of it carries a fresh token (NVEsito) handed to the code that
// builds the statement, so the statement always carries the token its
// look-up searches. A write whose answer was lost stays pending for THAT
// record: the same record saved again is looked up first and never written
// twice; another record (the form cleared for a new one, another loaded)
// never inherits it: it is written or refused on its own, while the pending
// write is settled apart and told by what it is ("La scadenza «Bolletta
// luce» del 15/12/2026 risulta salvata.").
//
// The outcome is read on the server, on a connection of its own: written
// when a row carries the token; not written when no row does and the
// session that sent it no longer holds its marker (NVConnessione::marcatore,
// IS_USED_LOCK), so a restarted server or a reused session number never
// keeps it open; unknown while that session is still there.
//
// How a form uses it (one object per form, built with its table and key
// column; `imp` below is the connection settings, NVsql::getImpostazioni()):
//
//   // the form shows another record: cleared for a new one (no key, no
//   // version) or loaded (its key and the token it carries, see
//   // NVEsito::selezioneConVersione)
//   scrittura.nuovoRecord(chiave, versione);
//
//   // at the start of each action: the pending writes of records no longer
//   // shown that are now known, or still unknown; show each avviso.testo
//   for (const NVScrittura::Avviso& a : scrittura.regola(imp)) ...
//
//   // the save: the callback builds and sends the write with `esito`
//   // (esito.assegnazione() in the SET of an UPDATE, which also checks
//   // "esito=<scrittura.versione()>"; esito.marca(key) in the transaction
//   // of an INSERT) and tells what came of it
//   const NVScrittura::Verdetto v = scrittura.scrivi(imp, descrizione, [&](const NVEsito& esito) {
//       ... send ...
//       return NVScrittura::Invio::eseguita(newKey);    // or rifiutata(),
//       // or ignota(marker of the session that sent it, row key if known)
//   });
//   // scritta: done now; giaScritta: done by the earlier attempt, not sent
//   // again (NVEsito::notaGiaFatta()); nonScritta / ignota: show
//   // NVScrittura::messaggio(v); rifiutata: the callback's own failure.
//   // chiaveScritta() is the row's key when known.
//
// The callback is called only when nothing of the record is pending, or
// what was pending is found not written; never while it is unknown.
//
// Its pending writes are listed in the program's own list (NVSospese) while
// it lives, and handed over to it when it goes: they are settled at exit.
class NVScrittura : public NVTitolareSospese
{
public:
    enum class Verdetto { scritta, giaScritta, nonScritta, ignota, rifiutata };

    // What sending the write came to, as the callback tells it.
    struct Invio {
        enum class Stato { eseguita, rifiutata, ignota };
        Stato stato = Stato::rifiutata;
        // The session that sent a write whose answer was lost.
        QByteArray marcatore;
        // The key of the row written, when known (empty, "0": not known).
        QString chiave;

        static Invio eseguita(const QString& chiave = QString());
        static Invio rifiutata();
        static Invio ignota(const QByteArray& marcatore, const QString& chiave = QString());
    };

    // The record as the user knows it, for what he is told of a write of it
    // settled later: "La scadenza «Bolletta luce» del 15/12/2026" (femminile),
    // "Il cliente «Rossi»".
    struct Descrizione {
        QString testo;
        bool femminile = false;
    };

    // A pending write of another record, now settled or still unknown.
    struct Avviso {
        Verdetto verdetto;
        QString testo;
    };

    // A write whose answer was lost: all that its look-up needs, apart
    // from the form that sent it.
    struct Sospesa {
        QString tabella;
        QString colonnaChiave;
        QString gettone;
        // The session that sent it (NVConnessione::marcatore).
        QByteArray marcatore;
        // The row's key, when known.
        QString chiave;
        // The token the row carried when the write was sent over it; empty
        // for a new record.
        QString versione;
        Descrizione descrizione;
    };

    using Scrittore = std::function<Invio(const NVEsito& esito)>;

    NVScrittura(const QString& tabella, const QString& colonnaChiave);
    NVScrittura(const NVScrittura&) = default;
    NVScrittura& operator=(const NVScrittura&) = default;
    ~NVScrittura();

    // The form shows another record: `chiave` empty for a new one, else the
    // loaded row's key and `versione` the token it carries. A write pending
    // for the record shown before is kept apart, to be settled on its own.
    void nuovoRecord(const QString& chiave = QString(), const QString& versione = QString());
    // The token the shown row carries: the one it was loaded with, then the
    // one of its last write found written.
    QString versione() const { return ultimaVersione; }
    QString chiave() const { return chiaveRecord; }

    // Looks up the pending writes of records no longer shown: what is found
    // (written, not written) is told once and forgotten; what is still
    // unknown is told and stays pending.
    QList<Avviso> regola(const NVImpostazioni& imp);
    // True while a write of a record no longer shown is pending.
    bool haAltreSospese() const { return !altre.isEmpty(); }

    // Writes the shown record, described by `descrizione`: its pending
    // write is looked up first (giaScritta when found done, ignota while
    // unknown: nothing sent); otherwise `scrittore` sends it with a new
    // token, and an answer lost is looked up at once.
    Verdetto scrivi(const NVImpostazioni& imp, const Descrizione& descrizione, const Scrittore& scrittore);
    // The key of the row the last write found written or wrote, when known.
    QString chiaveScritta() const { return scritta; }
    // True while the shown record's write is pending.
    bool isSospesa() const { return corrente.has_value(); }
    // Looks the shown record's pending write up, sending nothing:
    // giaScritta when it is found written, ignota while that is not known,
    // nonScritta when it is found not written or nothing is pending.
    Verdetto precedente(const NVImpostazioni& imp);
    // Every write of this object still pending: the shown record's and
    // those of records no longer shown.
    QList<Sospesa> sospese() const;

    // The outcome of `s` read on the server: scritta (`trovata` then holds
    // the row's key), nonScritta or ignota. Once known, the program's list
    // of pending writes forgets it (NVSospese).
    static Verdetto verifica(const NVImpostazioni& imp, const Sospesa& s, QString& trovata);

    // What the user reads of the shown record's write found not done or
    // still unknown; empty for the other verdicts.
    static QString messaggio(Verdetto verdetto);
    // True when the record is written: now, or by the earlier attempt.
    static bool isScritta(Verdetto verdetto);
    // What a save's message adds when the earlier attempt had written the
    // record ("\n" and NVEsito::notaGiaFatta()); empty otherwise.
    static QString notaRipresa(Verdetto verdetto);
    // What he reads of a pending write of another record.
    static QString messaggioSalvata(const Descrizione& descrizione);
    static QString messaggioNonSalvata(const Descrizione& descrizione);
    static QString messaggioAncoraIgnota(const Descrizione& descrizione);

private:
    static Verdetto esitoSulServer(const NVImpostazioni& imp, const Sospesa& s, QString& trovata);
    Verdetto dopoInvio(const NVImpostazioni& imp, const NVEsito& esito, const Invio& invio,
                       const Descrizione& descrizione);
    void scrittaCon(const QString& gettone, const QString& chiave);

    QString tabella;
    QString colonnaChiave;
    QString chiaveRecord;
    QString ultimaVersione;
    QString scritta;
    std::optional<Sospesa> corrente;
    QList<Sospesa> altre;
};
