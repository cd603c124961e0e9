/*
 * Lists the rows of `servizi` that match the search fields, and deletes the selected one.
 * visServizi checks the price filter, has istruzioneRicerca build the query, and fills and aligns
 * the grid. The query's column order, the cell order and the alignment depend on one another.
 */
#include "NVGrigliaSer.h"

#include "NVDenaro.h"
#include "NVEscape.h"
#include "NVFiltroImporto.h"
#include "NVModale.h"
#include "NVOrdinamentoSospeso.h"
#include "NVRicerca.h"
#include "NVTabella.h"
#include "NVsql.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

NVGrigliaSer::NVGrigliaSer(QWidget* parent) : NVGriglia(parent, tr("Ricerca servizio "), tr("il servizio selezionato"))
{
    campoCodice = campoRicerca("campoCodice", tr("Codice"), 8, 15, 48, 240, 255);
    campoDescrizione = campoRicerca("campoDescrizione", tr("Descrizione"), 298, 15, 358, 334, 255);
    campoPrezzo = campoRicerca("campoPrezzo", tr("Prezzo"), 8, 45, 48, 130, 35);
    campoIva = campoRicerca("campoIva", tr("IVA(%)"), 188, 45, 228, 60, 3);
    campoNote = campoRicerca("campoNote", tr("Note"), 298, 45, 358, 334, 255);
    configuraTabella({QStringLiteral("ID"), QStringLiteral("Codice"), QStringLiteral("Descrizione"),
                      QStringLiteral("Prezzo unitario"), QStringLiteral("IVA(%)"), QStringLiteral("Prezzo ivato"),
                      QStringLiteral("Note")},
                     {20, 150, 300, 100, 50, 100, 380});
    NVTabella::adatta(tabella, {{3, NVTabella::importi()}, {4, {QStringLiteral("100")}}, {5, NVTabella::importi()}});
    // The search box first, then the buttons beside the table, then the table.
    ordinaTab({campoCodice, campoDescrizione, campoPrezzo, campoIva, campoNote, pulsanteAzzera, pulsanteCerca,
               pulsanteVisualizza, pulsanteCancella, pulsanteStampa, tabella});
}

// The base class lays out first, so that the print button's own place, 163 above the bottom, is
// the one that stays. At a height of 490 its top is at 327.
void NVGrigliaSer::ridimensiona(int w, int h)
{
    NVGriglia::ridimensiona(w, h);
    pulsanteStampa->setGeometry(704, h - 163, 96, 48);
}

QString NVGrigliaSer::istruzioneRicerca(const QStringList& testi)
{
    // The price with VAT, cut to the cent: a list's hint, not an invoice's
    // figure (an invoice row rounds its VAT).
    NVRicerca ricerca(QStringLiteral("servizi"),
                      QStringLiteral("*,%1 AS ivato")
                          .arg(NVDenaro::sqlConPercentualeTroncata(QStringLiteral("prezzo"), QStringLiteral("iva"))));
    // The texts are taken by position, in the order visServizi lists the fields.
    // QStringList::value gives an empty text for a position beyond the end, so a short list is no
    // error. As an example of the cut, 10.99 at 22% makes 13.4078 and shows as 13.40, where
    // rounding would give 13.41.
    ricerca.contiene(QStringLiteral("articolo"), testi.value(0))
        .contiene(QStringLiteral("descrizione"), testi.value(1))
        .importo(QStringLiteral("prezzo"), testi.value(2))
        .uguale(QStringLiteral("iva"), testi.value(3))
        .contiene(QStringLiteral("note"), testi.value(4));
    return ricerca.istruzione(QStringLiteral("descrizione"));
}

void NVGrigliaSer::visServizi()
{
    const QStringList testi{campoCodice->text(), campoDescrizione->text(), campoPrezzo->text(), campoIva->text(),
                            campoNote->text()};
    // An empty answer means the price filter can be used. Otherwise the grid is emptied before the
    // message, so that earlier results do not pass for the answer to this search.
    const QString prezzo = NVFiltroImporto::rifiuto(tr("Prezzo"), testi.value(2));
    if (!prezzo.isEmpty()) {
        tabella->setRowCount(0);
        NVModale::mostra(msgAvviso, prezzo);
        return;
    }
    elenca(
        istruzioneRicerca(testi),
        [](const NVRisultato& r) {
            // Field 9 is `ivato`, which the query adds after the table's own columns, 0 to 8. It
            // goes before the notes, field 5, to match the headings. A new column in `servizi`
            // would shift it.
            return QStringList{r.campo(0), r.campo(1), r.campo(2), r.campo(3), r.campo(4), r.campo(9), r.campo(5)};
        },
        tr("Nessun servizio trovato!"));
    // Amounts and rates to the right, texts to the left.
    const NVOrdinamentoSospeso fermo(tabella);
    for (int riga = 0; riga < tabella->rowCount(); ++riga) {
        for (int colonna = 0; colonna < colonne; ++colonna) {
            // Columns 3 to 5 are the unit price, the VAT rate and the price with VAT.
            const bool numero = colonna >= 3 && colonna <= 5;
            tabella->item(riga, colonna)->setTextAlignment(numero ? Qt::AlignRight : Qt::AlignLeft);
        }
    }
}

// Deletes by key in a single statement and reads the outcome from the number of rows.
void NVGrigliaSer::delServizi()
{
    const QString chiave =
        chiaveDaCancellare(tr("Nessun servizio selezionato."), tr("Vuoi veramente cancellare il servizio?"));
    if (chiave.isEmpty())
        return;
    if (sql->esegui(QStringLiteral("DELETE FROM servizi WHERE servizioID=") + sqlValore(chiave))) {
        // Zero rows means the service was already gone, for instance deleted from another
        // workstation since the list was read.
        if (sql->getRighe() > 0)
            NVModale::mostra(msgInfo, tr("Servizio cancellato!"));
        else
            NVModale::mostra(msgInfo, tr("Servizio inesistente!"));
    }
    // Runs after a failure too, so the grid shows what is stored.
    visServizi();
}
