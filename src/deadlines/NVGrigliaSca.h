#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QPushButton;
class QTableWidget;

// Stand-in for the deadline search grid until that screen is built.
class NVGrigliaSca : public QWidget
{
    Q_OBJECT

public:
    explicit NVGrigliaSca(QWidget* parent);

    void visScadenze() {}
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QTableWidget* tabella;
    QPushButton* pulsanteVisualizza;
    QAction* azioneVisualizza;
};
