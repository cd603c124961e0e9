#include "NVGrigliaTipoArt.h"

#include <QPushButton>
#include <QTableWidget>

NVGrigliaTipoArt::NVGrigliaTipoArt(QWidget* parent) : QWidget(parent)
{
    tabella = new QTableWidget(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    pulsanteVisualizza = new QPushButton(this);
    pulsanteVisualizza->setObjectName(QStringLiteral("pulsanteVisualizza"));
    // Until this screen is built the main window says so instead of showing it.
    setProperty("segnaposto", true);
    hide();
}
