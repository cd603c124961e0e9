#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QPushButton;
class QTableWidget;

// Stand-in for the invoice search grid until that screen is built.
class NVGrigliaFat : public QWidget
{
    Q_OBJECT

public:
    explicit NVGrigliaFat(QWidget* parent);

    void visFatture() {}
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QTableWidget* tabella;
    QPushButton* pulsanteVisualizza;
    QPushButton* pulsanteStampa;
    QAction* azioneVisualizza;
};
