// Returns and deletion of one piece from the warehouse view: a customer
// return, the undo of a supplier return, and the deletion of a piece loaded
// by mistake. Each writes with one conditional statement whose affected rows
// tell whether the piece was still in the state expected.
#include "NVScarico.h"

#include "NVFinestra.h"
#include "NVModale.h"
#include "NVPezzi.h"
#include "NVTabellaMagazzino.h"
#include "NVsql.h"

#include <QComboBox>
#include <QMessageBox>

namespace {

const char* const occupato = QT_TRANSLATE_NOOP("NVScarico", "Il magazzino è occupato da un'altro utente.\n");

} // namespace

// The key of the one selected row, or empty after telling the user why not.
QString NVScarico::chiaveSelezionata()
{
    const int selezionati = contaSelezionati(0);
    if (selezionati == 1)
        return tabella->chiave(getRigaSelezionata(0));
    NVModale::mostra(msgAvviso,
                     selezionati == 0 ? tr("Nessun articolo selezionato.") : tr("Devi selezionare solo un articolo."));
    return QString();
}

// Looks whether another workstation holds the section lock; holds nothing.
bool NVScarico::sezioneLibera(const QString& suffisso, const QString& rifiuto)
{
    NVsql* lock = finestra ? finestra->sqlLock : sqlTabelle;
    const bool libero = lock->sezioneLibera(suffisso);
    if (!libero)
        NVModale::mostra(msgAvviso, tr(occupato) + rifiuto);
    return libero;
}

void NVScarico::resoMerce()
{
    const QString modo = comboStato->currentData().toString();
    if (modo != QLatin1String("1") && modo != QLatin1String("2"))
        return;
    const QString chiave = chiaveSelezionata();
    if (chiave.isEmpty())
        return;
    const bool cliente = modo == QLatin1String("1");
    const QString domanda =
        cliente ? tr("Vuoi riprendere l'articolo dal cliente e rimetterlo in magazzino?\n(Nel caso l'articolo fosse "
                     "presente in una fattura, verrà rimosso anche da essa)")
                : tr("Vuoi ricaricare l'articolo in magazzino?\n (L'articolo verrà rimosso anche\ndal relativo "
                     "documento di trasporto)");
    if (NVModale::mostra(msgScegli, domanda) != QMessageBox::Yes)
        return;
    const bool libero = cliente ? sezioneLibera(QStringLiteral(".fatture"),
                                                tr("Non posso rimettere l'articolo in magazzino. Riprova più tardi."))
                                : sezioneLibera(QStringLiteral(".bolle"),
                                                tr("Non posso ricaricare l'articolo in magazzino. Riprova più tardi."));
    if (!libero)
        return;
    if (!sql->esegui(cliente ? NVPezzi::resoCliente(chiave) : NVPezzi::annullaResoFornitore(chiave)))
        return;
    const bool fatto = sql->getRighe() != 0;
    if (cliente)
        NVModale::mostra(msgInfo, fatto ? tr("Articolo rimesso in magazzino!")
                                        : tr("L'articolo non è stato rimesso in magazzino poichè\nè in uso da "
                                             "un'altro utente!"));
    else
        NVModale::mostra(msgInfo, fatto ? tr("Articolo ricaricato in magazzino!")
                                        : tr("L'articolo non è stato ricaricato in magazzino poichè\nè in uso da "
                                             "un'altro utente!"));
    visMagazzino();
}

// True when the check's select ran and found no row; a refusal or a failed
// select (its message shown by NVsql) stops the deletion.
bool NVScarico::controlloPassato(const QString& istruzione, const QString& rifiuto)
{
    NVRisultato r = sql->query(istruzione);
    if (!r)
        return false;
    if (r.numRighe() == 0)
        return true;
    NVModale::mostra(msgAvviso, rifiuto);
    return false;
}

// A piece picked for a document still being written belongs to that
// document, on this workstation or another, until it is saved or the piece
// taken off it. False after saying so, or when the select failed.
bool NVScarico::nonPrenotato(const QString& chiave)
{
    NVRisultato r = sql->query(NVPezzi::controlloPrenotato(chiave));
    if (!r)
        return false;
    if (!r.prossima())
        return true;
    NVModale::mostra(msgAvviso, r.campo(0) == QLatin1String("1")
                                    ? tr("Non posso cancellare l'articolo poichè\nè stato aggiunto a un documento "
                                         "di trasporto\nnon ancora salvato.")
                                    : tr("Non posso cancellare l'articolo poichè\nè stato aggiunto a una fattura\n"
                                         "non ancora salvata."));
    return false;
}

void NVScarico::delMagazzino()
{
    const QString chiave = chiaveSelezionata();
    if (chiave.isEmpty())
        return;
    if (NVModale::mostra(msgScegli, tr("Vuoi veramente cancellare l'articolo selezionato?")) == QMessageBox::No)
        return;
    if (!controlloPassato(NVPezzi::controlloBolla(chiave),
                          tr("Non posso cancellare l'articolo poichè\nè presente in un documento di trasporto.")) ||
        !controlloPassato(NVPezzi::controlloVenduto(chiave),
                          tr("Non posso cancellare l'articolo poichè\nl'articolo risulta venduto.")) ||
        !nonPrenotato(chiave) ||
        !sezioneLibera(QStringLiteral(".bolle"), tr("Non posso cancellare l'articolo. Riprova più tardi.")))
        return;
    // The DELETE repeats the checks: a piece sold or returned meanwhile stays.
    if (!sql->esegui(NVPezzi::cancellazione(chiave)))
        return;
    if (sql->getRighe() != 0)
        NVModale::mostra(msgInfo, tr("Articolo cancellato!"));
    else
        NVModale::mostra(msgInfo, tr("L'articolo non è stato cancellato poichè\nè in uso da un'altro utente!"));
    visMagazzino();
}
