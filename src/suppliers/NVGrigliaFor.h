#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QPushButton;
class QTableWidget;

// Stand-in for the supplier search grid until that screen is built.
class NVGrigliaFor : public QWidget
{
    Q_OBJECT

public:
    explicit NVGrigliaFor(QWidget* parent);

    void visFornitori() {}
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QTableWidget* tabella;
    QPushButton* pulsanteVisualizza;
    QPushButton* pulsanteStampa;
    QPushButton* pulsanteIntestazioni;
    QAction* azioneMagazzino;
    QAction* azioneVisualizza;
};
