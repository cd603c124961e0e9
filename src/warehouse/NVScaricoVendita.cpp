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

#include <QCoreApplication>
#include <QMessageBox>
#include <QScopeGuard>

namespace {

QString giaScaricatoQui()
{
    return QCoreApplication::translate("NVScarico",
                                       "L'articolo è stato scaricato dalla vendita precedente di questa postazione, "
                                       "rimasta senza risposta.\nNon viene scaricato di nuovo.");
}

} // namespace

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
    if (!chiaveVendita(codice, chiave) || !venditeSospeseRegolate(chiave) || !venditaSospesaRisolta())
        return;
    const QString lettura = QStringLiteral("SELECT fornitoreID,codice,descrizione,prezzo_pub,sconto,misura,stato,"
                                           "data,") +
                            NVEsito::colonna() + QStringLiteral(" FROM articoli WHERE articoloID=") + sqlValore(chiave);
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
        giaVenduto(r.campo(8));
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
// and on no document as it marks it sold, under the row's own lock, and the
// sale is recorded in the same transaction and round trip only when it sold
// the piece. No table lock: a sale never waits for a backup reading the
// pieces, and a workstation that holds the pieces' table still makes the
// UPDATE wait, within the connection's bound. An answer lost is looked up at
// once; while the server stays silent the sale stays pending, and the next
// sale of the same piece looks it up again, by its record: whatever was
// made of the piece since, even while the sale dialog was open, does not
// change what it finds.
void NVScarico::vendi(const QString& chiave, const QString& prezzoListino, bool rapida)
{
    const QString prezzo = NVVendita::dueDecimali(NVVendita::numero(dialogScarica->getPrezzoVendita()));
    const QString sconto = NVVendita::dueDecimali(NVVendita::numero(dialogScarica->getSconto()));
    const QString cliente = dialogScarica->getClienteID();
    bool inUso = false;
    QString errore;
    const NVScrittura::Verdetto verdetto =
        vendite.scrivi(sql->getImpostazioni(), descrizioneVendita(chiave), [&](const NVEsito& esito) {
            const QString vendita = NVPezzi::vendita(chiave, cliente, prezzo, prezzoListino, sconto,
                                                     NVSqlRecord::timbro(), esito.assegnazione());
            if (!sqlTabelle->connetti())
                return NVScrittura::Invio::rifiutata();
            sqlTabelle->rawScriviConn(vendita, esito.registrazioneSeScritta(chiave));
            const bool eseguita = sqlTabelle->isErrore(0);
            const bool ignota = sqlTabelle->isScritturaIgnota();
            const QByteArray marcatore = sqlTabelle->marcatoreEsitoIgnoto();
            inUso = eseguita && sqlTabelle->getRighe() == 0;
            errore = eseguita ? QString() : sqlTabelle->messaggioErrore();
            sqlTabelle->disconnetti();
            if (ignota) {
                venditeSenzaRisposta.insert(esito.gettone());
                return NVScrittura::Invio::ignota(marcatore, chiave);
            }
            return eseguita && !inUso ? NVScrittura::Invio::eseguita(chiave) : NVScrittura::Invio::rifiutata();
        });
    esitoVendita(verdetto, inUso, errore, rapida);
}

// What the sale came to, told once the till is given back; `inUso`: refused
// by its condition, `errore`: the server's refusal.
void NVScarico::esitoVendita(NVScrittura::Verdetto verdetto, bool inUso, const QString& errore, bool rapida)
{
    switch (verdetto) {
    case NVScrittura::Verdetto::scritta:
    case NVScrittura::Verdetto::giaScritta:
    case NVScrittura::Verdetto::corretta:
        fineVendita(msgInfo, tr("Articolo scaricato!"));
        break;
    case NVScrittura::Verdetto::nonScritta:
        fineVendita(msgErrore, tr("Il server del database non ha risposto e l'articolo non è stato scaricato.\n"
                                  "Riprova tra qualche istante."));
        return;
    case NVScrittura::Verdetto::ignota:
    case NVScrittura::Verdetto::inAttesa:
    case NVScrittura::Verdetto::scaduta:
    case NVScrittura::Verdetto::modificataDopo:
    case NVScrittura::Verdetto::cancellataDopo:
    case NVScrittura::Verdetto::correzioneRifiutata:
        // The sale's earlier attempt is settled before it is sent: only its
        // own answer can be lost here.
        fineVendita(msgErrore, NVEsito::messaggioVenditaIgnota());
        return;
    case NVScrittura::Verdetto::rifiutata:
        if (!inUso) {
            sqlCassa->disconnetti();
            if (!errore.isEmpty())
                NVModale::mostra(msgErrore, errore);
            return;
        }
        fineVendita(msgAvviso, tr("L'articolo non è stato scaricato poichè\nè in uso da un'altro utente!"));
        break;
    }
    if (!rapida)
        visMagazzino();
}

NVScrittura::Descrizione NVScarico::descrizioneVendita(const QString& chiave)
{
    return {tr("La vendita dell'articolo %1").arg(chiave, 10, QLatin1Char('0')), true};
}

// Each piece is a record of its own: the sale of another piece left pending
// is looked up at the till's next sale and told by its piece, whatever it
// came to, before this sale goes on.
bool NVScarico::venditeSospeseRegolate(const QString& chiave)
{
    if (vendite.chiave() != chiave)
        vendite.nuovoRecord(chiave);
    if (!vendite.haAltreSospese())
        return true;
    const QList<NVScrittura::Avviso> avvisi = vendite.regola(sql->getImpostazioni());
    sqlCassa->disconnetti();
    for (const NVScrittura::Avviso& a : avvisi) {
        QMessageBox* box = msgErrore;
        if (a.verdetto == NVScrittura::Verdetto::scritta)
            box = msgInfo;
        else if (a.verdetto == NVScrittura::Verdetto::nonScritta)
            box = msgAvviso;
        NVModale::mostra(box, a.testo);
    }
    return cassaLibera();
}

// Only looked up here: a sale found not done is made anew by vendi() once
// the piece has been read and the dialog accepted.
bool NVScarico::venditaSospesaRisolta()
{
    if (!vendite.isSospesa())
        return true;
    const NVScrittura::Verdetto verdetto = vendite.precedente(sql->getImpostazioni());
    switch (verdetto) {
    case NVScrittura::Verdetto::giaScritta:
        fineVendita(msgInfo, giaScaricatoQui());
        return false;
    case NVScrittura::Verdetto::ignota:
        fineVendita(msgErrore, NVEsito::messaggioVenditaIgnota());
        return false;
    case NVScrittura::Verdetto::scaduta:
        fineVendita(msgErrore, vendite.messaggio(verdetto, descrizioneVendita(vendite.chiave())));
        return false;
    default:
        break;
    }
    return true;
}

// A piece sold carrying the token of a sale of this till whose answer was
// lost was sold by that sale, whatever was sold since.
void NVScarico::giaVenduto(const QString& gettone)
{
    if (!gettone.isEmpty() && venditeSenzaRisposta.contains(gettone))
        fineVendita(msgInfo, giaScaricatoQui());
    else
        fineVendita(msgAvviso, tr("L'articolo risulta già venduto.\nNon è possibile scaricarlo."));
}

void NVScarico::fineVendita(QMessageBox* box, const QString& testo)
{
    sqlCassa->disconnetti();
    NVModale::mostra(box, testo);
}
