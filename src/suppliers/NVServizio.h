#pragma once

#include <QString>
#include <QWidget>

class NVsql;
class QGroupBox;
class QPushButton;

// Stand-in for the service form until that screen is built.
class NVServizio : public QWidget
{
    Q_OBJECT

public:
    explicit NVServizio(QWidget* parent);

    bool visServizio(const QString& id);
    void setModo(int valore) { modo = valore; }
    int isModo() const { return modo; }
    void setServizioID(const QString& id) { servizioID = id; }
    void pulisciCampi() {}

    QGroupBox* gruppo;
    QPushButton* pulsante;

private:
    int modo = 0;
    QString servizioID;
    NVsql* sql;
};
