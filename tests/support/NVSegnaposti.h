#pragma once

#include <QObject>
#include <QVariant>

// The main window's own protocol (section locks, selections, not-found
// messages) is tested on the stand-ins of screens not built yet: this makes
// the window treat every stand-in as a finished screen.
inline void togliSegnaposti(QObject* finestra)
{
    for (QObject* o : finestra->findChildren<QObject*>())
        o->setProperty("segnaposto", QVariant());
}
