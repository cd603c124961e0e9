#pragma once

#include <QString>
#include <QStringList>

// Several names in a sentence, as Italian lists them.
namespace NVElenco {

// "a", "a e b", "a, b e c"; empty for none.
QString unisci(const QStringList& voci);

} // namespace NVElenco
