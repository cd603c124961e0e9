#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QPushButton;
class QTableWidget;

// Stand-in for the customer search grid until that screen is built.
class NVGrigliaCli : public QWidget
{
    Q_OBJECT

public:
    explicit NVGrigliaCli(QWidget* parent);

    void visClienti() {}
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QTableWidget* tabella;
    QPushButton* pulsanteVisualizza;
    QPushButton* pulsanteStampa;
    QPushButton* pulsanteIntestazioni;
    QAction* azioneVisualizza;
};
