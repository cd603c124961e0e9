#include "NVFinestra.h"

#include "NVAzienda.h"
#include "NVBarra.h"
#include "NVCliente.h"
#include "NVFornitore.h"
#include "NVGrigliaCli.h"
#include "NVGrigliaFor.h"
#include "NVGrigliaSer.h"
#include "NVMainMenu.h"
#include "NVModale.h"
#include "NVScarico.h"
#include "NVServizio.h"
#include "NVStampante.h"
#include "NVTabella.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QTableWidget>

// The commands that open the company, customer, supplier and service screens
// or print from them.
void NVFinestra::collegaAnagrafiche()
{
    connect(azioneAzienda, &QAction::triggered, this, &NVFinestra::visAzienda);
    connect(azioneClienti, &QAction::triggered, this, &NVFinestra::visClienti);
    connect(azioneNuovoCliente, &QAction::triggered, this, &NVFinestra::addCliente);
    connect(mainMenu->pulsanteClienti, &QPushButton::clicked, this, &NVFinestra::visClienti);
    connect(mainMenu->pulsanteAzienda, &QPushButton::clicked, this, &NVFinestra::visAzienda);
    connect(barra->pulsanteNuovoCliente, &QPushButton::clicked, this, &NVFinestra::addCliente);
    connect(barra->pulsanteVisualizzaClienti, &QPushButton::clicked, this, &NVFinestra::visClienti);
    connect(moduloAzienda->pulsanteIntestazioni, &QPushButton::clicked, this, &NVFinestra::stampaIntestAzi);
    connect(grigliaCli->pulsanteVisualizza, &QPushButton::clicked, this, &NVFinestra::editCliente);
    connect(grigliaCli->azioneVisualizza, &QAction::triggered, this, &NVFinestra::editCliente);
    connect(grigliaCli->pulsanteIntestazioni, &QPushButton::clicked, this, &NVFinestra::stampaIntestCli);
    connect(grigliaCli->pulsanteStampa, &QPushButton::clicked, this, &NVFinestra::stampaClienti);

    connect(azioneFornitori, &QAction::triggered, this, &NVFinestra::visFornitori);
    connect(azioneNuovoFornitore, &QAction::triggered, this, &NVFinestra::addFornitore);
    connect(mainMenu->pulsanteFornitori, &QPushButton::clicked, this, &NVFinestra::visFornitori);
    connect(barra->pulsanteNuovoFornitore, &QPushButton::clicked, this, &NVFinestra::addFornitore);
    connect(barra->pulsanteVisualizzaFornitori, &QPushButton::clicked, this, &NVFinestra::visFornitori);
    connect(grigliaFor->pulsanteVisualizza, &QPushButton::clicked, this, &NVFinestra::editFornitore);
    connect(grigliaFor->azioneVisualizza, &QAction::triggered, this, &NVFinestra::editFornitore);
    connect(grigliaFor->azioneMagazzino, &QAction::triggered, this, &NVFinestra::scaricoMerceFor);
    connect(grigliaFor->pulsanteIntestazioni, &QPushButton::clicked, this, &NVFinestra::stampaIntestFor);
    connect(grigliaFor->pulsanteStampa, &QPushButton::clicked, this, &NVFinestra::stampaFornitori);

    connect(azioneServizi, &QAction::triggered, this, &NVFinestra::visServizi);
    connect(azioneNuovoServizio, &QAction::triggered, this, &NVFinestra::addServizio);
    connect(barra->pulsanteNuovoServizio, &QPushButton::clicked, this, &NVFinestra::addServizio);
    connect(barra->pulsanteVisualizzaServizi, &QPushButton::clicked, this, &NVFinestra::visServizi);
    connect(grigliaSer->pulsanteVisualizza, &QPushButton::clicked, this, &NVFinestra::editServizio);
    connect(grigliaSer->azioneVisualizza, &QAction::triggered, this, &NVFinestra::editServizio);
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

void NVFinestra::addCliente()
{
    nascondiTutto();
    barra->mostraSezione(QStringLiteral("clienti"));
    moduloCliente->show();
    moduloCliente->setModo(0);
    moduloCliente->pulsante->setText(tr("Inserisci"));
    moduloCliente->pulsante->setIcon(QIcon(QStringLiteral("pic/clienti_add.png")));
    moduloCliente->gruppo->setTitle(tr("Inserisci nuovo cliente "));
    moduloCliente->pulisciCampi();
}

void NVFinestra::editCliente()
{
    if (grigliaCli->tabella->currentRow() < 0) {
        NVModale::mostra(msgAvviso, tr("Nessun cliente selezionato."));
        return;
    }
    const QString chiave = NVTabella::testoCorrente(grigliaCli->tabella, 0);
    if (!moduloCliente->visCliente(chiave)) {
        NVModale::mostra(msgInfo, tr("Cliente inesistente!"));
        return;
    }
    nascondiTutto();
    moduloCliente->setModo(1);
    moduloCliente->show();
    moduloCliente->pulsante->setText(tr("Salva modifiche"));
    moduloCliente->pulsante->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    moduloCliente->gruppo->setTitle(tr("Visualizza cliente "));
    moduloCliente->setClienteID(chiave);
}

void NVFinestra::stampaIntestAzi()
{
    stampante->stampaIntestAzi(nullptr);
}

void NVFinestra::stampaIntestCli()
{
    stampante->stampaIntestCli(grigliaCli->tabella);
}

void NVFinestra::stampaClienti()
{
    stampante->stampaClienti();
}

void NVFinestra::addFornitore()
{
    nascondiTutto();
    barra->mostraSezione(QStringLiteral("fornitori"));
    moduloFornitore->show();
    moduloFornitore->setModo(0);
    moduloFornitore->preparaInserimento();
    moduloFornitore->pulisciCampi();
}

void NVFinestra::editFornitore()
{
    if (grigliaFor->tabella->currentRow() < 0) {
        NVModale::mostra(msgAvviso, tr("Nessun fornitore selezionato."));
        return;
    }
    const QString chiave = NVTabella::testoCorrente(grigliaFor->tabella, 0);
    if (!moduloFornitore->visFornitore(chiave)) {
        NVModale::mostra(msgInfo, tr("Fornitore inesistente!"));
        return;
    }
    nascondiTutto();
    moduloFornitore->setModo(1);
    moduloFornitore->setFornitoreID(chiave);
    moduloFornitore->visIndirizziReso();
    moduloFornitore->preparaModifica();
    moduloFornitore->show();
}

void NVFinestra::visFornitori()
{
    nascondiTutto();
    barra->mostraSezione(QStringLiteral("fornitori"));
    grigliaFor->show();
    grigliaFor->visFornitori();
}

// The warehouse view of the supplier chosen in the grid, pieces in stock;
// the section bar keeps the supplier section.
void NVFinestra::scaricoMerceFor()
{
    if (grigliaFor->tabella->currentRow() < 0) {
        NVModale::mostra(msgAvviso, tr("Nessun fornitore selezionato."));
        return;
    }
    const QString chiave = NVTabella::testoCorrente(grigliaFor->tabella, 0);
    nascondiTutto();
    scarico->show();
    azioneStampaEtichette->setEnabled(true);
    azioneStampaMagazzino->setEnabled(true);
    azionePrezzoAcquisto->setEnabled(true);
    scarico->caricaFornitori(chiave);
    scarico->comboStato->setCurrentIndex(0);
    scarico->visMagazzino();
}

void NVFinestra::stampaIntestFor()
{
    stampante->stampaIntestFor(grigliaFor->tabella);
}

void NVFinestra::stampaFornitori()
{
    stampante->stampaFornitori(grigliaFor->tabella);
}

void NVFinestra::addServizio()
{
    nascondiTutto();
    barra->mostraSezione(QStringLiteral("servizi"));
    moduloServizio->show();
    moduloServizio->setModo(0);
    moduloServizio->pulsante->setText(tr("Inserisci"));
    moduloServizio->pulsante->setIcon(QIcon(QStringLiteral("pic/servizi_add.png")));
    moduloServizio->gruppo->setTitle(tr("Inserisci nuovo servizio "));
    moduloServizio->pulisciCampi();
}

void NVFinestra::editServizio()
{
    if (grigliaSer->tabella->currentRow() < 0) {
        NVModale::mostra(msgAvviso, tr("Nessun servizio selezionato."));
        return;
    }
    const QString chiave = NVTabella::testoCorrente(grigliaSer->tabella, 0);
    if (!moduloServizio->visServizio(chiave)) {
        NVModale::mostra(msgInfo, tr("Servizio inesistente!"));
        return;
    }
    nascondiTutto();
    moduloServizio->setModo(1);
    moduloServizio->show();
    moduloServizio->pulsante->setText(tr("Salva modifiche"));
    moduloServizio->pulsante->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    moduloServizio->gruppo->setTitle(tr("Visualizza servizio "));
    moduloServizio->setServizioID(chiave);
}

void NVFinestra::visServizi()
{
    nascondiTutto();
    barra->mostraSezione(QStringLiteral("servizi"));
    grigliaSer->show();
    grigliaSer->visServizi();
}

void NVFinestra::stampaServizi()
{
    stampante->stampaServizi(grigliaSer->tabella);
}
