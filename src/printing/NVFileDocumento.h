#pragma once

#include <QDateTime>
#include <QString>
#include <string>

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

    // The name of a document's file without its extension: a character that
    // a file name may not hold becomes "_", so that a value read from the
    // database never moves the file out of its folder.
    static QString pulito(const QString& nome);
    // The path of "<base>.pdf" in the folder, or of "<base> (2).pdf",
    // "<base> (3).pdf" and so on: the first that names nothing there (no
    // file, folder or link). `base` is a name pulito() has made, encoded; the
    // system's calls alone look, for a thread that may outlive the window.
    static std::string primoLibero(const std::string& cartella, const std::string& base);

    // Whether the file ends as a whole PDF does, with its end-of-file mark:
    // a file cut short by a full disk does not.
    static bool intero(const QString& file);
};
