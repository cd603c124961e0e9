#include "NVDialogStampe.h"

NVDialogStampe::NVDialogStampe(QWidget* parent) : QDialog(parent)
{
    hide();
}
