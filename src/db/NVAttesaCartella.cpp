#include "NVAttesaCartella.h"

#include "NVPosizione.h"

#include <QFontMetrics>
#include <QProgressDialog>
#include <QStyle>
#include <memory>

NVCartella::Sorveglianza NVAttesaCartella::sorveglianza(QProgressDialog& attesa, const QString& nonRisponde,
                                                        const NVCartella::Varco& varco,
                                                        const NVCartella::Scrittore& scrittore)
{
    NVCartella::Sorveglianza s;
    s.annullato = [&attesa] { return attesa.wasCanceled(); };
    // Shared by the copies of the sorveglianza.
    const auto prima = std::make_shared<QString>();
    // The longer text widens the window, which stays whole on the screen.
    s.silenzio = [&attesa, prima, nonRisponde](const QString& cartella) {
        if (cartella.isEmpty()) {
            attesa.setLabelText(*prima);
            return;
        }
        *prima = attesa.labelText();
        attesa.setLabelText(testo(attesa, nonRisponde, cartella));
        NVPosizione::ricolloca(&attesa);
    };
    s.varco = varco;
    s.scrittore = scrittore;
    return s;
}

// The folder's name is shortened in the middle ("…") as far as the line
// that names it needs to fit the room the window has on its screen.
QString NVAttesaCartella::testo(const QProgressDialog& attesa, const QString& nonRisponde, const QString& cartella)
{
    const QString secondi = QString::number(NVInDisparte::limitePredefinito / 1000);
    const QFontMetrics fm(attesa.font());
    const QStyle* stile = attesa.style();
    const int margini = stile->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &attesa) +
                        stile->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &attesa);
    int resto = 0;
    for (const QString& riga : nonRisponde.split(QLatin1Char('\n')))
        if (riga.contains(QLatin1String("%1")))
            resto = qMax(resto, fm.horizontalAdvance(riga.arg(QString(), secondi)));
    // Room for a few letters more than the label's own spacing needs.
    const int riserva = 4 * fm.averageCharWidth();
    const int posto = NVPosizione::spazio(&attesa).width() - margini - resto - riserva;
    const QString corta = fm.elidedText(cartella, Qt::ElideMiddle, qMax(posto, 10 * fm.averageCharWidth()));
    return nonRisponde.arg(corta, secondi);
}
