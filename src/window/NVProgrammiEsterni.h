#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The desktop programs that the main window starts: the first calculator
// and the first contacts program found on the PATH, and the manual in the
// working directory.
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
    static QUrl manuale(const QString& cartellaLavoro);
};
