/*
 * Pushes a wait cursor on Qt's override stack and pops it on destruction, if a GUI application
 * existed at construction.
 */
#include "NVCursoreOccupato.h"

#include <QCursor>
#include <QGuiApplication>

NVCursoreOccupato::NVCursoreOccupato() : attivo(qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
{
    if (attivo)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

NVCursoreOccupato::~NVCursoreOccupato()
{
    if (attivo)
        QGuiApplication::restoreOverrideCursor();
}
