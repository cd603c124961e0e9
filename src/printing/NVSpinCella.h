#pragma once

#include <QSpinBox>

// A spin box for a cell of a label sheet (a start row or column). A number
// typed outside its range is not taken, and the box says so through
// fuoriIntervallo() instead of dropping the key unseen.
class NVSpinCella : public QSpinBox
{
    Q_OBJECT

public:
    explicit NVSpinCella(QWidget* parent);

    QValidator::State validate(QString& testo, int& pos) const override;

signals:
    // The digits typed, refused because they are outside the range.
    void fuoriIntervallo(const QString& testo);
};
