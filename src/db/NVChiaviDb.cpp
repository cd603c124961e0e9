/*
 * Holds the table of expected keys and builds the SQL that compares it with the server's and
 * repairs the differences. A row from istruzioneMancanti leads through trova back to its Chiave,
 * which istruzioneAggiunta turns into an ALTER TABLE; the row's third column tells whether an
 * index of that name must be replaced.
 */
#include "NVChiaviDb.h"

#include "NVEscape.h"

#include <QStringList>

const QList<NVChiaviDb::Chiave>& NVChiaviDb::attese()
{
    // The columns are compared as text with GROUP_CONCAT's output, so they need the index order
    // and no space after a comma.
    static const QList<Chiave> chiavi = {
        {"fatture", "anno_numero", true, "anno,numero"},
        {"bolle", "anno_numero", true, "anno,numero"},
        {"articoli", "stat_giorno", false, "stato,data_sr,prezzo,prezzo_pub,iva"},
        {"articoli", "stat_cliente", false, "stato,clienteID,prezzo,prezzo_pub"},
        {"articoli", "stat_fornitore", false, "stato,fornitoreID,prezzo,prezzo_pub"},
        {"articoli", "stat_tipo", false, "stato,tipo_articoloID,prezzo,prezzo_pub"},
    };
    return chiavi;
}

QString NVChiaviDb::istruzioneMancanti()
{
    QStringList attese;
    // The class name is needed here: the local list hides the method.
    for (const Chiave& chiave : NVChiaviDb::attese())
        attese << QStringLiteral("SELECT %1 AS tabella, %2 AS nome, %3 AS unica, %4 AS colonne")
                      .arg(sqlValore(QLatin1String(chiave.tabella)), sqlValore(QLatin1String(chiave.nome)),
                           sqlValore(chiave.unica ? 1 : 0), sqlValore(QLatin1String(chiave.colonne)));
    // The inner join drops expected keys whose table does not exist, while the left join keeps
    // those without an index. With stat_tipo absent the row ends in 0; with stat_tipo on stato
    // alone it ends in 1, since the columns differ.
    return QStringLiteral("SELECT a.tabella, a.nome, i.colonne IS NOT NULL FROM (") +
           attese.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") a JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = DATABASE() AND "
                          "t.TABLE_NAME = a.tabella LEFT JOIN (SELECT TABLE_NAME, INDEX_NAME, MAX(NON_UNIQUE) = 0 "
                          "AS unica, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) AS colonne FROM "
                          "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() GROUP BY TABLE_NAME, "
                          "INDEX_NAME) i ON i.TABLE_NAME = a.tabella AND i.INDEX_NAME = a.nome WHERE i.colonne IS "
                          "NULL OR i.colonne <> a.colonne OR i.unica <> a.unica");
}

QString NVChiaviDb::istruzioneAggiunta(const Chiave& chiave, bool sostituisce)
{
    const QString nome = sqlIdentificatore(QLatin1String(chiave.nome));
    QStringList colonne;
    for (const QString& colonna : QString::fromLatin1(chiave.colonne).split(QLatin1Char(',')))
        colonne << sqlIdentificatore(colonna);
    // For fatture with `sostituisce` this gives DROP KEY anno_numero, ADD UNIQUE KEY anno_numero
    // (anno, numero) in one ALTER, so duplicate numbers that refuse the new key leave the old one
    // standing.
    return QStringLiteral("ALTER TABLE ") + sqlIdentificatore(QLatin1String(chiave.tabella)) +
           (sostituisce ? QStringLiteral(" DROP KEY ") + nome + QLatin1Char(',') : QString()) +
           (chiave.unica ? QStringLiteral(" ADD UNIQUE KEY ") : QStringLiteral(" ADD KEY ")) +
           (sostituisce ? QString() : QStringLiteral("IF NOT EXISTS ")) + nome + QStringLiteral(" (") +
           colonne.join(QStringLiteral(", ")) + QLatin1Char(')');
}

const NVChiaviDb::Chiave* NVChiaviDb::trova(const QString& tabella, const QString& nome)
{
    // Case is ignored because the server may return table names in another case. The pointer leads
    // into the static list, so the caller must not free it.
    for (const Chiave& chiave : attese()) {
        if (tabella.compare(QLatin1String(chiave.tabella), Qt::CaseInsensitive) == 0 &&
            nome.compare(QLatin1String(chiave.nome), Qt::CaseInsensitive) == 0)
            return &chiave;
    }
    return nullptr;
}
