#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The strip of five totals under the warehouse table: pieces listed, public
// prices, purchase prices, VAT on them and purchase prices with VAT. It
// computes nothing; the last three fields show only while purchase prices
// are revealed.
class NVBarraInfo : public QWidget
{
    Q_OBJECT

public:
    explicit NVBarraInfo(QWidget* parent);

    // Shows the text in field 1 to 5; any other number does nothing.
    void setValore(const QString& testo, int campo);
    void nascondiPrezzi(bool nascondi);

    QLabel* etichette[5];
    QLineEdit* valori[5];
};
