#include "NVStat.h"

NVStat::NVStat(QWidget* parent) : QWidget(parent)
{
    hide();
}
