/*
 * Keeps pending writes from one run to the next as lines of text, reading and rewriting the whole
 * file for each change. Adding encodes the new writes and appends them to the lines read; taking
 * out filters the lines read by token. A line travels as its raw text together with its decoded
 * write, so a rewrite repeats the raw text while the filters look at the decoded fields. A change
 * must take the lock before it reads, or lines that another instance adds in between would be
 * lost.
 */
#include "NVSospeseConservate.h"

#include "NVFileCondiviso.h"

#include <optional>

namespace {

// A line: server, database, table, key column, token, session marker, key,
// the moment it was sent (ISO 8601, UTC), "f" or "m" (the record's name is
// feminine or not), description, "r" (a write recorded with its token in
// `esiti`) or "b" (in the table of the writes made under LOCK TABLES). An
// earlier version wrote "n" or "e" last and its version of the row in place
// of the moment: such a write left no record, and can no longer be read.
constexpr int campi = 11;

struct Riga {
    QByteArray testo;
    QByteArray server;
    QByteArray db;
    std::optional<NVScrittura::Sospesa> sospesa;
};

QByteArray server(const NVImpostazioni& imp)
{
    return imp.serverAddr + ':' + imp.serverPort;
}

QByteArray codificato(const QString& testo)
{
    return testo.toUtf8().toPercentEncoding();
}

QString decodificato(const QByteArray& campo)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(campo));
}

QByteArray codifica(const NVImpostazioni& imp, const NVScrittura::Sospesa& s)
{
    // The order here is the index order decodifica reads, so the two change together. Encoding
    // turns a space into %20 and a newline into %0A, so neither can break the splitting; an empty
    // field leaves two spaces in a row and still counts as one.
    const QList<QByteArray> parti{server(imp).toPercentEncoding(),
                                  imp.dbName.toPercentEncoding(),
                                  codificato(s.tabella),
                                  codificato(s.colonnaChiave),
                                  codificato(s.gettone),
                                  s.marcatore.toPercentEncoding(),
                                  codificato(s.chiave),
                                  codificato(s.inviata.toUTC().toString(Qt::ISODateWithMs)),
                                  s.descrizione.femminile ? "f" : "m",
                                  codificato(s.descrizione.testo),
                                  s.registro == NVEsito::Registro::blocchi ? "b" : "r"};
    return parti.join(' ');
}

Riga decodifica(const QByteArray& testo)
{
    const QList<QByteArray> p = testo.split(' ');
    // The size test comes first because it guards the indexes after it. An empty token is refused
    // too, since togli finds a write by its token alone.
    if (p.size() != campi || (p[8] != "f" && p[8] != "m") ||
        (p[10] != "r" && p[10] != "b" && p[10] != "n" && p[10] != "e") || p[4].isEmpty())
        return {testo, {}, {}, std::nullopt};
    const bool registrata = p[10] == "r" || p[10] == "b";
    // With "n" or "e" field 7 is not parsed and the date stays invalid, while the other fields are
    // decoded as usual.
    const QDateTime inviata = registrata ? QDateTime::fromString(decodificato(p[7]), Qt::ISODateWithMs) : QDateTime();
    const NVScrittura::Sospesa s{decodificato(p[2]),
                                 decodificato(p[3]),
                                 decodificato(p[4]),
                                 QByteArray::fromPercentEncoding(p[5]),
                                 decodificato(p[6]),
                                 {decodificato(p[9]), p[8] == "f"},
                                 inviata,
                                 p[10] == "b" ? NVEsito::Registro::blocchi : NVEsito::Registro::comune};
    return {testo, QByteArray::fromPercentEncoding(p[0]), QByteArray::fromPercentEncoding(p[1]), s};
}

QList<Riga> leggiRighe(const NVFileCondiviso& file)
{
    QList<Riga> righe;
    for (const QByteArray& testo : file.leggi().split('\n')) {
        // Every line is written with a newline after it, so "a\nb\n" splits into "a", "b" and an
        // empty piece.
        if (!testo.isEmpty())
            righe << decodifica(testo);
    }
    return righe;
}

bool scrivi(NVFileCondiviso& file, const QList<Riga>& righe)
{
    // With no line left the file goes away, and the next leggi or togli stops at esiste().
    if (righe.isEmpty())
        return file.rimuovi();
    QByteArray testo;
    for (const Riga& r : righe)
        testo += r.testo + '\n';
    return file.scrivi(testo);
}

QString percorso()
{
    return QString::fromLatin1(NVSospeseConservate::nomeFile);
}

} // namespace

bool NVSospeseConservate::aggiungi(const NVImpostazioni& imp, const QList<NVScrittura::Sospesa>& sospese)
{
    if (sospese.isEmpty())
        return true;
    NVFileCondiviso file(percorso());
    if (!file.blocca())
        return false;
    QList<Riga> righe = leggiRighe(file);
    for (const NVScrittura::Sospesa& s : sospese)
        righe << Riga{codifica(imp, s), {}, {}, s};
    return scrivi(file, righe);
}

QList<NVScrittura::Sospesa> NVSospeseConservate::leggi(const NVImpostazioni& imp)
{
    NVFileCondiviso file(percorso());
    // A lock not obtained gives an empty list as well, so an empty result does not prove that
    // nothing is kept.
    if (!file.esiste() || !file.blocca())
        return {};
    QList<NVScrittura::Sospesa> sospese;
    for (const Riga& r : leggiRighe(file)) {
        // Compared as text: one machine configured by name and then by IP address counts as two
        // servers.
        if (r.sospesa && r.server == server(imp) && r.db == imp.dbName)
            sospese << *r.sospesa;
    }
    return sospese;
}

bool NVSospeseConservate::togli(const QStringList& gettoni)
{
    if (gettoni.isEmpty())
        return true;
    NVFileCondiviso file(percorso());
    if (!file.esiste())
        return true;
    if (!file.blocca())
        return false;
    const QList<Riga> righe = leggiRighe(file);
    QList<Riga> restano;
    for (const Riga& r : righe) {
        if (!r.sospesa || !gettoni.contains(r.sospesa->gettone))
            restano << r;
    }
    // Equal sizes mean that no token matched, and the file is not rewritten.
    return restano.size() == righe.size() || scrivi(file, restano);
}
