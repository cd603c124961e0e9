#include "NVGrigliaFat.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>

NVGrigliaFat::NVGrigliaFat(QWidget* parent) : QWidget(parent)
{
    tabella = new QTableWidget(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    pulsanteVisualizza = new QPushButton(this);
    pulsanteVisualizza->setObjectName(QStringLiteral("pulsanteVisualizza"));
    pulsanteStampa = new QPushButton(this);
    pulsanteStampa->setObjectName(QStringLiteral("pulsanteStampa"));
    azioneVisualizza = new QAction(this);
    azioneVisualizza->setObjectName(QStringLiteral("azioneVisualizza"));
    // Until this screen is built the main window says so instead of showing it.
    setProperty("segnaposto", true);
    hide();
}
