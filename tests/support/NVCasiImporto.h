#pragma once

#include <QString>
#include <QStringList>

// The table of cases of every search filter on an amount. A fixture stores
// one record at each of importi(); casi() adds the rows of a _data function
// with the columns "testo" (typed in the filter), "trovati" (the amounts of
// the records listed, as the server writes them, ascending) and "motivo"
// (the refusal shown, naming the field `campo`; empty when the search runs).
namespace NVCasiImporto {

QStringList importi();
void casi(const QString& campo);

} // namespace NVCasiImporto
