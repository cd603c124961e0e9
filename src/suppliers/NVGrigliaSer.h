#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QPushButton;
class QTableWidget;

// Stand-in for the services grid until that screen is built.
class NVGrigliaSer : public QWidget
{
    Q_OBJECT

public:
    explicit NVGrigliaSer(QWidget* parent);

    void visServizi() {}
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QTableWidget* tabella;
    QPushButton* pulsanteVisualizza;
    QPushButton* pulsanteStampa;
    QAction* azioneVisualizza;
};
