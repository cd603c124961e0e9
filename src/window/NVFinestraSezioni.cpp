#include "NVEscape.h"
#include "NVFinestra.h"

#include "NVBarra.h"
#include "NVMainMenu.h"
#include "NVsql.h"

#include <QAction>

namespace {

// The section locks that this workstation may hold on its lock connection.
const char* const sezioniBloccate[] = {".bolle", ".fatture", ".scadenze", ".carico"};

} // namespace

// The preamble of every switch: every screen hidden, the warehouse-only
// actions off, and the section locks given up with the lock connection.
void NVFinestra::nascondiTutto()
{
    for (QWidget* schermata : schermate())
        schermata->hide();
    azioneStampaEtichette->setEnabled(false);
    azioneStampaMagazzino->setEnabled(false);
    azionePrezzoAcquisto->setEnabled(false);
    if (!sqlLock->isConnesso())
        return;
    const QString nome = sqlLock->getDbName();
    for (const char* suffisso : sezioniBloccate) {
        const QString lock = nome + QLatin1String(suffisso);
        if (!sqlLock->isFreeLock(lock))
            sqlLock->eseguiConn(QStringLiteral("SELECT RELEASE_LOCK(") + sqlValore(lock) + QLatin1Char(')'));
    }
    sqlLock->disconnetti();
}

void NVFinestra::menuPrincipale()
{
    nascondiTutto();
    barra->mostraSezione(QString());
    mainMenu->show();
}
