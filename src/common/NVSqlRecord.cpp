/*
 * Composes the SQL text of single-row inserts, updates and reads; nothing is executed here. The
 * inserts share elenco, which puts the key ahead of the other values. As they name no columns, the
 * values must match the table's columns in number and order, with the key column first.
 */
#include "NVSqlRecord.h"

#include "NVEscape.h"
#include "NVTempo.h"

namespace {

QString elenco(const QString& chiave, const QStringList& campi)
{
    // The key goes through sqlValore like any other value: key 0 and field "Rossi" give
    // '0','Rossi'.
    QStringList quotati{sqlValore(chiave)};
    for (const QString& v : campi)
        quotati << sqlValore(v);
    return quotati.join(QLatin1Char(','));
}

QString valori(const QString& chiave, const QStringList& campi)
{
    return QStringLiteral(" VALUES(") + elenco(chiave, campi) + QLatin1Char(')');
}

} // namespace

namespace NVSqlRecord {

QString inserisci(const QString& tabella, const QString& chiave, const QStringList& campi)
{
    return QStringLiteral("INSERT INTO ") + tabella + valori(chiave, campi);
}

QString inserisciSeAssente(const QString& tabella, const QString& chiave, const QStringList& campi)
{
    // When the key is taken, the server reports no inserted row instead of a duplicate-key error.
    return QStringLiteral("INSERT IGNORE INTO ") + tabella + valori(chiave, campi);
}

QString inserisciSe(const QString& tabella, const QString& chiave, const QStringList& campi, const QString& esiste)
{
    // DUAL supplies a single row, so the SELECT yields the quoted values once, or nothing when
    // EXISTS fails; in that case the statement succeeds with no row inserted.
    return QStringLiteral("INSERT INTO ") + tabella + QStringLiteral(" SELECT ") + elenco(chiave, campi) +
           QStringLiteral(" FROM DUAL WHERE EXISTS (") + esiste + QLatin1Char(')');
}

QString aggiorna(const QString& tabella, const QStringList& colonne, const QStringList& campi,
                 const QString& colonnaChiave, const QString& chiave)
{
    QStringList assegnazioni;
    // Columns and values pair up by position and the shorter list ends the loop, so a column
    // without a value is not assigned.
    for (int i = 0; i < colonne.size() && i < campi.size(); ++i)
        assegnazioni << colonne.at(i) + QLatin1Char('=') + sqlValore(campi.at(i));
    return QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET ") + assegnazioni.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ") + colonnaChiave + QLatin1Char('=') + sqlValore(chiave);
}

QString leggi(const QString& tabella, const QString& colonnaChiave, const QString& chiave)
{
    return QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE ") + colonnaChiave + QLatin1Char('=') +
           sqlValore(chiave);
}

QStringList timbro()
{
    // Date and time are both derived from this one reading, so they cannot fall on different sides
    // of midnight.
    const QString ts = NVTempo::timestamp();
    return {NVTempo::dataDaTimestamp(ts, true), NVTempo::oraDaTimestamp(ts), ts};
}

} // namespace NVSqlRecord
