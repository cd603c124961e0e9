#pragma once

#include <QDialog>
#include <QString>

class NVsql;
class QComboBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QProgressBar;
class QPushButton;

// The bulk-edit dialog of the warehouse view: one field per editable column
// of a piece, each with its update button, and "Aggiorna tutti". The updates
// themselves are slots of the warehouse view (NVScaricoModifiche.cpp).
class NVDialogEditAll : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogEditAll(QWidget* parent);

    void showProgresso(bool mostra);
    void setProgresso(int valore);
    QString getArticolo() const;
    QString getDescrizione() const;
    QString getPrezzoPub() const;
    QString getPrezzo() const;
    QString getIva() const;
    QString getSconto() const;
    QString getFornitoreID() const;
    bool caricaFornitori();
    void setDati(const QString& codice, const QString& descrizione, const QString& prezzoPub, const QString& prezzo,
                 const QString& iva, const QString& sconto, const QString& fornitoreID, bool prezziVisibili);

    // Default button that does nothing: Enter in a field runs only its own
    // update.
    QPushButton* pulsanteVuoto;
    QPushButton* pulsanteArticolo;
    QPushButton* pulsanteDescrizione;
    QPushButton* pulsantePrezzoPub;
    QPushButton* pulsantePrezzo;
    QPushButton* pulsanteIva;
    QPushButton* pulsanteSconto;
    QPushButton* pulsanteFornitore;
    QPushButton* pulsanteTutti;
    QPushButton* pulsanteChiudi;
    QLineEdit* nuovoArticolo;
    QLineEdit* nuovaDescrizione;
    QLineEdit* nuovoPrezzo;
    QLineEdit* nuovoPrezzoPub;
    QLineEdit* nuovaIva;
    QLineEdit* nuovoSconto;
    QComboBox* nuovoFornitore;
    QMessageBox* msgScegli;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    // A bulk update that failed, shown once the tables are free again.
    QMessageBox* msgErrore;
    NVsql* sql;

private:
    void creaCampi();
    void creaPulsanti();

    QLabel* labelPrezzo;
    QLabel* labelIva;
    QLabel* labelProgresso;
    QProgressBar* barraProgresso;
};
