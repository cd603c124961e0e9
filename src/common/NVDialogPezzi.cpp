/*
 * Searches the stock for pieces that can go on a document, lists them, and reserves each chosen
 * piece in the database before its row is appended to the document's form. The Documento given at
 * construction supplies the captions, the state searched, the date column and the statements that
 * reserve and free a piece. A search goes from erroreFiltri() through istruzioneRicerca() to the
 * table, and adding reads the pieces back from the table cells. Reservations whose answer was lost
 * wait in `sospese`, and regolaPrenotazioni() settles them before anything else is added, or when
 * the document is closed.
 */
#include "NVDialogPezzi.h"

#include "NVDenaro.h"
#include "NVEscape.h"
#include "NVFiltroImporto.h"
#include "NVFinestra.h"
#include "NVGuadagno.h"
#include "NVMisure.h"
#include "NVModale.h"
#include "NVModuloDocumento.h"
#include "NVPezzi.h"
#include "NVTabella.h"
#include "NVTempo.h"
#include "NVTotaliFattura.h"
#include "NVVendita.h"
#include "NVsql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// These are table columns. The first two are also the positions of `prezzo` and `iva` in the
// SELECT of istruzioneRicerca(), while the third has no field in the query and is calculated for
// each row. Moving a field means changing the SELECT, the captions, these numbers and the range in
// hideCampi() together.
constexpr int colonnaPrezzoAcquisto = 10;
constexpr int colonnaIvaAcquisto = 11;
constexpr int colonnaAcquistoIvato = 12;

NVCampoData* creaData(QGroupBox* gruppo, const char* nome, const QRect& geometria)
{
    auto* d = new NVCampoData(NVTempo::oggi(), gruppo);
    d->setObjectName(QLatin1String(nome));
    // The day in the format makes NVCampoData read a whole date here rather than a month and its
    // year.
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setGeometry(geometria);
    return d;
}

QLabel* etichetta(QGroupBox* gruppo, const QString& testo, const QRect& geometria)
{
    auto* l = new QLabel(testo, gruppo);
    l->setGeometry(geometria);
    return l;
}

QCheckBox* creaCheck(QGroupBox* gruppo, const char* nome, const QString& testo, const QRect& geometria)
{
    auto* c = new QCheckBox(testo, gruppo);
    c->setObjectName(QLatin1String(nome));
    c->setGeometry(geometria);
    return c;
}

// The item has no parent: the table becomes its owner when the caller passes it to setItem().
QTableWidgetItem* creaItem(const QString& testo, Qt::Alignment allineamento)
{
    auto* item = new QTableWidgetItem(testo);
    item->setTextAlignment(allineamento | Qt::AlignVCenter);
    return item;
}

} // namespace

NVDialogPezzi::NVDialogPezzi(QWidget* parent, const Documento& documento)
    : NVDialogScelta(parent, documento.nome), documento(documento)
{
    creaPulsantiLaterali();
    creaGruppo(documento.titoloRicerca);
    creaRicerca();
    creaFiltri();
    creaPulsantiRicerca();
    pulsanteOggi = creaPulsante(gruppoRicerca, "pulsanteOggi", QStringLiteral("pic/calendar.png"), QString(),
                                QRect(571, 15, 24, 24));
    creaIntestazione(documento.titolo, documento.nomeEtichetta);
    // The first twelve captions follow the field order of the SELECT, because visMagazzino()
    // copies field c into column c. Each caption has its width at the same place in the second
    // list.
    creaTabella({tr("Codice a barre"), tr("Articolo"), tr("Descrizione"), tr("Fornitore"), tr("Misura"), tr("Prezzo"),
                 tr("Colore"), tr("Fondo"), tr("Tacco"), tr("Stagione"), tr("Prezzo acq."), tr("IVA"),
                 tr("Prezzo acq. ivato")},
                {92, 60, 225, 200, 50, 80, 75, 70, 60, 95, 80, 30, 110});
    tabella->setColumnHidden(0, false);
    NVTabella::adatta(tabella, {{0, {QStringLiteral("9999999999")}},
                                {4, NVMisure::misure()},
                                {5, NVTabella::importi()},
                                {colonnaPrezzoAcquisto, NVTabella::importi()},
                                {colonnaIvaAcquisto, {QStringLiteral("100")}},
                                {colonnaAcquistoIvato, NVTabella::importi()}});
    // Connected last: creaFiltri() ticks checkCampi before the table is built, and with the signal
    // already connected hideCampi() would run on a table that does not exist yet.
    collega();
    impostaFinestra(documento.titoloFinestra);
}

void NVDialogPezzi::creaPulsantiLaterali()
{
    pulsanteAggiungiTutti = pulsanteLaterale("pulsanteAggiungiTutti", documento.icona, tr(" Aggiungi tutti"), 298);
    pulsanteAggiungiSelezionato =
        pulsanteLaterale("pulsanteAggiungiSelezionato", documento.icona, tr(" Aggiungi selezionato"), 332);
    creaChiudi();
}

void NVDialogPezzi::creaRicerca()
{
    // A scanned code arrives whole; the search refuses one that is no label's.
    editCodiceBarre =
        campoRicerca("editCodiceBarre", tr("<b>Codice a barre</b>"), QRect(0, 15, 100, 24), QRect(98, 15, 96, 24), 0);
    QPalette giallo = editCodiceBarre->palette();
    giallo.setColor(QPalette::Base, QColor(255, 255, 153));
    editCodiceBarre->setPalette(giallo);
    editArticolo = campoRicerca("editArticolo", tr("Art."), QRect(228, 45, 80, 24), QRect(248, 45, 55, 24), 255);
    editDescrizione =
        campoRicerca("editDescrizione", tr("Descr."), QRect(308, 45, 80, 24), QRect(343, 45, 250, 24), 255);
    editMisura = campoRicerca("editMisura", tr("Misura"), QRect(5, 75, 80, 24), QRect(45, 75, 45, 24), 20);
    editPrezzo = campoRicerca("editPrezzo", tr("Prezzo"), QRect(95, 75, 80, 24), QRect(135, 75, 70, 24), 0);
}

// "Visualizza" with its one choice, the sale or load dates, and the checks.
void NVDialogPezzi::creaFiltri()
{
    etichetta(gruppoRicerca, tr("Visualizza"), QRect(5, 45, 80, 24));
    comboStato = new QComboBox(gruppoRicerca);
    comboStato->setObjectName(QStringLiteral("comboStato"));
    comboStato->setGeometry(60, 45, 160, 24);
    // The state travels as the item's data, apart from its caption. istruzioneRicerca() and
    // erroreFiltri() compare that data with documento.stato to decide whether the dates count.
    comboStato->addItem(documento.voceStato, documento.stato);
    // The second date field is placed 114 pixels to the right of the first, so both follow
    // geometriaDal. The captions "dal" and "al" have fixed positions and do not move with them.
    const QRect dal = documento.geometriaDal;
    etichetta(gruppoRicerca, tr("dal"), QRect(343, 15, 80, 24));
    dataDal = creaData(gruppoRicerca, "dataDal", dal);
    etichetta(gruppoRicerca, tr("al"), QRect(462, 15, 80, 24));
    dataAl = creaData(gruppoRicerca, "dataAl", dal.translated(114, 0));
    // Its caption ends clear of "dal".
    checkNoData = creaCheck(gruppoRicerca, "checkNoData", tr("Disattiva ricerca per data"), QRect(198, 15, 145, 24));
    checkCampi = creaCheck(gruppoRicerca, "checkCampi", tr("Mostra campi"), QRect(210, 75, 150, 24));
    checkCampi->setChecked(true);
}

void NVDialogPezzi::collega()
{
    for (QLineEdit* campo : {editCodiceBarre, editArticolo, editDescrizione, editMisura, editPrezzo})
        connect(campo, &QLineEdit::returnPressed, this, qOverload<>(&NVDialogPezzi::visMagazzino));
    connect(pulsanteCerca, &QPushButton::clicked, this, qOverload<>(&NVDialogPezzi::visMagazzino));
    // Switching the date filter searches again at once. The check box passes its state, hence the
    // int overload; the other connections take the one without arguments.
    connect(checkNoData, &QCheckBox::stateChanged, this, qOverload<int>(&NVDialogPezzi::visMagazzino));
    connect(checkCampi, &QCheckBox::stateChanged, this, &NVDialogPezzi::hideCampi);
    connect(pulsanteAzzera, &QPushButton::clicked, this, &NVDialogPezzi::resRicerca);
    connect(pulsanteOggi, &QPushButton::clicked, this, &NVDialogPezzi::settaOggi);
    connect(pulsanteAggiungiTutti, &QPushButton::clicked, this, &NVDialogPezzi::addAll);
    connect(pulsanteAggiungiSelezionato, &QPushButton::clicked, this, &NVDialogPezzi::addSelection);
}

void NVDialogPezzi::resRicerca()
{
    dataDal->setDate(NVTempo::oggi());
    dataAl->setDate(NVTempo::oggi());
    for (QLineEdit* campo : {editCodiceBarre, editArticolo, editDescrizione, editMisura, editPrezzo})
        campo->clear();
    // Unticking the box starts a search if it was ticked, so this comes after the dates and the
    // texts are reset: the search then runs on the cleared filters. If the box was already clear,
    // nothing is searched and the list stays as it was.
    checkNoData->setChecked(false);
    checkCampi->setChecked(true);
}

void NVDialogPezzi::settaOggi()
{
    dataDal->setDate(NVTempo::oggi());
    dataAl->setDate(NVTempo::oggi());
    // The dates are set first for the same reason as in resRicerca(): a box that was ticked starts
    // a search here, which has to find today's date in both fields.
    checkNoData->setChecked(false);
}

void NVDialogPezzi::hideCampi(int stato)
{
    // Columns 6 to 9 are colour, `fondo`, `tacco` and season. A state of 0 is Qt::Unchecked, so
    // clearing the box hides them.
    for (int c = 6; c <= 9; ++c)
        tabella->setColumnHidden(c, stato == 0);
}

// The purchase prices show only once the main window's password was given.
bool NVDialogPezzi::prezziAcquistoVisibili() const
{
    // With no form, or a form whose parent is not an NVFinestra, the answer is false and the
    // purchase columns stay hidden.
    const QWidget* form = modulo();
    const auto* finestra = form ? qobject_cast<NVFinestra*>(form->parentWidget()) : nullptr;
    return finestra && finestra->passwordChecked();
}

// Each filled filter adds one condition and all are joined with AND, so an empty field does not
// narrow the search. It reads the date fields as they stand, so erroreFiltri() must have run
// before it to take what was typed in them.
QString NVDialogPezzi::istruzioneRicerca() const
{
    QStringList condizioni;
    // The label's code is turned into the piece's key, so a scan finds one exact piece. A field
    // holding just spaces counts as empty.
    if (!editCodiceBarre->text().trimmed().isEmpty())
        condizioni << QStringLiteral("articoloID=") + sqlValore(NVVendita::chiaveDaCodice(editCodiceBarre->text()));
    // Article and description match anywhere in the text: "12" finds "A120" as well as "12". The
    // size further down is compared whole.
    if (!editArticolo->text().isEmpty())
        condizioni << QStringLiteral("codice LIKE '%") + escapeLike(editArticolo->text()) + QStringLiteral("%'");
    if (!editDescrizione->text().isEmpty())
        condizioni << QStringLiteral("descrizione LIKE '%") + escapeLike(editDescrizione->text()) +
                          QStringLiteral("%'");
    if (!editMisura->text().isEmpty())
        condizioni << QStringLiteral("misura=") + sqlValore(editMisura->text());
    const QString prezzo = NVFiltroImporto::condizione(QStringLiteral("prezzo_pub"), editPrezzo->text());
    if (!prezzo.isEmpty())
        condizioni << prezzo;
    const QString stato = comboStato->currentData().toString();
    condizioni << condizioniDocumento(stato);
    // Both ends are included: from 1 to 15 March 2026 gives >= '2026-03-01' AND <= '2026-03-15'.
    // The dates are written year first for the database, whatever format the fields display.
    if (stato == documento.stato && !checkNoData->isChecked())
        condizioni << QLatin1Char('(') + documento.colonnaData + QStringLiteral(" >= ") +
                          sqlValore(dataDal->date().toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral(" AND ") +
                          documento.colonnaData + QStringLiteral(" <= ") +
                          sqlValore(dataAl->date().toString(QStringLiteral("yyyy-MM-dd"))) + QLatin1Char(')');
    // The field order is a contract with visMagazzino(), which reads these twelve fields by
    // position: 0 is the key, 10 the purchase price and 11 its VAT rate.
    return QStringLiteral("SELECT articoloID,codice,descrizione,fornitori.nome,misura,prezzo_pub,colore,fondo,tacco,"
                          "stagione,prezzo,iva FROM articoli,fornitori WHERE ") +
           condizioni.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY articoli.ts");
}

// A bar code that is no label's, a price that is no amount, or a date of the
// range that names no day, finds nothing rather than other pieces.
QString NVDialogPezzi::erroreFiltri()
{
    QString errore = NVVendita::erroreCodice(editCodiceBarre->text());
    if (errore.isEmpty())
        errore = NVFiltroImporto::rifiuto(tr("Prezzo"), editPrezzo->text());
    // The dates are asked only when the search will use them. Asking is not neutral: erroreData()
    // tells a dropped text once and then forgets it, so asking while the filter is off would use
    // up the warning.
    if (!errore.isEmpty() || comboStato->currentData().toString() != documento.stato || checkNoData->isChecked())
        return errore;
    // This call also turns a date still being typed into the field's date, which
    // istruzioneRicerca() then reads.
    return NVCampoData::erroreIntervallo(dataDal, dataAl);
}

void NVDialogPezzi::visMagazzino()
{
    // Emptied before the checks, so a refused filter or a failed query does not leave the rows of
    // an earlier search on screen, ready to be added.
    tabella->setRowCount(0);
    const QString errore = erroreFiltri();
    if (!errore.isEmpty()) {
        NVModale::mostra(msgInfo, errore);
        return;
    }
    // Read again at each search, because the password may have been given since the last one.
    const bool acquisto = prezziAcquistoVisibili();
    for (int c : {colonnaPrezzoAcquisto, colonnaIvaAcquisto, colonnaAcquistoIvato})
        tabella->setColumnHidden(c, !acquisto);
    NVRisultato r = sql->query(istruzioneRicerca());
    // A failed query ends here, before the "nothing found" message, which would be untrue.
    if (!r)
        return;
    // Pieces already on the form are left out of the list. Without a form the set is empty and
    // every piece found is listed.
    const QSet<QString> nelModulo = modulo() ? modulo()->pezziNelModulo() : QSet<QString>();
    // With sorting on, the table could move a row as soon as the cell in the sorted column is set,
    // and the remaining cells would land on another piece's row.
    tabella->setSortingEnabled(false);
    while (r.prossima()) {
        if (nelModulo.contains(r.campo(0)))
            continue;
        const int riga = tabella->rowCount();
        tabella->insertRow(riga);
        tabella->setRowHeight(riga, 18);
        for (int c = 0; c < 12; ++c)
            tabella->setItem(riga, c, creaItem(r.campo(c), c < 10 ? Qt::AlignLeft : Qt::AlignRight));
        // The price with VAT is worked out in cents from fields 10 and 11 of the same record, then
        // written back as an amount.
        const NVTotaliFattura::Riga acq = NVTotaliFattura::leggi(r.campo(10), r.campo(11));
        tabella->setItem(riga, colonnaAcquistoIvato,
                         creaItem(NVDenaro::testo(NVGuadagno::acquistoIvato(acq.centesimi, acq.iva)), Qt::AlignRight));
    }
    tabella->setSortingEnabled(true);
    // The cursor returns to the bar code, ready for the next scan.
    editCodiceBarre->setFocus(Qt::OtherFocusReason);
    // The rows are counted after the form's own pieces were skipped, so the message also appears
    // when every piece found is already on the document.
    if (tabella->rowCount() == 0)
        NVModale::mostra(msgInfo, tr("Nessun articolo trovato!"));
}

void NVDialogPezzi::visMagazzino(int stato)
{
    // The state is not needed: istruzioneRicerca() asks the check box itself.
    Q_UNUSED(stato)
    visMagazzino();
}

QString NVDialogPezzi::testo(int riga, int colonna) const
{
    // A cell that was not filled has no item; it reads as an empty text instead of a null pointer.
    const QTableWidgetItem* item = tabella->item(riga, colonna);
    return item ? item->text() : QString();
}

// Copies the row as text, hidden columns included, with the key at position 0. The copy stays
// valid when a new search empties the table, which a reservation waiting in `sospese` relies on.
QStringList NVDialogPezzi::celle(int riga) const
{
    QStringList testi;
    for (int c = 0; c < tabella->columnCount(); ++c)
        testi << testo(riga, c);
    return testi;
}

namespace {

QString etichettaPezzo(const QString& chiave)
{
    // Messages show the key padded to ten digits: "123" becomes "0000000123". A longer key is left
    // whole.
    return chiave.rightJustified(10, QLatin1Char('0'));
}

NVScrittura::Descrizione descrizionePrenotazione(const QString& chiave)
{
    return {NVDialogPezzi::tr("La prenotazione dell'articolo %1").arg(etichettaPezzo(chiave)), true};
}

} // namespace

// Reserves the piece of a row of the list, with a token of its own, and
// appends it to the form. An answer lost is looked up at once; while it is
// unknown the piece waits, not added, for the form's next action.
NVDialogPezzi::Aggiunta NVDialogPezzi::aggiungi(int riga)
{
    const QStringList valori = celle(riga);
    const QString chiave = valori.value(0);
    NVScrittura scrittura(QStringLiteral("articoli"), QStringLiteral("articoloID"));
    scrittura.nonElencare();
    scrittura.nuovoRecord(chiave);
    // Set inside the lambda and read after it: the refused verdict alone does not tell a piece
    // already taken from a database error.
    bool inUso = false;
    const NVScrittura::Verdetto verdetto =
        scrittura.scrivi(sql->getImpostazioni(), descrizionePrenotazione(chiave), [&](const NVEsito& esito) {
            sql->rawScrivi(documento.prenota(chiave, esito.assegnazione()), esito.registrazioneSeScritta(chiave));
            // The lost answer is tested before the error. Taken for a plain error, it would be
            // reported as a refusal, although the piece may be reserved by now.
            if (sql->isScritturaIgnota())
                return NVScrittura::Invio::ignota(sql->marcatoreEsitoIgnoto(), chiave);
            // isErrore(0) means that no error occurred.
            if (!sql->isErrore(0)) {
                sql->riportaErrore();
                return NVScrittura::Invio::rifiutata();
            }
            // The statement must change exactly one row. With no error and another count, the
            // piece could not be reserved, so it is reported as in use.
            inUso = sql->getRighe() != 1;
            return inUso ? NVScrittura::Invio::rifiutata() : NVScrittura::Invio::eseguita(chiave);
        });
    switch (verdetto) {
    // In these three verdicts the reservation stands, so the piece goes on the form; this is the
    // one place where a new reservation does so at once.
    case NVScrittura::Verdetto::scritta:
    case NVScrittura::Verdetto::giaScritta:
    case NVScrittura::Verdetto::corretta:
        aggiungiAlModulo(valori);
        return Aggiunta::fatta;
    case NVScrittura::Verdetto::rifiutata:
        return inUso ? Aggiunta::inUso : Aggiunta::fallita;
    case NVScrittura::Verdetto::nonScritta:
        NVModale::mostra(msgInfo, tr("Il server del database non ha risposto e l'articolo %1 non è stato "
                                     "riservato: non è stato aggiunto.\nRiprova tra qualche istante.")
                                      .arg(etichettaPezzo(chiave)));
        break;
    case NVScrittura::Verdetto::ignota:
        // The write itself is kept with the cells, so that regola() can ask later how this same
        // attempt ended. The token starts empty, meaning that the outcome is still unknown.
        sospese.append({chiave, valori, scrittura, false, QString()});
        NVModale::mostra(msgInfo,
                         tr("Il server del database ha ricevuto la prenotazione dell'articolo %1 ma non ha "
                            "risposto: non si sa ancora se è stato riservato.\nIl programma lo controlla alla "
                            "prossima operazione su questo documento: se risulta riservato viene aggiunto alle "
                            "righe, altrimenti torna tra gli articoli da aggiungere.")
                             .arg(etichettaPezzo(chiave)));
        break;
    default:
        // A new reservation has no earlier attempt to find.
        break;
    }
    return Aggiunta::fallita;
}

// Tries to settle each waiting reservation and keeps those that regola() answers false for. With
// `chiusura` the pieces are no longer wanted: those found reserved are given back, and the notices
// are returned to the caller instead of being shown here.
QStringList NVDialogPezzi::regolaPrenotazioni(bool chiusura)
{
    QList<Prenotazione> restano;
    QStringList avvisi;
    bool aggiunte = false;
    for (Prenotazione p : std::as_const(sospese)) {
        // Once abandoned, a reservation stays so in later calls, even when they pass false: a
        // piece being given back does not return to the document.
        p.abbandonata = p.abbandonata || chiusura;
        if (!regola(p, avvisi, aggiunte))
            restano << p;
    }
    // The list is replaced before the form is refreshed and the messages appear, so from here on
    // it holds just the reservations still open.
    sospese = restano;
    if (aggiunte)
        moduloAggiornato();
    if (!chiusura)
        for (const QString& avviso : std::as_const(avvisi))
            NVModale::mostra(msgInfo, avviso);
    return chiusura ? avvisi : QStringList();
}

// Answers true when the reservation is settled and can be forgotten, false when it must be tried
// again. It works in two steps: find out whether the piece was reserved, then add it to the form
// or, if abandoned, give it back. `aggiunta` is set when a row was appended, so the caller
// refreshes the form once for all of them.
bool NVDialogPezzi::regola(Prenotazione& p, QStringList& avvisi, bool& aggiunta)
{
    const QString codice = etichettaPezzo(p.chiave);
    // A token already present means that an earlier call found the reservation made but could not
    // give it back. The lookup is skipped and only the giving back is repeated.
    if (p.gettone.isEmpty()) {
        switch (p.scrittura.precedente(sql->getImpostazioni())) {
        case NVScrittura::Verdetto::giaScritta:
            // Kept in the record, since restituita() needs it to recognise this reservation on the
            // piece, now or at a later call.
            p.gettone = p.scrittura.versione();
            break;
        case NVScrittura::Verdetto::ignota:
            avvisi << (p.abbandonata ? tr("Non si sa ancora se la prenotazione dell'articolo %1 è avvenuta: il "
                                          "server non ha ancora risposto.\nSe è avvenuta, il programma rimette "
                                          "l'articolo a disposizione al prossimo avvio.")
                                     : tr("Non si sa ancora se la prenotazione dell'articolo %1 è avvenuta: il "
                                          "server non ha ancora risposto.\nIl programma lo controlla di nuovo "
                                          "alla prossima operazione su questo documento."))
                          .arg(codice);
            return false;
        case NVScrittura::Verdetto::scaduta:
            // The outcome can no longer be learnt, so the reservation leaves the list: asking
            // again would not help.
            avvisi << tr("Non si può più sapere se la prenotazione dell'articolo %1, rimasta senza risposta, è "
                         "avvenuta: l'articolo non è stato aggiunto.\nSe è avvenuta, il programma rimette "
                         "l'articolo a disposizione al prossimo avvio.")
                          .arg(codice);
            return true;
        default:
            avvisi << tr("La prenotazione dell'articolo %1, rimasta senza risposta, non è avvenuta: l'articolo "
                         "non è stato aggiunto.\nSe serve, aggiungilo di nuovo.")
                          .arg(codice);
            return true;
        }
    }
    // Reached with the reservation known to have been made; what remains is whether the document
    // still wants the piece.
    if (p.abbandonata)
        return restituita(p, avvisi);
    aggiungiAlModulo(p.celle);
    aggiunta = true;
    avvisi << tr("La prenotazione dell'articolo %1, rimasta senza risposta, era avvenuta: l'articolo è stato "
                 "aggiunto alle righe.")
                  .arg(codice);
    return true;
}

// Only while the piece carries the reservation's token: what another
// workstation made of it since is left alone. Given back, it is told as
// such; not given back now, it is tried again at the next call.
bool NVDialogPezzi::restituita(const Prenotazione& p, QStringList& avvisi)
{
    // seMarcato() ties the freeing statement to the token, which is why regola() obtains the token
    // before calling this.
    sql->rawEsegui(NVPezzi::seMarcato(documento.libera(p.chiave), p.gettone).toUtf8().toStdString(), false);
    const QString codice = etichettaPezzo(p.chiave);
    if (!sql->isErrore(0)) {
        avvisi << tr("La prenotazione dell'articolo %1, rimasta senza risposta, era avvenuta, ma l'articolo non "
                     "è stato rimesso a disposizione ora: il programma lo fa al prossimo avvio.")
                      .arg(codice);
        // False keeps the record in `sospese` with its token, so the next call goes straight to
        // this statement.
        return false;
    }
    avvisi << tr("La prenotazione dell'articolo %1, rimasta senza risposta, era avvenuta: il documento è stato "
                 "lasciato senza l'articolo, che è stato rimesso a disposizione.")
                  .arg(codice);
    return true;
}

void NVDialogPezzi::addSelection()
{
    // Waiting reservations are settled first, so their outcome is known and told before a new
    // piece is reserved.
    regolaPrenotazioni(false);
    const int riga = tabella->currentRow();
    // currentRow() is -1 when the table has no current cell.
    if (riga < 0) {
        NVModale::mostra(msgInfo, tr("Nessun articolo selezionato"));
        return;
    }
    // The in-use case is the one that aggiungi() leaves to its caller to tell; the other failures
    // have been reported by then.
    if (aggiungi(riga) == Aggiunta::inUso)
        NVModale::mostra(msgInfo, documento.articoloInUso);
    // Searching again takes the piece just added out of the list, since it is now on the form, and
    // drops those that no longer match.
    visMagazzino();
    moduloAggiornato();
}

void NVDialogPezzi::addAll()
{
    regolaPrenotazioni(false);
    if (tabella->rowCount() == 0) {
        NVModale::mostra(msgInfo, tr("Nessun articolo da inserire"));
        return;
    }
    int rifiutati = 0;
    // The rows stay in place during the loop because the search is repeated only after it, so r
    // keeps pointing at the next piece to try.
    for (int r = 0; r < tabella->rowCount(); ++r) {
        const Aggiunta esito = aggiungi(r);
        // Pieces added before the failure stay reserved and on the form: if the third of five
        // fails, the first two are kept and the last two are not tried.
        if (esito == Aggiunta::fallita)
            break;
        // A piece in use does not stop the others. Such pieces are counted and told in one message
        // after the loop.
        if (esito == Aggiunta::inUso)
            ++rifiutati;
    }
    if (rifiutati > 0)
        NVModale::mostra(msgInfo, documento.alcuniInUso);
    visMagazzino();
    // The form is refreshed once after the whole run, not at each piece.
    moduloAggiornato();
}
