#include "NVIstruzione.h"

#include <QList>

namespace {

// The words of a statement outside literals, upper-cased, and whether it
// gives a user variable a value.
struct Parole {
    QList<QByteArray> elenco;
    bool variabileUtente = false;
};

bool carattereParola(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Index just past the literal that starts at `i` with `chiusura`; a
// backslash escapes the next character except between backticks.
qsizetype dopoLetterale(const QByteArray& s, qsizetype i, char chiusura)
{
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\' && chiusura != '`')
            ++i;
        else if (s[i] == chiusura)
            return i + 1;
    }
    return s.size();
}

// Index just past the comment that starts at `i`, or `i` when none does.
qsizetype dopoCommento(const QByteArray& s, qsizetype i)
{
    if (s.mid(i, 2) == "/*") {
        const qsizetype fine = s.indexOf("*/", i + 2);
        return fine < 0 ? s.size() : fine + 2;
    }
    if (s[i] == '#' || (s.mid(i, 2) == "--" && (i + 2 == s.size() || QByteArray(" \t\r\n").contains(s[i + 2])))) {
        const qsizetype fine = s.indexOf('\n', i);
        return fine < 0 ? s.size() : fine + 1;
    }
    return i;
}

// A user variable that ends at `dopo` is given a value: SELECT ... INTO @v,
// or @v := ...
bool assegnata(const QByteArray& s, qsizetype dopo, const QList<QByteArray>& prima)
{
    while (dopo < s.size() && QByteArray(" \t\r\n").contains(s[dopo]))
        ++dopo;
    return s.mid(dopo, 2) == ":=" || (!prima.isEmpty() && prima.last() == "INTO");
}

Parole parole(const QByteArray& s)
{
    Parole p;
    qsizetype i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (s.mid(i, 3) == "/*!") {
            // A versioned comment is run by the server: its text counts.
            for (i += 3; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            }
        } else if (const qsizetype dopo = dopoCommento(s, i); dopo != i) {
            i = dopo;
        } else if (c == '\'' || c == '"' || c == '`') {
            i = dopoLetterale(s, i, c);
        } else if (c == '@') {
            const bool diSistema = i + 1 < s.size() && s[i + 1] == '@';
            const bool utente = !diSistema && i + 1 < s.size() && carattereParola(s[i + 1]);
            i += diSistema ? 2 : 1;
            while (i < s.size() && (carattereParola(s[i]) || s[i] == '.'))
                ++i;
            if (utente && assegnata(s, i, p.elenco))
                p.variabileUtente = true;
        } else if (carattereParola(c)) {
            const qsizetype inizio = i;
            while (i < s.size() && carattereParola(s[i]))
                ++i;
            p.elenco << s.mid(inizio, i - inizio).toUpper();
        } else {
            ++i;
        }
    }
    return p;
}

bool inizia(const Parole& p, const QByteArray& prima, const QList<QByteArray>& seconde)
{
    return p.elenco.size() > 1 && p.elenco[0] == prima && seconde.contains(p.elenco[1]);
}

} // namespace

namespace NVIstruzione {

bool cambiaSessione(const QByteArray& istruzione)
{
    static const QList<QByteArray> prime{"SET",      "LOCK",       "UNLOCK",  "START", "BEGIN", "COMMIT",
                                         "ROLLBACK", "SAVEPOINT",  "RELEASE", "XA",    "USE",   "PREPARE",
                                         "EXECUTE",  "DEALLOCATE", "HANDLER", "FLUSH", "CALL"};
    static const QList<QByteArray> funzioni{"GET_LOCK", "RELEASE_LOCK", "RELEASE_ALL_LOCKS"};
    const Parole p = parole(istruzione);
    if (p.variabileUtente || (!p.elenco.isEmpty() && prime.contains(p.elenco[0])) ||
        inizia(p, "CREATE", {"TEMPORARY"}) || inizia(p, "DROP", {"TEMPORARY"}))
        return true;
    for (const QByteArray& parola : p.elenco) {
        if (funzioni.contains(parola))
            return true;
    }
    return false;
}

bool bloccaTabelle(const QByteArray& istruzione)
{
    return inizia(parole(istruzione), "LOCK", {"TABLE", "TABLES"});
}

bool sbloccaTabelle(const QByteArray& istruzione)
{
    return inizia(parole(istruzione), "UNLOCK", {"TABLE", "TABLES"});
}

bool prendeLock(const QByteArray& istruzione)
{
    return parole(istruzione).elenco.contains("GET_LOCK");
}

} // namespace NVIstruzione
