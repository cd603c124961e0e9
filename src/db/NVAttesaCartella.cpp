#include "NVAttesaCartella.h"

#include "NVPosizione.h"

#include <QProgressDialog>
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
        attesa.setLabelText(nonRisponde.arg(cartella).arg(NVInDisparte::limitePredefinito / 1000));
        NVPosizione::ricolloca(&attesa);
    };
    s.varco = varco;
    s.scrittore = scrittore;
    return s;
}
