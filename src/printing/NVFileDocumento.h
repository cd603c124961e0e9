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

    // A PDF is written under a temporary name beside the one it will have,
    // "<finale>.<random>.part", so that a job stopped or failed leaves nothing
    // that passes for a whole document: the file, new and empty, made with
    // the permissions of any new file; empty when none can be made there.
    static QString creaParziale(const QString& finale);
    // Gives the PDF written at `scritto` the first free name of libero(),
    // never in place of a file, even one that appears meanwhile: the path
    // it took. Empty, `scritto` left where it is, when the file is not a
    // whole PDF on the device or cannot be named.
    static QString daiNomeLibero(const QString& scritto, const QString& cartella, const QString& nome);
    // The same with the name `finale`, in place of a file there may be
    // there (a file the user chose, after the print dialog asked).
    static bool daiNome(const QString& scritto, const QString& finale);

private:
    static QString pulito(const QString& parte);
    static bool intero(const QString& scritto);
    static bool nomeEsclusivo(const QString& scritto, const QString& finale, bool& preso);
};
