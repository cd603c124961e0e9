#pragma once

#include <QList>
#include <QString>

// The money of an invoice, in whole cents. Each row is one piece or one extra
// row, quantity 1. The VAT is worked out per rate on that rate's taxable sum
// and rounded half up to the cent (half away from zero for a negative sum);
// the total is the taxable sum plus the rounded VAT. The form and the printed
// invoice both take their figures from here.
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
    // The VAT of a taxable sum at a rate, rounded half up.
    static qint64 ivaSu(qint64 imponibile, int aliquota);

    explicit NVTotaliFattura(const QList<Riga>& righe);

    int quantita() const { return numero; }
    qint64 imponibile() const { return imponibileTotale; }
    qint64 iva() const { return ivaTotale; }
    qint64 totale() const { return imponibileTotale + ivaTotale; }
    // Rates in ascending order, with their taxable sum and rounded VAT.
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
