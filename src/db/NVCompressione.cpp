/*
 * Compares the configured address as text, trimmed and in lower case, without resolving it.
 */
#include "NVCompressione.h"

#include <QSysInfo>

bool NVCompressione::perServer(const NVImpostazioni& imp)
{
    const QByteArray nome = imp.serverAddr.trimmed().toLower();
    return !(nome.isEmpty() || nome == "localhost" || nome == "127.0.0.1" || nome == "::1" ||
             nome == QSysInfo::machineHostName().toLatin1().toLower());
}
