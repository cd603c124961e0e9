#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QTableWidget;

// Stand-in for the option-list grid until that screen is built.
class NVGrigliaOpt : public QWidget
{
    Q_OBJECT

public:
    explicit NVGrigliaOpt(QWidget* parent);

    void setTabella(const QString& nome) { nomeTabella = nome; }
    void setCampoID(const QString& nome) { campoID = nome; }
    QString getTabella() const { return nomeTabella; }
    void visOption() {}
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QTableWidget* tabella;
    QPushButton* pulsanteVisualizza;

private:
    QString nomeTabella;
    QString campoID;
};
