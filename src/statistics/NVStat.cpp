#include "NVStat.h"

NVStat::NVStat(QWidget* parent) : QWidget(parent)
{
    // Until this screen is built the main window says so instead of showing it.
    setProperty("segnaposto", true);
    hide();
}
