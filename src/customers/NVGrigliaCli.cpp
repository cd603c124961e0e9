#include "NVGrigliaCli.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>

NVGrigliaCli::NVGrigliaCli(QWidget* parent) : QWidget(parent)
{
    tabella = new QTableWidget(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    pulsanteVisualizza = new QPushButton(this);
    pulsanteVisualizza->setObjectName(QStringLiteral("pulsanteVisualizza"));
    pulsanteStampa = new QPushButton(this);
    pulsanteStampa->setObjectName(QStringLiteral("pulsanteStampa"));
    pulsanteIntestazioni = new QPushButton(this);
    pulsanteIntestazioni->setObjectName(QStringLiteral("pulsanteIntestazioni"));
    azioneVisualizza = new QAction(this);
    azioneVisualizza->setObjectName(QStringLiteral("azioneVisualizza"));
    hide();
}
