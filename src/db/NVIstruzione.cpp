#include "NVIstruzione.h"

#include <QList>
#include <algorithm>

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

bool spazio(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool virgolette(char c)
{
    return c == '\'' || c == '"' || c == '`';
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

// Index just past the opening of an executable comment at `i` ("/*!" or
// "/*M!" and the version digits), or `i` when none starts there: its text
// is run by the server and counts.
qsizetype dopoEseguibile(const QByteArray& s, qsizetype i)
{
    qsizetype j = -1;
    if (s.mid(i, 3) == "/*!")
        j = i + 3;
    else if (s.mid(i, 4) == "/*M!")
        j = i + 4;
    if (j < 0)
        return i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9')
        ++j;
    return j;
}

// Index just past the comment that starts at `i`, or `i` when none does.
qsizetype dopoCommento(const QByteArray& s, qsizetype i)
{
    if (s.mid(i, 2) == "/*") {
        const qsizetype fine = s.indexOf("*/", i + 2);
        return fine < 0 ? s.size() : fine + 2;
    }
    if (s[i] == '#' || (s.mid(i, 2) == "--" && (i + 2 == s.size() || spazio(s[i + 2])))) {
        const qsizetype fine = s.indexOf('\n', i);
        return fine < 0 ? s.size() : fine + 1;
    }
    return i;
}

// A user variable that ends at `dopo` is given a value: SELECT ... INTO @v,
// or @v := ...
bool assegnata(const QByteArray& s, qsizetype dopo, const QList<QByteArray>& prima)
{
    while (dopo < s.size() && spazio(s[dopo]))
        ++dopo;
    return s.mid(dopo, 2) == ":=" || (!prima.isEmpty() && prima.last() == "INTO");
}

// Index just past a variable that starts at `i` with "@": a system variable
// (@@name, @@session.name), or a user variable, plain (@v) or quoted
// (@`v`, @'v', @"v"), which `p` notes when it is given a value.
qsizetype dopoVariabile(const QByteArray& s, qsizetype i, Parole& p)
{
    const bool diSistema = i + 1 < s.size() && s[i + 1] == '@';
    if (!diSistema && i + 1 < s.size() && virgolette(s[i + 1])) {
        const qsizetype dopo = dopoLetterale(s, i + 1, s[i + 1]);
        p.variabileUtente = p.variabileUtente || assegnata(s, dopo, p.elenco);
        return dopo;
    }
    const bool utente = !diSistema && i + 1 < s.size() && carattereParola(s[i + 1]);
    i += diSistema ? 2 : 1;
    while (i < s.size() && (carattereParola(s[i]) || s[i] == '.'))
        ++i;
    if (utente && assegnata(s, i, p.elenco))
        p.variabileUtente = true;
    return i;
}

// The words of each statement of the text, statements being separated by
// ";" outside literals and comments.
QList<Parole> parole(const QByteArray& s)
{
    QList<Parole> istruzioni(1);
    qsizetype i = 0;
    while (i < s.size()) {
        Parole& p = istruzioni.last();
        const char c = s[i];
        if (c == ';') {
            istruzioni.append(Parole());
            ++i;
        } else if (const qsizetype eseguibile = dopoEseguibile(s, i); eseguibile != i) {
            i = eseguibile;
        } else if (const qsizetype dopo = dopoCommento(s, i); dopo != i) {
            i = dopo;
        } else if (virgolette(c)) {
            i = dopoLetterale(s, i, c);
        } else if (c == '@') {
            i = dopoVariabile(s, i, p);
        } else if (carattereParola(c)) {
            const qsizetype inizio = i;
            while (i < s.size() && carattereParola(s[i]))
                ++i;
            p.elenco << s.mid(inizio, i - inizio).toUpper();
        } else {
            ++i;
        }
    }
    return istruzioni;
}

bool inizia(const Parole& p, const QByteArray& prima, const QList<QByteArray>& seconde)
{
    return p.elenco.size() > 1 && p.elenco[0] == prima && seconde.contains(p.elenco[1]);
}

// CREATE [OR REPLACE] TEMPORARY …, DROP TEMPORARY …
bool temporanea(const Parole& p)
{
    if (p.elenco.isEmpty() || (p.elenco[0] != "CREATE" && p.elenco[0] != "DROP"))
        return false;
    const QList<QByteArray> testa = p.elenco.mid(1, 3);
    return testa.contains("TEMPORARY");
}

bool funzioneLock(const QByteArray& parola)
{
    return parola == "GET_LOCK" || parola == "RELEASE_LOCK" || parola == "RELEASE_ALL_LOCKS";
}

// SET autocommit=0 and its spellings, alone: the transaction's give-back
// restores it.
bool soloAutocommit(const Parole& p)
{
    QList<QByteArray> resto = p.elenco.mid(1);
    if (!resto.isEmpty() && resto.first() == "SESSION")
        resto.removeFirst();
    return resto.size() == 2 && resto[0] == "AUTOCOMMIT" && (resto[1] == "0" || resto[1] == "1");
}

// What the connection's give-back undoes without a reset: transactions,
// table locks, named locks and autocommit.
bool restituibile(const Parole& p)
{
    static const QList<QByteArray> transazioni{"START",     "BEGIN",   "COMMIT", "ROLLBACK",
                                               "SAVEPOINT", "RELEASE", "LOCK",   "UNLOCK"};
    if (p.variabileUtente || p.elenco.isEmpty())
        return false;
    const QByteArray& prima = p.elenco.first();
    return transazioni.contains(prima) || prima == "SELECT" || (prima == "SET" && soloAutocommit(p));
}

bool lettura(const Parole& p)
{
    static const QList<QByteArray> prime{"SELECT", "SHOW", "DESCRIBE", "DESC", "EXPLAIN"};
    return !p.elenco.isEmpty() && prime.contains(p.elenco[0]) && !p.elenco.contains("INTO");
}

} // namespace

namespace NVIstruzione {

// Statements sent together leave what each of them leaves; of a table lock
// and its release, the later counts.
Effetti leggi(const QByteArray& istruzione)
{
    static const QList<QByteArray> prime{"SET",      "LOCK",       "UNLOCK",  "START", "BEGIN", "COMMIT",
                                         "ROLLBACK", "SAVEPOINT",  "RELEASE", "XA",    "USE",   "PREPARE",
                                         "EXECUTE",  "DEALLOCATE", "HANDLER", "FLUSH", "CALL"};
    Effetti e;
    const QList<Parole> istruzioni = parole(istruzione);
    bool letture = !istruzioni.isEmpty();
    for (const Parole& p : istruzioni) {
        const bool diSessione = p.variabileUtente || (!p.elenco.isEmpty() && prime.contains(p.elenco[0])) ||
                                temporanea(p) || std::any_of(p.elenco.cbegin(), p.elenco.cend(), funzioneLock);
        e.prendeLock = e.prendeLock || p.elenco.contains("GET_LOCK");
        e.inserisce = e.inserisce || (!p.elenco.isEmpty() && (p.elenco[0] == "INSERT" || p.elenco[0] == "REPLACE"));
        e.conferma = e.conferma || (!p.elenco.isEmpty() && p.elenco[0] == "COMMIT");
        if (inizia(p, "LOCK", {"TABLE", "TABLES"}) || inizia(p, "UNLOCK", {"TABLE", "TABLES"})) {
            e.bloccaTabelle = p.elenco[0] == "LOCK";
            e.sbloccaTabelle = !e.bloccaTabelle;
        }
        e.cambiaSessione = e.cambiaSessione || diSessione;
        e.richiedeAzzeramento = e.richiedeAzzeramento || (diSessione && !restituibile(p));
        letture = letture && lettura(p);
    }
    e.soloLettura = !e.cambiaSessione && letture;
    return e;
}

} // namespace NVIstruzione
