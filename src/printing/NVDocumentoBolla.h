#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The printed transport document (D.D.T.) as one HTML page: the shop as
// sender, number and date, means and reason of transport, the supplier as
// recipient, the place of destination, one numbered line per piece, notes,
// the goods' aspect, packages, weight, carriage terms, carriers and the
// boxes for delivery and signatures. The rows are those of `bolle`,
// `fornitori`, `indirizzi_reso` (none when the goods go to the supplier's
// own address) and `aziende` as SELECT * gives them.
class NVDocumentoBolla
{
public:
    struct Riga {
        QString chiave;
        QString codice;
        QString descrizione;
    };

    QStringList bolla;
    QStringList fornitore;
    std::optional<QStringList> destinazione;
    QStringList azienda;
    QList<Riga> righe;

    // The texts stored for the means of transport and the carriage terms.
    static QString mezzo(const QString& valore);
    static QString porto(const QString& valore);

    QString html() const;

private:
    QString testata() const;
    QString luogo() const;
    static QString intestazioniColonne();
    static QString riga(int contatore, const Riga& r);
    QString note() const;
    QString merce() const;
};
