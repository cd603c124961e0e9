// The counter sale of one piece, from the selected row or by bar code.
#include "NVScarico.h"

#include "NVDialogScarica.h"
#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVPezzi.h"
#include "NVSqlRecord.h"
#include "NVTabellaMagazzino.h"
#include "NVVendita.h"
#include "NVsql.h"

#include <QMessageBox>
#include <QScopeGuard>

// The till is held from the first step to the sale's UPDATE, the sale dialog
// included; every message that ends the sale comes after the till is given
// back, so no other counter waits on it.
void NVScarico::scaricaMerce(const QString& codice, bool rapida)
{
    // The till lock goes with the connection, however the sale ends.
    const auto fine = qScopeGuard([this] { sqlCassa->disconnetti(); });
    if (!cassaLibera())
        return;
    QString chiave;
    if (!chiaveVendita(codice, chiave) || !venditaSospesaRisolta(chiave))
        return;
    const QString lettura = QStringLiteral("SELECT fornitoreID,codice,descrizione,prezzo_pub,sconto,misura,stato,"
                                           "data FROM articoli WHERE articoloID=") +
                            sqlValore(chiave);
    NVRisultato r = sql->rawQuery(lettura.toStdString());
    if (!r) {
        sqlCassa->disconnetti();
        sql->riportaErrore();
        return;
    }
    if (!r.prossima()) {
        fineVendita(msgAvviso, tr("Articolo non trovato."));
        return;
    }
    const QString stato = r.campo(6);
    if (stato == QLatin1String("1")) {
        fineVendita(msgAvviso, tr("L'articolo risulta già venduto.\nNon è possibile scaricarlo."));
        return;
    }
    if (stato == QLatin1String("2")) {
        fineVendita(msgAvviso, tr("L'articolo risulta reso al fornitore.\nNon è possibile scaricarlo."));
        return;
    }
    const QString listino = r.campo(3);
    dialogScarica->setPrezzi(listino, r.campo(4));
    dialogScarica->setInfoArticolo(r.campo(1), r.campo(2), r.campo(5), chiave, r.campo(0), r.campo(7));
    dialogScarica->caricaClienti();
    // The dialog accepts only a price and a discount that can be sold at.
    if (NVModale::esegui(dialogScarica) != QDialog::Accepted)
        return;
    if (!cassaConfermata())
        return;
    vendi(chiave, listino, rapida);
}

bool NVScarico::prendiCassa()
{
    return sqlCassa->connetti() && sqlCassa->prendiSezione(QStringLiteral(".venditacassa"));
}

bool NVScarico::cassaLibera()
{
    if (prendiCassa())
        return true;
    NVModale::mostra(msgAvviso, tr("La cassa è occupata da un'altro utente.\n"
                                   "Non puoi scaricare l'articolo. Riprova più tardi."));
    return false;
}

// The server is asked, in one round trip on the till's connection, whether
// that connection still holds the till and whether a D.D.T. is being
// written. A workstation frozen or suspended while the dialog was open has
// lost the till, its session ended by the server, and another till may have
// sold meanwhile: the till is taken again when it is free.
bool NVScarico::cassaConfermata()
{
    const QString cassa = sqlValore(sqlCassa->getDbName() + QStringLiteral(".venditacassa"));
    const QString bolle = sqlValore(sqlCassa->getDbName() + QStringLiteral(".bolle"));
    NVRisultato r = sqlCassa->rawQueryConn(
        QStringLiteral("SELECT IS_USED_LOCK(%1)=CONNECTION_ID(), IS_FREE_LOCK(%2)").arg(cassa, bolle));
    const bool letta = r && r.prossima();
    if (letta && r.campo(0) == QLatin1String("1")) {
        if (r.campo(1) == QLatin1String("1"))
            return true;
        fineVendita(msgAvviso, tr("Il magazzino è occupato da un'altro utente.\n"
                                  "Non posso scaricare l'articolo. Riprova più tardi."));
        return false;
    }
    if (letta || (sqlCassa->isErrore(1) && !NVConnessione::isServerMuto())) {
        sqlCassa->disconnetti();
        return cassaLibera() && bolleLibere();
    }
    sqlCassa->disconnetti();
    sqlCassa->riportaErrore();
    return false;
}

// The piece is the typed bar code's, or else the one selected row's. Blanks
// around a code, as a scanner may send them, are no part of it; blanks alone
// are no code.
bool NVScarico::chiaveVendita(const QString& codice, QString& chiave)
{
    if (codice.isEmpty()) {
        const int selezionati = contaSelezionati(0);
        if (selezionati != 1) {
            fineVendita(msgAvviso, selezionati == 0 ? tr("Nessun articolo selezionato.")
                                                    : tr("Devi selezionare solo un articolo."));
            return false;
        }
        chiave = tabella->chiave(getRigaSelezionata(0));
        return true;
    }
    if (!NVVendita::codiceValido(codice)) {
        fineVendita(msgAvviso, tr("Codice a barre non valido: sono ammesse solo cifre, da 1 a 10.\n"
                                  "Nessun articolo scaricato."));
        return false;
    }
    chiave = NVVendita::chiaveDaCodice(codice);
    return true;
}

// A workstation writing a D.D.T. may be reserving this very piece.
bool NVScarico::bolleLibere()
{
    NVsql* lock = finestra ? finestra->sqlLock : sqlTabelle;
    const bool libero = lock->sezioneLibera(QStringLiteral(".bolle"));
    if (!libero)
        fineVendita(msgAvviso, tr("Il magazzino è occupato da un'altro utente.\n"
                                  "Non posso scaricare l'articolo. Riprova più tardi."));
    return libero;
}

// One conditional UPDATE: the server checks that the piece is still in stock
// and on no document as it marks it sold, under the row's own lock. No table
// lock: a sale never waits for a backup reading the pieces, and a workstation
// that holds the pieces' table still makes the UPDATE wait, within the
// connection's bound.
void NVScarico::vendi(const QString& chiave, const QString& prezzoListino, bool rapida)
{
    const QString prezzo = NVVendita::dueDecimali(NVVendita::numero(dialogScarica->getPrezzoVendita()));
    const QString sconto = NVVendita::dueDecimali(NVVendita::numero(dialogScarica->getSconto()));
    esitoVendita.nuova();
    pezzoSospeso.clear();
    const QString vendita = NVPezzi::vendita(chiave, dialogScarica->getClienteID(), prezzo, prezzoListino, sconto,
                                             NVSqlRecord::timbro(), esitoVendita.assegnazione());
    if (!sqlTabelle->connetti())
        return;
    sqlTabelle->rawEseguiConn(vendita, false);
    const bool eseguita = sqlTabelle->isErrore(0);
    const bool ignota = sqlTabelle->isScritturaIgnota();
    const int righe = sqlTabelle->getRighe();
    const QString errore = sqlTabelle->messaggioErrore();
    if (ignota)
        esitoVendita.sospendi(sqlTabelle->sessioneEsitoIgnoto(), chiave);
    sqlTabelle->disconnetti();
    if (ignota) {
        venditaIgnota(chiave, rapida);
        return;
    }
    if (!eseguita) {
        fineVendita(msgErrore, errore);
        return;
    }
    if (righe != 0)
        fineVendita(msgInfo, tr("Articolo scaricato!"));
    else
        fineVendita(msgAvviso, tr("L'articolo non è stato scaricato poichè\nè in uso da un'altro utente!"));
    if (!rapida)
        visMagazzino();
}

// The UPDATE reached the server and its answer was lost: the piece is looked
// up at once, the till given back first. While the server stays silent the
// sale stays pending, and the next sale of the same piece looks it up again.
void NVScarico::venditaIgnota(const QString& chiave, bool rapida)
{
    sqlCassa->disconnetti();
    switch (sqlTabelle->verifica(esitoVendita)) {
    case NVEsito::Verdetto::fatta:
    case NVEsito::Verdetto::giaFatta:
        fineVendita(msgInfo, tr("Articolo scaricato!"));
        if (!rapida)
            visMagazzino();
        break;
    case NVEsito::Verdetto::nonFatta:
        fineVendita(msgErrore, tr("Il server del database non ha risposto e l'articolo non è stato scaricato.\n"
                                  "Riprova tra qualche istante."));
        break;
    case NVEsito::Verdetto::ignota:
        pezzoSospeso = chiave;
        fineVendita(msgErrore, NVEsito::messaggioVenditaIgnota());
        break;
    }
}

bool NVScarico::venditaSospesaRisolta(const QString& chiave)
{
    if (pezzoSospeso.isEmpty() || pezzoSospeso != chiave)
        return true;
    switch (sqlTabelle->precedente(esitoVendita)) {
    case NVEsito::Verdetto::giaFatta:
    case NVEsito::Verdetto::fatta:
        pezzoSospeso.clear();
        fineVendita(msgInfo, tr("L'articolo è stato scaricato dalla vendita precedente di questa postazione, "
                                "rimasta senza risposta.\nNon viene scaricato di nuovo."));
        return false;
    case NVEsito::Verdetto::ignota:
        fineVendita(msgErrore, NVEsito::messaggioVenditaIgnota());
        return false;
    case NVEsito::Verdetto::nonFatta:
        pezzoSospeso.clear();
        break;
    }
    return true;
}

void NVScarico::fineVendita(QMessageBox* box, const QString& testo)
{
    sqlCassa->disconnetti();
    NVModale::mostra(box, testo);
}
