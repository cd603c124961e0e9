#pragma once

#include <QString>
#include <QStringList>

// The life of a piece, one `articoli` row per physical piece whose key is its
// bar code. Every change of state is one conditional statement whose WHERE
// repeats the state it expects, so a piece that another workstation changed
// meanwhile is left alone and the statement reports no row changed. Each
// condition is written here once; the screens only run the statements.
//
// States, read from `stato`, the flags `bolla` and `fatturato` and the
// document keys `bollaID` and `fatturaID` ("set" = a saved document's key):
//   In stock                  stato 0, bolla 0, bollaID 0
//   Picked for a D.D.T.       stato 0, bolla 1, bollaID 0
//   Returned                  stato 2, bolla 1, bollaID set
//   Left out of its D.D.T.    stato 2, bolla 0, bollaID set
//   Sold                      stato 1, fatturato 0, fatturaID 0
//   Picked for an invoice     stato 1, fatturato 1, fatturaID 0
//   Invoiced                  stato 1, fatturato 1, fatturaID set
//   Left out of its invoice   stato 1, fatturato 0, fatturaID set
//
// Keys and values go through the escaping helper and are quoted. A moment is
// the three texts date "yyyy-MM-dd", time "hh:mm:ss" and Unix seconds of one
// clock reading (NVSqlRecord::timbro()).
namespace NVPezzi {

// `stato`
constexpr int inMagazzino = 0;
constexpr int venduto = 1;
constexpr int reso = 2;
// `bolla`, `fatturato`
constexpr int flagSpento = 0;
constexpr int flagAcceso = 1;
// A reference column holding this means "none".
inline const QString nessuno = QStringLiteral("0");

// The moment that is not set.
inline const QString dataZero = QStringLiteral("0000-00-00");
inline const QString oraZero = QStringLiteral("00:00:00");
inline const QString tsZero = QStringLiteral("0");
QStringList momentoZero();

// --- counter sale and returns ---

// In stock -> Sold: buyer ("0" for none), sale price, the public price
// before the sale (kept as list price), discount granted, sale moment;
// the invoice moment is cleared.
// `marca`, when given, is one more assignment of the sale's own (the token
// of its outcome).
QString vendita(const QString& chiave, const QString& clienteID, const QString& prezzoVendita,
                const QString& prezzoListino, const QString& sconto, const QStringList& momento,
                const QString& marca = QString());
// Sold or Invoiced -> In stock: the list price becomes the public price
// again, no buyer, off every document, both moments cleared; the discount
// of the sale stays.
QString resoCliente(const QString& chiave);
// Returned -> In stock: off its D.D.T., moments cleared; prices and buyer
// stay.
QString annullaResoFornitore(const QString& chiave);

// --- deletion ---

// The two checks that refuse a deletion, each finding a row when it applies:
// the piece stands on a saved D.D.T. (Returned, Left out of its D.D.T.) ...
QString controlloBolla(const QString& chiave);
// ... or is sold (every invoice state too).
QString controlloVenduto(const QString& chiave);
// A third one finds the piece while it is picked for a D.D.T. or an invoice
// that is still being written, and gives its `bolla` flag ("1" for a D.D.T.).
QString controlloPrenotato(const QString& chiave);
// In stock -> gone. It repeats both checks and also leaves a piece reserved
// for a document not saved yet, so a piece sold, returned or picked for a
// document meanwhile stays.
QString cancellazione(const QString& chiave);

// --- edits that keep the state ---

// The condition of every edit of a stored piece: in stock and on no saved
// document: " WHERE articoloID='k' AND stato='0' AND fatturaID='0' AND bollaID='0'".
QString condizioneModifica(const QString& chiave);
// UPDATE articoli SET c1='v1', ... followed by that condition.
QString modifica(const QString& chiave, const QStringList& colonne, const QStringList& valori);
// The text copy of an option (`colonnaTesto`, e.g. colore) in every piece that
// carries its key (`colonnaChiave`, e.g. coloreID), whatever its state.
QString testoOpzione(const QString& colonnaTesto, const QString& colonnaChiave, const QString& chiave,
                     const QString& descrizione);

// --- references ---

// A select that finds the pieces carrying `chiave` in the reference column
// (a supplier, customer, article type or option).
QString riferimenti(const QString& colonna, const QString& chiave);
// The same as a condition for a DELETE of the referenced row:
// "NOT EXISTS (SELECT 1 FROM articoli WHERE colonna='k')".
QString nessunRiferimento(const QString& colonna, const QString& chiave);

// --- transport documents (D.D.T.) ---

// In stock -> Picked for a D.D.T., or Left out of its D.D.T. -> Returned: the
// piece picker adds the piece (not reserved, in stock or returned).
// `marca`, when given, is one more assignment (the token of its outcome).
QString prenotaBolla(const QString& chiave, const QString& marca = QString());
// Picked for a D.D.T. -> In stock, or Returned -> Left out of its D.D.T.: the
// row is taken off the D.D.T. being written.
QString liberaBolla(const QString& chiave);
// Picked for a D.D.T. -> In stock, and nothing else: a row the form had not
// saved is taken off it. A piece on a D.D.T. meanwhile (another
// workstation's, or the one a save left without an answer wrote) stays
// there, for the save, the realignment or the start-up to settle.
QString lasciaBolla(const QString& chiave);
// Picked for a D.D.T. -> Returned on the saved D.D.T. `bollaID` at `momento`
// (the return moment; the invoice moment is cleared). Saving an edited D.D.T.
// writes it again for the pieces already on it.
QString collocaInBolla(const QString& chiave, const QString& bollaID, const QStringList& momento);
// In stock, or Returned on (or Left out of) the D.D.T. `cancellata` that is
// no longer there -> Picked for a D.D.T.: a D.D.T. saved again once the row
// its earlier save wrote was deleted takes its pieces back, in the
// transaction that places them (collocaInBolla). Any other piece is left
// alone.
QString riprendiPerBolla(const QString& chiave, const QString& cancellata);
// Left out of its D.D.T. -> In stock, for every such piece: an edited D.D.T.
// has been saved.
QString esciDaBolla();
// Returned on, or Left out of, a D.D.T. that is no longer there -> In stock,
// as a piece taken off a saved D.D.T. ends (esciDaBolla): the pieces of the
// D.D.T. `cancellata` that its new save did not take back (riprendiPerBolla
// first), or every such piece when no key is given.
QString esciDaBolleCancellate(const QString& cancellata = QString());
// The D.D.T. form's realignment when it is cleared, its supplier changes or
// an edit begins: pieces of a D.D.T. no longer there go back in stock,
// pieces left out go back on their D.D.T., then every reservation of an
// unsaved D.D.T. is dropped.
QStringList riallineaBolle();
// The same at start-up, while no D.D.T. form is open anywhere.
QStringList riparaBolle();

// --- invoices ---

// Sold -> Picked for an invoice, or Left out of its invoice -> Invoiced: the
// piece picker adds the piece.
QString prenotaFattura(const QString& chiave, const QString& marca = QString());
// Picked for an invoice -> Sold, or Invoiced -> Left out of its invoice: the
// row is taken off the invoice being written.
QString liberaFattura(const QString& chiave);
// Picked for an invoice -> Sold, and nothing else, as lasciaBolla().
QString lasciaFattura(const QString& chiave);
// Picked for an invoice -> Invoiced on the saved invoice `fatturaID` at
// `momento`. Saving an edited invoice writes it again for its pieces.
QString collocaInFattura(const QString& chiave, const QString& fatturaID, const QStringList& momento);
// Sold, or Invoiced on (or Left out of) the invoice `cancellata` that is no
// longer there -> Picked for an invoice, as riprendiPerBolla().
QString riprendiPerFattura(const QString& chiave, const QString& cancellata);
// Left out of its invoice -> Sold, for every such piece: an edited invoice has
// been saved.
QString esciDaFattura();
// Invoiced on, or Left out of, an invoice that is no longer there -> Sold,
// as esciDaBolleCancellate().
QString esciDaFattureCancellate(const QString& cancellata = QString());
// Invoiced -> Sold for every piece of the deleted invoice `fatturaID`.
QString cancellaFattura(const QString& fatturaID);
// The invoice form's realignment, as riallineaBolle().
QStringList riallineaFatture();
// The same at start-up, while no invoice form is open anywhere.
QStringList riparaFatture();

// --- writes looked up by their token ---

// A statement of this namespace that changes a piece only while the piece
// still carries the token `gettone` (NVEsito): a reservation whose answer
// was lost, given back without touching what another write made of the
// piece since.
QString seMarcato(const QString& istruzione, const QString& gettone);

} // namespace NVPezzi
