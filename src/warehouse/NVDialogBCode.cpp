#include "NVDialogBCode.h"

#include <QLineEdit>

NVDialogBCode::NVDialogBCode(QWidget* parent) : QDialog(parent)
{
    editCodice = new QLineEdit(this);
    editCodice->setObjectName(QStringLiteral("editCodice"));
    // Until this screen is built the main window says so instead of showing it.
    setProperty("segnaposto", true);
    hide();
}

QString NVDialogBCode::getCodice() const
{
    return editCodice->text();
}
