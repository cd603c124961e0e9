#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// The desktop programs that the main window starts: the first calculator
// and the first contacts program found on the PATH, and the manual in the
// working directory, opened by the desktop's own opener (xdg-open) in its
// browser.
class NVProgrammiEsterni
{
public:
    static const QStringList calcolatrici;
    static const QStringList rubriche;

    // The full path of the first candidate installed, or empty.
    static QString trova(const QStringList& candidati);
    static QString calcolatrice() { return trova(calcolatrici); }
    static QString rubrica() { return trova(rubriche); }

    // docs/it/index.html under the given working directory.
    static QString fileManuale(const QString& cartellaLavoro);

    // Opens the manual of the working directory without waiting for it:
    // `esito` is called once, with an empty text when the opener has done
    // its work, else with the warning for the user, which names the manual's
    // file (no manual there, no opener, or an opener that failed, as it does
    // when it finds no browser), as soon as the opener ends: it is never
    // waited for. The opener's process belongs to `genitore`: when that goes
    // first, the opener is ended and `esito` is not called.
    using Esito = std::function<void(const QString& avviso)>;
    static void apriManuale(const QString& cartellaLavoro, QObject* genitore, const Esito& esito);
};
