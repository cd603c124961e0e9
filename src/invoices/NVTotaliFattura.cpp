/*
 * Adds up invoice rows by VAT rate, then adds the rates into the invoice's totals.
 */
#include "NVTotaliFattura.h"

#include "NVDenaro.h"
#include "NVNumero.h"

#include <QMap>

NVTotaliFattura::Riga NVTotaliFattura::leggi(const QString& prezzo, const QString& iva)
{
    bool ok = false;
    const int aliquota = iva.trimmed().toInt(&ok);
    // "12,50" with "22" becomes 1250 cents at 22; a price beyond the limits counts as 0 too.
    return {NVNumero::centesimi(prezzo, -5000000000, 5000000000).value_or(0), ok ? aliquota : 0};
}

qint64 NVTotaliFattura::ivaSu(qint64 imponibile, int aliquota)
{
    return NVDenaro::percentuale(imponibile, aliquota);
}

NVTotaliFattura::NVTotaliFattura(const QList<Riga>& righe) : numero(static_cast<int>(righe.size()))
{
    QMap<int, Aliquota> somme;
    for (const Riga& riga : righe) {
        Aliquota& a = somme[riga.iva];
        a.iva = riga.iva;
        a.imponibile += riga.centesimi;
        a.imposta += ivaSu(riga.centesimi, riga.iva);
    }
    // QMap iterates by ascending key, which gives perAliquota its order.
    for (const Aliquota& a : somme) {
        perAliquota << a;
        imponibileTotale += a.imponibile;
        ivaTotale += a.imposta;
    }
}
