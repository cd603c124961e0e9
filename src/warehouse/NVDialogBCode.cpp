/*
 * Builds a small fixed-size window that takes one bar code and hands it back as text. A caller can
 * fill the edit with setCodice(), ready it with preparaInput(), run the dialog and then read
 * getCodice(). Ok and Annulla only set the dialog result: the code itself is not checked here.
 */
#include "NVDialogBCode.h"

#include "NVsql.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NVDialogBCode::NVDialogBCode(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint)
{
    sql = new NVsql(this);
    etichetta = new QLabel(tr("Codice a barre dell'articolo da scaricare"), this);
    etichetta->setGeometry(10, 10, 300, 24);
    editCodice = new QLineEdit(this);
    editCodice->setObjectName(QStringLiteral("editCodice"));
    editCodice->setGeometry(10, 40, 300, 24);
    // No length limit: a longer code read by the scanner (a maker's EAN-13)
    // arrives whole and the sale refuses it, rather than cut to another piece.
    QPalette giallo = editCodice->palette();
    // A palette holds a separate colour for each group (active, inactive, disabled), so setting
    // just one would lose the yellow when the window is no longer active.
    for (int gruppo = 0; gruppo < QPalette::NColorGroups; ++gruppo)
        giallo.setColor(static_cast<QPalette::ColorGroup>(gruppo), QPalette::Base, QColor(255, 255, 153));
    editCodice->setPalette(giallo);
    pulsanteOk = new QPushButton(QIcon(QStringLiteral("pic/scarico.png")), tr("Ok"), this);
    pulsanteOk->setObjectName(QStringLiteral("pulsanteOk"));
    pulsanteOk->setGeometry(10, 80, 96, 30);
    pulsanteAnnulla = new QPushButton(QIcon(QStringLiteral("pic/exit.png")), tr("Annulla"), this);
    pulsanteAnnulla->setObjectName(QStringLiteral("pulsanteAnnulla"));
    pulsanteAnnulla->setGeometry(120, 80, 96, 30);
    connect(pulsanteOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(pulsanteAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    setWindowTitle(tr("Scarico rapido articolo"));
    setFixedSize(400, 120);
}

void NVDialogBCode::setCodice(const QString& codice)
{
    editCodice->setText(codice);
}

void NVDialogBCode::preparaInput()
{
    editCodice->setFocus(Qt::OtherFocusReason);
    editCodice->selectAll();
}

// The text comes back exactly as typed, spaces included, and also after Annulla, so the dialog
// result has to be looked at first.
QString NVDialogBCode::getCodice() const
{
    return editCodice->text();
}
