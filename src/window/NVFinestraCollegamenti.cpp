/*
 * Connects the menus, toolbar, start menu, section bar and screen buttons to the window's slots,
 * working through tables of sender and slot pairs. Commands that open a section are wrapped by
 * sezione(), which puts the company check in front of the slot; the others are connected directly.
 * The actions and screens must all be created before collega() runs, because it reads their
 * pointers at once. It must run only once: a second run would double each connection, and one
 * click would then carry out its command twice.
 */
#include "NVFinestra.h"

#include "NVBarra.h"
#include "NVBolla.h"
#include "NVFattura.h"
#include "NVGrigliaBol.h"
#include "NVGrigliaFat.h"
#include "NVGrigliaFor.h"
#include "NVGrigliaOpt.h"
#include "NVGrigliaSca.h"
#include "NVGrigliaSer.h"
#include "NVGrigliaTipoArt.h"
#include "NVMainMenu.h"
#include "NVScarico.h"

#include <QAction>
#include <QPushButton>

namespace {

using Slot = void (NVFinestra::*)();

// The signal carries a checked flag, which Qt drops because a Slot takes no arguments. With the
// window as receiver, the connection ends by itself when either object is destroyed.
void collegaAzione(QAction* azione, NVFinestra* finestra, Slot slot)
{
    QObject::connect(azione, &QAction::triggered, finestra, slot);
}

// The same for buttons; a separate helper is needed because clicked belongs to QPushButton's base
// class and triggered to QAction.
void collegaPulsante(QPushButton* pulsante, NVFinestra* finestra, Slot slot)
{
    QObject::connect(pulsante, &QPushButton::clicked, finestra, slot);
}

} // namespace

// Every command of the interface that reaches a slot of the main window: the
// menu and toolbar actions, the start menu, the section bar and the buttons
// and context actions of the screens. The commands of the menus, the start
// menu and the section bar that open a section first make sure that the
// company is known; the screens' own buttons are reached only from a
// section. The company and customer commands are wired with their slots.
void NVFinestra::collega()
{
    // A new menu command that opens a section belongs in this table; placed in the direct one
    // further down, it would skip the company check. Slots with a parameter do not fit the Slot
    // type and are wired apart.
    const QList<QPair<QAction*, Slot>> sezioni = {
        {azioneNuovoFornitore, &NVFinestra::addFornitore},
        {azioneNuovaFattura, &NVFinestra::addFattura},
        {azioneNuovoDdt, &NVFinestra::addBolla},
        {azioneNuovaScadenza, &NVFinestra::addScadenza},
        {azioneFornitori, &NVFinestra::visFornitori},
        {azioneFatture, &NVFinestra::visFatture},
        {azioneDdt, &NVFinestra::visBolle},
        {azioneScadenze, &NVFinestra::visScadenze},
        {azioneCaricoMerce, &NVFinestra::addMerce},
        {azioneMagazzino, &NVFinestra::scaricoMerce},
        {azioneResi, &NVFinestra::resoMerce},
        {azioneVenduti, &NVFinestra::vendutaMerce},
        {azioneNuovaTipologia, &NVFinestra::addTipoArt},
        {azioneTipologie, &NVFinestra::visTipoArt},
        {azioneNuovoColore, &NVFinestra::addColore},
        {azioneColori, &NVFinestra::visColori},
        {azioneNuovoFondo, &NVFinestra::addFondo},
        {azioneFondi, &NVFinestra::visFondi},
        {azioneNuovoTacco, &NVFinestra::addTacco},
        {azioneTacchi, &NVFinestra::visTacchi},
        {azioneNuovaStagione, &NVFinestra::addStagione},
        {azioneStagioni, &NVFinestra::visStagioni},
        {azioneNuovoServizio, &NVFinestra::addServizio},
        {azioneServizi, &NVFinestra::visServizi},
        {azioneAndamenti, &NVFinestra::visStatAndamenti},
        {azioneStatistiche, &NVFinestra::visStatStatistiche},
    };
    // sezione(slot) is called here, at wiring time, and returns a separate function for each
    // action; the check itself runs later, at each trigger. For example, azioneFatture gets a
    // function that first asks aziendaAccertata() and goes on to visFatture() only if the answer
    // is true.
    for (const auto& [azione, slot] : sezioni)
        connect(azione, &QAction::triggered, this, sezione(slot));
    // The statistics open on their first page.
    const auto riepilogo = [this] {
        // Does by hand what sezione() does for the others, since visStatistiche takes a page
        // number and its pointer does not match. The default page 0 applies only to a direct call
        // like this one. Connected straight to clicked, the slot would receive the checked flag as
        // its page: false would become 0 and true 1.
        if (aziendaAccertata())
            visStatistiche();
    };
    connect(azioneRiepilogo, &QAction::triggered, this, riepilogo);
    connect(mainMenu->pulsanteStatistiche, &QPushButton::clicked, this, riepilogo);
    // Commands connected without the company check: tools, prints, preferences and exit, plus the
    // context actions of screens that are already open. Some slots appear twice because two
    // separate actions lead to them, such as the toolbar and menu entries for the calculator.
    const QList<QPair<QAction*, Slot>> azioni = {
        // toolbar
        {azioneApriCalcolatrice, &NVFinestra::mostraCalcolatrice},
        {azioneApriRubrica, &NVFinestra::mostraRubrica},
        {azioneApriBackup, &NVFinestra::backupDb},
        // menus
        {azioneEsci, &NVFinestra::Esci},
        {azioneStampaEtichette, &NVFinestra::stampaEtichette},
        {azioneStampaMagazzino, &NVFinestra::stampaMagazzino},
        {azioneImpostaProgramma, &NVFinestra::prefMisc},
        {azioneImpostaStampe, &NVFinestra::prefStampe},
        {azioneCalcolatrice, &NVFinestra::mostraCalcolatrice},
        {azioneRubrica, &NVFinestra::mostraRubrica},
        {azioneBackup, &NVFinestra::backupDb},
        {azioneManuale, &NVFinestra::mostraManuale},
        {azioneInformazioni, &NVFinestra::mostraAbout},
        // screens' context actions
        {grigliaFor->azioneMagazzino, &NVFinestra::scaricoMerceFor},
        {grigliaFor->azioneVisualizza, &NVFinestra::editFornitore},
        {grigliaSer->azioneVisualizza, &NVFinestra::editServizio},
        {scarico->azioneVisualizza, &NVFinestra::editArticolo},
        {scarico->azioneEtichette, &NVFinestra::stampaEtichette},
        {scarico->azioneStampa, &NVFinestra::stampaMagazzino},
        {grigliaFat->azioneVisualizza, &NVFinestra::editFattura},
        {grigliaBol->azioneVisualizza, &NVFinestra::editBolla},
        {grigliaSca->azioneVisualizza, &NVFinestra::editScadenza},
    };
    for (const auto& [azione, slot] : azioni)
        collegaAzione(azione, this, slot);
    // Wired apart because hidePrezzo needs the new state of the check mark. The toggled signal
    // also fires when code changes that state with setChecked, while triggered fires only when the
    // action is activated.
    connect(azionePrezzoAcquisto, &QAction::toggled, this, &NVFinestra::hidePrezzo);

    // The button counterpart of the first table, for the start menu and the section bar. Several
    // slots are also reached from a menu action, so a change of slot for one command usually has
    // to be made in both tables.
    const QList<QPair<QPushButton*, Slot>> pulsantiSezioni = {
        {mainMenu->pulsanteFornitori, &NVFinestra::visFornitori},
        {mainMenu->pulsanteMagazzino, &NVFinestra::scaricoMerce},
        {mainMenu->pulsanteCarico, &NVFinestra::addMerce},
        {mainMenu->pulsanteDocumentiTrasporto, &NVFinestra::visBolle},
        {mainMenu->pulsanteFatture, &NVFinestra::visFatture},
        {mainMenu->pulsanteScadenze, &NVFinestra::visScadenze},
        {barra->pulsanteNuovoFornitore, &NVFinestra::addFornitore},
        {barra->pulsanteVisualizzaFornitori, &NVFinestra::visFornitori},
        {barra->pulsanteCaricoMerce, &NVFinestra::addMerce},
        {barra->pulsanteVisualizzaMagazzino, &NVFinestra::scaricoMerce},
        {barra->pulsanteNuovoDdt, &NVFinestra::addBolla},
        {barra->pulsanteVisualizzaDdt, &NVFinestra::visBolle},
        {barra->pulsanteNuovaTipologia, &NVFinestra::addTipoArt},
        {barra->pulsanteVisualizzaTipologie, &NVFinestra::visTipoArt},
        {barra->pulsanteNuovoColore, &NVFinestra::addColore},
        {barra->pulsanteVisualizzaColori, &NVFinestra::visColori},
        {barra->pulsanteNuovoFondo, &NVFinestra::addFondo},
        {barra->pulsanteVisualizzaFondi, &NVFinestra::visFondi},
        {barra->pulsanteNuovoTacco, &NVFinestra::addTacco},
        {barra->pulsanteVisualizzaTacchi, &NVFinestra::visTacchi},
        {barra->pulsanteNuovaStagione, &NVFinestra::addStagione},
        {barra->pulsanteVisualizzaStagioni, &NVFinestra::visStagioni},
        {barra->pulsanteNuovaFattura, &NVFinestra::addFattura},
        {barra->pulsanteVisualizzaFatture, &NVFinestra::visFatture},
        {barra->pulsanteNuovaScadenza, &NVFinestra::addScadenza},
        {barra->pulsanteVisualizzaScadenze, &NVFinestra::visScadenze},
        {barra->pulsanteNuovoServizio, &NVFinestra::addServizio},
        {barra->pulsanteVisualizzaServizi, &NVFinestra::visServizi},
    };
    for (const auto& [pulsante, slot] : pulsantiSezioni)
        connect(pulsante, &QPushButton::clicked, this, sezione(slot));
    // Buttons that skip the company check. The quick sale, the return to the start menu and the
    // exit are here so that a failed company look-up does not hold them back; the rest sit on
    // screens opened through a checked command.
    const QList<QPair<QPushButton*, Slot>> pulsanti = {
        {mainMenu->pulsanteCassaRapida, &NVFinestra::cassaRapida},
        {barra->pulsanteMenuPrincipale, &NVFinestra::menuPrincipale},
        {barra->pulsanteEsci, &NVFinestra::Esci},
        // screens' buttons
        {grigliaFor->pulsanteVisualizza, &NVFinestra::editFornitore},
        {grigliaSer->pulsanteVisualizza, &NVFinestra::editServizio},
        {grigliaTipoArt->pulsanteVisualizza, &NVFinestra::editTipoArt},
        {scarico->pulsanteVisualizza, &NVFinestra::editArticolo},
        {grigliaOpt->pulsanteVisualizza, &NVFinestra::editOpzione},
        {moduloFattura->pulsanteInserisciStampa, &NVFinestra::addPrintFattura},
        {grigliaFat->pulsanteStampa, &NVFinestra::printFattura},
        {moduloFattura->pulsanteStampa, &NVFinestra::printFatturaSalvata},
        {grigliaFat->pulsanteVisualizza, &NVFinestra::editFattura},
        {moduloBolla->pulsanteInserisciStampa, &NVFinestra::addPrintBolla},
        {grigliaBol->pulsanteStampa, &NVFinestra::printBolla},
        {grigliaBol->pulsanteVisualizza, &NVFinestra::editBolla},
        {grigliaSca->pulsanteVisualizza, &NVFinestra::editScadenza},
    };
    for (const auto& [pulsante, slot] : pulsanti)
        collegaPulsante(pulsante, this, slot);
    // Its connections read more screens, among them the customer grid and the company form, so
    // these too must exist by now. The order relative to the tables above does not matter, as no
    // sender and slot pair is shared.
    collegaAnagrafiche();
}
