/*
 * Holds the stock listing as compact rows read from a select and answers the view's questions
 * about them. carica has aggiungi pack each database row into a Riga plus its bytes in testi, then
 * swaps the lot in and sorts it. A view row is turned into a position in righe through ordine, so
 * the two must keep the same size. Purchase price with VAT and profit are not stored: centesimi
 * works them out for the cells, the sorting and the totals alike, so the three agree.
 */
#include "NVModelloMagazzino.h"

#include "NVDenaro.h"
#include "NVGuadagno.h"
#include "NVMisure.h"
#include "NVTabella.h"
#include "NVsql.h"

#include <QColor>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Columns holding numbers, compared as numbers when sorting.
bool isNumerica(int colonna)
{
    return colonna == 0 || colonna == 5 || colonna == 6 || colonna >= 11;
}

double comeNumero(const char* testo, unsigned long lunghezza)
{
    // A NULL field comes as a null pointer and counts as 0, as an empty text does.
    if (!testo || lunghezza == 0)
        return 0.0;
    // The field comes with its length, so the copy gives strtod a terminated string that ends
    // where the field does.
    return std::strtod(std::string(testo, lunghezza).c_str(), nullptr);
}

qint64 centesimiDi(const char* testo, unsigned long lunghezza)
{
    return testo ? NVDenaro::dalServer(testo, static_cast<qsizetype>(lunghezza)) : 0;
}

} // namespace

NVModelloMagazzino::NVModelloMagazzino(QObject* parent) : QAbstractTableModel(parent) {}

QStringList NVModelloMagazzino::intestazioni()
{
    return {tr("Codice a barre"),
            tr("Articolo"),
            tr("Descrizione"),
            tr("Fornitore"),
            tr("Misura"),
            tr("Prezzo"),
            tr("Sconto"),
            tr("Colore"),
            tr("Fondo"),
            tr("Tacco"),
            tr("Stagione"),
            tr("Prezzo acq."),
            tr("IVA"),
            tr("Prezzo acq. ivato"),
            tr("Guadagno")};
}

QList<int> NVModelloMagazzino::larghezze()
{
    // One width per column, in the order of intestazioni; a column added there needs its width
    // here too.
    return {92, 60, 225, 200, 50, 80, 48, 75, 70, 60, 95, 80, 30, 110, 80};
}

QMap<int, QStringList> NVModelloMagazzino::valoriPiuLarghi()
{
    return {{0, {QStringLiteral("9999999999")}}, {4, NVMisure::misure()},    {5, NVTabella::importi()},
            {6, {QStringLiteral("-9999.99")}},   {11, NVTabella::importi()}, {12, {QStringLiteral("100")}},
            {13, NVTabella::importi()},          {14, NVTabella::importi()}};
}

void NVModelloMagazzino::svuota()
{
    beginResetModel();
    righe.clear();
    ordine.clear();
    testi.clear();
    endResetModel();
}

// The rows are read aside and take the place of the old ones only once the
// whole select has come: a select that fails (a lock held too long by
// another workstation, a lost connection) leaves the listing as it was, and
// the view never shows a half-read or emptied model while the error box
// waits for the user.
bool NVModelloMagazzino::carica(NVsql& sql, const QString& istruzione, bool conAcquisto)
{
    QVector<Riga> lette;
    QByteArray testiLetti;
    const bool letto =
        sql.leggi(istruzione, [&lette, &testiLetti, conAcquisto](char** campi, const unsigned long* lunghezze) {
            aggiungi(lette, testiLetti, campi, lunghezze, conAcquisto);
        });
    if (!letto)
        return false;
    // The reset spans the swap, the renumbering and the sort, so the view meets only the finished
    // order. Indexes held from before become invalid, which is why nothing is remapped here as it
    // is in sort.
    beginResetModel();
    righe = std::move(lette);
    testi = std::move(testiLetti);
    righe.squeeze();
    testi.squeeze();
    ordine.resize(righe.size());
    for (int i = 0; i < ordine.size(); ++i)
        ordine[i] = i;
    // ordine has just restarted as 0, 1, 2 and so on, so the sort chosen earlier must be applied
    // again to the new rows.
    ordina();
    endResetModel();
    return true;
}

// Packs one database row. ultimo is the index of fatturaID: 13 with the purchase columns, 11
// without. Without them texts 11 and 12 get length 0, while prezzo and iva stay 0 from the
// initialisation. A text is cut at 65535 bytes, the most a quint16 holds; the same n gives both
// the stored length and the bytes appended, so the offsets testo adds up later stay right.
void NVModelloMagazzino::aggiungi(QVector<Riga>& righe, QByteArray& testi, char** campi, const unsigned long* lunghezze,
                                  bool conAcquisto)
{
    Riga r{};
    r.chiave = std::strtoll(campi[0] ? campi[0] : "0", nullptr, 10);
    r.inizio = static_cast<quint32>(testi.size());
    const int ultimo = conAcquisto ? campiTesto : colonnaAcquisto;
    for (int c = 1; c < campiTesto; ++c) {
        const bool presente = c < ultimo;
        const unsigned long n = presente && campi[c] ? std::min<unsigned long>(lunghezze[c], 0xffff) : 0;
        r.lunghezze[c - 1] = static_cast<quint16>(n);
        if (n)
            testi.append(campi[c], static_cast<qsizetype>(n));
    }
    r.prezzoPub = centesimiDi(campi[colonnaPrezzo], lunghezze[colonnaPrezzo]);
    if (conAcquisto) {
        r.prezzo = centesimiDi(campi[colonnaAcquisto], lunghezze[colonnaAcquisto]);
        r.iva = static_cast<int>(comeNumero(campi[12], lunghezze[12]));
    }
    // NULL or exactly "0" means the piece is on no invoice.
    const char* fattura = campi[ultimo];
    r.fatturato = fattura && !(lunghezze[ultimo] == 1 && fattura[0] == '0');
    righe.append(r);
}

QByteArray NVModelloMagazzino::campo(const Riga& r, int colonna) const
{
    // lunghezze has entries for columns 1 to 12 alone, so columns 0, 13 and 14 must return before
    // the last line indexes it.
    if (colonna == 0)
        return QByteArray::number(r.chiave);
    if (colonna == colonnaIvato || colonna == colonnaGuadagno)
        return NVDenaro::testo(centesimi(r, colonna)).toLatin1();
    return QByteArray(testo(r, colonna), r.lunghezze[colonna - 1]);
}

// The bytes of text column 1 to 12 of a row, r.lunghezze[colonna - 1] long.
const char* NVModelloMagazzino::testo(const Riga& r, int colonna) const
{
    // The texts lie end to end with no terminator: after an article of 3 bytes and a description
    // of 4, column 3 starts at inizio + 7.
    quint32 inizio = r.inizio;
    for (int c = 1; c < colonna; ++c)
        inizio += r.lunghezze[c - 1];
    return testi.constData() + inizio;
}

// Gives the value a numeric column is sorted by, money in whole cents. The discount has no number
// field in Riga and is parsed from its text, an empty one giving 0.
double NVModelloMagazzino::numero(const Riga& r, int colonna) const
{
    switch (colonna) {
    case 0:
        return static_cast<double>(r.chiave);
    case colonnaPrezzo:
    case colonnaAcquisto:
    case colonnaIvato:
    case colonnaGuadagno:
        return static_cast<double>(centesimi(r, colonna));
    case 12:
        return r.iva;
    default:
        return campo(r, colonna).toDouble();
    }
}

int NVModelloMagazzino::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ordine.size());
}

int NVModelloMagazzino::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : numColonne;
}

QVariant NVModelloMagazzino::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid() || indice.row() >= ordine.size())
        return {};
    const int colonna = indice.column();
    switch (ruolo) {
    case Qt::DisplayRole:
        return testo(indice.row(), colonna);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (colonna >= colonnaAcquisto ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
        if (colonna == 0 && rigaVista(indice.row()).fatturato)
            return QColor(140, 255, 255);
        return {};
    default:
        return {};
    }
}

QVariant NVModelloMagazzino::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < numColonne)
        return intestazioni().at(sezione);
    return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
}

QString NVModelloMagazzino::testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= ordine.size() || colonna < 0 || colonna >= numColonne)
        return QString();
    return QString::fromUtf8(campo(rigaVista(riga), colonna));
}

QString NVModelloMagazzino::chiave(int riga) const
{
    return testo(riga, 0);
}

// A column that is not money gives 0, so its totale is 0 as well.
qint64 NVModelloMagazzino::centesimi(const Riga& r, int colonna)
{
    switch (colonna) {
    case colonnaPrezzo:
        return r.prezzoPub;
    case colonnaAcquisto:
        return r.prezzo;
    case colonnaIvato:
        return NVGuadagno::acquistoIvato(r.prezzo, r.iva);
    case colonnaGuadagno:
        return NVGuadagno::diPezzo(r.prezzoPub, r.prezzo, r.iva);
    default:
        return 0;
    }
}

qint64 NVModelloMagazzino::totale(int colonna) const
{
    qint64 somma = 0;
    for (const Riga& r : righe)
        somma += centesimi(r, colonna);
    return somma;
}

bool NVModelloMagazzino::prima(int a, int b, int colonna) const
{
    const Riga& ra = righe.at(a);
    const Riga& rb = righe.at(b);
    if (isNumerica(colonna))
        return numero(ra, colonna) < numero(rb, colonna);
    // Texts compare byte by byte over the shorter length, and on a tie the shorter goes first:
    // "37" comes before "37½".
    const int la = ra.lunghezze[colonna - 1];
    const int lb = rb.lunghezze[colonna - 1];
    const int confronto = std::memcmp(testo(ra, colonna), testo(rb, colonna), static_cast<size_t>(std::min(la, lb)));
    return confronto < 0 || (confronto == 0 && la < lb);
}

void NVModelloMagazzino::sort(int colonna, Qt::SortOrder verso)
{
    if (colonna >= numColonne)
        return;
    // Views save their selection as persistent indexes on this signal, so the list has to be read
    // after it and before the order changes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList vecchi = persistentIndexList();
    QVector<int> rigaDi(righe.size());
    for (int i = 0; i < ordine.size(); ++i)
        rigaDi[ordine[i]] = i;
    // dati keeps, for each persistent index, the position of its row in righe, which sorting does
    // not change.
    QVector<int> dati;
    dati.reserve(vecchi.size());
    for (const QModelIndex& i : vecchi)
        dati.append(ordine.at(i.row()));
    // Kept as members because carica sorts newly read rows the same way.
    colonnaOrdine = colonna;
    versoOrdine = verso;
    ordina();
    for (int i = 0; i < ordine.size(); ++i)
        rigaDi[ordine[i]] = i;
    // rigaDi is now the inverse of ordine: if ordine is 2, 0, 1, data row 2 stands at view row 0,
    // and an index on that piece moves there.
    QModelIndexList nuovi;
    nuovi.reserve(vecchi.size());
    for (int k = 0; k < vecchi.size(); ++k)
        nuovi.append(index(rigaDi.at(dati.at(k)), vecchi.at(k).column()));
    changePersistentIndexList(vecchi, nuovi);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Column -1 is the order of the select.
void NVModelloMagazzino::ordina()
{
    // Rows are stored as the select gave them, so sorting the positions brings that order back.
    if (colonnaOrdine < 0) {
        std::sort(ordine.begin(), ordine.end());
        return;
    }
    // Descending swaps the arguments instead of negating the result, which keeps the comparison
    // strict as the sort requires. Equal rows keep the order they had: sorting by article and then
    // by supplier leaves each supplier's pieces in article order.
    const int c = colonnaOrdine;
    if (versoOrdine == Qt::AscendingOrder)
        std::stable_sort(ordine.begin(), ordine.end(), [this, c](int a, int b) { return prima(a, b, c); });
    else
        std::stable_sort(ordine.begin(), ordine.end(), [this, c](int a, int b) { return prima(b, a, c); });
}
