/*
 * Runs the supplier form, which enters a new row of `fornitori` or edits a stored one, and in the
 * second case manages the supplier's return addresses below it. Saving goes through the inherited
 * salva(), for which controllaDati, inserisci and aggiorna supply the check and the two writes.
 * Reading and writing a row both rest on campi() and colonne() listing the same things in the same
 * order. Return addresses are listed from `indirizzi_reso`, edited in one dialog that is reused at
 * each opening, and deleted here only while no row of `bolle` uses them.
 */
#include "NVFornitore.h"

#include "NVControlli.h"
#include "NVDialogIndirReso.h"
#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVIndirizzi.h"
#include "NVModale.h"
#include "NVTabella.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

NVFornitore::NVFornitore(QWidget* parent)
    : QWidget(parent), NVModuloIndirizzo(this, parent, QStringLiteral("fornitori"), QStringLiteral("fornitoreID"))
{
    // The dialog belongs to the main window; a form made without one keeps it itself.
    dialogIndirReso = new NVDialogIndirReso(parent ? parent : this);
    msgScegli = NVModale::creaScegli(this);
    creaGruppo(tr("Inserisci nuovo fornitore "));
    creaCampi();
    creaSezioneIndirizzi();
    // The buttons connected from here on are made by the two creation calls above, so those calls
    // must stay first.
    connect(pulsante, &QPushButton::clicked, this, &NVFornitore::addFornitore);
    connect(pulsanteAggiungiIndirizzo, &QPushButton::clicked, this, &NVFornitore::addIndirReso);
    connect(pulsanteCancellaIndirizzo, &QPushButton::clicked, this, &NVFornitore::delIndirReso);
    connect(pulsanteVisualizzaIndirizzo, &QPushButton::clicked, this, &NVFornitore::editIndirReso);
    connect(pulsanteProvincia, &QPushButton::clicked, this, &NVFornitore::cercaProvincia);
    connect(pulsanteCAP, &QPushButton::clicked, this, &NVFornitore::cercaCAP);
    setGeometry(0, 61, 800, 490);
    hide();
}

void NVFornitore::creaCampi()
{
    campoNome = creaCampo("campoNome", tr("Nome"), etichetta(10, 20), campo(80, 20, 290), 255);
    campoEtichetta =
        creaCampo("campoEtichetta", tr("Nome su etichetta"), etichetta(380, 20, 120), campo(475, 20, 155), 255);
    creaRigheIndirizzo({50, 80, 550, 310, 560, 42, 606, 150});
    campoPiva = creaCampo("campoPiva", tr("Partita IVA"), etichetta(10, 170), campo(80, 170, 230), 11);
    campoCf = creaCampo("campoCf", tr("Codice fiscale"), etichetta(320, 170), campo(400, 170, 230), 16);
    creaEtichetta(tr("<b>Dati bancari:</b>"), etichetta(6, 200));
    campoBanca = creaCampo("campoBanca", tr("Denominazione banca"), etichetta(10, 230, 150), campo(130, 230, 500), 255);
    campoAbi = creaCampo("campoAbi", tr("ABI"), etichetta(10, 260), campo(40, 260, 100), 50);
    campoCab = creaCampo("campoCab", tr("CAB"), etichetta(150, 260), campo(180, 260, 100), 50);
    campoCin = creaCampo("campoCin", tr("CIN"), etichetta(290, 260), campo(320, 260, 100), 50);
    campoCc = creaCampo("campoCc", tr("Numero C.C."), etichetta(430, 260), campo(500, 260, 130), 50);
    creaEtichetta(tr("<b>Dati internet:</b>"), etichetta(6, 290));
    campoEmail = creaCampo("campoEmail", tr("Email"), etichetta(10, 320, 150), campo(80, 320, 550), 255);
    campoSitoweb = creaCampo("campoSitoweb", tr("Sito web"), etichetta(10, 350, 150), campo(80, 350, 550), 255);
}

// Builds the widgets that only an edit shows, together with the save button, which both modes use.
void NVFornitore::creaSezioneIndirizzi()
{
    etichettaIndirizzi = creaEtichetta(tr("<b>Indirizzi per reso merce:</b>"), QRect(6, 380, 200, 24));
    tabellaIndirizzi = new QTableWidget(this);
    tabellaIndirizzi->setObjectName(QStringLiteral("tabellaIndirizzi"));
    tabellaIndirizzi->setGeometry(6, 400, 676, 86);
    NVTabella::configura(tabellaIndirizzi,
                         {QStringLiteral("ID"), QStringLiteral("Indirizzo"), QStringLiteral("Nazione"),
                          QStringLiteral("Tel."), QStringLiteral("Fax"), QStringLiteral("Cell."),
                          QStringLiteral("Email")},
                         {20, 190, 80, 90, 90, 90, 90});
    // Same place, text and icon as preparaInserimento gives it; preparaModifica moves it up, clear
    // of the address table.
    pulsante =
        creaPulsante("pulsante", QStringLiteral("pic/fornitori_add.png"), tr("Inserisci"), QRect(543, 393, 106, 24));
    pulsanteAggiungiIndirizzo = creaPulsante("pulsanteAggiungiIndirizzo", QStringLiteral("pic/fornitori_add.png"),
                                             tr("Aggiungi indirizzo"), QRect(683, 400, 116, 24));
    pulsanteVisualizzaIndirizzo = creaPulsante("pulsanteVisualizzaIndirizzo", QStringLiteral("pic/edit.png"),
                                               tr("Visualizza indirizzo"), QRect(683, 424, 116, 24));
    pulsanteCancellaIndirizzo = creaPulsante("pulsanteCancellaIndirizzo", QStringLiteral("pic/delete.png"),
                                             tr("Cancella indirizzo"), QRect(683, 448, 116, 24));
}

// Entry i here belongs to entry i of colonne(): campoPiva and "piva" are both at index 10, for
// example. A field added or moved in one list alone would be written to another field's column.
QList<QLineEdit*> NVFornitore::campi() const
{
    return {campoNome, campoEtichetta, campoIndirizzo, campoCap,   campoCitta,  campoProvincia, campoNazione,
            campoTel,  campoFax,       campoCell,      campoPiva,  campoCf,     campoBanca,     campoAbi,
            campoCab,  campoCin,       campoCc,        campoEmail, campoSitoweb};
}

// False means that nothing stands against saving. The checks end at the first one that fails, so
// the user gets one message at a time.
bool NVFornitore::controllaDati()
{
    if (campoNome->text().isEmpty())
        return avvisa(tr("Devi inserire il nome del fornitore"));
    // An empty string means that both codes are accepted; otherwise it is the message to show.
    const QString erroreCodici = NVControlli::erroreCodici(campoPiva->text(), campoCf->text(), tr("fornitore"));
    if (!erroreCodici.isEmpty())
        return avvisa(erroreCodici);
    if (emailErrata())
        return avvisa(tr("Formato email errato"));
    return false;
}

// The mode is read after salva() returns, because a save can end in mostraSalvato, which turns an
// insertion into an edit. Only an edit goes on to the window's supplier list, and a form without a
// window stays as it is.
void NVFornitore::addFornitore()
{
    if (salva() && isModo(1) && finestra)
        finestra->visFornitori();
}

// Only `salvato` counts as success. Unlike the return address dialog, this passes no conditional
// INSERT, since a supplier depends on no other row.
bool NVFornitore::inserisci()
{
    return inserisciRiga(colonne(), testi(campi()), tr("Nuovo fornitore inserito")) == Inserimento::salvato;
}

// Writes to the row named by fornitoreID, so setFornitoreID must have been called for the supplier
// on show. The text for a missing supplier is handed to aggiornaRiga, and the success message
// comes only after it returns true.
bool NVFornitore::aggiorna()
{
    if (!aggiornaRiga(colonne(), testi(campi()), fornitoreID, tr("Fornitore inesistente!")))
        return false;
    NVModale::mostra(msgAvviso, tr("Fornitore modificato e salvato!") + notaRipresa);
    return true;
}

// Built once, at the first call, and then shared by reference. The order is that of campi(), and
// inserisci and aggiorna pair the two lists by position.
const QStringList& NVFornitore::colonne()
{
    static const QStringList nomi{
        QStringLiteral("nome"),  QStringLiteral("etichetta"), QStringLiteral("indirizzo"), QStringLiteral("cap"),
        QStringLiteral("citta"), QStringLiteral("provincia"), QStringLiteral("nazione"),   QStringLiteral("tel"),
        QStringLiteral("fax"),   QStringLiteral("cell"),      QStringLiteral("piva"),      QStringLiteral("cf"),
        QStringLiteral("banca"), QStringLiteral("abi"),       QStringLiteral("cab"),       QStringLiteral("cin"),
        QStringLiteral("cc"),    QStringLiteral("email"),     QStringLiteral("sitoweb")};
    return nomi;
}

// The 1 is the position of the first field's column, right after the key. The return address
// dialog passes 2, because its table has the supplier's key in between.
bool NVFornitore::visFornitore(const QString& chiave)
{
    return visRiga(chiave, campi(), 1);
}

// Turns the form into an edit of the stored row, so that the next save changes that row. The key
// must be set before visIndirizziReso, which selects the addresses by fornitoreID.
void NVFornitore::mostraSalvato(const QString& chiave)
{
    setModo(1);
    setFornitoreID(chiave);
    visFornitore(chiave);
    visIndirizziReso();
    preparaModifica();
}

// Sets the mode itself because preparaInserimento changes only the look of this form; the dialog's
// method of the same name sets its mode too.
void NVFornitore::mostraNuovo()
{
    setModo(0);
    preparaInserimento();
}

// Shrinks the box to end at x 652 and y 420, just around the save button, which ends at 649 and
// 417. The address section is hidden, as a supplier not yet stored has no key to tie addresses to.
void NVFornitore::preparaInserimento()
{
    gruppo->setGeometry(2, 0, 650, 420);
    gruppo->setTitle(tr("Inserisci nuovo fornitore "));
    pulsante->setText(tr("Inserisci"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/fornitori_add.png")));
    pulsante->setGeometry(543, 393, 106, 24);
    mostraSezioneIndirizzi(false);
}

// Widens the box to end at x 800 and y 489, so that it takes in the address table, which ends at y
// 486, and the buttons beside it, which end at x 799. The mode is left to the caller.
void NVFornitore::preparaModifica()
{
    gruppo->setGeometry(2, 0, 798, 489);
    gruppo->setTitle(tr("Visualizza fornitore "));
    pulsante->setText(tr("Salva modifiche"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    pulsante->setGeometry(643, 350, 146, 24);
    mostraSezioneIndirizzi(true);
}

void NVFornitore::mostraSezioneIndirizzi(bool mostra)
{
    // The list type is spelled out because the pointers have different classes, from which the
    // compiler could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{etichettaIndirizzi, tabellaIndirizzi, pulsanteAggiungiIndirizzo,
                                                      pulsanteVisualizzaIndirizzo, pulsanteCancellaIndirizzo})
        w->setVisible(mostra);
}

// --- return addresses ---------------------------------------------------------

void NVFornitore::visIndirizziReso()
{
    // Emptied before the query, so that if it fails the table does not go on showing another
    // supplier's addresses.
    tabellaIndirizzi->setRowCount(0);
    NVRisultato r = sql->query(QStringLiteral("SELECT * FROM indirizzi_reso WHERE fornitoreID=") +
                               sqlValore(fornitoreID) + QStringLiteral(" ORDER BY indirizzo"));
    if (!r)
        return;
    QList<QStringList> righe;
    while (r.prossima()) {
        // SELECT * makes these positions follow the table's column order. Field 1, the supplier's
        // key, is skipped, and fields 2 to 6 are joined into one cell, which gives seven cells for
        // the seven headings.
        righe << QStringList{
            r.campo(0), NVIndirizzi::rigaReso(r.campo(2), r.campo(3), r.campo(4), r.campo(5), r.campo(6)),
            r.campo(7), r.campo(8),
            r.campo(9), r.campo(10),
            r.campo(11)};
    }
    NVTabella::riempi(tabellaIndirizzi, righe);
}

// The dialog is reused, so what an earlier opening left in its fields is cleared first. It needs
// the supplier's key because its INSERT stores the address only while that supplier exists. The
// dialog refreshes the list itself after a save.
void NVFornitore::addIndirReso()
{
    dialogIndirReso->pulisciCampi();
    dialogIndirReso->preparaInserimento();
    dialogIndirReso->setFornitoreID(fornitoreID);
    NVModale::esegui(dialogIndirReso);
}

void NVFornitore::editIndirReso()
{
    if (tabellaIndirizzi->currentRow() < 0) {
        NVModale::mostra(msgAvviso, tr("Nessun indirizzo per il reso selezionato."));
        return;
    }
    const QString chiave = NVTabella::testoCorrente(tabellaIndirizzi, 0);
    // The row is read before the dialog is switched to editing, so an address that cannot be shown
    // never opens it.
    if (!dialogIndirReso->visIndirReso(chiave)) {
        NVModale::mostra(msgInfo, tr("Indirizzo per il reso inesistente!"));
        return;
    }
    dialogIndirReso->preparaModifica(chiave);
    NVModale::esegui(dialogIndirReso);
}

// True, after its message, when a D.D.T. uses the address or the check failed.
bool NVFornitore::indirizzoUsato(const QString& chiave)
{
    NVRisultato r =
        sql->query(QStringLiteral("SELECT indir_resoID FROM bolle WHERE indir_resoID=") + sqlValore(chiave));
    // A failed query counts as "in use", so that no deletion goes ahead without an answer.
    if (!r)
        return true;
    if (r.numRighe() == 0)
        return false;
    NVModale::mostra(msgAvviso, tr("Non posso cancellare l'indirizzo per il reso poichè\n"
                                   "sono presenti documenti di trasporto che lo usano."));
    return true;
}

// The condition is part of the DELETE because a D.D.T. may take the address after indirizzoUsato
// has looked. Zero rows deleted can therefore mean either that the address is gone or that it is
// in use.
QString NVFornitore::istruzioneCancellazioneReso(const QString& chiave)
{
    const QString k = sqlValore(chiave);
    return QStringLiteral("DELETE FROM indirizzi_reso WHERE indir_resoID=") + k +
           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM bolle WHERE indir_resoID=") + k + QLatin1Char(')');
}

// Asks for confirmation, checks for use, looks at the ".bolle" section and only then deletes. Each
// step that fails shows a message and leaves the address stored.
void NVFornitore::delIndirReso()
{
    if (tabellaIndirizzi->currentRow() < 0) {
        NVModale::mostra(msgAvviso, tr("Nessun indirizzo per il reso selezionato."));
        return;
    }
    if (NVModale::mostra(msgScegli, tr("Vuoi veramente cancellare l'indirizzo per il reso?")) != QMessageBox::Yes)
        return;
    const QString chiave = NVTabella::testoCorrente(tabellaIndirizzi, 0);
    if (indirizzoUsato(chiave))
        return;
    // Without a window or its lock connection the section counts as occupied, so the deletion is
    // refused.
    NVsql* lock = finestra ? finestra->sqlLock : nullptr;
    const bool libero = lock && lock->sezioneLibera(QStringLiteral(".bolle"));
    if (!libero) {
        NVModale::mostra(msgAvviso, tr("Un'altro utente sta occupando questo indirizzo per il reso,\n"
                                       "non posso cancellare l'indirizzo per il reso adesso. Riprova più tardi."));
        return;
    }
    if (sql->esegui(istruzioneCancellazioneReso(chiave))) {
        // When no row went, indirizzoUsato runs again to tell the two causes apart: it shows its
        // own message if the address is in use, and only otherwise is the address reported
        // missing.
        if (sql->getRighe() > 0)
            NVModale::mostra(msgInfo, tr("Indirizzo per il reso cancellato!"));
        else if (!indirizzoUsato(chiave))
            NVModale::mostra(msgInfo, tr("Indirizzo per il reso inesistente!"));
    }
    // Reloaded even after a failed deletion, so the list follows what is stored.
    visIndirizziReso();
}
