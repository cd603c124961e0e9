#pragma once

#include <QString>

// Every value spliced into a statement goes through these helpers. The
// session runs with backslash escapes on, so a backslash and an apostrophe
// are escaped with a backslash; the texts are sent as Latin-1, one byte per
// character, so no multibyte sequence can swallow an escape.

// Escapes text for a quoted SQL value: each backslash doubled, then each
// apostrophe preceded by a backslash. A NUL character becomes "\0".
QString escapeStringa(const QString& testo);

// Escapes text for a quoted LIKE pattern: each backslash becomes four, the
// apostrophes are escaped as above. The wildcards % and _ keep their meaning.
QString escapeLike(const QString& testo);

// The escaped value in apostrophes, ready to splice: 'O\'Neil'.
QString sqlValore(const QString& testo);
QString sqlValore(qint64 numero);

// A database or table name as a quoted identifier: `nome` with every
// backtick doubled.
QString sqlIdentificatore(const QString& nome);
