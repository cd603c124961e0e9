/*
 * Reads the time through one replaceable function and turns moments into stamps and stamps into
 * local text. The formatting methods all parse through daTimestamp.
 */
#include "NVTempo.h"

namespace {

std::function<QDateTime()>& orologioCorrente()
{
    // Built at the first call, so it is ready even for static initialisers elsewhere.
    static std::function<QDateTime()> orologio;
    return orologio;
}

} // namespace

QDateTime NVTempo::adesso()
{
    const auto& orologio = orologioCorrente();
    return orologio ? orologio() : QDateTime::currentDateTime();
}

void NVTempo::imposta(std::function<QDateTime()> orologio)
{
    orologioCorrente() = std::move(orologio);
}

QString NVTempo::timestamp()
{
    return QString::number(static_cast<quint64>(adesso().toSecsSinceEpoch()));
}

QDateTime NVTempo::daTimestamp(const QString& ts)
{
    bool ok = false;
    // The casts mirror each other: one second before 1970 is written as 18446744073709551615 and
    // comes back as -1.
    const quint64 secondi = ts.toULongLong(&ok);
    return QDateTime::fromSecsSinceEpoch(ok ? static_cast<qint64>(secondi) : 0).toLocalTime();
}

QString NVTempo::dataDaTimestamp(const QString& ts, bool iso)
{
    return daTimestamp(ts).toString(iso ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("dd-MM-yyyy"));
}

QString NVTempo::oraDaTimestamp(const QString& ts)
{
    return daTimestamp(ts).toString(QStringLiteral("hh:mm:ss"));
}

QString NVTempo::dataOraDaTimestamp(const QString& ts)
{
    return daTimestamp(ts).toString(Qt::ISODate);
}
