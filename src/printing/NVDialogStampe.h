#pragma once

#include <QDialog>
#include <QString>

// Stand-in for the print settings dialog until that screen is built.
class NVDialogStampe : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogStampe(QWidget* parent);

    void loadPrefStampa() {}
};
