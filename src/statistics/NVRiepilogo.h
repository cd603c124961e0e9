#pragma once

#include <QDateTime>
#include <QString>

// The figures of the summary page and the page itself. Each figure is text:
// empty when its statement failed, else formatted by one of the rules below.
class NVRiepilogo
{
public:
    struct Cifre {
        QString clienti, fornitori, fatture, bolle, scadenze, daPagare, tipologie;
        QString fatturato, fatturatoIvato, fatturatoAnno, fatturatoAnnoIvato;
        QString ricavo, ivaRicavo, ricavoIvato, guadagno, venduti;
        QString giacenza, ivaGiacenza, giacenzaIvata, giacenti;
        QString reso, ivaReso, resoIvato, resi;
    };

    // Shown in place of a figure that needs the purchase-price password.
    static constexpr const char* riservato = "***";

    // A sum over no rows (NULL, read as "") becomes "0"; any other text stays.
    static QString zeroSeVuoto(const QString& testo);
    // A sum as money: two decimals and a point; "" reads as 0.
    static QString denaro(const QString& testo);

    // The page. Without `prezzi` the figures at purchase price and the profit
    // are replaced by `riservato`.
    static QString html(const Cifre& cifre, const QDateTime& momento, bool prezzi);
};
