/*
 * Declares the settings dialog, whose fields are filled by loadPref after construction and stored
 * by savePref for the current tab. The folder slots change just the text of a field, so a chosen
 * folder reaches the database through a later savePref.
 */
#pragma once

#include <QDialog>

class NVsql;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTabWidget;

// "Impostazioni programma": the program's own settings, kept in the single
// row of pref_varie. "Salva impostazioni" saves only the tab shown.
class NVDialogPref : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogPref(QWidget* parent);

    QPushButton* pulsanteSalva;
    QPushButton* pulsanteChiudi;

public slots:
    void loadPref();
    void savePref();
    void sfogliaDirBackPath();
    void sfogliaDirMysqlPath();
    void sfogliaDirDataPath();
    void sfogliaDirDbPath();
    void attivaTab(int indice);
    void cambiaTab(int indice);

private:
    void creaPaginaBackup();
    void creaPaginaPassword();
    QLineEdit* rigaCartella(int y, const QString& didascalia, QPushButton*& pulsante, const char* nomeEdit,
                            const char* nomePulsante);
    QLineEdit* rigaPassword(int y, const QString& didascalia, const char* nome);
    void sfoglia(QLineEdit* edit, const QString& titolo);
    // Both checks return true when there is a problem, already shown to the user, and the save
    // must be dropped.
    bool controllaBackup();
    bool controllaPassword();
    void salvaBackup();
    void salvaPassword();
    void salvaVarie();
    void confermaSalvataggio(bool eseguito, const QString& conferma);

    NVsql* sql;
    QTabWidget* tab;
    QWidget* paginaBackup;
    QWidget* paginaPassword;
    QWidget* paginaVarie;
    // Kept up to date by cambiaTab. It starts at 0 because the first page becomes current while
    // the tabs are being added, before the constructor connects the signal.
    int tabCorrente = 0;
    QPushButton* pulsanteBackPath;
    QPushButton* pulsanteMysqlPath;
    QPushButton* pulsanteDataPath;
    QPushButton* pulsanteDbPath;
    QLineEdit* editBackPath;
    QLineEdit* editMysqlPath;
    QLineEdit* editDataPath;
    QLineEdit* editDbPath;
    QLineEdit* editVecchiaPassword;
    QLineEdit* editNuovaPassword;
    QLineEdit* editVerificaPassword;
    QMessageBox* msgAvviso;
    QCheckBox* checkAnteprime;
};
