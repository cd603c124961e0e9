#include "NVTotaliFattura.h"

#include "NVNumero.h"

#include <QMap>

NVTotaliFattura::Riga NVTotaliFattura::leggi(const QString& prezzo, const QString& iva)
{
    bool ok = false;
    const int aliquota = iva.trimmed().toInt(&ok);
    return {NVNumero::centesimi(prezzo, -5000000000, 5000000000).value_or(0), ok ? aliquota : 0};
}

qint64 NVTotaliFattura::ivaSu(qint64 imponibile, int aliquota)
{
    const qint64 prodotto = imponibile * aliquota;
    return prodotto < 0 ? -((-prodotto + 50) / 100) : (prodotto + 50) / 100;
}

NVTotaliFattura::NVTotaliFattura(const QList<Riga>& righe) : numero(static_cast<int>(righe.size()))
{
    QMap<int, qint64> somme;
    for (const Riga& riga : righe)
        somme[riga.iva] += riga.centesimi;
    for (auto it = somme.cbegin(); it != somme.cend(); ++it) {
        const Aliquota a{it.key(), it.value(), ivaSu(it.value(), it.key())};
        perAliquota << a;
        imponibileTotale += a.imponibile;
        ivaTotale += a.imposta;
    }
}
