/*
 * Joins the names before the last with commas, then adds the last after the translated
 * conjunction.
 */
#include "NVElenco.h"

#include <QCoreApplication>

namespace NVElenco {

QString unisci(const QStringList& voci)
{
    if (voci.size() < 2)
        return voci.value(0);
    return voci.mid(0, voci.size() - 1).join(QStringLiteral(", ")) + QCoreApplication::translate("NVElenco", " e ") +
           voci.last();
}

} // namespace NVElenco
