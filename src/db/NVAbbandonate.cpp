#include "NVAbbandonate.h"

#include <QFile>
#include <QSaveFile>

namespace {

struct Voce {
    QByteArray server;
    QByteArray marcatore;
};

QList<Voce> leggi()
{
    QList<Voce> voci;
    QFile file(QString::fromLatin1(NVAbbandonate::nomeFile));
    if (!file.open(QIODevice::ReadOnly))
        return voci;
    while (!file.atEnd()) {
        const QList<QByteArray> parti = file.readLine().trimmed().split(' ');
        if (parti.size() == 2 && !parti[0].isEmpty() && !parti[1].isEmpty())
            voci.append({parti[0], parti[1]});
    }
    return voci;
}

void scrivi(const QList<Voce>& voci)
{
    const QString percorso = QString::fromLatin1(NVAbbandonate::nomeFile);
    if (voci.isEmpty()) {
        QFile::remove(percorso);
        return;
    }
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const Voce& v : voci)
        file.write(v.server + ' ' + v.marcatore + '\n');
    file.commit();
}

} // namespace

void NVAbbandonate::aggiungi(const QByteArray& server, const QByteArray& marcatore)
{
    if (marcatore.isEmpty())
        return;
    QList<Voce> voci = leggi();
    voci.append({server, marcatore});
    scrivi(voci);
}

QList<QByteArray> NVAbbandonate::prendi(const QByteArray& server)
{
    if (!QFile::exists(QString::fromLatin1(nomeFile)))
        return {};
    QList<QByteArray> presi;
    QList<Voce> restanti;
    for (const Voce& v : leggi()) {
        if (v.server == server)
            presi.append(v.marcatore);
        else
            restanti.append(v);
    }
    if (!presi.isEmpty())
        scrivi(restanti);
    return presi;
}
