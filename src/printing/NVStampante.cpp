#include "NVStampante.h"

NVStampante::NVStampante(QWidget* parent) : QWidget(parent)
{
    setGeometry(0, 0, 0, 0);
    // Until this screen is built the main window says so instead of showing it.
    setProperty("segnaposto", true);
    hide();
}
