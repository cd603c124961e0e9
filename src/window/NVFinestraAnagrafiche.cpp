/*
 * Opens the company and customer screens and hands the company, customer, supplier and service
 * print requests to the print engine. A command reaches its slot through a connection made once in
 * collegaAnagrafiche(); the slot then hides the current screen with nascondiTutto(), shows the new
 * one and sets its mode. Slots that open an existing record load it first and switch only when the
 * load succeeds. Customer insertion and modification share one form, so both slots set its mode at
 * each opening.
 */
#include "NVFinestra.h"

#include "NVAzienda.h"
#include "NVBarra.h"
#include "NVCliente.h"
#include "NVGrigliaCli.h"
#include "NVGrigliaFor.h"
#include "NVGrigliaSer.h"
#include "NVMainMenu.h"
#include "NVModale.h"
#include "NVStampante.h"
#include "NVTabella.h"

#include <QAction>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QTableWidget>

// The commands that open the company and customer screens (through the
// company check, as every command that opens a section), and the print
// buttons of the company, customer, supplier and service screens.
void NVFinestra::collegaAnagrafiche()
{
    connect(azioneAzienda, &QAction::triggered, this, sezione(&NVFinestra::visAzienda));
    connect(azioneClienti, &QAction::triggered, this, sezione(&NVFinestra::visClienti));
    connect(azioneNuovoCliente, &QAction::triggered, this, sezione(&NVFinestra::addCliente));
    connect(mainMenu->pulsanteClienti, &QPushButton::clicked, this, sezione(&NVFinestra::visClienti));
    connect(mainMenu->pulsanteAzienda, &QPushButton::clicked, this, sezione(&NVFinestra::visAzienda));
    connect(barra->pulsanteNuovoCliente, &QPushButton::clicked, this, sezione(&NVFinestra::addCliente));
    connect(barra->pulsanteVisualizzaClienti, &QPushButton::clicked, this, sezione(&NVFinestra::visClienti));
    // The buttons inside the screens go straight to their slots: they can be clicked only once the
    // screen is open, and the commands above have already passed the company check.
    connect(moduloAzienda->pulsanteIntestazioni, &QPushButton::clicked, this, &NVFinestra::stampaIntestAzi);
    connect(grigliaCli->pulsanteVisualizza, &QPushButton::clicked, this, &NVFinestra::editCliente);
    connect(grigliaCli->azioneVisualizza, &QAction::triggered, this, &NVFinestra::editCliente);
    connect(grigliaCli->pulsanteIntestazioni, &QPushButton::clicked, this, &NVFinestra::stampaIntestCli);
    connect(grigliaCli->pulsanteStampa, &QPushButton::clicked, this, &NVFinestra::stampaClienti);

    connect(grigliaFor->pulsanteIntestazioni, &QPushButton::clicked, this, &NVFinestra::stampaIntestFor);
    connect(grigliaFor->pulsanteStampa, &QPushButton::clicked, this, &NVFinestra::stampaFornitori);
    connect(grigliaSer->pulsanteStampa, &QPushButton::clicked, this, &NVFinestra::stampaServizi);
}

// The company record always has the key 1; it is loaded before the switch,
// so a missing record leaves the screen as it was.
void NVFinestra::visAzienda()
{
    const QString chiave = QStringLiteral("1");
    if (!moduloAzienda->visAzienda(chiave)) {
        NVModale::mostra(msgInfo, tr("Azienda inesistente!"));
        return;
    }
    nascondiTutto();
    barra->mostraSezione(QStringLiteral("azienda"));
    moduloAzienda->pulsanteIntestazioni->show();
    moduloAzienda->setModo(1);
    // Mode, button text, icon and title are set at each opening, so nothing left on the form by an
    // earlier use of it remains. The key goes in last, matching the record loaded above.
    moduloAzienda->show();
    moduloAzienda->pulsante->setText(tr("Salva modifiche"));
    moduloAzienda->pulsante->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    moduloAzienda->gruppo->setTitle(tr("Visualizza dati tua azienda "));
    moduloAzienda->setAziendaID(chiave);
}

void NVFinestra::visClienti()
{
    nascondiTutto();
    barra->mostraSezione(QStringLiteral("clienti"));
    grigliaCli->show();
    grigliaCli->visClienti();
}

// There is no record to load and so nothing that can fail before the switch. Mode 0 and
// pulisciCampi() matter because editCliente() may have left another customer in this same form.
void NVFinestra::addCliente()
{
    nascondiTutto();
    barra->mostraSezione(QStringLiteral("clienti"));
    moduloCliente->show();
    moduloCliente->setModo(0);
    moduloCliente->preparaInserimento();
    moduloCliente->pulisciCampi();
}

void NVFinestra::editCliente()
{
    // Qt gives -1 as the current row when the table is empty or nothing is selected; the key below
    // needs a real row.
    if (grigliaCli->tabella->currentRow() < 0) {
        NVModale::mostra(msgAvviso, tr("Nessun cliente selezionato."));
        return;
    }
    const QString chiave = NVTabella::testoCorrente(grigliaCli->tabella, 0);
    // The listed customer may no longer be found, so the load comes before nascondiTutto(): on
    // failure the grid stays on screen and another row can be chosen.
    if (!moduloCliente->visCliente(chiave)) {
        NVModale::mostra(msgInfo, tr("Cliente inesistente!"));
        return;
    }
    nascondiTutto();
    moduloCliente->setModo(1);
    moduloCliente->show();
    moduloCliente->preparaModifica();
    moduloCliente->setClienteID(chiave);
}

// The company is a single record with no grid of its own, so null goes where the customer and
// supplier slots pass their table.
void NVFinestra::stampaIntestAzi()
{
    stampante->stampaIntestAzi(nullptr);
}

void NVFinestra::stampaIntestCli()
{
    stampante->stampaIntestCli(grigliaCli->tabella);
}

// Unlike the supplier and service lists, this print is given no table from the grid.
void NVFinestra::stampaClienti()
{
    stampante->stampaClienti();
}

void NVFinestra::stampaIntestFor()
{
    stampante->stampaIntestFor(grigliaFor->tabella);
}

void NVFinestra::stampaFornitori()
{
    stampante->stampaFornitori(grigliaFor->tabella);
}

void NVFinestra::stampaServizi()
{
    stampante->stampaServizi(grigliaSer->tabella);
}
