/*
 * Builds the window's actions, its tool strip and its menu bar. The two helpers make named objects
 * owned by the window. creaAttrezzi fills the toolbar at once, while the menus take two steps:
 * creaMenu() makes the bar and, through creaAzioniMenu, the loose actions and menus, then
 * riempiMenu joins them, so it must run after creaMenu(). No signal is connected here. The results
 * stay in members that the window's other methods use, for instance to enable the warehouse
 * actions.
 */
#include "NVFinestra.h"

#include "NVOrologio.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

// Makes an action owned by the window, which therefore lives as long as the window does, whichever
// menus or toolbars show it. A null `icona` gives a text-only action and an empty `scorciatoia`
// gives no shortcut. A shortcut responds only once the action has been added to a widget, which
// for the menu actions happens in riempiMenu.
QAction* NVFinestra::creaAzione(const char* nome, const QString& testo, const char* icona, const QString& scorciatoia)
{
    // "calc" becomes "pic/calc.png", a relative path, so the icon is looked up from the process's
    // current directory. QIcon raises no error for a file it cannot find.
    auto* azione = icona ? new QAction(QIcon(QStringLiteral("pic/%1.png").arg(QLatin1String(icona))), testo, this)
                         : new QAction(testo, this);
    // The object name is fixed, unlike the translated text, so a lookup by name works in every
    // language.
    azione->setObjectName(QLatin1String(nome));
    if (!scorciatoia.isEmpty())
        azione->setShortcut(QKeySequence(scorciatoia));
    return azione;
}

// Makes a titled menu that is not yet reachable by the user: it appears only after addMenu() puts
// it in the bar or in another menu. addMenu() does not take ownership, so the window given as
// parent here is what deletes it.
QMenu* NVFinestra::creaMenu(const char* nome, const QString& titolo)
{
    auto* menu = new QMenu(titolo, this);
    menu->setObjectName(QLatin1String(nome));
    return menu;
}

// The clock and the toolbar "Attrezzi". The toolbar is a plain child that the
// section bar keeps at its own right edge, never one of the window's docks.
void NVFinestra::creaAttrezzi()
{
    // Created without a parent; the addWidget() call further down hands it to the toolbar, which
    // owns it from then on.
    orologio = new NVOrologio();
    barraAttrezzi = new QToolBar(tr("Attrezzi"), this);
    barraAttrezzi->setObjectName(QStringLiteral("barraAttrezzi"));
    // A child widget is clipped to its parent, so any part of the 5000 pixel width that falls
    // outside the window is simply not drawn.
    barraAttrezzi->setGeometry(500, 20, 5000, 40);
    barraAttrezzi->setAllowedAreas(Qt::NoToolBarArea);
    // These are separate objects from azioneCalcolatrice, azioneRubrica and azioneBackup in the
    // "Attrezzi" menu, though they share the icons. Disabling or connecting one of a pair leaves
    // the other untouched.
    azioneApriCalcolatrice = creaAzione("azioneApriCalcolatrice", tr("Apri calcolatrice"), "calc");
    azioneApriRubrica = creaAzione("azioneApriRubrica", tr("Apri rubrica"), "rubrica");
    azioneApriBackup = creaAzione("azioneApriBackup", tr("Copia di sicurezza"), "backup");
    barraAttrezzi->addAction(azioneApriCalcolatrice);
    barraAttrezzi->addAction(azioneApriRubrica);
    barraAttrezzi->addSeparator();
    barraAttrezzi->addAction(azioneApriBackup);
    barraAttrezzi->addSeparator();
    barraAttrezzi->addWidget(orologio);
    barraAttrezzi->addSeparator();
}

// The overload without arguments makes the bar itself, which stays empty until riempiMenu runs.
void NVFinestra::creaMenu()
{
    barraMenu = new QMenuBar(this);
    barraMenu->setObjectName(QStringLiteral("barraMenu"));
    creaAzioniMenu();
}

// Sets every action and menu pointer that riempiMenu reads, so an entry added there must be
// created here first. The order here does not decide the order on screen: menuServizi is made last
// yet is shown between "Articoli" and "Statistiche".
void NVFinestra::creaAzioniMenu()
{
    menuArchivio = creaMenu("menuArchivio", tr("&Archivio"));
    // Key sequences pass through tr(), so a translation can change them and must keep them
    // distinct too.
    azioneNuovoFornitore = creaAzione("azioneNuovoFornitore", tr("Nuovo fornitore"), "fornitori", tr("Ctrl+F"));
    azioneNuovoCliente = creaAzione("azioneNuovoCliente", tr("Nuovo cliente"), "clienti", tr("Ctrl+C"));
    azioneNuovaFattura = creaAzione("azioneNuovaFattura", tr("Nuova Fattura"), "fatture", tr("Ctrl+T"));
    azioneNuovoDdt = creaAzione("azioneNuovoDdt", tr("Nuovo D.D.T."), "ddt", tr("Ctrl+D"));
    // Ctrl+S stays with the new deadline, as in the rest of "&Archivio";
    // the warehouse view takes Ctrl+G (giacenze), so no key is ambiguous.
    azioneNuovaScadenza = creaAzione("azioneNuovaScadenza", tr("Nuova scadenza"), "scadenze", tr("Ctrl+S"));
    azioneEsci = creaAzione("azioneEsci", tr("&Esci"), "exit", tr("Ctrl+E"));

    menuVisualizza = creaMenu("menuVisualizza", tr("&Visualizza"));
    azioneFornitori = creaAzione("azioneFornitori", tr("Fornitori"), "fornitori_vis");
    azioneClienti = creaAzione("azioneClienti", tr("Clienti"), "clienti_vis");
    azioneAzienda = creaAzione("azioneAzienda", tr("Dati tua azienda"), "aziende_vis");
    azioneFatture = creaAzione("azioneFatture", tr("Fatture"), "fatture_vis");
    azioneDdt = creaAzione("azioneDdt", tr("D.D.T."), "ddt_vis");
    azioneScadenze = creaAzione("azioneScadenze", tr("Scadenze"), "scadenze_vis");

    menuMagazzino = creaMenu("menuMagazzino", tr("&Magazzino"));
    azioneCaricoMerce = creaAzione("azioneCaricoMerce", tr("&Carico merce"), "magazzino_add", tr("Ctrl+M"));
    azioneMagazzino = creaAzione("azioneMagazzino", tr("&Magazzino"), "magazzino", tr("Ctrl+G"));
    azioneResi = creaAzione("azioneResi", tr("Articoli &resi"), "reso");
    azioneVenduti = creaAzione("azioneVenduti", tr("&Articoli venduti"), "venduto");
    azioneStampaEtichette =
        creaAzione("azioneStampaEtichette", tr("Stampa etichette articoli selezionati"), "etichetta");
    // The two print actions and the price action work on the warehouse view, so they start
    // disabled. mostraMagazzino enables them and nascondiTutto disables them again at each switch.
    azioneStampaEtichette->setEnabled(false);
    azioneStampaMagazzino = creaAzione("azioneStampaMagazzino", tr("Stampa magazzino"), "tabulati");
    azioneStampaMagazzino->setEnabled(false);
    azionePrezzoAcquisto = creaAzione("azionePrezzoAcquisto", tr("Prezzo d'acquisto"), nullptr);
    // The tick holds state: passwordChecked() reads it and impostaPrezzi() sets it. It starts
    // clear, so purchase prices count as hidden.
    azionePrezzoAcquisto->setCheckable(true);
    azionePrezzoAcquisto->setEnabled(false);

    menuArticoli = creaMenu("menuArticoli", tr("Articoli"));
    menuTipologia = creaMenu("menuTipologia", tr("Tipologia"));
    azioneNuovaTipologia = creaAzione("azioneNuovaTipologia", tr("Crea nuova tipologia articoli"), "tipi");
    azioneTipologie = creaAzione("azioneTipologie", tr("Visualizza tipologie articoli"), "tipi_vis");
    menuColore = creaMenu("menuColore", tr("Colore"));
    azioneNuovoColore = creaAzione("azioneNuovoColore", tr("Crea nuovo colore articolo"), "colori");
    azioneColori = creaAzione("azioneColori", tr("Visualizza colori articoli"), "colori_vis");
    menuFondo = creaMenu("menuFondo", tr("Fondo"));
    azioneNuovoFondo = creaAzione("azioneNuovoFondo", tr("Crea nuovo fondo articolo"), "fondi");
    azioneFondi = creaAzione("azioneFondi", tr("Visualizza fondi articoli"), "fondi_vis");
    menuTacco = creaMenu("menuTacco", tr("Tacco"));
    azioneNuovoTacco = creaAzione("azioneNuovoTacco", tr("Crea nuovo tacco articolo"), "tacchi");
    azioneTacchi = creaAzione("azioneTacchi", tr("Visualizza tacchi articoli"), "tacchi_vis");
    menuStagione = creaMenu("menuStagione", tr("Stagione"));
    azioneNuovaStagione = creaAzione("azioneNuovaStagione", tr("Crea nuova stagione articolo"), "stagioni");
    azioneStagioni = creaAzione("azioneStagioni", tr("Visualizza stagioni articoli"), "stagioni_vis");

    menuStatistiche = creaMenu("menuStatistiche", tr("&Statistiche"));
    azioneRiepilogo = creaAzione("azioneRiepilogo", tr("Riepilogo"), "stat");
    azioneAndamenti = creaAzione("azioneAndamenti", tr("Andamenti"), "stat");
    azioneStatistiche = creaAzione("azioneStatistiche", tr("Statistiche"), "stat");

    menuImpostazioni = creaMenu("menuImpostazioni", tr("&Impostazioni"));
    azioneImpostaProgramma = creaAzione("azioneImpostaProgramma", tr("Imposta programma"), "pref");
    azioneImpostaStampe = creaAzione("azioneImpostaStampe", tr("Imposta stampe"), "pref_printer");

    menuAttrezzi = creaMenu("menuAttrezzi", tr("&Attrezzi"));
    azioneCalcolatrice = creaAzione("azioneCalcolatrice", tr("Calcolatrice"), "calc");
    azioneRubrica = creaAzione("azioneRubrica", tr("Rubrica"), "rubrica");
    azioneBackup = creaAzione("azioneBackup", tr("Copia di sicurezza"), "backup");

    menuAiuto = creaMenu("menuAiuto", tr("&?"));
    azioneManuale = creaAzione("azioneManuale", tr("Manuale di Norvel!"), "help");
    azioneInformazioni = creaAzione("azioneInformazioni", tr("Informazioni su Norvel!"), "info");

    menuServizi = creaMenu("menuServizi", tr("Servizi"));
    azioneNuovoServizio = creaAzione("azioneNuovoServizio", tr("Nuovo servizio"), "servizi");
    azioneServizi = creaAzione("azioneServizi", tr("Visualizza servizi"), "servizi_vis");
}

// Runs once every screen and dialog exists.
void NVFinestra::riempiMenu()
{
    // Entries appear in the order they are added. This should run once, because each
    // addSeparator() call creates a new separator and a second run would repeat them.
    menuArchivio->addActions({azioneNuovoFornitore, azioneNuovoCliente});
    menuArchivio->addSeparator();
    menuArchivio->addActions({azioneNuovaFattura, azioneNuovoDdt, azioneNuovaScadenza});
    menuArchivio->addSeparator();
    menuArchivio->addAction(azioneEsci);

    menuVisualizza->addActions({azioneFornitori, azioneClienti, azioneAzienda});
    menuVisualizza->addSeparator();
    menuVisualizza->addActions({azioneFatture, azioneDdt, azioneScadenze});

    menuMagazzino->addActions({azioneCaricoMerce, azioneMagazzino, azioneResi, azioneVenduti, azioneStampaEtichette,
                               azioneStampaMagazzino, azionePrezzoAcquisto});

    menuTipologia->addActions({azioneNuovaTipologia, azioneTipologie});
    menuColore->addActions({azioneNuovoColore, azioneColori});
    menuFondo->addActions({azioneNuovoFondo, azioneFondi});
    menuTacco->addActions({azioneNuovoTacco, azioneTacchi});
    menuStagione->addActions({azioneNuovaStagione, azioneStagioni});
    // The submenus go inside "Articoli", with the types set apart from the four option lists by
    // the separator.
    menuArticoli->addMenu(menuTipologia);
    menuArticoli->addSeparator();
    for (QMenu* sottomenu : {menuColore, menuFondo, menuTacco, menuStagione})
        menuArticoli->addMenu(sottomenu);

    menuServizi->addActions({azioneNuovoServizio, azioneServizi});
    menuStatistiche->addActions({azioneRiepilogo, azioneAndamenti, azioneStatistiche});
    menuImpostazioni->addActions({azioneImpostaProgramma, azioneImpostaStampe});
    menuAttrezzi->addActions({azioneCalcolatrice, azioneRubrica});
    menuAttrezzi->addSeparator();
    menuAttrezzi->addAction(azioneBackup);
    menuAiuto->addActions({azioneManuale, azioneInformazioni});

    // This list fixes the left-to-right order of the bar. The five submenus of "Articoli" are left
    // out because they are reached through menuArticoli.
    for (QMenu* menu : {menuArchivio, menuVisualizza, menuMagazzino, menuArticoli, menuServizi, menuStatistiche,
                        menuImpostazioni, menuAttrezzi, menuAiuto})
        barraMenu->addMenu(menu);
}
