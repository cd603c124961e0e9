/*
 * Lays out five pairs of caption and read-only value at fixed positions; setValore numbers them
 * from 1, while the arrays behind it count from 0.
 */
#include "NVBarraInfo.h"

#include <QLabel>
#include <QLineEdit>

NVBarraInfo::NVBarraInfo(QWidget* parent) : QWidget(parent)
{
    const char* didascalie[5] = {QT_TR_NOOP("N. articoli"), QT_TR_NOOP("Tot. prezzi"), QT_TR_NOOP("Tot. prezzi acq."),
                                 QT_TR_NOOP("Tot. IVA"), QT_TR_NOOP("Tot. prezzi ivato")};
    const int xEtichetta[5] = {1, 147, 297, 470, 608};
    const int xValore[5] = {50, 200, 373, 513, 688};
    for (int k = 0; k < 5; ++k) {
        etichette[k] = new QLabel(tr(didascalie[k]), this);
        etichette[k]->setObjectName(QStringLiteral("etichetta%1").arg(k + 1));
        etichette[k]->setGeometry(xEtichetta[k], 2, 90, 20);
        valori[k] = new QLineEdit(this);
        valori[k]->setObjectName(QStringLiteral("valore%1").arg(k + 1));
        valori[k]->setGeometry(xValore[k], 2, 90, 20);
    }
    QPalette tavolozza = palette();
    const QBrush sfondo(tavolozza.color(QPalette::Window));
    // The base colour is set for each colour group, so the fields blend into the window whether it
    // is active, inactive or disabled.
    for (int gruppo = 0; gruppo < QPalette::NColorGroups; ++gruppo)
        tavolozza.setBrush(static_cast<QPalette::ColorGroup>(gruppo), QPalette::Base, sfondo);
    for (QLineEdit* valore : valori) {
        valore->setReadOnly(true);
        valore->setPalette(tavolozza);
    }
    // The purchase figures stay hidden until a caller passes false.
    nascondiPrezzi(true);
}

void NVBarraInfo::setValore(const QString& testo, int campo)
{
    if (campo >= 1 && campo <= 5)
        valori[campo - 1]->setText(testo);
}

void NVBarraInfo::nascondiPrezzi(bool nascondi)
{
    // Indexes 2 to 4 are fields 3 to 5; the first two pairs are left alone.
    for (int k = 2; k < 5; ++k) {
        etichette[k]->setVisible(!nascondi);
        valori[k]->setVisible(!nascondi);
    }
}
