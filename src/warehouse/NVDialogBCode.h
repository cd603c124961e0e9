#pragma once

#include <QDialog>
#include <QString>

class NVsql;
class QLabel;
class QLineEdit;
class QPushButton;

// "Scarico rapido articolo": asks for the bar code of the piece to sell at
// the counter. The code typed last stays, selected, for the next sale.
class NVDialogBCode : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogBCode(QWidget* parent);

    void setCodice(const QString& codice);
    // Focus on the bar-code edit with its text selected, so the next code
    // typed or scanned replaces it.
    void preparaInput();
    QString getCodice() const;

    QPushButton* pulsanteOk;
    QPushButton* pulsanteAnnulla;
    NVsql* sql;
    QLabel* etichetta;
    QLineEdit* editCodice;
};
