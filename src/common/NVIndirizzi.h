#pragma once

#include <QString>

// The address texts of the search grids and of the header sheets.
namespace NVIndirizzi {

// "cap citta (PR)"; the province part only when there is one.
QString rigaCitta(const QString& cap, const QString& citta, const QString& provincia);
// Street, three blanks, then the town line.
QString rigaIndirizzo(const QString& indirizzo, const QString& cap, const QString& citta, const QString& provincia);
// A return address in the supplier form's list: "nome indirizzo cap citta (PR)",
// the name and the province part only when there is one.
QString rigaReso(const QString& nome, const QString& indirizzo, const QString& cap, const QString& citta,
                 const QString& provincia);
// The code shown for a customer or supplier: the partita IVA when given,
// else the codice fiscale.
QString codiceFiscale(const QString& piva, const QString& cf);

} // namespace NVIndirizzi
