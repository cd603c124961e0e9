/*
 * Answers Qt's requests for a translation from a small fixed table, matching the context and the
 * exact English source text. A text that is not in the table gets a null string, on which Qt goes
 * on to the translators installed earlier.
 */
#include "NVTraduzioniQt.h"

#include <cstring>

namespace {

// The three pointers refer to string literals, which live as long as the program, so nothing is
// copied or freed.
struct Traduzione {
    const char* contesto;
    const char* testo;
    const char* italiano;
};

// The print dialog's options and the messages it gives on accepting, the
// printer properties' tab and the file chooser's type of a folder.
const Traduzione traduzioni[] = {
    {"QPrintPropertiesWidget", "Advanced", "Avanzate"},
    {"QAbstractFileIconProvider", "Folder", "Cartella"},
    {"QPrintSettingsOutput", "Pages", "Pagine"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: "
     "3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indica pagine o intervalli separati da virgole. Un intervallo è dato da due numeri separati da un trattino. "
     "Per esempio 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9."},
    {"QPrintSettingsOutput", "Double Sided Printing", "Stampa fronte/retro"},
    {"QPrintSettingsOutput", "Off", "No"},
    {"QPrintSettingsOutput", "Long side binding", "Rilegatura sul lato lungo"},
    {"QPrintSettingsOutput", "Short side binding", "Rilegatura sul lato corto"},
    {"QPrintDialog", "Invalid Pages Definition", "Pagine indicate non valide"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges and "
     "make sure ranges do not intersect with each other.",
     "%1 non è scritto correttamente. Separa pagine e intervalli con ',', indica un intervallo con '-' e fai in modo "
     "che gli intervalli non si sovrappongano."},
    {"QPrintDialog", "Duplex Settings Conflicts", "Impostazioni fronte/retro in conflitto"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "Le impostazioni fronte/retro sono in conflitto. Vuoi correggerle?"},
};

} // namespace

NVTraduzioniQt::NVTraduzioniQt(QObject* parent) : QTranslator(parent) {}

// The table is scanned in order and the first match wins. Placeholders such as %1 come back
// untouched, for the caller to fill in.
QString NVTraduzioniQt::translate(const char* contesto, const char* testo, const char* disambiguazione, int n) const
{
    // Neither value takes part in the match, so one source text has one translation here, whatever
    // the count.
    Q_UNUSED(disambiguazione)
    Q_UNUSED(n)
    if (!contesto || !testo)
        return {};
    // Both strings must be equal byte for byte: "Pages" is answered for QPrintSettingsOutput, but
    // not for another context.
    for (const Traduzione& t : traduzioni)
        if (std::strcmp(t.contesto, contesto) == 0 && std::strcmp(t.testo, testo) == 0)
            return QString::fromUtf8(t.italiano);
    // This must stay a null string: Qt would take an empty but non-null one as a valid translation
    // and show no text.
    return {};
}
