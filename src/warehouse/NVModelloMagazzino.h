#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class NVsql;

// The warehouse listing's rows, kept compact so that years of stock fit in a
// few bytes a piece: numbers as numbers, the texts of a row one after the
// other in a single buffer. Cells are formatted only when the view asks for
// them, and sorting reorders an index of rows, never the rows themselves.
//
// The fifteen columns, by number: 0 bar code, 1 article, 2 description,
// 3 supplier, 4 size, 5 price, 6 discount, 7-10 colour, sole, heel, season,
// 11 purchase price, 12 VAT, 13 purchase price with VAT, 14 profit.
class NVModelloMagazzino : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int numColonne = 15;
    static constexpr int colonnaPrezzo = 5;
    static constexpr int colonnaOpzioni = 7;
    static constexpr int colonnaAcquisto = 11;
    static constexpr int colonnaIvato = 13;
    static constexpr int colonnaGuadagno = 14;
    // Columns 0 to 12 come from the select, in this order, followed by
    // `fatturaID`; with the purchase prices hidden the select stops after
    // column 10 and gives `fatturaID` there.
    static constexpr int campiTesto = 13;

    explicit NVModelloMagazzino(QObject* parent = nullptr);

    // Reads every row of the select as the server streams it, then puts
    // them in place of the old rows in one model reset; the current sort is
    // kept. With conAcquisto false the select carries no purchase columns.
    // False when the select failed (NVsql has said why); the model then
    // keeps the rows it had.
    bool carica(NVsql& sql, const QString& istruzione, bool conAcquisto);
    void svuota();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;
    void sort(int colonna, Qt::SortOrder ordine = Qt::AscendingOrder) override;

    // Text of a cell by view row, as shown (columns 13 and 14 with two
    // decimals, point as separator); "" outside the table.
    QString testo(int riga, int colonna) const;
    // The piece's key of a view row, unpadded.
    QString chiave(int riga) const;

    // The sum in cents of a money column (5, 11, 13 or 14) over every row,
    // whatever the order: the sum of the figures the rows show.
    qint64 totale(int colonna) const;

    static QStringList intestazioni();
    static QList<int> larghezze();
    // The widest values of the columns that hold numbers, codes and sizes.
    static QMap<int, QStringList> valoriPiuLarghi();

private:
    struct Riga {
        qint64 chiave;
        qint64 prezzoPub; // cents
        qint64 prezzo;    // cents
        int iva;
        quint32 inizio; // start of this row's texts in `testi`
        quint16 lunghezze[campiTesto - 1];
        bool fatturato;
    };
    const Riga& rigaVista(int riga) const { return righe.at(ordine.at(riga)); }
    QByteArray campo(const Riga& r, int colonna) const;
    const char* testo(const Riga& r, int colonna) const;
    double numero(const Riga& r, int colonna) const;
    static qint64 centesimi(const Riga& r, int colonna);
    bool prima(int a, int b, int colonna) const;
    void ordina();
    static void aggiungi(QVector<Riga>& righe, QByteArray& testi, char** campi, const unsigned long* lunghezze,
                         bool conAcquisto);

    QVector<Riga> righe;
    QVector<int> ordine;
    QByteArray testi;
    int colonnaOrdine = -1;
    Qt::SortOrder versoOrdine = Qt::AscendingOrder;
};
