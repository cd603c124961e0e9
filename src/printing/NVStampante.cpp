#include "NVStampante.h"

NVStampante::NVStampante(QWidget* parent) : QWidget(parent)
{
    setGeometry(0, 0, 0, 0);
    hide();
}
