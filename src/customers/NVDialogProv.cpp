/*
 * Offers the provinces in a combo box and returns the code of the chosen one. The constructor
 * fills the list once from NVProvince::elenco(), and the two buttons only accept or reject, so the
 * caller reads getSigla() after an accepted dialog and calls azzera() to drop the earlier choice.
 */
#include "NVDialogProv.h"

#include "NVProvince.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

NVDialogProv::NVDialogProv(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialogProv"));
    setWindowTitle(tr("Cerca provincia"));
    etichetta = new QLabel(tr("Scegli provincia"), this);
    etichetta->setGeometry(10, 10, 150, 24);
    comboProvince = new QComboBox(this);
    comboProvince->setObjectName(QStringLiteral("comboProvince"));
    comboProvince->setGeometry(110, 10, 200, 24);
    // The name is what the user sees; the code travels with it as item data, so getSigla() needs
    // no second lookup.
    for (const NVProvincia& p : NVProvince::elenco())
        comboProvince->addItem(p.nome, p.sigla);
    pulsanteInserisci = new QPushButton(QIcon(QStringLiteral("pic/ok.png")), tr("Inserisci"), this);
    pulsanteInserisci->setObjectName(QStringLiteral("pulsanteInserisci"));
    pulsanteInserisci->setGeometry(10, 50, 96, 30);
    pulsanteInserisci->setDefault(true);
    pulsanteAnnulla = new QPushButton(QIcon(QStringLiteral("pic/exit.png")), tr("Annulla"), this);
    pulsanteAnnulla->setObjectName(QStringLiteral("pulsanteAnnulla"));
    pulsanteAnnulla->setGeometry(120, 50, 96, 30);
    connect(pulsanteAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(pulsanteInserisci, &QPushButton::clicked, this, &QDialog::accept);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    resize(320, 90);
}

void NVDialogProv::azzera()
{
    comboProvince->setCurrentIndex(0);
}

QString NVDialogProv::getSigla() const
{
    // With no current item the data is an invalid QVariant, which becomes an empty string.
    return comboProvince->currentData().toString();
}
