/*
 * Keeps the list of left sessions in a shared file, one entry a line. Both public methods lock the
 * file before reading it and hold the same NVFileCondiviso through the rewrite, so a change by
 * another instance is not overwritten.
 */
#include "NVAbbandonate.h"

#include "NVFileCondiviso.h"

namespace {

struct Voce {
    QByteArray server;
    QByteArray marcatore;
};

QList<Voce> leggi(const NVFileCondiviso& file)
{
    QList<Voce> voci;
    // The piece after the final newline is empty and fails the two-part test, as does any
    // malformed line.
    for (const QByteArray& riga : file.leggi().split('\n')) {
        const QList<QByteArray> parti = riga.trimmed().split(' ');
        if (parti.size() == 2 && !parti[0].isEmpty() && !parti[1].isEmpty())
            voci.append({parti[0], parti[1]});
    }
    return voci;
}

bool scrivi(NVFileCondiviso& file, const QList<Voce>& voci)
{
    // An empty list removes the file, which lets prendi() return early without locking.
    if (voci.isEmpty())
        return file.rimuovi();
    QByteArray testo;
    for (const Voce& v : voci)
        testo += v.server + ' ' + v.marcatore + '\n';
    return file.scrivi(testo);
}

QString percorso()
{
    return QString::fromLatin1(NVAbbandonate::nomeFile);
}

} // namespace

bool NVAbbandonate::aggiungi(const QByteArray& server, const QByteArray& marcatore)
{
    // An empty marker leaves nothing to record, which counts as success.
    if (marcatore.isEmpty())
        return true;
    NVFileCondiviso file(percorso());
    if (!file.blocca())
        return false;
    QList<Voce> voci = leggi(file);
    voci.append({server, marcatore});
    return scrivi(file, voci);
}

QList<QByteArray> NVAbbandonate::prendi(const QByteArray& server)
{
    NVFileCondiviso file(percorso());
    if (!file.esiste() || !file.blocca())
        return {};
    QList<QByteArray> presi;
    QList<Voce> restanti;
    for (const Voce& v : leggi(file)) {
        if (v.server == server)
            presi.append(v.marcatore);
        else
            restanti.append(v);
    }
    // Markers that could not be taken out stay for the next connection.
    if (presi.isEmpty() || !scrivi(file, restanti))
        return {};
    return presi;
}
