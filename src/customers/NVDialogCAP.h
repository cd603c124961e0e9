#pragma once

#include <QDialog>

class NVsql;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTableWidget;

// "Cerca C.A.P.": finds postal codes by code, town or province and hands the
// chosen row to the address form that opened it. The search texts stay from
// one opening to the next.
class NVDialogCAP : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogCAP(QWidget* parent);

    QString getCAP() const;
    QString getCitta() const;
    QString getProvincia() const;

    // The statement of the search, empty when every text is empty.
    static QString istruzioneRicerca(const QString& cap, const QString& citta, const QString& provincia);

public slots:
    void visCAP();

private slots:
    void inserisciCAP();
    void resRicerca();

private:
    QLineEdit* creaCampo(const char* nome, const QString& etichetta, int y, int larghezza, int massimo);

    QTableWidget* tabella;
    // Unlabelled and unconnected, it is the dialog's default button, so Enter
    // in a search edit searches and never closes the dialog.
    QPushButton* pulsanteNullo;
    QPushButton* pulsanteInserisci;
    QPushButton* pulsanteAnnulla;
    QPushButton* pulsanteCerca;
    QPushButton* pulsanteAzzera;
    QLineEdit* campoCap;
    QLineEdit* campoCitta;
    QLineEdit* campoProvincia;
    NVsql* sql;
    QGroupBox* gruppo;
    QMessageBox* msgInfo;
};
