#pragma once

#include "NVEsito.h"
#include "NVImpostazioni.h"
#include "NVTitolareSospese.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class NVConnessione;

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
// Saving the shown record settles its pending write first, then saves what
// the form shows: found written, what the form holds now (its fingerprint,
// `contenuto`, built by the form from its fields) is compared with what that
// write sent: the same is not sent again; a correction is written over the
// row found, as an edit of its key over the token it carries. Found not
// written, the record is written afresh. Still unknown: nothing is sent.
//
// The outcome is read on the server, on a connection of its own: written
// when a row carries the token. Otherwise, once the session that sent it no
// longer holds its marker (NVConnessione::marcatore, IS_USED_LOCK), so a
// restarted server or a reused session number never keeps it open: not
// written only when the row is still as the write found it (no row for a
// new record, the version it was sent over for an edit); a row another
// write has changed since tells nothing of it (cambiata). Unknown while
// that session is still there.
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
//   // the save: the callback builds and sends the write with `esito`: a new
//   // row when esito.isNuova() (esito.marca(key) in its transaction), else
//   // an UPDATE of esito.chiave() with esito.assegnazione() in its SET,
//   // checking esito.condizioneVersione() where the edit is written only
//   // over the version loaded; it tells what came of it
//   const NVScrittura::Verdetto v = scrittura.scrivi(imp, descrizione, [&](const NVEsito& esito) {
//       ... send ...
//       return NVScrittura::Invio::eseguita(newKey);    // or rifiutata(),
//       // or ignota(marker of the session that sent it, row key if known)
//   }, contenuto);
//   // scritta: done now; giaScritta: done by the earlier attempt, not sent
//   // again; corretta: done by the earlier attempt and the corrections
//   // written over it (notaRipresa(v) tells both); nonScritta, cambiata,
//   // ignota: show NVScrittura::messaggio(v, descrizione) (cambiata: the
//   // form shows the record as it is now); rifiutata: the callback's own
//   // failure. chiaveScritta() is the row's key when known.
//
// The callback is called only when nothing of the record is pending, or
// what was pending is found not written or written with other content;
// never while it is unknown.
//
// Its pending writes are listed in the program's own list (NVSospese) while
// it lives, and handed over to it when it goes: they are settled at exit.
class NVScrittura : public NVTitolareSospese
{
public:
    enum class Verdetto { scritta, giaScritta, corretta, nonScritta, cambiata, ignota, rifiutata };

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
        // A write of a new row (`chiave`, when known, is the key it took).
        bool nuovo = false;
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
    // The form edits the stored row `chiave`: when the record kept is not
    // that row (it was not loaded), it becomes it, its version unknown, so
    // an edit is never written as a new row.
    void modifica(const QString& chiave);

    // Looks up the pending writes of records no longer shown: what is found
    // (written, not written) is told once and forgotten; what is still
    // unknown is told and stays pending.
    QList<Avviso> regola(const NVImpostazioni& imp);
    // True while a write of a record no longer shown is pending.
    bool haAltreSospese() const { return !altre.isEmpty(); }

    // Writes the shown record, described by `descrizione`, `contenuto`
    // being what the form holds of it: its pending write is looked up first
    // (ignota while unknown, cambiata when another write changed the row
    // since: nothing sent; giaScritta when found done with the same
    // contenuto); otherwise `scrittore` sends it with a new token, over the
    // row found when the earlier write was done (corretta), and an answer
    // lost is looked up at once. Without `contenuto` (a sale, a picker's
    // reservation, a load: the same write again) a write found done is
    // never sent again.
    Verdetto scrivi(const NVImpostazioni& imp, const Descrizione& descrizione, const Scrittore& scrittore,
                    const QByteArray& contenuto = QByteArray());
    // The key of the row the last write found written or wrote, when known.
    QString chiaveScritta() const { return scritta; }
    // True while the shown record's write is pending.
    bool isSospesa() const { return corrente.has_value(); }
    // Looks the shown record's pending write up, sending nothing:
    // giaScritta when it is found written (the record then has the row's
    // key and version), ignota while that is not known, cambiata when
    // another write changed the row since, nonScritta when it is found not
    // written or nothing is pending.
    Verdetto precedente(const NVImpostazioni& imp);
    // Every write of this object still pending: the shown record's and
    // those of records no longer shown.
    QList<Sospesa> sospese() const;

    // The outcome of `s` read on the server: scritta (`trovata` then holds
    // the row's key), nonScritta, cambiata or ignota. Once known, the
    // program's list of pending writes forgets it (NVSospese).
    static Verdetto verifica(const NVImpostazioni& imp, const Sospesa& s, QString& trovata);

    // What the user reads of the shown record's write found not done,
    // changed since by another write or still unknown; empty for the other
    // verdicts.
    static QString messaggio(Verdetto verdetto, const Descrizione& descrizione);
    // What a form holds of its record, as a fingerprint for scrivi(): its
    // fields' texts, each told apart from the next.
    static QByteArray impronta(const QStringList& campi);
    // True when the record is written: now, or by the earlier attempt.
    static bool isScritta(Verdetto verdetto);
    // What a save's message adds when the earlier attempt had written the
    // record ("\n" and NVEsito::notaGiaFatta() or notaCorretta()); empty
    // otherwise.
    static QString notaRipresa(Verdetto verdetto);
    // What he reads of a pending write of another record.
    static QString messaggioSalvata(const Descrizione& descrizione);
    static QString messaggioNonSalvata(const Descrizione& descrizione);
    static QString messaggioAncoraIgnota(const Descrizione& descrizione);
    static QString messaggioCambiata(const Descrizione& descrizione);

private:
    static Verdetto esitoSulServer(const NVImpostazioni& imp, const Sospesa& s, QString& trovata);
    Verdetto invia(const NVImpostazioni& imp, const Descrizione& descrizione, const Scrittore& scrittore,
                   const QByteArray& contenuto);
    Verdetto dopoInvio(const NVImpostazioni& imp, const NVEsito& esito, const Invio& invio,
                       const Descrizione& descrizione, const QByteArray& contenuto);
    void scrittaCon(const QString& gettone, const QString& chiave);
    static Verdetto statoRiga(NVConnessione& conn, const Sospesa& s);
    static QByteArray selezione(const Sospesa& s, const QString& colonna, const QString& dove);

    QString tabella;
    QString colonnaChiave;
    QString chiaveRecord;
    QString ultimaVersione;
    QString scritta;
    std::optional<Sospesa> corrente;
    // What the form held when `corrente` was sent.
    QByteArray contenutoSospeso;
    // The shown record was written by an earlier write found done, and
    // nothing has been written of it since (NVEsito::isRipresa).
    bool ripresa = false;
    QList<Sospesa> altre;
};
