/*
 * Lets the user search the billable services and copy the selected one onto the invoice form. The
 * fields become one SELECT, whose rows fill the table with a computed price including VAT in the
 * last column. Adding a row passes its texts to NVFattura as an unsaved extra row, after which the
 * list is read again and the invoice totals are recomputed. The form has to be set through
 * setFattura before a service is added.
 */
#include "NVDialogServizi.h"

#include "NVDenaro.h"
#include "NVEscape.h"
#include "NVFattura.h"
#include "NVFiltroImporto.h"
#include "NVModale.h"
#include "NVOrdinamentoSospeso.h"
#include "NVTabella.h"
#include "NVTotaliFattura.h"
#include "NVsql.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

NVDialogServizi::NVDialogServizi(QWidget* parent) : NVDialogScelta(parent, "dialogServizi")
{
    creaIntestazione(tr("Servizi da inserire nella fattura relativa al cliente:"), "labelCliente");
    // The column order is relied on elsewhere: visServizi fills the cells in this order and
    // addSelection reads columns 1 to 4 by number.
    creaTabella({tr("ID"), tr("Codice"), tr("Descrizione"), tr("Prezzo"), tr("IVA(%)"), tr("Prezzo ivato")},
                {20, 160, 320, 100, 50, 100});
    NVTabella::adatta(tabella, {{3, NVTabella::importi()}, {4, {QStringLiteral("100")}}, {5, NVTabella::importi()}});
    creaGruppo(tr("Ricerca servizi da inserire nella fattura "));
    editArticolo = campoRicerca("editArticolo", tr("Codice"), QRect(8, 15, 80, 24), QRect(48, 15, 200, 24), 255);
    editDescrizione =
        campoRicerca("editDescrizione", tr("Descrizione"), QRect(258, 15, 80, 24), QRect(318, 15, 270, 24), 255);
    editPrezzo = campoRicerca("editPrezzo", tr("Prezzo"), QRect(8, 45, 80, 24), QRect(48, 45, 130, 24), 35);
    editIva = campoRicerca("editIva", tr("IVA(%)"), QRect(188, 45, 80, 24), QRect(228, 45, 60, 24), 3);
    creaPulsantiRicerca();
    pulsanteAggiungiSelezionato = pulsanteLaterale("pulsanteAggiungiSelezionato", QStringLiteral("pic/fatture_add.png"),
                                                   tr(" Aggiungi selezionato"), 332);
    creaChiudi();

    for (QLineEdit* campo : {editArticolo, editDescrizione, editPrezzo, editIva})
        connect(campo, &QLineEdit::returnPressed, this, &NVDialogServizi::visServizi);
    connect(pulsanteAzzera, &QPushButton::clicked, this, &NVDialogServizi::resRicerca);
    connect(pulsanteCerca, &QPushButton::clicked, this, &NVDialogServizi::visServizi);
    connect(pulsanteAggiungiSelezionato, &QPushButton::clicked, this, &NVDialogServizi::addSelection);
    impostaFinestra(tr("Aggiungi servizi alla fattura"));
}

QString NVDialogServizi::istruzioneRicerca() const
{
    // Only filled fields add a condition, joined by AND. With just "22" in the VAT field the
    // statement ends in WHERE iva='22' ORDER BY descrizione; with every field empty there is no
    // WHERE and all services are listed.
    QStringList condizioni;
    if (!editArticolo->text().isEmpty())
        condizioni << QStringLiteral("articolo LIKE '%") + escapeLike(editArticolo->text()) + QStringLiteral("%'");
    if (!editDescrizione->text().isEmpty())
        condizioni << QStringLiteral("descrizione LIKE '%") + escapeLike(editDescrizione->text()) +
                          QStringLiteral("%'");
    const QString prezzo = NVFiltroImporto::condizione(QStringLiteral("prezzo"), editPrezzo->text());
    if (!prezzo.isEmpty())
        condizioni << prezzo;
    if (!editIva->text().isEmpty())
        condizioni << QStringLiteral("iva=") + sqlValore(editIva->text());
    QString istruzione = QStringLiteral("SELECT servizioID,articolo,descrizione,prezzo,iva FROM servizi");
    if (!condizioni.isEmpty())
        istruzione += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
    return istruzione + QStringLiteral(" ORDER BY descrizione");
}

// "Prezzo ivato" is the price plus its VAT cut to the cent, as the services
// list shows it; the invoice row takes price and VAT and rounds its own.
void NVDialogServizi::visServizi()
{
    const QString prezzo = NVFiltroImporto::rifiuto(tr("Prezzo"), editPrezzo->text());
    if (!prezzo.isEmpty()) {
        // The old results are removed so that they cannot be taken for the answer to the refused
        // price.
        tabella->setRowCount(0);
        NVModale::mostra(msgInfo, prezzo);
        return;
    }
    NVRisultato r = sql->query(istruzioneRicerca());
    QList<QStringList> righe;
    while (r && r.prossima()) {
        const NVTotaliFattura::Riga riga = NVTotaliFattura::leggi(r.campo(3), r.campo(4));
        // The last cell is computed, not stored: 10.04 at 22% is 12.2488, shown as 12.24 because
        // the rest is cut and not rounded.
        righe << QStringList{r.campo(0), r.campo(1),
                             r.campo(2), r.campo(3),
                             r.campo(4), NVDenaro::testo(NVDenaro::conPercentualeTroncata(riga.centesimi, riga.iva))};
    }
    NVTabella::riempi(tabella, righe);
    {
        // Changing an item can make a sorted table sort again and move rows under the loop. The
        // inner block ends the suspension as soon as the alignment is done.
        const NVOrdinamentoSospeso fermo(tabella);
        for (int riga = 0; riga < tabella->rowCount(); ++riga) {
            for (int c = 3; c < numColonne; ++c)
                tabella->item(riga, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    pulsanteInvio->setFocus(Qt::OtherFocusReason);
    // A failed query also leaves righe empty, so r is tested to avoid reporting that no service
    // exists.
    if (r && righe.isEmpty())
        NVModale::mostra(msgInfo, tr("Nessun servizio trovato!"));
}

void NVDialogServizi::resRicerca()
{
    // Only the fields are emptied; the table keeps its rows until the next search.
    for (QLineEdit* campo : {editArticolo, editDescrizione, editPrezzo, editIva})
        campo->clear();
}

void NVDialogServizi::addSelection()
{
    const int riga = tabella->currentRow();
    if (riga < 0) {
        NVModale::mostra(msgInfo, tr("Nessun servizio selezionato"));
        return;
    }
    auto testo = [&](int c) { return tabella->item(riga, c)->text(); };
    // The empty key marks a row not stored yet. The texts have to be taken before visServizi
    // refills the table, and column 5 is left out because the invoice works out VAT itself.
    formFattura->aggiungiExtra(QString(), testo(1), testo(2), testo(3), testo(4));
    visServizi();
    // The new row arrives with an empty "Prezzo" cell, which this call fills while it updates the
    // totals.
    formFattura->calcolaTotali();
}
