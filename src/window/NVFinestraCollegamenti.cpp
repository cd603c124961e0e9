#include "NVFinestra.h"

#include "NVBarra.h"

#include <QAction>
#include <QPushButton>

// Every command of the interface that reaches a slot of the main window: the
// menu and toolbar actions, the start menu, the section bar and the buttons
// and context actions of the screens.
void NVFinestra::collega()
{
    connect(azioneEsci, &QAction::triggered, this, &NVFinestra::Esci);

    connect(barra->pulsanteMenuPrincipale, &QPushButton::clicked, this, &NVFinestra::menuPrincipale);
    connect(barra->pulsanteEsci, &QPushButton::clicked, this, &NVFinestra::Esci);
    collegaAnagrafiche();
}
