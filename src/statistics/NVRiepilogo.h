#pragma once

#include <QDateTime>
#include <QList>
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

    // The pieces of one state as the server sums them, money in cents: the
    // VAT of each piece rounded before the sum (NVDenaro).
    struct Gruppo {
        int stato = 0;
        qint64 pezzi = 0;
        qint64 acquisto = 0;
        qint64 ivaAcquisto = 0;
        qint64 vendita = 0;
        qint64 ivaVendita = 0;
        qint64 guadagno = 0;
    };

    // Shown in place of a figure that needs the purchase-price password.
    static constexpr const char* riservato = "***";

    // A sum over no rows (NULL, read as "") becomes "0"; any other text stays.
    static QString zeroSeVuoto(const QString& testo);
    // A sum as money: two decimals and a point; "" reads as 0. The server's
    // decimal text is read exactly (NVDenaro::dalServer).
    static QString denaro(const QString& testo);

    // The stock, sold and returned figures from the groups of every state:
    // pieces, purchase sums and their VAT, sale sums and their VAT, and the
    // profit of the sold pieces (NVGuadagno); each value with VAT is the sum
    // plus its VAT. A state without groups shows 0 pieces and 0.00.
    static void magazzino(Cifre& cifre, const QList<Gruppo>& gruppi);

    // The page. Without `prezzi` the figures at purchase price and the profit
    // are replaced by `riservato`.
    static QString html(const Cifre& cifre, const QDateTime& momento, bool prezzi);
};
