#pragma once

#include <QString>
#include <QStringList>

// The pieces of page that the invoice and the D.D.T. share: indented values,
// address lines, the company block, the document date, the frame and row
// tables, captions and the opening of a numbered line. Every text that comes
// from the database or the user goes through testo() on its way into the
// page, so it prints as written and never as markup.
class NVPaginaDocumento
{
public:
    // The text HTML-escaped; its line breaks become line breaks of the page.
    static QString testo(const QString& valore);
    // Three non-breaking spaces, then the escaped text.
    static QString rientro(const QString& valore);
    // Name, street, then postal code, city and province in brackets (written
    // also when the province is empty), each on an indented line.
    static QString indirizzo(const QString& nome, const QString& via, const QString& cap, const QString& citta,
                             const QString& provincia);
    // The own company, from its row of `aziende` read with SELECT *.
    static QString azienda(const QStringList& riga);
    // A stored "yyyy-MM-dd" as "dd MMMM yyyy" with Italian month names;
    // empty when it is no valid date.
    static QString data(const QString& memorizzata);
    // A small grey caption.
    static QString didascalia(const QString& etichetta);
    static QString tabellaCornice();
    static QString tabellaRiga();
    // The row of a line: white for the first, third, ... line, grey between.
    static QString apriRiga(int contatore);
    // A cell of a line: opening, content (already HTML), closing.
    static QString cella(const QString& apertura, const QString& contenuto);
};
