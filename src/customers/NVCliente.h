#pragma once

#include <QString>
#include <QWidget>

class NVsql;
class QGroupBox;
class QPushButton;

// Stand-in for the customer form until that screen is built.
class NVCliente : public QWidget
{
    Q_OBJECT

public:
    explicit NVCliente(QWidget* parent);

    bool visCliente(const QString& id);
    void setModo(int valore) { modo = valore; }
    int isModo() const { return modo; }
    void setClienteID(const QString& id) { clienteID = id; }
    void pulisciCampi() {}

    QGroupBox* gruppo;
    QPushButton* pulsante;

private:
    int modo = 0;
    QString clienteID;
    NVsql* sql;
};
