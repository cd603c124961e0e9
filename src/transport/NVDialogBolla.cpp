/*
 * Fits the general piece picker to D.D.T.s: the texts and the functions that reserve and release
 * pieces go to the base class, condizioniDocumento narrows its search, and accepted rows are
 * passed on to the form. setBolla must come before use, as in the NVBolla constructor.
 */
#include "NVDialogBolla.h"

#include "NVBolla.h"
#include "NVEscape.h"
#include "NVPezzi.h"

NVDialogBolla::NVDialogBolla(QWidget* parent)
    : NVDialogPezzi(
          parent, {"dialogBolla", QStringLiteral("pic/ddt_add.png"), tr("Aggiungi articoli al documento di trasporto"),
                   tr("Articoli da inserire nel documento di trasporto relativo al fornitore:"), "labelFornitore",
                   tr("Ricerca articoli da inserire nel documento di trasporto "), tr("Articoli caricati (giacenze)"),
                   QStringLiteral("0"), QStringLiteral("articoli.data"), QRect(365, 15, 90, 24),
                   tr("Articolo in uso da un'altro utente!\nNon è stato aggiunto al documento di trasporto."),
                   tr("Alcuni articoli in uso da un'altro utente\nnon sono stati aggiunti al documento di trasporto."),
                   &NVPezzi::prenotaBolla, &NVPezzi::liberaBolla})
{
}

QStringList NVDialogBolla::condizioniDocumento(const QString& stato) const
{
    QStringList condizioni;
    // Supplier "0", the starting value, means no filter by supplier. The join and bolla='0' apply
    // in both cases, and the brackets keep the two states together when the conditions are joined
    // with AND.
    if (fornitoreID != QLatin1String("0"))
        condizioni << QStringLiteral("articoli.fornitoreID=") + sqlValore(fornitoreID);
    return condizioni << QStringLiteral("articoli.fornitoreID=fornitori.fornitoreID") << QStringLiteral("bolla='0'")
                      << QStringLiteral("(stato=") + sqlValore(stato) + QStringLiteral(" OR stato='2')");
}

NVModuloDocumento* NVDialogBolla::modulo() const
{
    return formBolla;
}

void NVDialogBolla::aggiungiAlModulo(const QStringList& celle)
{
    formBolla->aggiungiArticolo(celle.value(0), celle.value(1), celle.value(2));
}
