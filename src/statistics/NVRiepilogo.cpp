/*
 * Turns counts and cent sums into the text of the summary page, and that text into HTML. magazzino
 * folds the stock groups into one total per state and writes them into the same Cifre that html
 * later reads, so the Cifre must be filled before the page is built. html works from the inside
 * out: cells are joined into rows, rows into blocks, and the blocks follow the heading. Nothing
 * changeable is kept between calls.
 */
#include "NVRiepilogo.h"

#include "NVDenaro.h"

#include <QLocale>
#include <QObject>

namespace {

// Only the figure is escaped; the caption goes in as markup. Both texts are passed to one arg
// call, which fills the markers in a single pass, so a "%1" inside a figure would stay as it is.
QString cella(const QString& didascalia, const QString& cifra)
{
    return QStringLiteral("<td>&nbsp;%1<br><div align=right><b>%2</b></div>&nbsp;</td>")
        .arg(didascalia, cifra.toHtmlEscaped());
}

// `celle` is finished HTML from cella and must not be escaped again. `icona` is the bare name of a
// PNG under pic/, without its extension.
QString riga(bool grigia, const char* icona, const QString& celle)
{
    return QStringLiteral("<tr bgcolor=%1><td>&nbsp;<img src=pic/%2.png>&nbsp;</td>%3</tr>")
        .arg(grigia ? QStringLiteral("#dddddd") : QStringLiteral("#ffffff"), QLatin1String(icona), celle);
}

// The percent sign of "width=100%" is followed by a space, so arg does not take it for a marker.
QString blocco(const QString& titolo, const QString& righe)
{
    return QStringLiteral("<table width=100% align=center><tr><td><font size+1 color=#ff0000><b>%1</b></font><br>"
                          "</td></tr><tr><td><table>%2</table><tr><td><hr></td></tr></table>")
        .arg(titolo, righe);
}

} // namespace

QString NVRiepilogo::zeroSeVuoto(const QString& testo)
{
    return testo.isEmpty() ? QStringLiteral("0") : testo;
}

QString NVRiepilogo::denaro(const QString& testo)
{
    return NVDenaro::testo(NVDenaro::dalServer(testo.trimmed()));
}

void NVRiepilogo::magazzino(Cifre& c, const QList<Gruppo>& gruppi)
{
    // Indexed by state: 0 in stock, 1 sold, 2 returned. The member defaults start every sum at
    // zero, which is what a state without groups then shows.
    Gruppo stati[3];
    for (const Gruppo& g : gruppi) {
        // Guards the array index. Pieces in another state are left out of all the totals.
        if (g.stato < 0 || g.stato > 2)
            continue;
        // Added rather than assigned, so several groups of the same state are summed.
        Gruppo& s = stati[g.stato];
        s.pezzi += g.pezzi;
        s.acquisto += g.acquisto;
        s.ivaAcquisto += g.ivaAcquisto;
        s.vendita += g.vendita;
        s.ivaVendita += g.ivaVendita;
        s.guadagno += g.guadagno;
    }
    const auto soldi = [](qint64 centesimi) { return NVDenaro::testo(centesimi); };
    c.giacenti = QString::number(stati[0].pezzi);
    c.giacenza = soldi(stati[0].acquisto);
    c.ivaGiacenza = soldi(stati[0].ivaAcquisto);
    // The VAT is added in cents before formatting: 10050 and 2211 give 12261, shown as 122.61.
    c.giacenzaIvata = soldi(stati[0].acquisto + stati[0].ivaAcquisto);
    c.venduti = QString::number(stati[1].pezzi);
    // Sold pieces are valued at their sale price, while stock and returns use the purchase price.
    c.ricavo = soldi(stati[1].vendita);
    c.ivaRicavo = soldi(stati[1].ivaVendita);
    c.ricavoIvato = soldi(stati[1].vendita + stati[1].ivaVendita);
    c.guadagno = soldi(stati[1].guadagno);
    c.resi = QString::number(stati[2].pezzi);
    c.reso = soldi(stati[2].acquisto);
    c.ivaReso = soldi(stati[2].ivaAcquisto);
    c.resoIvato = soldi(stati[2].acquisto + stati[2].ivaAcquisto);
}

QString NVRiepilogo::html(const Cifre& c, const QDateTime& momento, bool prezzi)
{
    // Month and weekday names stay Italian whatever the system's locale is.
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // Replaces the whole figure, so even an empty one shows as "***" when prices are hidden.
    const auto acquisto = [prezzi](const QString& cifra) { return prezzi ? cifra : QString::fromLatin1(riservato); };
    const QString testata =
        QStringLiteral("<table width=100% align=center><tr><td><font size+1><b>Riepilogo al %1 alle ore %2</b></font>"
                       "<hr></td></tr></table>")
            .arg(italiano.toString(momento.date(), QStringLiteral("dd MMMM yyyy (dddd)")),
                 momento.time().toString(QStringLiteral("hh:mm:ss")));
    // None of these figures depends on `prezzi`. If the invoice statement failed, its cell still
    // shows the words around the figure, " (ivato: )".
    const QString archivio =
        riga(true, "clienti", cella(QObject::tr("Totale numero clienti:"), c.clienti)) +
        riga(false, "fornitori", cella(QObject::tr("Totale numero fornitori:"), c.fornitori)) +
        riga(true, "fatture",
             cella(QObject::tr("Totale numero fatture:"), c.fatture) +
                 cella(QObject::tr("Totale fatture (Euro):"),
                       c.fatturato + QStringLiteral(" (ivato: ") + c.fatturatoIvato + QLatin1Char(')')) +
                 cella(QObject::tr("Totale fatture corrente anno (Euro):"),
                       c.fatturatoAnno + QStringLiteral(" (ivato: ") + c.fatturatoAnnoIvato + QLatin1Char(')'))) +
        riga(false, "ddt", cella(QObject::tr("Totale numero D.D.T.:"), c.bolle)) +
        riga(true, "scadenze",
             cella(QObject::tr("Totale numero scadenze:"), c.scadenze) +
                 cella(QObject::tr("Totale scadenze da pagare (Euro):"), c.daPagare));
    // The profit and the purchase sums are masked, the latter together with their VAT and their
    // totals with VAT. Sale sums and piece counts stay readable.
    const QString magazzino = riga(true, "venduto",
                                   cella(QObject::tr("Totale ricavo (Euro):"), c.ricavo) +
                                       cella(QObject::tr("Totale iva ricavo (Euro):"), c.ivaRicavo) +
                                       cella(QObject::tr("Totale ricavo ivato (Euro):"), c.ricavoIvato) +
                                       cella(QObject::tr("Totale guadagno (Euro):"), acquisto(c.guadagno)) +
                                       cella(QObject::tr("Totale articoli venduti:"), c.venduti)) +
                              riga(false, "magazzino",
                                   cella(QObject::tr("Totale giacenza (Euro):"), acquisto(c.giacenza)) +
                                       cella(QObject::tr("Totale iva giacenza (Euro):"), acquisto(c.ivaGiacenza)) +
                                       cella(QObject::tr("Totale giacenza ivato (Euro):"), acquisto(c.giacenzaIvata)) +
                                       cella(QObject::tr("Totale articoli giacenti:"), c.giacenti)) +
                              riga(true, "reso",
                                   cella(QObject::tr("Totale reso (Euro):"), acquisto(c.reso)) +
                                       cella(QObject::tr("Totale iva reso (Euro):"), acquisto(c.ivaReso)) +
                                       cella(QObject::tr("Totale reso ivato (Euro):"), acquisto(c.resoIvato)) +
                                       cella(QObject::tr("Totale articoli resi:"), c.resi));
    const QString articoli = riga(true, "tipi", cella(QObject::tr("Totale numero tipologie articoli:"), c.tipologie));
    return testata + blocco(QObject::tr("Riepilogo archivio:"), archivio) +
           blocco(QObject::tr("Riepilogo magazzino:"), magazzino) +
           blocco(QObject::tr("Riepilogo articoli:"), articoli);
}
