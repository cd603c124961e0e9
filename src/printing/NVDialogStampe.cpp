#include "NVDialogStampe.h"

NVDialogStampe::NVDialogStampe(QWidget* parent) : QDialog(parent)
{
    // Until this screen is built the main window says so instead of showing it.
    setProperty("segnaposto", true);
    hide();
}
