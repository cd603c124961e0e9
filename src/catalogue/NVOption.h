#pragma once

#include <QString>
#include <QWidget>

class NVsql;
class QGroupBox;
class QPushButton;

// Stand-in for the option form until that screen is built.
class NVOption : public QWidget
{
    Q_OBJECT

public:
    explicit NVOption(QWidget* parent);

    void setTabella(const QString& nome) { tabella = nome; }
    QString getTabella() const { return tabella; }
    void setCampoID(const QString& nome) { campoID = nome; }
    bool visOpzione(const QString& id);
    void setModo(int valore) { modo = valore; }
    int isModo() const { return modo; }
    void setOpzioneID(const QString& id) { opzioneID = id; }
    void pulisciCampi() {}

    QGroupBox* gruppo;
    QPushButton* pulsante;

private:
    int modo = 0;
    QString tabella;
    QString campoID;
    QString opzioneID;
    NVsql* sql;
};
