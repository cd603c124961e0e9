#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class NVFinestra;
class NVsql;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

// Creates an article type (mode 0) or changes the one opened from the
// article-type grid (mode 1): its description, the sizes and option fields
// its pieces carry, and the VAT and discount they get by default.
class NVTipoArticolo : public QWidget
{
    Q_OBJECT

public:
    explicit NVTipoArticolo(QWidget* parent);

    // Builds a check box for every size label but the last (the plain
    // quantity) and one for every option field.
    void setCampi(const QStringList& misure, const QStringList& opzioni);
    void setModo(int valore) { modo = valore; }
    bool isModo(int valore) const { return modo == valore; }
    void setTipoArticoloID(const QString& chiave) { tipoArticoloID = chiave; }
    void pulisciCampi();
    bool visTipoArticolo(const QString& chiave);
    // Shows the first wrong field and answers true.
    bool controllaDati();

    // Column names and values of a type as the form holds it: description,
    // the size flags (the last being `_QTA`), the option flags, VAT, discount.
    QStringList colonne() const;
    QStringList valori() const;

    QGroupBox* gruppo;
    QPushButton* pulsante;
    QPushButton* pulsanteTutto;
    QPushButton* pulsanteNessuno;
    QPushButton* pulsanteInverti;

public slots:
    void addTipoArticolo();
    void ckAll();
    void ckNone();
    void ckInvert();

private:
    bool inserisci();
    bool aggiorna();
    bool caricoLibero();
    QPushButton* pulsanteSelezione(const char* nome, const QString& icona, const QString& testo, int x);
    QLabel* etichetta(const QString& testo, int x, int y, int larghezza);

    QLineEdit* campoDescrizione;
    NVFinestra* finestra;
    NVsql* sql;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QString tipoArticoloID;
    QStringList misure;
    QStringList opzioni;
    QList<QCheckBox*> ckMisure;
    QList<QCheckBox*> ckOpzioni;
    QLabel* labelIva;
    QLabel* labelSconto;
    QLineEdit* campoIva;
    QLineEdit* campoSconto;
    int modo = 0;
    int numMisure = 0;
    int numOpzioni = 0;
    static constexpr int xOpzioni = 644;
};
