#pragma once

#include "NVScrittura.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class NVEsito;
class NVRisultato;

// The one row a form writes (the company, a customer, a supplier, a return
// address, a service, a deadline), saved through NVScrittura, whose answer
// may be lost: its statements, and what the form shows after a save. The
// forms call it, so the rule is written once:
// - a new row is the form's own INSERT (one that may insert nothing: only
//   while another row exists, or unless its key is taken), marked and
//   recorded in its transaction when it inserted the row;
// - an edit rewrites the form's columns and the token
//   (NVEsito::aggiornamento, as every write of these rows does), and only
//   over the version the form loaded (NVEsito::condizioneVersione): a change
//   this program made since (another save, a deadline marked paid) is not
//   overwritten, and the form says so
//   (NVEsito::messaggioDatiModificatiAltrove), keeping what was typed;
// - a correction over a save found done after its answer was lost is
//   written only while the row still carries that save's token and still
//   holds, column by column, what that save sent: a change by anyone, a
//   writer that leaves the token alone too, is never overwritten. The
//   conditions are the UPDATE's own, so no change slips in between a check
//   and the write. Otherwise nothing is written and the form shows the row
//   as stored or, when it is gone, keeps what it holds as a new record
//   (NVScrittura::scrivi: a new row's save found done, saved again as it
//   was sent, is inserted again).
// An invoice's or a D.D.T.'s header is edited by the same rule
// (istruzione, inviato), inside its document's own transaction.
namespace NVRigaModulo {

struct Riga {
    QString tabella;
    QString colonnaChiave;
    // The columns the form writes and their values, in the same order.
    QStringList colonne;
    QStringList valori;
    // The statement that inserts the row as a new one (none for a
    // document's header, which its form inserts itself), and the key it
    // gives that row when it names it (the company's 1); empty, the server
    // chooses it (LAST_INSERT_ID()).
    QString inserimento;
    QString chiaveInserita;
};

// The write of `riga` with the token of `esito`: `inserimento` for a new
// row, else the UPDATE of esito.chiave() with esito.condizioneVersione().
QString istruzione(const Riga& riga, const NVEsito& esito);
// What the form holds, for NVScrittura::scrivi: its fingerprint, and the
// condition that the row still holds it.
QByteArray contenuto(const Riga& riga);
QString inviato(const Riga& riga);

// What the form shows after a save: as it is (saved, refused, unknown), a
// new record holding what the form holds, never emptied (the save found
// done, then deleted since), or the row as stored (found done, then changed
// since, or its corrections refused).
enum class Vista { comeEra, nuovo, salvato };
Vista vista(NVScrittura::Verdetto verdetto);
// Calls `nuovo` or `salvato` as vista(verdetto) says.
void mostraDopo(NVScrittura::Verdetto verdetto, const std::function<void()>& nuovo,
                const std::function<void()>& salvato);

// What the user reads of an edit of the row `chiave` of `tabella` that
// changed no row, once `leggi` has read that row (a read that failed is told
// there, and nothing more here): gone, `inesistente` in "Informazioni";
// still there, saved by another workstation since it was loaded,
// NVEsito::messaggioDatiModificatiAltrove() in "Avviso".
struct Rifiuto {
    QString testo; // empty: nothing more to tell
    bool informazione = false;
};
using Lettura = std::function<NVRisultato(const QString& istruzione)>;
Rifiuto rifiuto(const Lettura& leggi, const QString& tabella, const QString& colonnaChiave, const QString& chiave,
                const QString& inesistente);

} // namespace NVRigaModulo
