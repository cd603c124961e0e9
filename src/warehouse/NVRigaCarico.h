#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One row of a delivery as the goods-loading grid gives it: the article, its
// four option fields and how many pieces of each size. The numbers are
// already checked and written with a point as decimal separator.
struct NVRigaCarico {
    QString codice;
    QString descrizione;
    // Option keys in the order colore, fondo, tacco, stagione: "0" for a
    // field that the type hides or that was left empty.
    QStringList opzioniID{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    // Their descriptions, read under the load's table lock.
    QStringList opzioni{QString(), QString(), QString(), QString()};
    QString prezzo = QStringLiteral("0");
    QString prezzoPub = QStringLiteral("0");
    QString iva = QStringLiteral("0");
    QString sconto = QStringLiteral("0");
    // Size label (as in the grid header) and number of pieces.
    QList<QPair<QString, int>> quantita;
    // Date, time and Unix seconds shared by the pieces of the row.
    QStringList momento;

    int pezzi() const;
};

// Statement texts of a load. Every value is escaped and quoted.
namespace NVCaricoSql {

// The tables a load writes and reads, and the one where its write is
// recorded (NVEsito::bloccoRegistro), locked for the whole load.
QString bloccaTabelle();
// Reads the description of option field k (0 colore ... 3 stagione) by key.
QString leggiOpzione(int campo, const QString& chiave);
// The values of one piece of `riga` in size `etichetta`: "('0','f',...)".
QString valoriPezzo(const NVRigaCarico& riga, const QString& fornitoreID, const QString& tipoID,
                    const QString& etichetta);
// Multi-row INSERTs of every piece of `righe`, at most `perIstruzione` pieces
// each, in grid order.
QStringList inserimenti(const QList<NVRigaCarico>& righe, const QString& fornitoreID, const QString& tipoID,
                        int perIstruzione);
// What the load is, apart from the moment it is sent: the same delivery
// typed again gives the same text, any other delivery another.
QString impronta(const QList<NVRigaCarico>& righe, const QString& fornitoreID, const QString& tipoID);
// How many pieces the rows add up to.
int pezzi(const QList<NVRigaCarico>& righe);

} // namespace NVCaricoSql
