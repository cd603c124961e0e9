#include "NVSpinCella.h"

#include <QRegularExpression>

NVSpinCella::NVSpinCella(QWidget* parent) : QSpinBox(parent) {}

// Only whole digits outside the range are told: an empty box is still being
// typed, and any other character is no number at all.
QValidator::State NVSpinCella::validate(QString& testo, int& pos) const
{
    static const QRegularExpression cifre(QStringLiteral("^[0-9]+$"));
    const QValidator::State stato = QSpinBox::validate(testo, pos);
    if (stato == QValidator::Acceptable || !cifre.match(testo).hasMatch())
        return stato;
    bool numero = false;
    const qlonglong valore = testo.toLongLong(&numero);
    if (numero && valore >= minimum() && valore <= maximum())
        return stato;
    emit const_cast<NVSpinCella*>(this)->fuoriIntervallo(testo);
    return QValidator::Invalid;
}
