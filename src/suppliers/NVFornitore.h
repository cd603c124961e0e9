#pragma once

#include <QString>
#include <QWidget>

class NVsql;
class QGroupBox;
class QPushButton;

// Stand-in for the supplier form until that screen is built.
class NVFornitore : public QWidget
{
    Q_OBJECT

public:
    explicit NVFornitore(QWidget* parent);

    bool visFornitore(const QString& id);
    void setModo(int valore) { modo = valore; }
    int isModo() const { return modo; }
    void setFornitoreID(const QString& id) { fornitoreID = id; }
    void visIndirizziReso() {}
    void preparaInserimento() {}
    void preparaModifica() {}
    void pulisciCampi() {}

    QGroupBox* gruppo;
    QPushButton* pulsante;

private:
    int modo = 0;
    QString fornitoreID;
    NVsql* sql;
};
