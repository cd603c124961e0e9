/*
 * Fits the shared piece picker to invoices: the constructor supplies captions and the functions
 * that reserve and release a piece, and the overrides supply the search conditions and pass the
 * picked cells to the NVFattura form, which then recomputes its totals.
 */
#include "NVDialogFattura.h"

#include "NVEscape.h"
#include "NVFattura.h"
#include "NVPezzi.h"

NVDialogFattura::NVDialogFattura(QWidget* parent)
    : NVDialogPezzi(parent,
                    {"dialogFattura", QStringLiteral("pic/fatture_add.png"), tr("Aggiungi articoli alla fattura"),
                     tr("Articoli da inserire nella fattura relativa al cliente:"), "labelCliente",
                     tr("Ricerca articoli da inserire nella fattura "), tr("Articoli scaricati (venduti)"),
                     QStringLiteral("1"), QStringLiteral("articoli.data_sr"), QRect(363, 15, 92, 24),
                     tr("Articolo in uso da un'altro utente!\nNon è stato aggiunto alla fattura."),
                     tr("Alcuni articoli in uso da un'altro utente\nnon sono stati aggiunti alla fattura."),
                     &NVPezzi::prenotaFattura, &NVPezzi::liberaFattura})
{
}

QStringList NVDialogFattura::condizioniDocumento(const QString& stato) const
{
    // The first condition joins each piece to its supplier; the others keep pieces not invoiced
    // yet and in the given state.
    return {QStringLiteral("articoli.fornitoreID=fornitori.fornitoreID"), QStringLiteral("fatturato='0'"),
            QStringLiteral("stato=") + sqlValore(stato)};
}

NVModuloDocumento* NVDialogFattura::modulo() const
{
    return formFattura;
}

void NVDialogFattura::aggiungiAlModulo(const QStringList& celle)
{
    // The form wants key, code, description, price and VAT, so only these cells are passed.
    formFattura->aggiungiArticolo(celle.value(0), celle.value(1), celle.value(2), celle.value(5), celle.value(11));
}

void NVDialogFattura::moduloAggiornato()
{
    formFattura->calcolaTotali();
}
