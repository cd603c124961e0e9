/*
 * Redirects TMPDIR to the private folder and puts the earlier value back, which `prima` reads
 * before the constructor's body overwrites it.
 */
#include "NVCartellaTemporanea.h"

#include <QDir>
#include <QFile>

NVCartellaTemporanea::NVCartellaTemporanea()
{
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
}

NVCartellaTemporanea::~NVCartellaTemporanea()
{
    qputenv("TMPDIR", prima);
}

QStringList NVCartellaTemporanea::contenuto() const
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}
