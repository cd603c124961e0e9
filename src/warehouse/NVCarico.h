#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class NVsql;
class QComboBox;

// Stand-in for the goods-loading screen until that screen is built.
class NVCarico : public QWidget
{
    Q_OBJECT

public:
    explicit NVCarico(QWidget* parent);

    QStringList getMisure() const { return {}; }
    QStringList getOpzioni() const { return {}; }
    int getColonnaIva() const { return 111; }
    int getColonnaOpzioni() const { return 107; }
    bool caricaFornitori();
    bool caricaTipi();
    void resetGriglia() {}
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QComboBox* comboFornitori;

private:
    NVsql* sql;
};
