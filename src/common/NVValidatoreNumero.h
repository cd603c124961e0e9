#pragma once

#include <QValidator>

// Line-edit validator of the number fields: lets through what NVNumero
// reads, with comma or point as the decimal separator whatever the locale.
// Values out of range stay Intermediate while typing; the form refuses them
// at save with NVNumero::messaggio.
class NVValidatoreNumero : public QValidator
{
    Q_OBJECT

public:
    NVValidatoreNumero(double minimo, double massimo, int decimali, QObject* parent);

    State validate(QString& testo, int& pos) const override;

private:
    double minimo;
    double massimo;
    int decimali;
};
