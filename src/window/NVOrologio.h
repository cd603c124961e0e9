#pragma once

#include <QLabel>

class QTimer;

// The toolbar clock: date on one line, weekday and time on the next, with the
// separator before the seconds blinking every second.
class NVOrologio : public QLabel
{
    Q_OBJECT

public:
    explicit NVOrologio(QWidget* parent = nullptr);

    // The clock's text for one reading of the time.
    static QString testo(const QDateTime& momento);

private slots:
    void mostraOra();

private:
    QTimer* timer;
};
