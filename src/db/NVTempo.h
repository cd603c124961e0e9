#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The program's one clock. Everything that needs "now" (creation stamps,
// deadlines, the toolbar clock) asks here, so tests can set any moment.
class NVTempo
{
public:
    static QDateTime adesso();
    static QDate oggi() { return adesso().date(); }

    // Replaces the clock; an empty function restores the system clock.
    static void imposta(std::function<QDateTime()> orologio);

    // Seconds since 1970-01-01 00:00 UTC as unsigned decimal text.
    static QString timestamp();
    // Local date of a stamp: "yyyy-MM-dd" when iso, else "dd-MM-yyyy".
    // A text that is not a number counts as 0.
    static QString dataDaTimestamp(const QString& ts, bool iso);
    // Local time of a stamp as "hh:mm:ss".
    static QString oraDaTimestamp(const QString& ts);
    // Local date and time of a stamp in ISO 8601 form.
    static QString dataOraDaTimestamp(const QString& ts);

private:
    static QDateTime daTimestamp(const QString& ts);
};
