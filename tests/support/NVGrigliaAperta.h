#pragma once

#include "NVFinestra.h"
#include "NVTestAiuti.h"

#include <QLineEdit>
#include <QTableWidget>

// The main window shown with one of its search grids listed, as the menu
// entry that lists it leaves it.
template <class G> struct NVGrigliaAperta {
    NVFinestra finestra;
    G* griglia = nullptr;

    NVGrigliaAperta(void (NVFinestra::*elenca)(), const char* nome)
    {
        finestra.show();
        (finestra.*elenca)();
        griglia = finestra.findChild<G*>(QLatin1String(nome));
    }
    QLineEdit* campo(const char* nome) const { return griglia->template findChild<QLineEdit*>(QLatin1String(nome)); }
    void scegli(const QString& chiave) const { NVTest::scegliRiga(griglia->tabella, chiave); }
};
