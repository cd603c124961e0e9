#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks the starting number of a year that has no document of a kind yet.
// Shared by invoices and D.D.T.s. "Ok" accepts only a whole number from 1 to
// 50000000; Escape gives no number.
class NVDialogNumero : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogNumero(QWidget* parent);

    // Prepares the dialog for a year: its caption, "1" in the field, focus there.
    void setAnno(const QString& anno);
    QString getNumero() const;
    void setNumero(const QString& numero);
    // setAnno, then the dialog through the modal seam: the number confirmed,
    // or none when the user left with Escape.
    std::optional<qint64> chiedi(const QString& anno);

    QPushButton* pulsante;
    QLabel* etichettaNumero;
    QLabel* etichettaAnno;
    QLabel* etichettaDomanda;
    QLineEdit* editNumero;
    // Says why "Ok" cannot confirm what the field holds; hidden otherwise.
    QLabel* etichettaErrore;

private:
    void aggiornaOk();
};
