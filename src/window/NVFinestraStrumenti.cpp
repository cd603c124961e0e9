#include "NVFinestra.h"

#include "NVBolla.h"
#include "NVDialogBCode.h"
#include "NVDialogBackup.h"
#include "NVDialogInfo.h"
#include "NVDialogPref.h"
#include "NVDialogStampe.h"
#include "NVFattura.h"
#include "NVGrigliaBol.h"
#include "NVGrigliaFat.h"
#include "NVModale.h"
#include "NVPassword.h"
#include "NVProgrammiEsterni.h"
#include "NVScarico.h"
#include "NVStampante.h"
#include "NVStat.h"
#include "NVTabella.h"
#include "NVTabellaMagazzino.h"
#include "NVsql.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

// Starts a desktop program on its own; the user hears about it when there is
// none to start.
void avvia(QMessageBox* box, const QString& programma, const QString& mancante)
{
    if (programma.isEmpty()) {
        NVModale::mostra(box, mancante);
        return;
    }
    if (!QProcess::startDetached(programma, {}))
        NVModale::mostra(box, QCoreApplication::translate("NVFinestra", "Impossibile avviare %1!").arg(programma));
}

} // namespace

// --- quick sale and settings -------------------------------------------------

void NVFinestra::cassaRapida()
{
    // The sale must work on the typed code, not on a row left selected in the
    // warehouse view.
    scarico->tabella->nessunaSelezione();
    dialogBCode->preparaInput();
    if (NVModale::esegui(dialogBCode) != QDialog::Accepted)
        return;
    scarico->scaricaMerce(dialogBCode->getCodice(), true);
}

void NVFinestra::prefStampe()
{
    dialogStampe->loadPrefStampa();
    NVModale::esegui(dialogStampe);
}

void NVFinestra::prefMisc()
{
    dialogPref->loadPref();
    NVModale::esegui(dialogPref);
}

void NVFinestra::backupDb()
{
    NVModale::esegui(dialogBackup);
}

void NVFinestra::mostraAbout()
{
    NVModale::esegui(dialogInfo);
}

// --- purchase prices -----------------------------------------------------------

void NVFinestra::hidePrezzo(bool mostra)
{
    scarico->hidePrezzo(mostra);
    impostaPrezzi(!scarico->prezziNascosti);
}

bool NVFinestra::passwordChecked() const
{
    return azionePrezzoAcquisto->isChecked();
}

// The password is read only after the user has typed it; a password that
// cannot be read reveals nothing.
bool NVFinestra::chiediPassword(QWidget* genitore)
{
    if (passwordChecked())
        return true;
    QInputDialog dialogo(genitore);
    dialogo.setWindowTitle(tr("Inserisci la password"));
    dialogo.setLabelText(tr("Password"));
    dialogo.setTextEchoMode(QLineEdit::Password);
    if (NVModale::esegui(&dialogo) != QDialog::Accepted) {
        NVModale::mostra(msgAvviso, tr("Password errata, accesso negato!"));
        return false;
    }
    const QString memorizzata = sqlLock->getPassword();
    if (!sqlLock->isErrore(0))
        return false; // NVsql has shown why the password could not be read
    if (!NVPassword::verifica(dialogo.textValue(), memorizzata)) {
        NVModale::mostra(msgAvviso, tr("Password errata, accesso negato!"));
        return false;
    }
    impostaPrezzi(true);
    return true;
}

void NVFinestra::nascondiPrezzi()
{
    impostaPrezzi(false);
}

// The tick of "Prezzo d'acquisto" is the one record of the state; the
// warehouse view and the statistics follow it as soon as it changes. The
// password has been checked by then, so the tick is set without asking again.
void NVFinestra::impostaPrezzi(bool visibili)
{
    scarico->mostraPrezzi(visibili);
    {
        const QSignalBlocker silenzio(azionePrezzoAcquisto);
        azionePrezzoAcquisto->setChecked(visibili);
    }
    stat->aggiornaPrezzi();
}

// --- printing ------------------------------------------------------------------

void NVFinestra::stampaEtichette()
{
    stampante->stampaEtichette(scarico->tabella->chiaviSelezionate());
}

void NVFinestra::stampaMagazzino()
{
    stampante->stampaMagazzino(scarico->tabella, scarico);
}

// Prints only what was saved: the invoice just numbered, not the next number
// that the cleared form proposes.
void NVFinestra::addPrintFattura()
{
    if (moduloFattura->addFattura())
        stampante->stampaFattura(moduloFattura->getUltimaFatturaID());
}

void NVFinestra::printFattura()
{
    if (grigliaFat->tabella->currentRow() < 0) {
        NVModale::mostra(msgInfo, tr("Nessuna fattura selezionata!\nSelezionare una fattura!"));
        return;
    }
    stampante->stampaFattura(NVTabella::testoCorrente(grigliaFat->tabella, 0));
}

void NVFinestra::printFatturaSalvata()
{
    stampante->stampaFattura(moduloFattura->getFatturaID());
}

void NVFinestra::addPrintBolla()
{
    if (moduloBolla->addBolla())
        stampante->stampaBolla(moduloBolla->getUltimaBollaID());
}

void NVFinestra::printBolla()
{
    if (grigliaBol->tabella->currentRow() < 0) {
        NVModale::mostra(msgInfo, tr("Nessuna documento di trasporto selezionato!\n"
                                     "Selezionare un documento di trasporto!"));
        return;
    }
    stampante->stampaBolla(NVTabella::testoCorrente(grigliaBol->tabella, 0));
}

// --- desktop programs ------------------------------------------------------------

void NVFinestra::mostraCalcolatrice()
{
    avvia(msgAvviso, NVProgrammiEsterni::calcolatrice(), tr("Nessuna calcolatrice installata!"));
}

void NVFinestra::mostraRubrica()
{
    avvia(msgAvviso, NVProgrammiEsterni::rubrica(), tr("Nessun programma per la rubrica installato!"));
}

// The opener's answer comes later; the window goes on meanwhile.
void NVFinestra::mostraManuale()
{
    NVProgrammiEsterni::apriManuale(QDir::currentPath(), this, [this](const QString& avviso) {
        if (!avviso.isEmpty())
            NVModale::mostra(msgAvviso, avviso);
    });
}
