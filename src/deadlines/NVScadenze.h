#pragma once

#include <QDate>

#include <QString>
#include <QStringList>
#include <optional>

// The statements of the deadlines table `scadenze` and the rules the deadline
// screens share. Every value is escaped and quoted here, keys included.
namespace NVScadenze {

// Columns 1 to 6 of a deadline as the form saves them.
struct Scadenza {
    QString fornitoreID; // "0": no supplier
    QString descrizione;
    QString note;
    QString stato; // "0" to pay, "1" paid
    QString somma; // "12.50"
    QDate dataScadenza;
};

QString inserimento(const Scadenza& scadenza);
// Columns 1 to 6, those a save rewrites (nothing else), and their values.
QStringList colonne();
QStringList valori(const Scadenza& scadenza);
QString lettura(const QString& chiave);
// `stato`: "1" paid, "0" to pay. The list's marks and the reminder's: a
// new token for the deadline, unless it is marked so already (NVEsito::cambio),
// so a form that loaded it before cannot set it back.
QString cambioStato(const QString& chiave, const QString& stato);
QString cancellazione(const QString& chiave);
// The suppliers the screens offer, by name.
QString fornitori();

// The search of the deadline list. Texts are matched as LIKE patterns, so
// "%" and "_" are wildcards; the amount is read as NVFiltroImporto reads it
// ("1234" finds 1234.00 to 1234.99, "1.234,5" finds 1234.50 exactly).
// `fornitoreID` "0" and `stato` "-1" mean any.
struct Filtri {
    QString fornitoreID = QStringLiteral("0");
    QString stato = QStringLiteral("-1");
    QString descrizione;
    QString note;
    QString somma;
    bool tuttiIMesi = false;
    QDate mese;
};

// Columns: 0 key, 1 supplier key, 2 description, 3 notes, 4 amount, 5 state,
// 6 due date, 7 the supplier's key as found (NULL when it has no row),
// 8 the supplier's name. Every deadline is listed, with or without a
// supplier, the newest first.
QString ricerca(const Filtri& filtri);

// What the list shows as the supplier: "---" for none, "???" for one that
// no longer exists.
QString nomeFornitore(const QString& fornitoreID, bool trovato, const QString& nome);

// How close a due date is: due today or past, within the next 15 days, later.
enum class Urgenza { Lontana, Vicina, Scaduta };
Urgenza urgenza(const QDate& scadenza, const QDate& oggi);

// An amount as typed (comma or point, at most two decimals, from -50000000
// to 50000000) in the form stored: "12,5" -> "12.50". Empty when invalid.
std::optional<QString> somma(const QString& testo);

} // namespace NVScadenze
