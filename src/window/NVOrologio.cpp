#include "NVOrologio.h"

#include "NVTempo.h"

#include <QLocale>
#include <QTimer>

NVOrologio::NVOrologio(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("orologio"));
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &NVOrologio::mostraOra);
    timer->start(1000);
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignHCenter);
    mostraOra();
}

QString NVOrologio::testo(const QDateTime& momento)
{
    // The shop's names of months and weekdays, whatever the system's locale.
    QString testo = QLocale(QLocale::Italian).toString(momento, QStringLiteral("dd MMMM yyyy<br>(dddd) hh:mm.ss"));
    if (momento.time().second() % 2 == 0)
        testo[testo.size() - 3] = QLatin1Char(' ');
    return testo;
}

void NVOrologio::mostraOra()
{
    setText(testo(NVTempo::adesso()));
}
