#pragma once

#include <QString>
#include <optional>

// Yearly numbering of the shop's documents: invoices count `numero` within
// `anno` in table `fatture`, D.D.T.s in `bolle`, each kind on its own. The
// first document of a year takes the number the user confirms; every later
// one the highest number of its year plus one, computed again under the
// save's table lock.
namespace NVNumerazione {

constexpr qint64 primoMinimo = 1;
constexpr qint64 primoMassimo = 50000000;

// SELECT MAX(numero)+1 FROM <tabella> WHERE anno='<anno>'; `tabella` is
// "fatture" or "bolle", anything else gives an empty text.
QString istruzioneProssimo(const QString& tabella, const QString& anno);

// The next number from the answer of that select: "0" when the select
// failed, "1" when the year has no document yet (a NULL), else the number.
QString prossimo(bool riuscita, const QString& primoCampo);

// A first number as typed in the dialog: a whole number from 1 to 50000000.
std::optional<qint64> primoValido(const QString& testo);

// What the save stores, from the number computed under the table lock, the
// one on the form and the first number confirmed for the year (if any).
struct Esito {
    qint64 numero = 0;   // 0: nothing may be stored
    bool avviso = false; // the form showed another number
};
Esito daSalvare(const QString& calcolato, const QString& mostrato, std::optional<qint64> primoConfermato);

// "Attenzione, il numero del documento\nè stato aggiornato a <n>"
QString messaggioAggiornato(qint64 numero);

} // namespace NVNumerazione
