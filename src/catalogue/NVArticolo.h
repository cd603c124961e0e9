#pragma once

#include <QString>
#include <QWidget>

class NVsql;
class QGroupBox;
class QPushButton;

// Stand-in for the single-article form until that screen is built.
class NVArticolo : public QWidget
{
    Q_OBJECT

public:
    explicit NVArticolo(QWidget* parent);

    bool visArticolo(const QString& id, const QString& stato);
    void setModo(int valore) { modo = valore; }
    int isModo() const { return modo; }
    void setArticoloID(const QString& id) { articoloID = id; }
    void visOpzioni() {}

    QGroupBox* gruppo;
    QPushButton* pulsante;

private:
    int modo = 0;
    QString articoloID;
    NVsql* sql;
};
