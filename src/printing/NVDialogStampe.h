#pragma once

#include <QDialog>
#include <QList>

class NVsql;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTabWidget;

// "Impostazioni per le stampe": the two sheet layouts, article labels on
// "Etichette" and address headers on "Intestazioni", each the single row of
// its table. "Salva impostazioni" checks and saves only the tab shown.
class NVDialogStampe : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogStampe(QWidget* parent);

    QPushButton* pulsanteSalva;
    QPushButton* pulsanteChiudi;

public slots:
    void loadPrefStampa();
    void savePrefStampa();
    void attivaTab(int indice);
    void cambiaTab(int indice);

private:
    // The eight geometry fields of one tab, in the order of the columns
    // m_destro, m_alto, r_oriz, m_sinistro, m_basso, r_vert, num_r, num_c.
    struct Geometria {
        QList<QLineEdit*> campi;
    };

    Geometria creaGeometria(QWidget* pagina, const QString& prefisso);
    QLineEdit* campo(QWidget* pagina, int x, int y, int larghezza, const QString& didascalia, const QString& nome);
    void creaPaginaEtichette();
    void creaPaginaIntestazioni();
    static void caricaGeometria(const Geometria& g, const QStringList& riga);
    bool controllaGeometria(const Geometria& g);
    bool controllaEtichette();
    bool controllaIntestazioni();
    QString assegnaGeometria(const Geometria& g) const;
    void salvaEtichette();
    void salvaIntestazioni();
    void confermaSalvataggio(bool eseguito, const QString& tabella, const QString& conferma);

    NVsql* sql;
    QTabWidget* tab;
    QWidget* paginaEtichette;
    QWidget* paginaIntestazioni;
    QWidget* paginaTabulati;
    int tabCorrente = 0;
    Geometria geometriaEtichette;
    QComboBox* comboDimensioni;
    QComboBox* comboAltezza;
    QList<QCheckBox*> checkCampi;
    Geometria geometriaIntestazioni;
    QLineEdit* editTitoloClienti;
    QLineEdit* editTitoloFornitori;
    QMessageBox* msgAvviso;
};
