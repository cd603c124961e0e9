#pragma once

#include <QList>
#include <QString>

// The money of an invoice, in whole cents. Each row is one piece or one extra
// row, quantity 1. Each row's VAT is rounded to the cent once, by NVDenaro's
// rule, as the statistics round each invoiced piece's; a rate's VAT is the
// sum of its rows' VAT, the VAT total the sum of the rates', and the total
// the taxable sum plus the VAT total. The form and the printed invoice both
// take their figures from here.
class NVTotaliFattura
{
public:
    struct Riga {
        qint64 centesimi = 0;
        int iva = 0;
    };

    // Reads a row as the rows table shows it: the unit price with comma or
    // point, the rate as a whole number; unreadable text counts as 0.
    static Riga leggi(const QString& prezzo, const QString& iva);
    // The VAT of one row's price at a rate (NVDenaro::percentuale).
    static qint64 ivaSu(qint64 imponibile, int aliquota);

    explicit NVTotaliFattura(const QList<Riga>& righe);

    int quantita() const { return numero; }
    qint64 imponibile() const { return imponibileTotale; }
    qint64 iva() const { return ivaTotale; }
    qint64 totale() const { return imponibileTotale + ivaTotale; }
    // Rates in ascending order, with their taxable sum and the sum of their
    // rows' VAT.
    struct Aliquota {
        int iva = 0;
        qint64 imponibile = 0;
        qint64 imposta = 0;
    };
    const QList<Aliquota>& aliquote() const { return perAliquota; }

private:
    int numero = 0;
    qint64 imponibileTotale = 0;
    qint64 ivaTotale = 0;
    QList<Aliquota> perAliquota;
};
