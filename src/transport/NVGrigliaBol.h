#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QPushButton;
class QTableWidget;

// Stand-in for the D.D.T. search grid until that screen is built.
class NVGrigliaBol : public QWidget
{
    Q_OBJECT

public:
    explicit NVGrigliaBol(QWidget* parent);

    void visBolle() {}
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QTableWidget* tabella;
    QPushButton* pulsanteVisualizza;
    QPushButton* pulsanteStampa;
    QAction* azioneVisualizza;
};
