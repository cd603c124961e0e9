#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// "Cerca provincia": picks a province by name and hands its two-letter code
// to the address form that opened it.
class NVDialogProv : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogProv(QWidget* parent);

    // Every opening starts from the first province.
    void azzera();
    QString getSigla() const;

private:
    QPushButton* pulsanteInserisci;
    QPushButton* pulsanteAnnulla;
    QComboBox* comboProvince;
    QLabel* etichetta;
};
