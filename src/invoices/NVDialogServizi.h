#pragma once

#include <QDialog>
#include <QString>

class NVFattura;
class NVsql;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTableWidget;

// Copies billable services onto the invoice being written as extra rows:
// code, description, unit price and VAT as text, with no link back to the
// service. It writes nothing to the database.
class NVDialogServizi : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogServizi(QWidget* parent);

    void setFattura(NVFattura* modulo) { formFattura = modulo; }
    void setClienteID(const QString& id) { clienteID = id; }
    void setNomeCliente(const QString& nome);

    QTableWidget* tabella;
    QLineEdit* editArticolo;
    QLineEdit* editDescrizione;
    QLineEdit* editPrezzo;
    QLineEdit* editIva;
    QLabel* labelTitolo;
    QLabel* labelCliente;
    QGroupBox* gruppoRicerca;
    QPushButton* pulsanteInvio;
    QPushButton* pulsanteAzzera;
    QPushButton* pulsanteCerca;
    QPushButton* pulsanteAggiungiSelezionato;
    QPushButton* pulsanteChiudi;

public slots:
    void visServizi();
    void resRicerca();
    void addSelection();

private:
    QString istruzioneRicerca() const;

    int numColonne = 6;
    NVFattura* formFattura = nullptr;
    QString clienteID = QStringLiteral("0");
    QMessageBox* msgInfo;
    NVsql* sql;
};
