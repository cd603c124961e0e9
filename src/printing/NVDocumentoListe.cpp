#include "NVDocumentoListe.h"

#include "NVPaginaDocumento.h"

namespace {

QString t(const QStringList& riga, int colonna)
{
    return NVPaginaDocumento::testo(riga.value(colonna));
}

// One part of a cell, only when its column is not empty; a part's line break
// is in its caption, so a missing first part leaves an empty line.
QString parte(const QStringList& riga, const QString& didascalia, int colonna)
{
    return riga.value(colonna).isEmpty() ? QString() : didascalia + t(riga, colonna);
}

const QString apriTabella = QStringLiteral("<table width=100% align=left>");
const QString chiudiTabella = QStringLiteral("</table>");

} // namespace

QString NVDocumentoListe::intestazioni(const QStringList& titoli)
{
    QString html = QStringLiteral("<tr bgcolor=#666666>");
    for (const QString& titolo : titoli)
        html += QStringLiteral("<td><font color=#ffffff>") + titolo + QStringLiteral("</font></td>");
    return html + QStringLiteral("</tr>");
}

QString NVDocumentoListe::apriRiga(int riga)
{
    return riga % 2 == 0 ? QStringLiteral("<tr bgcolor=#ffffff>") : QStringLiteral("<tr bgcolor=#dddddd>");
}

QString NVDocumentoListe::cella(const QString& html)
{
    return QStringLiteral("<td>") + html + QStringLiteral("</td>");
}

QString NVDocumentoListe::cellaDestra(const QString& html)
{
    return QStringLiteral("<td align=right>") + html + QStringLiteral("</td>");
}

QString NVDocumentoListe::rigaTotale(const QString& etichetta, const QString& valore)
{
    return QStringLiteral("<tr bgcolor=#666666><td colspan=3> </td><td colspan=2 align=right><font color=#ffffff>") +
           etichetta + QStringLiteral("</font></td><td align=right><font color=#ffffff>") +
           NVPaginaDocumento::testo(valore) + QStringLiteral("</font></td><td> </td></tr>");
}

QString NVDocumentoListe::magazzino(const QList<QStringList>& righe, bool acquisto, const QStringList& totali)
{
    QStringList titoli{QStringLiteral("Codice a barre:"), QStringLiteral("Articolo:"), QStringLiteral("Descrizione:"),
                       QStringLiteral("Fornitore:"), QStringLiteral("Misura:")};
    titoli << (acquisto ? QStringList{QStringLiteral("Prezzo acq.:"), QStringLiteral("I.V.A.:")}
                        : QStringList{QStringLiteral("Prezzo:")});
    QString html = apriTabella + intestazioni(titoli);
    for (int i = 0; i < righe.size(); ++i) {
        const QStringList& r = righe.at(i);
        html += apriRiga(i) + cella(NVPaginaDocumento::testo(r.value(0).rightJustified(10, QLatin1Char('0'))));
        for (int c = 1; c <= 4; ++c)
            html += cella(t(r, c));
        if (acquisto)
            html += cellaDestra(t(r, 11)) + cellaDestra(t(r, 12) + QLatin1Char('%'));
        else
            html += cellaDestra(t(r, 5));
        html += QStringLiteral("</tr>");
    }
    if (acquisto)
        html += rigaTotale(QStringLiteral("Totale (Euro):"), totali.value(0)) +
                rigaTotale(QStringLiteral("Totale I.V.A. (Euro):"), totali.value(1)) +
                rigaTotale(QStringLiteral("Totale ivato (Euro):"), totali.value(2));
    return html + chiudiTabella;
}

QString NVDocumentoListe::rigaFornitore(const QStringList& r)
{
    QString indirizzo = t(r, 2);
    if (!r.value(3).isEmpty())
        indirizzo += QStringLiteral(" [") + t(r, 3) + QLatin1Char(']');
    const QString telefoni = parte(r, QStringLiteral("Tel. "), 4) + parte(r, QStringLiteral("<br>Fax "), 5) +
                             parte(r, QStringLiteral("<br>Cell "), 6);
    const QString banca = t(r, 10) + parte(r, QStringLiteral("<br>ABI: "), 11) +
                          parte(r, QStringLiteral("<br>CAB: "), 12) + parte(r, QStringLiteral("<br>CIN: "), 13) +
                          parte(r, QStringLiteral("<br>C C:  "), 14);
    const QString web = parte(r, QStringLiteral("Email: "), 8) + parte(r, QStringLiteral("<br>Sito web: "), 9);
    return cella(t(r, 1)) + cella(indirizzo) + cella(telefoni) + cella(t(r, 7)) + cella(banca) + cella(web);
}

QString NVDocumentoListe::fornitori(const QList<QStringList>& righe)
{
    QString html = apriTabella + intestazioni({QStringLiteral("Nome:"), QStringLiteral("Indirizzo:"),
                                               QStringLiteral("Tel./Fax/Cell:"), QStringLiteral("PIva/C.F.:"),
                                               QStringLiteral("Dati bancari:"), QStringLiteral("Dati web:")});
    for (int i = 0; i < righe.size(); ++i)
        html += apriRiga(i) + rigaFornitore(righe.at(i)) + QStringLiteral("</tr>");
    return html + chiudiTabella;
}

QString NVDocumentoListe::servizi(const QList<QStringList>& righe, const QString& data, const QString& ora)
{
    QString html =
        apriTabella +
        QStringLiteral("<tr bgcolor=#000000><td colspan=6><font color=#ffffff>Lista servizi alla data: ") +
        NVPaginaDocumento::testo(data) + QStringLiteral(" ore ") + NVPaginaDocumento::testo(ora) +
        QStringLiteral(" </font></td></tr>") +
        intestazioni({QStringLiteral("Codice: "), QStringLiteral("Descrizione: "), QStringLiteral("Prezzo: "),
                      QStringLiteral("IVA: "), QStringLiteral("Prezzo ivato: "), QStringLiteral("Note: ")});
    for (int i = 0; i < righe.size(); ++i) {
        const QStringList& r = righe.at(i);
        html += apriRiga(i) + cella(t(r, 1)) + cella(t(r, 2)) + cella(t(r, 3)) + cella(t(r, 4) + QLatin1Char('%')) +
                cella(t(r, 5)) + cella(t(r, 6)) + QStringLiteral("</tr>");
    }
    return html + chiudiTabella;
}
