#pragma once

#include <QDialog>
#include <QString>

class NVFattura;
class NVsql;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTableWidget;

// Picks sold pieces onto the invoice being written. Each piece is reserved
// in the database the moment it is added, and only while it is still sold
// and free; a piece that another workstation changed meanwhile is refused
// and not added.
class NVDialogFattura : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogFattura(QWidget* parent);

    void setFattura(NVFattura* modulo) { formFattura = modulo; }
    void setClienteID(const QString& id) { clienteID = id; }
    void setNomeCliente(const QString& nome);

    QGroupBox* gruppoRicerca;
    QPushButton* pulsanteInvio;
    QPushButton* pulsanteAggiungiTutti;
    QPushButton* pulsanteAggiungiSelezionato;
    QPushButton* pulsanteChiudi;
    QPushButton* pulsanteCerca;
    QPushButton* pulsanteAzzera;
    QPushButton* pulsanteOggi;
    QComboBox* comboStato;
    QTableWidget* tabella;
    QLabel* labelCliente;
    QLineEdit* editCodiceBarre;
    QLineEdit* editArticolo;
    QLineEdit* editDescrizione;
    QLineEdit* editMisura;
    QLineEdit* editPrezzo;
    QDateEdit* dataDal;
    QDateEdit* dataAl;
    QCheckBox* checkNoData;
    QCheckBox* checkCampi;

public slots:
    void resRicerca();
    void settaOggi();
    void hideCampi(int stato);
    void visMagazzino();
    void visMagazzino(int stato);
    void addAll();
    void addSelection();

private:
    QString istruzioneRicerca() const;
    bool aggiungi(int riga);
    bool prezziAcquistoVisibili() const;

    QString clienteID = QStringLiteral("0");
    NVFattura* formFattura = nullptr;
    QMessageBox* msgInfo;
    NVsql* sql;
};
