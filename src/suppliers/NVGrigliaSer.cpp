#include "NVGrigliaSer.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>

NVGrigliaSer::NVGrigliaSer(QWidget* parent) : QWidget(parent)
{
    tabella = new QTableWidget(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    pulsanteVisualizza = new QPushButton(this);
    pulsanteVisualizza->setObjectName(QStringLiteral("pulsanteVisualizza"));
    pulsanteStampa = new QPushButton(this);
    pulsanteStampa->setObjectName(QStringLiteral("pulsanteStampa"));
    azioneVisualizza = new QAction(this);
    azioneVisualizza->setObjectName(QStringLiteral("azioneVisualizza"));
    hide();
}
