/*
 * Supplies the HTML pieces that the printed documents are joined from. testo() makes a stored
 * value fit for markup, and rientro(), indirizzo() and azienda() pass their values through it,
 * while didascalia() and cella() insert what they get unchanged. The table and row openers leave
 * their tags open for the caller to close.
 */
#include "NVPaginaDocumento.h"

#include <QDate>
#include <QLocale>

namespace {

const QString spazi = QStringLiteral("&nbsp;&nbsp;&nbsp;");

} // namespace

QString NVPaginaDocumento::testo(const QString& valore)
{
    // Escaping comes first, or the <br> tags added below would be escaped too.
    QString html = valore.toHtmlEscaped();
    // The pair goes before the single carriage return, so that "a\r\nb" gives one break and not
    // two.
    html.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    html.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return html;
}

QString NVPaginaDocumento::rientro(const QString& valore)
{
    // The indent is joined after escaping, since testo() would turn its entities into visible
    // text.
    return spazi + testo(valore);
}

QString NVPaginaDocumento::indirizzo(const QString& nome, const QString& via, const QString& cap, const QString& citta,
                                     const QString& provincia)
{
    return rientro(nome) + QStringLiteral("<br>") + rientro(via) + QStringLiteral("<br>") + spazi + testo(cap) +
           QLatin1Char(' ') + testo(citta) + QStringLiteral(" (") + testo(provincia) + QLatin1Char(')');
}

QString NVPaginaDocumento::azienda(const QStringList& riga)
{
    QString html = indirizzo(riga.value(1), riga.value(2), riga.value(3), riga.value(4), riga.value(5));
    // The two tax lines are left out when empty, whereas the phone, fax and mobile captions below
    // print in any case.
    if (!riga.value(10).isEmpty())
        html += QStringLiteral("<br>") + spazi + QStringLiteral("P.IVA ") + testo(riga.value(10));
    if (!riga.value(11).isEmpty())
        html += QStringLiteral("<br>") + spazi + QStringLiteral("C.F. ") + testo(riga.value(11));
    html += QStringLiteral("<br>") + spazi + QStringLiteral("Tel. ") + testo(riga.value(7));
    html += QStringLiteral("<br>") + spazi + QStringLiteral("Fax ") + testo(riga.value(8));
    html += QStringLiteral("<br>") + spazi + QStringLiteral("Cell. ") + testo(riga.value(9));
    return html;
}

QString NVPaginaDocumento::data(const QString& memorizzata)
{
    // The whole text must match the pattern: "2026-12-14" becomes "14 dicembre 2026", while a date
    // with a time after it gives an empty text.
    const QDate giorno = QDate::fromString(memorizzata, QStringLiteral("yyyy-MM-dd"));
    if (!giorno.isValid())
        return QString();
    return QLocale(QLocale::Italian, QLocale::Italy).toString(giorno, QStringLiteral("dd MMMM yyyy"));
}

QString NVPaginaDocumento::didascalia(const QString& etichetta)
{
    return QStringLiteral("<font color=#999999 size=1>") + etichetta + QStringLiteral("</font>");
}

QString NVPaginaDocumento::tabellaCornice()
{
    return QStringLiteral("<table width=100% align=left border=1 bordercolor=#000000 cellspacing=0 cellpadding=2>");
}

QString NVPaginaDocumento::tabellaRiga()
{
    // Unlike tabellaCornice() it has no cell padding, which keeps the lines of a list close
    // together.
    return QStringLiteral("<table width=100% align=left border=1 bordercolor=#000000 cellspacing=0 cellpadding=0>");
}

QString NVPaginaDocumento::apriRiga(int contatore)
{
    // Counters start at 0, so the first line is plain and the second grey.
    return contatore % 2 == 0 ? QStringLiteral("<tr>") : QStringLiteral("<tr bgcolor=#dddddd>");
}

QString NVPaginaDocumento::cella(const QString& apertura, const QString& contenuto)
{
    // The opening must hold a td and then a font tag, as both are closed here in that order.
    return apertura + contenuto + QStringLiteral("</font></td>");
}
