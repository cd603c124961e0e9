#pragma once

#include <QString>
#include <QWidget>

class NVsql;
class QGroupBox;
class QPushButton;
class NVTabellaMagazzino;
class QTableWidget;

// Stand-in for the D.D.T. form until that screen is built.
class NVBolla : public QWidget
{
    Q_OBJECT

public:
    explicit NVBolla(QWidget* parent);

    bool caricaFornitori(const QString& id);
    void setTabellaMagazzino(NVTabellaMagazzino* tabella) { Q_UNUSED(tabella) }
    void pulisciCampi() {}
    void preparaInserimento() {}
    void setModo(int valore) { modo = valore; }
    int isModo() const { return modo; }
    bool visBolla(const QString& id);
    void setBollaID(const QString& id) { bollaID = id; }
    void visRighe(const QString& id) { Q_UNUSED(id) }
    void preparaModifica() {}
    bool addBolla() { return false; }
    QString getUltimaBollaID() const { return ultimaBollaID; }
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QGroupBox* gruppo;
    QPushButton* pulsante;
    QPushButton* pulsanteInserisciStampa;

private:
    int modo = 0;
    QString bollaID;
    QString ultimaBollaID = QStringLiteral("0");
    NVsql* sql;
};
