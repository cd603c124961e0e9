#pragma once

#include <QString>
#include <QWidget>

class NVsql;
class QGroupBox;
class QPushButton;

// Stand-in for the deadline form until that screen is built.
class NVScadenza : public QWidget
{
    Q_OBJECT

public:
    explicit NVScadenza(QWidget* parent);

    void setModo(int valore) { modo = valore; }
    int isModo() const { return modo; }
    void preparaInserimento() {}
    bool visScadenza(const QString& id);
    void setScadenzaID(const QString& id) { scadenzaID = id; }
    void preparaModifica() {}

    QGroupBox* gruppo;
    QPushButton* pulsante;

private:
    int modo = 0;
    QString scadenzaID;
    NVsql* sql;
};
