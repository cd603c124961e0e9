#pragma once

#include "NVTotaliFattura.h"

#include <QList>
#include <QString>
#include <QStringList>

// The printed invoice as one HTML page: logo and company, number and date,
// goods type and receipt, customer, one numbered line per piece or extra
// row, notes, the VAT of each rate and the totals. The rows are the ones of
// `fatture`, `clienti` and `aziende` as SELECT * gives them; the money comes
// from NVTotaliFattura, so the page shows the form's figures to the cent.
class NVDocumentoFattura
{
public:
    struct Riga {
        QString chiave;
        QString codice;
        QString descrizione;
        QString prezzo;
        QString iva;
    };

    QStringList fattura;
    QStringList cliente;
    QStringList azienda;
    QList<Riga> righe;

    NVTotaliFattura totali() const;
    QString html() const;

private:
    QString testata() const;
    QString bloccoCliente() const;
    static QString intestazioniColonne();
    static QString riga(int contatore, const Riga& r);
    QString note() const;
    QString riepilogo() const;
};
