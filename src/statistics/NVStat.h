#pragma once

#include <QString>
#include <QWidget>

// Stand-in for the statistics screen until that screen is built.
class NVStat : public QWidget
{
    Q_OBJECT

public:
    explicit NVStat(QWidget* parent);

    bool mostraTab(int pagina)
    {
        Q_UNUSED(pagina)
        return true;
    }
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }
};
