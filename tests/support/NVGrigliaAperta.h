#pragma once

#include "FintoModale.h"
#include "NVFinestra.h"
#include "NVTestAiuti.h"

#include <QLineEdit>
#include <QPushButton>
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
    // Searches with the field filled in, selects the row with the key and
    // asks to delete it, the question answered with `risposta`.
    void cancella(FintoModale& modale, const char* campoFiltro, const QString& filtro, const QString& chiave,
                  int risposta) const
    {
        campo(campoFiltro)->setText(filtro);
        griglia->pulsanteCerca->click();
        scegli(chiave);
        modale.rispondi(risposta);
        griglia->pulsanteCancella->click();
    }
    // Asks to delete with no row selected; the boxes shown.
    QStringList cancellaSenzaScelta(FintoModale& modale) const
    {
        modale.svuota();
        griglia->tabella->setCurrentCell(-1, 0);
        griglia->pulsanteCancella->click();
        return modale.testi();
    }
};
