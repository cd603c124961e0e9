#pragma once

#include "NVVendita.h"

#include <QDialog>
#include <QString>

class NVsql;
class QComboBox;
class QMessageBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The sale dialog: list price, discount, sale price and buyer of the piece
// being sold, with what the shop knows of it. Discount and sale price
// follow each other as the user edits either. "Scarica" closes it only on a
// price and a discount that can be sold at: otherwise it says why and stays
// open on the field typed, to be corrected.
class NVDialogScarica : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogScarica(QWidget* parent);

    // List price and discount as stored; the sale price follows.
    void setPrezzi(const QString& listino, const QString& sconto);
    void setInfoArticolo(const QString& codice, const QString& descrizione, const QString& misura,
                         const QString& chiave, const QString& fornitoreID, const QString& data);
    bool caricaClienti();
    QString getPrezzoVendita() const;
    QString getSconto() const;
    QString getClienteID() const;

    QPushButton* pulsanteScarica;
    QPushButton* pulsanteAnnulla;
    QComboBox* comboClienti;
    QLabel* labelInfo;
    NVsql* sql;
    QLabel* labelListino;
    QLabel* labelSconto;
    QLabel* labelVendita;
    QLabel* labelCliente;
    QLabel* labelTitoloInfo;
    QLineEdit* campoPrezzoVendita;
    QLineEdit* campoPrezzoListino;
    QLineEdit* campoSconto;

public slots:
    void aggiornaPrezzo();
    void aggiornaSconto();
    void accept() override;

private:
    QMessageBox* msgAvviso;
    // The field typed last, and whether the other still has to follow it.
    NVVendita::Digitato digitato = NVVendita::Digitato::Prezzo;
    bool daSeguire = false;
};
