#pragma once

#include <QString>
#include <QStringList>

// Builds the select of a search screen: "SELECT * FROM table", then one
// LIKE condition for each search text that is not empty, in the order they
// are added, joined by AND, then the ORDER BY. The texts are escaped for a
// LIKE pattern, so "%" and "_" keep their meaning as wildcards and match
// anywhere in the column.
class NVRicerca
{
public:
    // `campi` is what the select reads: every column, plus any computed ones.
    explicit NVRicerca(const QString& tabella, const QString& campi = QStringLiteral("*"));

    // column LIKE '%text%'
    NVRicerca& contiene(const QString& colonna, const QString& testo);
    // (first LIKE '%text%' OR second LIKE '%text%')
    NVRicerca& contieneUno(const QString& prima, const QString& seconda, const QString& testo);
    // column LIKE 'text%'
    NVRicerca& iniziaCon(const QString& colonna, const QString& testo);
    // column='text'
    NVRicerca& uguale(const QString& colonna, const QString& testo);
    // An amount typed in a filter, as NVFiltroImporto reads it: the whole
    // part or the exact amount. A refused text adds nothing: check it first
    // with NVFiltroImporto::rifiuto.
    NVRicerca& importo(const QString& colonna, const QString& testo);

    // The search of the customer and supplier grids: name, street, town,
    // province, phone and mobile contain their texts, partita IVA or codice
    // fiscale the seventh; sorted by name.
    static QString anagrafica(const QString& tabella, const QStringList& testi);

    bool senzaCondizioni() const { return condizioni.isEmpty(); }
    QString istruzione(const QString& ordine) const;

private:
    QString tabella;
    QString campi;
    QStringList condizioni;
};
