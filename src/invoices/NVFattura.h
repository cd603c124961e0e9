#pragma once

#include <QString>
#include <QWidget>

class NVsql;
class QAction;
class QGroupBox;
class QLineEdit;
class QPushButton;
class NVTabellaMagazzino;
class QTableWidget;

// Stand-in for the invoice form until that screen is built.
class NVFattura : public QWidget
{
    Q_OBJECT

public:
    explicit NVFattura(QWidget* parent);

    bool caricaClienti(const QString& id);
    void setTabellaMagazzino(NVTabellaMagazzino* tabella) { Q_UNUSED(tabella) }
    void pulisciCampi() {}
    void preparaInserimento() {}
    void setModo(int valore) { modo = valore; }
    int isModo() const { return modo; }
    bool visFattura(const QString& id);
    void setFatturaID(const QString& id) { fatturaID = id; }
    QString getFatturaID() const { return fatturaID; }
    void visRighe(const QString& id) { Q_UNUSED(id) }
    void preparaModifica() {}
    bool addFattura() { return false; }
    QString getUltimaFatturaID() const { return ultimaFatturaID; }
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QGroupBox* gruppo;
    QAction* azioneRigheExtra;
    QAction* azioneServizi;
    QPushButton* pulsanteStampa;
    QPushButton* pulsanteTotali;
    QPushButton* pulsanteInserisciStampa;
    QPushButton* pulsante;
    QPushButton* pulsanteEscludi;
    QPushButton* pulsanteAggiungi;
    QPushButton* pulsanteOggi;
    QLineEdit* editNumero;
    QLineEdit* editScontrino;
    QLineEdit* editTipologia;
    QLineEdit* editNote;
    QTableWidget* tabellaRighe;

private:
    int modo = 0;
    QString fatturaID = QStringLiteral("0");
    QString ultimaFatturaID = QStringLiteral("0");
    NVsql* sql;
};
