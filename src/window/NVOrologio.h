#pragma once

#include <QLabel>

class QTimer;

// The toolbar clock: date on one line, weekday and time on the next, with the
// separator before the seconds blinking every second. It is never narrower
// than its widest text, so the place the toolbar gives it holds every date
// and time.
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
    // The width of the widest text the clock can show in its font.
    int larghezzaMassima() const;

    QTimer* timer;
};
