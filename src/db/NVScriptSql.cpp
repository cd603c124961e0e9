/*
 * Gathers the lines in one buffer, cut where a line ends with a semicolon.
 */
#include "NVScriptSql.h"

QList<QByteArray> NVScriptSql::istruzioni(QIODevice& file)
{
    QList<QByteArray> elenco;
    QByteArray buffer;
    while (!file.atEnd()) {
        QByteArray riga = file.readLine();
        if (riga.endsWith('\n'))
            riga.chop(1);
        if (riga.endsWith('\r'))
            riga.chop(1);
        buffer += riga;
        // Lines "a;b" and "c;" give one statement, "a;bc;".
        if (buffer.endsWith(';')) {
            elenco.append(buffer);
            buffer.clear();
        }
    }
    return elenco;
}
