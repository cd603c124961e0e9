#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class NVsql;
class QGroupBox;
class QPushButton;

// Stand-in for the article-type form until that screen is built.
class NVTipoArticolo : public QWidget
{
    Q_OBJECT

public:
    explicit NVTipoArticolo(QWidget* parent);

    void setCampi(const QStringList& misure, const QStringList& opzioni)
    {
        Q_UNUSED(misure)
        Q_UNUSED(opzioni)
    }
    bool visTipoArticolo(const QString& id);
    void setModo(int valore) { modo = valore; }
    int isModo() const { return modo; }
    void setTipoArticoloID(const QString& id) { tipoArticoloID = id; }
    void pulisciCampi() {}

    QGroupBox* gruppo;
    QPushButton* pulsante;

private:
    int modo = 0;
    QString tipoArticoloID;
    NVsql* sql;
};
