#include "NVAbbandonate.h"

#include <QHash>

namespace {

QHash<QByteArray, QList<NVAbbandonate::Sessione>>& elenco()
{
    static QHash<QByteArray, QList<NVAbbandonate::Sessione>> sessioni;
    return sessioni;
}

} // namespace

void NVAbbandonate::aggiungi(const QByteArray& server, const Sessione& sessione)
{
    if (sessione.id != 0)
        elenco()[server].append(sessione);
}

QList<NVAbbandonate::Sessione> NVAbbandonate::prendi(const QByteArray& server)
{
    return elenco().take(server);
}

bool NVAbbandonate::stessaVita(const Sessione& sessione, qint64 secondiServer, Istante adesso)
{
    const qint64 eta = std::chrono::duration_cast<std::chrono::seconds>(adesso - sessione.apertura).count();
    return secondiServer > eta;
}
