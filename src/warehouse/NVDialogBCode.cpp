#include "NVDialogBCode.h"

#include <QLineEdit>

NVDialogBCode::NVDialogBCode(QWidget* parent) : QDialog(parent)
{
    editCodice = new QLineEdit(this);
    editCodice->setObjectName(QStringLiteral("editCodice"));
    hide();
}

QString NVDialogBCode::getCodice() const
{
    return editCodice->text();
}
