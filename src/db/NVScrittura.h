#pragma once

#include "NVEsito.h"
#include "NVImpostazioni.h"
#include "NVTitolareSospese.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The writes of one form or till whose answer may be lost, from the token
// to the verdict. It keeps one record at a time (the one the form shows):
// each write of it carries a fresh token (NVEsito) handed to the code that
// builds the statement, so the statement always carries the token its
// look-up searches, and records it in its own transaction. A write whose
// answer was lost stays pending for THAT record: the same record saved
// again is looked up first and never written twice; another record (the
// form cleared for a new one, another loaded) never inherits it: it is
// written or refused on its own, while the pending write is settled apart
// and told by what it is, as its record stands now ("La scadenza «Bolletta
// luce» del 15/12/2026 risulta salvata.", or saved and then changed or
// deleted by another save: verificaOra). A new record typed again exactly
// as such a new row's write sent it is that record only until the user is
// told what became of that write: once told (saved, not saved), a record
// typed the same is a new one, which the user typed knowing the first.
//
// The outcome is read on the server, on a connection of its own, from the
// record the write made with its COMMIT (NVEsito::registrazione): there,
// the write was done, with the key it recorded, whatever became of the row
// since. Not there: not done once the session that sent it no longer holds
// its marker (NVConnessione::marcatore, IS_USED_LOCK), so a restarted
// server or a reused session number never keeps it open; unknown while
// that session is still there. A write older than the records are kept
// (NVEsito::giorniRegistro) can no longer be read (scaduta).
//
// Saving the shown record settles its pending write first. Found done, the
// record is the row it wrote, an edit of its key, never a new row again;
// what the form holds now (its fingerprint, `contenuto`, built by the form
// from its fields) is compared with what that write sent: the same is not
// sent again, a correction is written over the row, and only while the row
// is as that write left it: it carries that write's token and, when the
// form gave it (`inviato`, NVEsito::condizioneContenuto), it still holds
// what that write sent, so that a writer that leaves the token alone counts
// too. The correction's own UPDATE carries both conditions
// (esito.condizioneVersione()), so nothing is written if the row changes
// between the check and the write. A row changed since by anyone is told as
// such and nothing is written. A row deleted since makes the record a new
// one again, as the form holds it: a new row's write saved again as it was
// sent is inserted at once (as the user asked, and told so), anything else
// (corrections, an edit of a row deleted since) is told, nothing is written,
// and the form keeps what it holds for a save that inserts it.
// Found not done, the record is written afresh. Still unknown: nothing is
// sent.
//
// How a form uses it (one object per form, built with its table and key
// column, and NVEsito::Registro::blocchi when it writes under LOCK TABLES;
// `imp` below is the connection settings, NVsql::getImpostazioni()):
//
//   // the form shows another record: cleared for a new one (no key, no
//   // version) or loaded (its key and the token it carries, see
//   // NVEsito::selezioneConVersione)
//   scrittura.nuovoRecord(chiave, versione);
//
//   // at the start of each action: the pending writes of records no longer
//   // shown that are now known, or still unknown; show each avviso.testo.
//   // A save gives what the form holds (`contenuto`, below), so a new
//   // record typed again as one of them was sent takes it back untold
//   for (const NVScrittura::Avviso& a : scrittura.regola(imp, contenuto)) ...
//
//   // the save: the callback builds and sends the write with `esito`: a new
//   // row when esito.isNuova() (esito.marca(key) and esito.registrazione()
//   // in its transaction), else an UPDATE of esito.chiave() with
//   // esito.assegnazione() in its SET, checking esito.condizioneVersione()
//   // where the edit is written only over the version loaded (always over
//   // a write found done, esito.isRipresa()), recorded with
//   // esito.registrazioneSeScritta(); it tells what came of it
//   const NVScrittura::Verdetto v = scrittura.scrivi(imp, descrizione, [&](const NVEsito& esito) {
//       ... send ...
//       return NVScrittura::Invio::eseguita(newKey);    // or rifiutata(),
//       // or ignota(marker of the session that sent it, row key if known)
//   }, contenuto, NVEsito::condizioneContenuto(columns, values));
//   // scritta: done now; giaScritta: done by the earlier attempt, not sent
//   // again; corretta: done by the earlier attempt and the corrections
//   // written over it (notaRipresa(v) tells both); modificataDopo: done by
//   // the earlier attempt, then changed by another save, nothing written
//   // (the form shows the record as stored); cancellataDopo: done by the
//   // earlier attempt, then deleted, nothing written (the form keeps what
//   // it holds as a new record); correzioneRifiutata: done by the earlier attempt,
//   // the corrections refused (the callback's failure, told with it); ignota,
//   // inAttesa, scaduta, nonScritta: nothing more is known or sent; show
//   // messaggio(v, descrizione); rifiutata: the callback's own failure.
//   // chiaveScritta() is the row's key when known.
//
// The callback is called only when nothing of the record is pending, or
// what was pending is found not written, or written with other content
// and its row still as that write left it; never while it is unknown.
//
// Its pending writes are listed in the program's own list (NVSospese) while
// it lives, and handed over to it when it goes: they are settled at exit
// (unless its owner settles them alone, nonElencare()).
class NVScrittura : public NVTitolareSospese
{
public:
    enum class Verdetto {
        scritta,
        giaScritta,
        corretta,
        nonScritta,
        ignota,
        inAttesa,
        scaduta,
        modificataDopo,
        cancellataDopo,
        correzioneRifiutata,
        rifiutata
    };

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
        Descrizione descrizione;
        // When it was sent (NVTempo); not valid when not known (a write an
        // earlier version of the program kept): it can no longer be read.
        QDateTime inviata;
        // The table of records where it is looked up.
        NVEsito::Registro registro = NVEsito::Registro::comune;
    };

    using Scrittore = std::function<Invio(const NVEsito& esito)>;

    // `registro`: where its writes record their tokens (NVEsito::Registro).
    NVScrittura(const QString& tabella, const QString& colonnaChiave,
                NVEsito::Registro registro = NVEsito::Registro::comune);
    NVScrittura(const NVScrittura&) = default;
    NVScrittura& operator=(const NVScrittura&) = default;
    ~NVScrittura();

    // Its pending writes are settled by its owner alone: they are neither
    // listed in the program's list nor handed over to it (a picker's
    // reservations, which its form settles when it is left).
    void nonElencare() { elencata = false; }

    // The form shows another record: `chiave` empty for a new one, else the
    // loaded row's key and `versione` the token it carries. A write pending
    // for the record shown before is kept apart, to be settled on its own;
    // a new row's write among them is taken back by a new record that
    // holds exactly what it sent, until its outcome is told (riconosci).
    void nuovoRecord(const QString& chiave = QString(), const QString& versione = QString());
    // The token the shown row carries: the one it was loaded with, then the
    // one of its last write found written.
    QString versione() const { return ultimaVersione; }
    QString chiave() const { return chiaveRecord; }
    // The form edits the stored row `chiave`: when the record kept is not
    // that row (it was not loaded), it becomes it, its version unknown, so
    // an edit is never written as a new row.
    void modifica(const QString& chiave);

    // Looks up the pending writes of records no longer shown (verificaOra):
    // what is found (written, as the record stands now; not written; no
    // longer readable) is told once and forgotten; what is still unknown is
    // told and stays pending. `contenuto`, what the form holds when the
    // action is a save, first takes back the write it is (riconosci), which
    // the save then settles: it is not told here.
    QList<Avviso> regola(const NVImpostazioni& imp, const QByteArray& contenuto = QByteArray());
    // The shown record is a new one that holds exactly `contenuto`, what a
    // new row's write of a record no longer shown sent, whose outcome the
    // user has not been told (only that it was not known yet): it is that
    // record again, and that write the shown record's pending write. Once
    // the user is told that write's outcome (regola), a record typed the
    // same is a new one.
    void riconosci(const QByteArray& contenuto);
    // True while a write of a record no longer shown is pending.
    bool haAltreSospese() const { return !altre.isEmpty(); }

    // Writes the shown record, described by `descrizione`, `contenuto`
    // being what the form holds of it (riconosci first). Its pending write
    // is looked up first (inAttesa while unknown, scaduta when it can no
    // longer be read: nothing sent); found done, the record is the row it
    // wrote (see above), and a new one again once that row is gone
    // (cancellata()); otherwise `scrittore` sends it with a new token,
    // and an answer lost is looked up at once. Without `contenuto` (a sale, a picker's
    // reservation, a load: the same write again) a write found done is
    // never sent again. `inviato`: true on the server while the row holds
    // what this write sends (NVEsito::condizioneContenuto), for a correction
    // over it once it is found done; empty, the token alone tells.
    Verdetto scrivi(const NVImpostazioni& imp, const Descrizione& descrizione, const Scrittore& scrittore,
                    const QByteArray& contenuto = QByteArray(), const QString& inviato = QString());
    // The key of the row the last write found written or wrote, when known.
    QString chiaveScritta() const { return scritta; }
    // The key of the row an earlier write of the shown record, whose answer
    // was lost, had written and that was deleted since: the record is a new
    // one again, whose new row's write may take back what that row held (a
    // document's pieces). Empty once a write of it is done, and for another
    // record.
    QString cancellata() const { return rigaCancellata; }
    // True while the shown record's write is pending.
    bool isSospesa() const { return corrente.has_value(); }
    // Looks the shown record's pending write up (riconosci(contenuto)
    // first), sending nothing and keeping it for scrivi(): true while its
    // outcome is unknown, when nothing of the record may be sent
    // (NVEsito::messaggioNonInviato).
    bool inAttesa(const NVImpostazioni& imp, const QByteArray& contenuto = QByteArray());
    // Looks the shown record's pending write up, sending nothing:
    // giaScritta when it is found written (the record then is the row it
    // wrote, with its key and version), ignota while that is not known,
    // scaduta when it can no longer be read, nonScritta when it is found
    // not written or nothing is pending.
    Verdetto precedente(const NVImpostazioni& imp);
    // Every write of this object still pending: the shown record's and
    // those of records no longer shown.
    QList<Sospesa> sospese() const;
    // Those of them the program's list holds (nonElencare).
    QList<Sospesa> sospeseElencate() const;

    // The outcome of `s` read on the server: scritta (`trovata` then holds
    // the key it recorded), nonScritta, scaduta (too old, or kept by an
    // earlier version: it can no longer be read) or ignota. Once known, the
    // program's list of pending writes forgets it (NVSospese).
    static Verdetto verifica(const NVImpostazioni& imp, const Sospesa& s, QString& trovata);
    // The same of a write of a record no longer shown, told as the record
    // stands now: found written, modificataDopo when its row no longer
    // carries its token, cancellataDopo when the row is gone. A piece's
    // write (a sale, a load) is told by its record alone: what became of
    // the piece since (sold, put on a document) changes nothing of it.
    // `trovata`, when given, gets the key the write recorded.
    static Verdetto verificaOra(const NVImpostazioni& imp, const Sospesa& s, QString* trovata = nullptr);
    // What the user reads of such a write once known (empty while unknown).
    static QString messaggioAltra(Verdetto verdetto, const Sospesa& s);

    // What the user reads of a new record's save: `inserito`, the form's
    // own text ("Nuova scadenza inserita"), when it inserted the row now;
    // found inserted by the earlier save whose answer was lost (giaScritta,
    // corretta), the record as that save sent it and notaRipresa() ("La
    // scadenza «…» del … era già stata inserita."): a box never says that
    // a save inserted what it did not. A new record saved again as its
    // earlier save sent it (on the same form, or typed again before the
    // user was told of that save), whose row was deleted since, is
    // inserted now, and the text adds it to `inserito`: "… era avvenuto, ma
    // poi è stata cancellata: ora è stata inserita di nuovo." Nor does a box
    // say who deleted a row: this workstation may have done it from its own
    // list. `datiPlurali`: `inserito` speaks of the record's data ("I dati
    // della tua azienda … sono stati inseriti"), and what is added agrees
    // with it ("… ma poi sono stati cancellati: ora sono stati inseriti di
    // nuovo.").
    QString messaggioInserimento(Verdetto verdetto, const QString& inserito, bool datiPlurali = false) const;
    // What the user reads of the shown record's write that was not done,
    // or of which nothing more is known, or that was done and then changed
    // or deleted by another save (as the user knew it when it was sent);
    // empty for the other verdicts.
    QString messaggio(Verdetto verdetto, const Descrizione& descrizione) const;
    // True when the form held corrections to the write found done, whose
    // row was then found changed or deleted since (modificataDopo,
    // cancellataDopo): what is told of it speaks of them only then.
    bool conCorrezioni() const { return correzioniDopo; }
    // The corrections over the write found done were refused for `motivo`.
    QString messaggioCorrezione(const QString& motivo) const;
    // What a form holds of its record, as a fingerprint for scrivi(): its
    // fields' texts, each told apart from the next.
    static QByteArray impronta(const QStringList& campi);
    // True when the record is written: now, or by the earlier attempt.
    static bool isScritta(Verdetto verdetto);
    // True when a write of a record no longer shown is found done
    // (verificaOra), whatever became of its row since.
    static bool isTrovata(Verdetto verdetto);
    // True when the earlier attempt had written the record and it was then
    // changed or deleted by another save, or the corrections were refused:
    // the form shows the record as stored (or none when deleted).
    static bool isDopoRipresa(Verdetto verdetto);
    // What a save's message adds when the earlier attempt had written the
    // record ("\n" and NVEsito::notaGiaFatta() or notaCorretta()); empty
    // otherwise.
    static QString notaRipresa(Verdetto verdetto);
    // What he reads of a pending write of another record.
    static QString messaggioSalvata(const Descrizione& descrizione);
    // Saved, then changed or deleted by another save. Neither says whose:
    // this workstation may have made it itself (a deadline marked paid from
    // its own list, a row deleted there).
    static QString messaggioSalvataModificata(const Descrizione& descrizione);
    static QString messaggioSalvataCancellata(const Descrizione& descrizione);
    static QString messaggioNonSalvata(const Descrizione& descrizione);
    static QString messaggioAncoraIgnota(const Descrizione& descrizione);
    // A record the earlier attempt had written, then changed or deleted by
    // another save (whose, as above, is not said); one whose corrections
    // were refused, for `motivo`. The `correzioni` typed after that attempt,
    // when there are, are said not saved; deleted, the form still holds the
    // record, with them.
    static QString messaggioModificataDopo(const Descrizione& descrizione, bool correzioni);
    static QString messaggioCancellataDopo(const Descrizione& descrizione, bool correzioni);
    static QString messaggioCorrezioneRifiutata(const Descrizione& descrizione, const QString& motivo);

private:
    static Verdetto esitoSulServer(const NVImpostazioni& imp, const Sospesa& s, QString& trovata);
    static Verdetto statoRiga(const NVImpostazioni& imp, const QString& tabella, const QString& colonnaChiave,
                              const QString& chiave, const QString& versione, const QString& contenuto = QString());
    static bool troppoVecchia(const Sospesa& s);
    // What a write sends, kept with it while its answer is lost.
    struct Inviato {
        QByteArray contenuto;
        QString condizione;
    };
    Verdetto invia(const NVImpostazioni& imp, const Descrizione& descrizione, const Scrittore& scrittore,
                   const Inviato& inviato);
    Verdetto dopoInvio(const NVImpostazioni& imp, const NVEsito& esito, const Invio& invio,
                       const Descrizione& descrizione, const Inviato& inviato);
    Verdetto sopraRipresa(const NVImpostazioni& imp, const Descrizione& descrizione, const Scrittore& scrittore,
                          const Inviato& inviato);
    Verdetto dopoCancellata(const NVImpostazioni& imp, const Descrizione& descrizione, const Scrittore& scrittore,
                            const Inviato& inviato);
    Verdetto statoRipresa(const NVImpostazioni& imp) const;
    void scrittaCon(const QString& gettone, const QString& chiave);
    // The record becomes the row `chiave` that the write `s`, sending
    // `inviato`, was found to have written (a new row's write when the
    // record had no key).
    void riprendi(const Sospesa& s, const QString& chiave, const Inviato& inviato);
    // The outcome of the write `gettone` of a record no longer shown is
    // told: a new record typed the same is a new one from now on.
    void dimenticaNuova(const QString& gettone);

    QString tabella;
    QString colonnaChiave;
    NVEsito::Registro registro;
    QString chiaveRecord;
    QString ultimaVersione;
    QString scritta;
    std::optional<Sospesa> corrente;
    // What the form held when `corrente` was sent.
    Inviato inviatoSospeso;
    // The shown record is the row an earlier write whose answer was lost
    // wrote, found done, until a write goes over it or it is told done as
    // sent (NVEsito::isRipresa): what that write sent, whether it wrote a
    // new row, and how the user knew the record then.
    bool ripresa = false;
    Inviato inviatoRipreso;
    bool ripresaNuova = false;
    Descrizione descrizioneRipresa;
    // The row that write had written, found deleted since (cancellata());
    // whether the form held corrections to it when it was found changed or
    // deleted.
    QString rigaCancellata;
    bool correzioniDopo = false;
    QList<Sospesa> altre;
    // What the new rows' writes among `altre` sent, when the form gave it:
    // each is taken back by a new record that holds the same (riconosci)
    // until its outcome is told (dimenticaNuova).
    struct Nuova {
        QString gettone;
        Inviato inviato;
    };
    QList<Nuova> nuove;
    // The last save inserted again a new record whose earlier row was
    // deleted since.
    bool reinserita = false;
    bool elencata = true;
};
