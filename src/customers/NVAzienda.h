#pragma once

#include <QString>
#include <QWidget>

class NVsql;
class QGroupBox;
class QPushButton;

// Stand-in for the own-company form until that screen is built.
class NVAzienda : public QWidget
{
    Q_OBJECT

public:
    explicit NVAzienda(QWidget* parent);

    bool visAzienda(const QString& id);
    void setModo(int valore) { modo = valore; }
    int isModo() const { return modo; }
    void setAziendaID(const QString& id) { aziendaID = id; }
    void pulisciCampi() {}

    QGroupBox* gruppo;
    QPushButton* pulsante;
    QPushButton* pulsanteIntestazioni;

private:
    int modo = 0;
    QString aziendaID;
    NVsql* sql;
};
