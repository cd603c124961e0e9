#pragma once

#include <QDateTime>
#include <QString>

// Names of the PDF files that print jobs write when no printer takes them:
// the name says what the file holds ("Fattura 5-2026.pdf",
// "Etichette 2026-12-14 10.05.pdf") and is never the name of a file that is
// already there, so no job replaces the document of an earlier one. The
// files go to one folder, "documenti" in the working directory.
class NVFileDocumento
{
public:
    // The folder, as an absolute path.
    static QString cartella();

    // What a document is called, without folder and extension.
    static QString fattura(const QString& numero, const QString& anno);
    static QString bolla(const QString& numero, const QString& anno);
    // A job named after the moment it was printed: "Magazzino 2026-12-14 10.05".
    static QString conMomento(const QString& cosa, const QDateTime& quando);

    // The path of "<nome>.pdf" in the folder, or of "<nome> (2).pdf",
    // "<nome> (3).pdf" and so on: the first that does not exist. A character
    // that a file name may not hold becomes "_".
    static QString libero(const QString& cartella, const QString& nome);

private:
    static QString pulito(const QString& parte);
};
