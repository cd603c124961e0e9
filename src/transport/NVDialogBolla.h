#pragma once

#include <QDialog>
#include <QString>

class NVBolla;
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

// Picks a supplier's pieces in stock onto the D.D.T. being written. Each
// piece is reserved in the database the moment it is added, and only while
// it is still in stock and free; a piece sold or picked elsewhere meanwhile
// is refused and not added.
class NVDialogBolla : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogBolla(QWidget* parent);

    void setBolla(NVBolla* modulo) { formBolla = modulo; }
    void setFornitoreID(const QString& id) { fornitoreID = id; }
    void setNomeFornitore(const QString& nome);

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
    QLabel* labelFornitore;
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

    QString fornitoreID = QStringLiteral("0");
    NVBolla* formBolla = nullptr;
    QMessageBox* msgInfo;
    NVsql* sql;
};
