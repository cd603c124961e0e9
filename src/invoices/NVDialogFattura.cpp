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
                     &NVPezzi::prenotaFattura})
{
}

QStringList NVDialogFattura::condizioniDocumento(const QString& stato) const
{
    return {QStringLiteral("articoli.fornitoreID=fornitori.fornitoreID"), QStringLiteral("fatturato='0'"),
            QStringLiteral("stato=") + sqlValore(stato)};
}

QWidget* NVDialogFattura::modulo() const
{
    return formFattura;
}

void NVDialogFattura::aggiungiAlModulo(int riga)
{
    formFattura->aggiungiArticolo(testo(riga, 0), testo(riga, 1), testo(riga, 2), testo(riga, 5), testo(riga, 11));
}

void NVDialogFattura::moduloAggiornato()
{
    formFattura->calcolaTotali();
}
