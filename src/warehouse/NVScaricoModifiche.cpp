// Bulk edits of the selected pieces from the warehouse view. Each update
// writes one statement per chunk of keys, all in one transaction under the
// table lock, and tells how many pieces changed and how many were left out
// (sold, returned or placed on a document after the listing was filled).
#include "NVScarico.h"

#include "NVDenaro.h"
#include "NVDialogEditAll.h"
#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVModificaMassa.h"
#include "NVTabellaMagazzino.h"
#include "NVsql.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The messages stay in Italian source form here: QT_TRANSLATE_NOOP only marks them for the
// translation tools, under the context NVScarico. The lookup happens when tr() is called on them,
// so the language in force at that moment decides what is shown.
const char* const articoloVuoto =
    QT_TRANSLATE_NOOP("NVScarico", "Codice articolo vuoto, inserire codice articolo!\nArticoli non aggiornati!");
const char* const descrizioneVuota =
    QT_TRANSLATE_NOOP("NVScarico", "Descrizione vuota, inserire descrizione!\nArticoli non aggiornati!");
const char* const ivaVuota = QT_TRANSLATE_NOOP("NVScarico", "Campo IVA vuoto, inserire IVA!\nArticoli non aggiornati!");
const char* const scontoVuoto =
    QT_TRANSLATE_NOOP("NVScarico", "Campo sconto vuoto, inserire la percentuale di sconto!\nArticoli non aggiornati!");
const char* const campiOccupati = QT_TRANSLATE_NOOP(
    "NVScarico",
    "Un'altro utente sta usando gli articoli,\nnon posso modificare i campi degli articoli. Riprova più tardi.");

// Begins with a line break because it is appended to the reason returned by NVModificaMassa,
// giving a message of the same shape as the fixed ones above.
const char* const nonAggiornati = QT_TRANSLATE_NOOP("NVScarico", "\nArticoli non aggiornati!");

// Serves the free functions of this namespace, which have no class tr(). Inside the NVScarico
// methods the name resolves to the class's own tr() instead; both look in the context NVScarico,
// so a constant translates the same way from either side.
QString tr(const char* testo)
{
    return QCoreApplication::translate("NVScarico", testo);
}

// The refusal of a typed number says why; an empty VAT rate or discount
// keeps its own request to fill the field.
QString errorePrezzoPub(const QString& testo)
{
    return NVModificaMassa::errorePrezzo(tr("Prezzo al pubblico"), testo) + tr(nonAggiornati);
}

QString errorePrezzo(const QString& testo)
{
    return NVModificaMassa::errorePrezzo(tr("Prezzo d'acquisto"), testo) + tr(nonAggiornati);
}

QString erroreIva(const QString& testo)
{
    // A field holding only blanks counts as empty, so it gets the request to fill it rather than a
    // complaint about its value.
    if (testo.trimmed().isEmpty())
        return tr(ivaVuota);
    return NVModificaMassa::erroreIva(tr("Valore IVA"), testo) + tr(nonAggiornati);
}

QString erroreSconto(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return tr(scontoVuoto);
    return NVModificaMassa::erroreSconto(tr("Sconto"), testo) + tr(nonAggiornati);
}

// The values as the questions name them, checked already: "19,00 Euro".
QString euro(const QString& valore)
{
    return NVDenaro::italiano(NVDenaro::centesimiOZero(valore)) + QStringLiteral(" Euro");
}

// Takes the same route through cents as euro(). It is used for discounts only: the VAT questions
// show the rate just as NVModificaMassa returned it.
QString percento(const QString& valore)
{
    return NVDenaro::italiano(NVDenaro::centesimiOZero(valore)) + QLatin1Char('%');
}

// In a question the quotes mark where the typed text begins and ends, so a leading or trailing
// blank can be noticed before it is written to many pieces.
QString virgolette(const QString& testo)
{
    return QLatin1Char('"') + testo + QLatin1Char('"');
}

} // namespace

void NVScarico::creaModifiche()
{
    // dialogEditAll is null until this runs, and the editing methods below use it without a check,
    // so this must come before any of them.
    dialogEditAll = new NVDialogEditAll(parentWidget());
    NVDialogEditAll* d = dialogEditAll;
    connect(d->pulsanteTutti, &QPushButton::clicked, this, &NVScarico::editAllAggTutti);
    connect(d->pulsanteArticolo, &QPushButton::clicked, this, &NVScarico::editAllAggArt);
    // Enter in a field runs the same slot as the button beside it and so writes that field alone.
    // The supplier and the update of all fields are started from their buttons only.
    connect(d->nuovoArticolo, &QLineEdit::returnPressed, this, &NVScarico::editAllAggArt);
    connect(d->pulsanteDescrizione, &QPushButton::clicked, this, &NVScarico::editAllAggDescr);
    connect(d->nuovaDescrizione, &QLineEdit::returnPressed, this, &NVScarico::editAllAggDescr);
    connect(d->pulsantePrezzoPub, &QPushButton::clicked, this, &NVScarico::editAllAggPrezzoPub);
    connect(d->nuovoPrezzoPub, &QLineEdit::returnPressed, this, &NVScarico::editAllAggPrezzoPub);
    connect(d->pulsantePrezzo, &QPushButton::clicked, this, &NVScarico::editAllAggPrezzo);
    connect(d->nuovoPrezzo, &QLineEdit::returnPressed, this, &NVScarico::editAllAggPrezzo);
    connect(d->pulsanteIva, &QPushButton::clicked, this, &NVScarico::editAllAggIva);
    connect(d->nuovaIva, &QLineEdit::returnPressed, this, &NVScarico::editAllAggIva);
    connect(d->pulsanteSconto, &QPushButton::clicked, this, &NVScarico::editAllAggSconto);
    connect(d->nuovoSconto, &QLineEdit::returnPressed, this, &NVScarico::editAllAggSconto);
    connect(d->pulsanteFornitore, &QPushButton::clicked, this, &NVScarico::editAllAggFornitore);
}

// Opens the bulk-edit dialog filled with the values of one piece, the last selected in view order.
// With rows 2, 5 and 9 selected, the fields start from row 9, while the updates started from the
// dialog write to all three.
void NVScarico::editAllMagazzino()
{
    if (contaSelezionati(0) == 0) {
        NVModale::mostra(msgAvviso, tr("Devi selezionare almeno un articolo."));
        return;
    }
    // Purchase price and VAT are fetched only once the password was given.
    const QString chiave = tabella->chiave(getRigaSelezionata(0));
    NVRisultato r = sql->query(QStringLiteral("SELECT codice,descrizione,prezzo_pub,sconto,fornitoreID") +
                               (prezziNascosti ? QString() : QStringLiteral(",prezzo,iva")) +
                               QStringLiteral(" FROM articoli WHERE articoloID=") + sqlValore(chiave));
    if (!r)
        return; // NVsql has told why; the dialog opens only on the piece's values
    // The indexes follow the SELECT: 0 code, 1 description, 2 public price, 3 discount, 4
    // supplier, then 5 purchase price and 6 VAT. The last two stay null while prices are hidden.
    // If the piece is no longer there, the fields open empty and the supplier key stays "0".
    QStringList campi(7, QString());
    campi[4] = QStringLiteral("0");
    if (r.prossima())
        for (int i = 0; i < (prezziNascosti ? 5 : 7); ++i)
            campi[i] = r.campo(i);
    // setDati takes the values in another order than the SELECT: purchase price and VAT (5, 6)
    // come before discount and supplier (3, 4). A column added to the query must be matched here
    // and in the loop bounds.
    dialogEditAll->setDati(campi[0], campi[1], campi[2], campi[5], campi[6], campi[3], campi[4], !prezziNascosti);
    NVModale::esegui(dialogEditAll);
}

// Probe of the till lock: taken and given back at once (closing the probe's
// connection frees it), so a sale started right after the edit finds the till
// free.
bool NVScarico::cassaFerma(const QString& rifiuto)
{
    const bool libera = prendiCassa();
    // Disconnects whether or not the lock was obtained, and before the refusal is shown, so the
    // till is not held while a message box waits for an answer.
    sqlCassa->disconnetti();
    if (!libera)
        NVModale::mostra(dialogEditAll->msgAvviso, rifiuto);
    return libera;
}

// Refuses at once when no row is selected (the listing refilled by an earlier
// update has none), else asks.
bool NVScarico::conferma(const QString& domanda)
{
    if (contaSelezionati(0) == 0) {
        NVModale::mostra(dialogEditAll->msgAvviso, tr("Devi selezionare almeno un articolo."));
        return false;
    }
    // Only No stops the update; every other result of the box counts as consent.
    return NVModale::mostra(dialogEditAll->msgScegli, domanda) != QMessageBox::No;
}

// The result is false in every case, which lets callers write `!v && !rifiuta(...)`: with a valid
// value the message is skipped, with a refused one it is shown and the whole condition becomes
// true, so the caller returns.
bool NVScarico::rifiuta(const QString& messaggio)
{
    NVModale::mostra(dialogEditAll->msgInfo, messaggio);
    return false;
}

// Writes the values into every selected piece still in stock and on no saved
// document: one transaction under the table lock, chunked statements, all
// or nothing. With a supplier, it must exist while the lock is held. Nothing
// is shown until the tables are free again.
bool NVScarico::modificaSelezionati(const QStringList& colonne, const QStringList& valori, const QString& fornitoreID)
{
    // The keys are copied before anything else: the refill further down drops the selection, yet
    // their number is still needed for the final message.
    const QStringList chiavi = tabella->chiaviSelezionate();
    NVsql* lock = finestra ? finestra->sqlLock : sqlTabelle;
    if (!lock->connetti())
        return false;
    QString errata;
    // isErrore(0) being true means the last statement went well. Only the first error text is
    // kept, so the message shown at the end names the original cause and not a consequence of it.
    const auto riuscita = [&] {
        if (!lock->isErrore(0) && errata.isNull())
            errata = lock->messaggioErrore();
        return lock->isErrore(0);
    };
    const auto esegui = [&](const QString& istruzione) {
        lock->rawEseguiConn(istruzione, false);
        return riuscita();
    };
    // Stays true when no supplier is being changed, so the other edits pass the test below without
    // a lookup.
    bool esiste = true;
    // Autocommit is switched off before locking because in MySQL a START TRANSACTION would release
    // the table locks. While they are held, this connection can use only the tables named here, so
    // a statement that reads another table needs it added to the list.
    bool fatto = esegui(QStringLiteral("SET autocommit=0")) &&
                 esegui(QStringLiteral("LOCK TABLES articoli WRITE, fornitori READ"));
    // A null key means the supplier is not part of the edit; an empty one means it is, and is
    // looked up as "-". The read goes through the locking connection, and the READ lock keeps
    // other sessions from deleting the supplier before the commit.
    if (fatto && !fornitoreID.isNull()) {
        const QString lettura = QStringLiteral("SELECT fornitoreID FROM fornitori WHERE fornitoreID=") +
                                sqlValore(fornitoreID.isEmpty() ? QStringLiteral("-") : fornitoreID);
        NVRisultato r = lock->rawQueryConn(lettura);
        fatto = riuscita();
        esiste = fatto && r.numRighe() == 1;
    }
    qint64 modificati = 0;
    if (fatto && esiste) {
        dialogEditAll->showProgresso(true);
        qint64 fatti = 0;
        // Each block is counted first and then updated, under the same lock, so no other session
        // can change the pieces between the two. The first failure leaves the loop, and the
        // rollback below also undoes the blocks already written.
        for (const QStringList& blocco : NVModificaMassa::blocchi(chiavi)) {
            const QString conteggio = NVModificaMassa::conteggio(blocco);
            NVRisultato conta = lock->rawQueryConn(conteggio);
            fatto = riuscita() && conta.prossima() && esegui(NVModificaMassa::aggiornamento(colonne, valori, blocco));
            if (!fatto)
                break;
            modificati += conta.campo(0).toLongLong();
            fatti += blocco.size();
            // Multiplies before dividing, since this is integer arithmetic: 100 keys done out of
            // 250 give 10000 / 250 = 40, whereas 100 / 250 first would give 0. The divisor is not
            // zero because callers pass through conferma(), which turns away an empty selection.
            dialogEditAll->setProgresso(int(100 * fatti / chiavi.size()));
        }
    }
    // COMMIT and ROLLBACK must each precede UNLOCK TABLES, which in MySQL commits an open
    // transaction by itself: unlocking first would make a half-done update permanent.
    fatto = fatto && esiste && esegui(QStringLiteral("COMMIT; UNLOCK TABLES"));
    if (!fatto)
        lock->rawEseguiConn("ROLLBACK; UNLOCK TABLES", false);
    lock->disconnetti();
    if (!esiste) {
        rifiuta(tr("Fornitore inesistente, verificare fornitore!\nArticoli non aggiornati!"));
        return false;
    }
    // A failed update leaves the listing, its selection and the dialog's
    // values as they were, ready to try again.
    if (fatto && modificati > 0)
        sincronizzaRicerca(colonne, valori);
    // Comes after the search fields were aligned, because the refill filters on them. It also runs
    // when no piece changed, since the excluded ones show that the listing was out of date.
    if (fatto)
        visMagazzino();
    esitoModifica(fatto, modificati, chiavi.size(), errata);
    dialogEditAll->showProgresso(false);
    return fatto;
}

// What a bulk update did: the error, or how many pieces changed and how many
// were left out; an update that changed none is a warning, never a success.
void NVScarico::esitoModifica(bool fatto, qint64 modificati, qint64 selezionati, const QString& errata)
{
    // The excluded pieces are the difference between the keys selected and those counted: 10
    // selected and 8 modified are reported as 8 and 2.
    if (!fatto)
        NVModale::mostra(dialogEditAll->msgErrore, errata);
    else if (modificati == 0)
        NVModale::mostra(
            dialogEditAll->msgAvviso,
            tr("Nessun articolo aggiornato!\nEsclusi perché venduti, resi o in un documento: %1.").arg(selezionati));
    else
        NVModale::mostra(dialogEditAll->msgInfo,
                         tr("Articoli aggiornati!\nModificati: %1. Esclusi perché venduti, resi o in un "
                            "documento: %2.")
                             .arg(modificati)
                             .arg(selezionati - modificati));
}

// A search field that filters on a changed column follows the new value, so
// the refilled listing still shows the changed pieces.
void NVScarico::sincronizzaRicerca(const QStringList& colonne, const QStringList& valori)
{
    // The two lists run in parallel, the value of colonne[i] being valori[i]. An empty search
    // field filters nothing and is left empty; filling it would narrow a listing the user had not
    // restricted.
    const auto segui = [&](QLineEdit* campo, const char* colonna) {
        const qsizetype i = colonne.indexOf(QLatin1String(colonna));
        if (i >= 0 && !campo->text().isEmpty())
            campo->setText(valori.at(i));
    };
    segui(campoArticolo, "codice");
    segui(campoDescrizione, "descrizione");
    segui(campoPrezzo, "prezzo_pub");
    // The supplier filter is a combo box, so it follows by key through caricaFornitori(), which
    // refills the list and selects the new supplier. At index 0 it is left alone, like an empty
    // search field.
    const qsizetype f = colonne.indexOf(QLatin1String("fornitoreID"));
    if (f >= 0 && comboFornitori->currentIndex() != 0)
        caricaFornitori(valori.at(f));
}

void NVScarico::editAllAggArt()
{
    const QString codice = dialogEditAll->getArticolo();
    if (codice.isEmpty() && !rifiuta(tr(articoloVuoto)))
        return;
    if (conferma(tr("Vuoi veramente aggiornare tutti i campi articolo a %1?").arg(virgolette(codice))))
        modificaSelezionati({QStringLiteral("codice")}, {codice});
}

void NVScarico::editAllAggDescr()
{
    const QString descrizione = dialogEditAll->getDescrizione();
    if (descrizione.isEmpty() && !rifiuta(tr(descrizioneVuota)))
        return;
    if (conferma(tr("Vuoi veramente aggiornare tutti i campi descrizione a %1?").arg(virgolette(descrizione))))
        modificaSelezionati({QStringLiteral("descrizione")}, {descrizione});
}

void NVScarico::editAllAggPrezzoPub()
{
    // The till is probed before the public price is touched, so that a sale in progress does not
    // have the price changed under it. The discount and the update of all fields do the same; the
    // code, description, purchase price, VAT and supplier edits do not probe.
    if (!cassaFerma(tr("Un'altro utente sta usando gli articoli,\nnon posso modificare il prezzo al pubblico degli "
                       "articoli. Riprova più tardi.")))
        return;
    const std::optional<QString> v = NVModificaMassa::prezzo(dialogEditAll->getPrezzoPub());
    if (!v && !rifiuta(errorePrezzoPub(dialogEditAll->getPrezzoPub())))
        return;
    // The value can be dereferenced here because a refused one has already returned. The same
    // amount goes into prezzo_pub and prezzo_lis, which this edit and the update of all fields
    // keep equal.
    if (conferma(tr("Vuoi veramente aggiornare tutti i prezzi al pubblico a %1?").arg(euro(*v))))
        modificaSelezionati({QStringLiteral("prezzo_pub"), QStringLiteral("prezzo_lis")}, {*v, *v});
}

void NVScarico::editAllAggPrezzo()
{
    const std::optional<QString> v = NVModificaMassa::prezzo(dialogEditAll->getPrezzo());
    if (!v && !rifiuta(errorePrezzo(dialogEditAll->getPrezzo())))
        return;
    if (conferma(tr("Vuoi veramente aggiornare tutti i prezzi d'acquisto a %1?").arg(euro(*v))))
        modificaSelezionati({QStringLiteral("prezzo")}, {*v});
}

void NVScarico::editAllAggIva()
{
    const std::optional<QString> v = NVModificaMassa::iva(dialogEditAll->getIva());
    if (!v && !rifiuta(erroreIva(dialogEditAll->getIva())))
        return;
    // The second percent sign is literal text: with a rate of 22 the question ends in "22%?".
    if (conferma(tr("Vuoi veramente aggiornare tutti i valori dell'IVA a %1%?").arg(*v)))
        modificaSelezionati({QStringLiteral("iva")}, {*v});
}

void NVScarico::editAllAggSconto()
{
    if (!cassaFerma(tr(campiOccupati)))
        return;
    const std::optional<QString> v = NVModificaMassa::sconto(dialogEditAll->getSconto());
    if (!v && !rifiuta(erroreSconto(dialogEditAll->getSconto())))
        return;
    if (conferma(tr("Vuoi veramente aggiornare tutte le percentuali di sconto a %1?").arg(percento(*v))))
        modificaSelezionati({QStringLiteral("sconto")}, {*v});
}

void NVScarico::editAllAggFornitore()
{
    // There is no typed value to validate: the name shown comes from the combo box, and whether
    // the supplier still exists is checked later, under the table lock.
    if (!conferma(tr("Vuoi veramente aggiornare tutti i campi fornitore a %1?")
                      .arg(virgolette(dialogEditAll->nuovoFornitore->currentText()))))
        return;
    const QString f = dialogEditAll->getFornitoreID();
    // A null key from the dialog is replaced by a non-null string in the third argument, because
    // null there would skip the supplier check.
    modificaSelezionati({QStringLiteral("fornitoreID")}, {f}, f.isNull() ? QStringLiteral("") : f);
}

// Checks every field before asking a single question, then writes all the columns in one call, so
// the pieces get either all the new values or none.
void NVScarico::editAllAggTutti()
{
    if (!cassaFerma(tr(campiOccupati)))
        return;
    if (tabella->rowCount() == 0) {
        NVModale::mostra(dialogEditAll->msgInfo, tr("Nessun articolo presente!"));
        return;
    }
    const QString codice = dialogEditAll->getArticolo();
    const QString descrizione = dialogEditAll->getDescrizione();
    const std::optional<QString> pub = NVModificaMassa::prezzo(dialogEditAll->getPrezzoPub());
    const std::optional<QString> sconto = NVModificaMassa::sconto(dialogEditAll->getSconto());
    const std::optional<QString> prezzo = NVModificaMassa::prezzo(dialogEditAll->getPrezzo());
    const std::optional<QString> iva = NVModificaMassa::iva(dialogEditAll->getIva());
    // The tests stop at the first refused field, so the user sees one message at a time, in this
    // order. Purchase price and VAT are tested only while they are visible.
    if ((codice.isEmpty() && !rifiuta(tr(articoloVuoto))) ||
        (descrizione.isEmpty() && !rifiuta(tr(descrizioneVuota))) ||
        (!pub && !rifiuta(errorePrezzoPub(dialogEditAll->getPrezzoPub()))) ||
        (!sconto && !rifiuta(erroreSconto(dialogEditAll->getSconto()))) ||
        (!prezziNascosti && !prezzo && !rifiuta(errorePrezzo(dialogEditAll->getPrezzo()))) ||
        (!prezziNascosti && !iva && !rifiuta(erroreIva(dialogEditAll->getIva()))))
        return;
    QStringList nuovi{tr("Articolo: %1").arg(virgolette(codice)), tr("Descrizione: %1").arg(virgolette(descrizione)),
                      tr("Prezzo al pubblico: %1").arg(euro(*pub)), tr("Sconto: %1").arg(percento(*sconto))};
    // While prices are hidden, prezzo and iva may hold no value, as nothing above refused them;
    // dereferencing them outside this condition would be undefined behaviour.
    if (!prezziNascosti)
        nuovi << tr("Prezzo d'acquisto: %1").arg(euro(*prezzo)) << tr("IVA: %1%").arg(*iva);
    nuovi << tr("Fornitore: %1").arg(virgolette(dialogEditAll->nuovoFornitore->currentText()));
    if (!conferma(tr("Vuoi veramente aggiornare tutti i campi degli articoli?") + QLatin1Char('\n') +
                  nuovi.join(QLatin1Char('\n'))))
        return;
    const QString f = dialogEditAll->getFornitoreID();
    // Position by position, each column matches its value in valori, with the public price given
    // twice for its two columns. Six columns are written while prices are hidden and eight when
    // they are shown, so hidden purchase prices and VAT rates stay as they are in the database.
    QStringList colonne{"codice", "descrizione", "prezzo_pub", "prezzo_lis", "sconto", "fornitoreID"};
    QStringList valori{codice, descrizione, *pub, *pub, *sconto, f};
    if (!prezziNascosti) {
        colonne << QStringLiteral("prezzo") << QStringLiteral("iva");
        valori << *prezzo << *iva;
    }
    modificaSelezionati(colonne, valori, f.isNull() ? QStringLiteral("") : f);
}
