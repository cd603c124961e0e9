#pragma once

#include <QList>
#include <QString>

// The keys and indexes that a new database gets from the creation script but
// a database made by an earlier program version may lack: the yearly
// numbering of invoices and D.D.T.s kept unique, and the statistics indexes
// on the pieces. The start-up check adds what is missing.
class NVChiaviDb
{
public:
    struct Chiave {
        const char* tabella;
        const char* nome;
        bool unica;
        // Comma-separated, in index order.
        const char* colonne;
    };

    static const QList<Chiave>& attese();
    // One select giving, for each expected key that an existing table lacks
    // (or holds under its name with other columns or without uniqueness),
    // the table, the key's name and 1 when an index of that name is there.
    static QString istruzioneMancanti();
    // Adds the key to its table, unless an index of that name is there by
    // then; `sostituisce` drops the index of the same name in the same
    // statement instead, so a refusal keeps it.
    static QString istruzioneAggiunta(const Chiave& chiave, bool sostituisce);
    // The expected key of that table and name, null when none.
    static const Chiave* trova(const QString& tabella, const QString& nome);
};
