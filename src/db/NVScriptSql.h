#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>

// Splits a creation script into its statements: each line loses its line
// ending, lines are joined with nothing between them, and a statement ends
// where the joined text ends with ";". A tail without ";" is dropped.
class NVScriptSql
{
public:
    static QList<QByteArray> istruzioni(QIODevice& file);
};
