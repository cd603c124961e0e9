#pragma once

#include <QString>
#include <QStringList>

// Statement texts of the forms that write one row. Every value is escaped
// and quoted here, the key included; the columns are the program's own names.
namespace NVSqlRecord {

// INSERT INTO table VALUES('key','v1',...,'vn'); the key '0' lets the server
// choose it.
QString inserisci(const QString& tabella, const QString& chiave, const QStringList& valori);
// The same, but a row that already holds the key is left alone.
QString inserisciSeAssente(const QString& tabella, const QString& chiave, const QStringList& valori);
// The same, but only while the select `esiste` finds a row: the row it
// belongs to may have gone meanwhile.
QString inserisciSe(const QString& tabella, const QString& chiave, const QStringList& valori, const QString& esiste);
// UPDATE table SET c1='v1', ..., cn='vn' WHERE keyColumn='key'
QString aggiorna(const QString& tabella, const QStringList& colonne, const QStringList& valori,
                 const QString& colonnaChiave, const QString& chiave);
// SELECT * FROM table WHERE keyColumn='key'
QString leggi(const QString& tabella, const QString& colonnaChiave, const QString& chiave);

// Date, time and Unix seconds of one clock reading, the last three columns
// of every inserted row.
QStringList timbro();

} // namespace NVSqlRecord
