#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// Stand-in for the quick-sale bar-code dialog until that screen is built.
class NVDialogBCode : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogBCode(QWidget* parent);

    void preparaInput() {}
    QString getCodice() const;

    QLineEdit* editCodice;
};
