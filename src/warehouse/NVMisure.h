#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fixed vocabulary of sizes and option fields that goods are loaded
// through, and the two numberings built on it: the columns of the
// goods-loading grid and the flag columns of `tipi_articolo`.
//
// Size labels, 105 in this order: "1", "1½" ... "31", "31½", then "32", "33",
// then "34", "34½" ... "47", "47½", then "48", "49", "50", then "XXXS" ...
// "XXXL", last "Q.tà", a plain quantity for goods without a size.
namespace NVMisure {

// The half-size sign that ends a half size: "37½".
constexpr char16_t mezzo = u'\u00BD';

constexpr int numMisure = 105;
constexpr int numOpzioni = 4;
// Goods-loading grid: "Art.", "Descrizione", the four option columns, the
// sizes from column 6, then the six columns below.
constexpr int primaColonnaMisure = 6;
constexpr int primaColonnaOpzioniGriglia = 2;
constexpr int grigliaPrezzo = primaColonnaMisure + numMisure; // 111
constexpr int grigliaIva = grigliaPrezzo + 1;
constexpr int grigliaPrezzoPub = grigliaPrezzo + 2;
constexpr int grigliaSconto = grigliaPrezzo + 3;
constexpr int grigliaTotale = grigliaPrezzo + 4;
constexpr int grigliaPezzi = grigliaPrezzo + 5; // 116, the last column
// `tipi_articolo`: key, description, a flag per size from column 2 (the last
// being `_QTA`), a flag per option field, the default VAT and discount.
constexpr int primaColonnaMisureTipo = 2;
constexpr int colonnaQta = primaColonnaMisureTipo + numMisure - 1; // 106
constexpr int colonnaOpzioni = 107;
constexpr int colonnaIva = 111;
constexpr int colonnaSconto = 112;

// A flag column that holds exactly this means the type leaves the size or
// option field out.
inline const QString flagSpento = QStringLiteral("0");

// The 105 size labels.
QStringList misure();
// "Colore", "Fondo", "Tacco", "Stagione".
QStringList opzioni();
// The 117 headers of the goods-loading grid.
QStringList intestazioni();

// `tipi_articolo` column name of a size label: "_" and the label with a final
// "½" written "m" ("_37m"); "_QTA" for "Q.tà".
QString colonnaMisura(const QString& etichetta);
// What a piece stores in `articoli.misura` for the label: the label, "-" for
// the plain quantity.
QString misuraPezzo(const QString& etichetta);

// Option field k (0 to 3): its list and where it goes.
struct Opzione {
    QString nome;         // "Colore"
    QString tabella;      // option table: "colori"
    QString campoID;      // its key column, the same in `articoli`: "coloreID"
    QString colonnaTesto; // the text copy in `articoli`: "colore"
    QString colonnaFlag;  // its flag in `tipi_articolo`: "colore"
    int colonnaTipo;      // position of that flag: 107 + k
    int colonnaGriglia;   // goods-loading grid column: 2 + k
};
const QList<Opzione>& campiOpzione();
// The option field whose table is `tabella`; -1 for any other name.
int indiceTabella(const QString& tabella);

} // namespace NVMisure
