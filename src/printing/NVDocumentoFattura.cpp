/*
 * Builds the invoice page as a chain of HTML tables that html() joins in printing order, with one
 * separate table for each entry of righe. Values are picked by column position from fattura,
 * cliente and azienda through value(), which gives an empty text when a row is too short. Stored
 * texts pass through P::testo() or P::rientro() on their way into the markup, and amounts through
 * NVDenaro::testo(). Line amounts and totals both rest on NVTotaliFattura::leggi(), so a price is
 * read the same way in the lines and in the summary.
 */
#include "NVDocumentoFattura.h"

#include "NVDenaro.h"
#include "NVPaginaDocumento.h"

using P = NVPaginaDocumento;

namespace {

// A caption above a bold value aligned right.
QString voce(const QString& etichetta, const QString& valore)
{
    // Both texts enter the markup as they are, so pass only fixed captions and formatted figures
    // here; a stored text would need P::testo() first.
    return P::didascalia(etichetta) + QStringLiteral("<b><br><font size=1><div align=right>") + valore +
           QStringLiteral("</div></font></b>");
}

// Separates two entries of the summary. Its leading line break belongs to it, so entries need none
// of their own.
const QString regola = QStringLiteral("<br><hr width=100% size=1>");

} // namespace

// Reads the prices and rates of righe again at each call and keeps nothing, so a change to righe
// shows in the next call.
NVTotaliFattura NVDocumentoFattura::totali() const
{
    QList<NVTotaliFattura::Riga> importi;
    for (const Riga& r : righe)
        importi << NVTotaliFattura::leggi(r.prezzo, r.iva);
    return NVTotaliFattura(importi);
}

QString NVDocumentoFattura::html() const
{
    QString html = testata() + intestazioniColonne();
    // The index counts from 0 and does two jobs in riga(): it gives the printed number and the
    // shading of alternate lines.
    for (int i = 0; i < righe.size(); ++i)
        html += riga(i, righe.at(i));
    return html + note() + riepilogo();
}

QString NVDocumentoFattura::testata() const
{
    // The first row holds the company and the invoice data, the second the customer and a blank
    // cell. From fattura come the number (column 8), the date (5), the goods type (2) and the
    // receipt (3). A date that P::data() can't read leaves "del" with nothing after it.
    return P::tabellaCornice() + QStringLiteral("<tr><td width=60%>") +
           QStringLiteral("<img src=\"pic/logo.png\"><b><br><font size=1>") + P::azienda(azienda) +
           QStringLiteral("</font></b><br></td><td width=40%>") + QStringLiteral("<b>Fattura/Invoice<br>N. ") +
           P::testo(fattura.value(8)) + QStringLiteral(" del ") + P::data(fattura.value(5)) +
           QStringLiteral("</b><br><hr width=100% size=1>") + P::didascalia(QStringLiteral("Tipologia merce:")) +
           QStringLiteral("<br><font size=1><b>") + P::rientro(fattura.value(2)) +
           QStringLiteral("</b></font><hr width=100% size=1>") + P::didascalia(QStringLiteral("Scontrino numero:")) +
           QStringLiteral("<br><font size=1><b>") + P::rientro(fattura.value(3)) +
           QStringLiteral("</b></font><br></td></tr>") + QStringLiteral("<tr><td>") +
           P::didascalia(QStringLiteral("Cliente:")) + QStringLiteral("<b><br><font size=1>") + bloccoCliente() +
           QStringLiteral("</font></b><br></td><td>&nbsp;</td></tr></table>");
}

QString NVDocumentoFattura::bloccoCliente() const
{
    QString html =
        P::indirizzo(cliente.value(1), cliente.value(2), cliente.value(3), cliente.value(4), cliente.value(5));
    // The VAT number in column 10 goes first; the tax code in column 11 prints only when there is
    // none. With both empty, the tax code's caption still prints, alone.
    if (cliente.value(10).isEmpty())
        html += QStringLiteral("<br>") + P::rientro(QStringLiteral("Codice Fiscale: ") + cliente.value(11));
    else
        html += QStringLiteral("<br>") + P::rientro(QStringLiteral("Partita I.V.A.: ") + cliente.value(10));
    return html;
}

QString NVDocumentoFattura::intestazioniColonne()
{
    QString html = P::tabellaRiga() + QStringLiteral("<tr>");
    // These widths add up to 100% and must stay equal to those in riga(): titles and lines are
    // separate tables, so only equal widths keep the columns in line.
    const QList<QPair<const char*, const char*>> colonne{{"5%", "N."},           {"10%", "Codice"}, {"15%", "Articolo"},
                                                         {"40%", "Descrizione"}, {"6%", "Q.tà"},    {"10%", "Prezzo"},
                                                         {"4%", "IVA"},          {"10%", "Importo"}};
    // The titles are decoded as UTF-8 because of the accent in the quantity's title. One arg()
    // call fills both markers in a single pass, so a percent sign in a width is never taken for a
    // marker.
    for (const auto& [larghezza, titolo] : colonne)
        html += QStringLiteral("<td width=%1><font size=1><b>%2</b></font></td>")
                    .arg(QLatin1String(larghezza), QString::fromUtf8(titolo));
    return html + QStringLiteral("</tr></table>");
}

QString NVDocumentoFattura::riga(int contatore, const Riga& r)
{
    // Each line counts as one piece, so its amount is its price, read as a number and formatted
    // again, while the price column shows the stored text.
    const qint64 importo = NVTotaliFattura::leggi(r.prezzo, r.iva).centesimi;
    // Counter 0 prints as "1.". The rate's cell closes its tags by hand, because a percent sign
    // follows the value inside the cell.
    return P::tabellaRiga() + P::apriRiga(contatore) +
           P::cella(QStringLiteral("<td width=5%><font size=1>"), QString::asprintf("%d.", contatore + 1)) +
           P::cella(QStringLiteral("<td width=10%><font size=1>"), P::testo(r.chiave)) +
           P::cella(QStringLiteral("<td width=15%><font size=1>"), P::testo(r.codice)) +
           P::cella(QStringLiteral("<td width=40%><font size=1>"), P::testo(r.descrizione)) +
           P::cella(QStringLiteral("<td width=6%><font size=1>"), QStringLiteral("1")) +
           P::cella(QStringLiteral("<td width=10% align=right><font size=1>"), P::testo(r.prezzo)) +
           QStringLiteral("<td width=4%  align=right><font size=1>") + P::testo(r.iva) +
           QStringLiteral("%</font></td>") +
           P::cella(QStringLiteral("<td width=10% align=right><font size=1>"), NVDenaro::testo(importo)) +
           QStringLiteral("</tr></table>");
}

QString NVDocumentoFattura::note() const
{
    // The box prints even when column 4 is empty; line breaks in the notes become <br> in
    // P::testo().
    return P::tabellaCornice() + QStringLiteral("<tr><td><br>") + P::didascalia(QStringLiteral("Note:")) +
           QStringLiteral("<br><br><font size=1><b>") + P::testo(fattura.value(4)) +
           QStringLiteral("</b></font></td></tr></table>");
}

// Every rate on the invoice has its entry, in ascending order, also one
// whose VAT is nil or negative.
QString NVDocumentoFattura::riepilogo() const
{
    // Computed once, so that the rates and the totals below come from the same reading of righe.
    const NVTotaliFattura t = totali();
    QString aliquote;
    // A rule follows each rate, the last one too, while the totals have rules only between them.
    for (const NVTotaliFattura::Aliquota& a : t.aliquote())
        aliquote += voce(QStringLiteral("I.V.A. %1% (Euro): ").arg(a.iva), NVDenaro::testo(a.imposta)) + regola;
    return P::tabellaCornice() + QStringLiteral("<tr><td width=30%>&nbsp;</td><td width=30%>") + aliquote +
           QStringLiteral("</td><td width=40%>") +
           voce(QStringLiteral("Totale Quantità:         "), QString::number(t.quantita())) + regola +
           voce(QStringLiteral("Totale Imponibile (Euro):"), NVDenaro::testo(t.imponibile())) + regola +
           voce(QStringLiteral("Totale I.V.A. (Euro):    "), NVDenaro::testo(t.iva())) + regola +
           voce(QStringLiteral("Totale Fattura (Euro):   "), NVDenaro::testo(t.totale())) +
           QStringLiteral("</td></tr></table>");
}
