/*
 * Builds the HTML of a transport document from lists of database fields read by position. html()
 * joins the parts from top to bottom: the frame with sender and recipient, the column titles, one
 * small table per item, the notes, and the goods and signature boxes. Shared markup, text
 * preparation and addresses come from NVPaginaDocumento. The methods return strings and change
 * nothing in the object.
 */
#include "NVDocumentoBolla.h"

#include "NVPaginaDocumento.h"

using P = NVPaginaDocumento;

namespace {

// A caption above a bold value in a cell of the frame.
QString blocco(const QString& etichetta, const QString& valore)
{
    // The value goes into the markup as it stands, so callers pass text already prepared through
    // P.
    return P::didascalia(etichetta) + QStringLiteral("<b><br><font size=1>") + valore +
           QStringLiteral("</font></b><br>");
}

// A box to fill in by hand, with or without a rule to write on.
QString casella(const QString& etichetta, bool riga)
{
    // Unlike blocco, this makes its own td, so calls can follow one another directly inside a
    // table row.
    return QStringLiteral("<td>") + P::didascalia(etichetta) + QStringLiteral("&nbsp;<br><br>") +
           (riga ? QStringLiteral("<hr width=100% size=1><br><br>") : QStringLiteral("<br>")) + QStringLiteral("</td>");
}

} // namespace

QString NVDocumentoBolla::mezzo(const QString& valore)
{
    if (valore == QLatin1String("1"))
        return QStringLiteral("Mittente");
    if (valore == QLatin1String("2"))
        return QStringLiteral("Vettore");
    if (valore == QLatin1String("3"))
        return QStringLiteral("Destinatario");
    // A value other than the three codes is printed as it is, so free text passes through and an
    // empty value stays empty.
    return valore;
}

QString NVDocumentoBolla::porto(const QString& valore)
{
    if (valore == QLatin1String("1"))
        return QStringLiteral("Franco");
    if (valore == QLatin1String("2"))
        return QStringLiteral("Assegnato");
    // As in mezzo, a value that is not a known code passes through unchanged.
    return valore;
}

QString NVDocumentoBolla::html() const
{
    // The order of these calls is the order on paper. Title row and items are separate tables, so
    // they line up just through their equal column widths.
    QString html = testata() + intestazioniColonne();
    for (int i = 0; i < righe.size(); ++i)
        html += riga(i, righe.at(i));
    return html + note() + merce();
}

QString NVDocumentoBolla::testata() const
{
    // QStringList::value() gives empty text for a position past the end, so a short or empty
    // record leaves blanks in the page. The positions follow the column order of the record and
    // have to change with it.
    const QString destinatario = P::indirizzo(fornitore.value(1), fornitore.value(3), fornitore.value(4),
                                              fornitore.value(5), fornitore.value(6));
    return P::tabellaCornice() + QStringLiteral("<tr><td width=50%>") +
           blocco(QStringLiteral("Mittente:"), P::azienda(azienda)) + QStringLiteral("</td><td width=50%>") +
           QStringLiteral("<b>Documento di trasporto<br>N. ") + P::testo(bolla.value(17)) + QStringLiteral(" del ") +
           P::data(bolla.value(14)) + QStringLiteral("</b><br><hr width=100% size=1>") +
           P::didascalia(QStringLiteral("Trasporto a mezzo:")) + QStringLiteral("<br><font size=1><b>") +
           P::rientro(mezzo(bolla.value(4))) + QStringLiteral("</b></font><hr width=100% size=1>") +
           P::didascalia(QStringLiteral("Causale del trasporto:")) + QStringLiteral("<br><font size=1><b>") +
           P::rientro(bolla.value(3)) + QStringLiteral("</b></font><br></td></tr>") + QStringLiteral("<tr><td>") +
           blocco(QStringLiteral("Destinatario:"), destinatario) + QStringLiteral("</td><td>") +
           P::didascalia(QStringLiteral("Luogo di destinazione:")) + QStringLiteral("<br><font size=1><b>") + luogo() +
           QStringLiteral("</b></font><br></td></tr></table>");
}

// "Idem" when the goods go to the supplier's own address; a return address
// without a name of its own carries the supplier's.
QString NVDocumentoBolla::luogo() const
{
    if (!destinazione)
        return P::rientro(QStringLiteral("Idem"));
    const QStringList& d = *destinazione;
    // A return address has its name at position 2, while the supplier's is at 1; the four address
    // fields after it, 3 to 6, sit at the same positions in both.
    const QString nome = d.value(2).isEmpty() ? fornitore.value(1) : d.value(2);
    return P::indirizzo(nome, d.value(3), d.value(4), d.value(5), d.value(6));
}

QString NVDocumentoBolla::intestazioniColonne()
{
    QString html = P::tabellaRiga() + QStringLiteral("<tr>");
    // The widths add up to 100% and are repeated cell by cell in riga(); change them in both
    // places or the titles drift away from their columns.
    const QList<QPair<const char*, const char*>> colonne{
        {"8%", "N."}, {"10%", "Codice"}, {"18%", "Articolo"}, {"56%", "Descrizione"}, {"8%", "Q.tà"}};
    for (const auto& [larghezza, titolo] : colonne)
        html += QStringLiteral("<td width=%1><font size=1><b>%2</b></font></td>")
                    .arg(QLatin1String(larghezza), QString::fromUtf8(titolo));
    return html + QStringLiteral("</tr></table>");
}

QString NVDocumentoBolla::riga(int contatore, const Riga& r)
{
    // The counter starts at 0, so the first item is printed as "1.". The quantity cell is fixed at
    // 1, whatever the item.
    return P::tabellaRiga() + P::apriRiga(contatore) +
           P::cella(QStringLiteral("<td width=8%><font size=1>"), QString::asprintf("%d.", contatore + 1)) +
           P::cella(QStringLiteral("<td width=10%><font size=1>"), P::testo(r.chiave)) +
           P::cella(QStringLiteral("<td width=18%><font size=1>"), P::testo(r.codice)) +
           P::cella(QStringLiteral("<td width=56%><font size=1>"), P::testo(r.descrizione)) +
           P::cella(QStringLiteral("<td width=8% align=right><font size=1>"), QStringLiteral("1")) +
           QStringLiteral("</tr></table>");
}

QString NVDocumentoBolla::note() const
{
    // The notes sit in a frame of their own, which is printed even when field 13 is empty.
    return P::tabellaCornice() + QStringLiteral("<tr><td><br>") + P::didascalia(QStringLiteral("Note:")) +
           QStringLiteral("<br><br><font size=1><b>") + P::testo(bolla.value(13)) +
           QStringLiteral("</b></font></td></tr></table>");
}

QString NVDocumentoBolla::merce() const
{
    // The carrier takes three lines, from fields 10 to 12; an empty one still keeps its line
    // break.
    const QString vettori = P::rientro(bolla.value(10)) + QStringLiteral("<br>") + P::rientro(bolla.value(11)) +
                            QStringLiteral("<br>") + P::rientro(bolla.value(12));
    // Three rows of four cells, with widths of 50, 15, 15 and 20% set by the first. The second row
    // holds the carrier and the ruled boxes that end with the driver's signature; the third starts
    // with a blank cell, so the recipient's boxes fall under the driver's.
    return P::tabellaCornice() + QStringLiteral("<tr><td width=50%>") +
           blocco(QStringLiteral("Aspetto esteriore dei beni:"), P::rientro(bolla.value(5))) +
           QStringLiteral("</td><td width=15%>") + blocco(QStringLiteral("N. colli:"), P::rientro(bolla.value(6))) +
           QStringLiteral("</td><td width=15%>") + blocco(QStringLiteral("Peso:"), P::rientro(bolla.value(7))) +
           QStringLiteral("</td><td width=20%>") + blocco(QStringLiteral("Porto:"), P::rientro(porto(bolla.value(8)))) +
           QStringLiteral("</td></tr><tr>") + QStringLiteral("<td>") + blocco(QStringLiteral("Vettore:"), vettori) +
           QStringLiteral("</td>") + casella(QStringLiteral("Data consegna:"), true) +
           casella(QStringLiteral("Ora consegna:"), true) + casella(QStringLiteral("Firma conducente:"), true) +
           QStringLiteral("</tr><tr><td>&nbsp;</td>") + casella(QStringLiteral("Data consegna:"), false) +
           casella(QStringLiteral("Ora consegna:"), false) + casella(QStringLiteral("Firma destinatario:"), false) +
           QStringLiteral("</tr></table>");
}
