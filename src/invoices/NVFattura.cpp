/*
 * Runs the invoice form on top of NVModuloDocumento: documento() hands the base class the tables,
 * captions and piece functions, and the overrides add what invoices need. Rows in tabellaRighe are
 * either pieces from articoli, read-only here, or extra rows typed or copied from a service, told
 * apart by a check mark in the key cell. Opening an invoice fills the header, then the rows, then
 * the totals. Removals of stored rows wait in pezziRimossi and extraRimossi until the save, which
 * rewrites header and rows through one NVTransazione and only for the newest invoice.
 */
#include "NVFattura.h"

#include "NVDenaro.h"
#include "NVDialogFattura.h"
#include "NVDialogServizi.h"
#include "NVEscape.h"
#include "NVEsito.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVNumero.h"
#include "NVOrdinamentoSospeso.h"
#include "NVPezzi.h"
#include "NVSqlRecord.h"
#include "NVTabella.h"
#include "NVTempo.h"
#include "NVTransazione.h"
#include "NVsql.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Used for both background and text of an extra row's key cell, so the key it holds cannot be read
// on screen.
const QColor verdeExtra(100, 255, 100);

// The extra-row price as stored: two decimals and a point.
QString prezzoNormale(const QString& testo)
{
    // "12,5" becomes "12.50". A text that is no amount from 0 to the maximum counts as zero, but
    // controllaDati refuses such a row first.
    return NVDenaro::testo(NVNumero::centesimi(testo, 0, NVDenaro::massimo).value_or(0));
}

} // namespace

// Runs while the base class is still being built, so it must not touch any widget or member of the
// form.
NVModuloDocumento::Documento NVFattura::documento()
{
    Documento d;
    d.tabella = QStringLiteral("fatture");
    d.chiave = QStringLiteral("fatturaID");
    // datiTestata() returns its values in this same order, and visFattura reads them back as
    // fields 1 to 5; the three have to change together.
    d.colonneTestata = {QStringLiteral("clienteID"), QStringLiteral("tipologia"), QStringLiteral("scontrino"),
                        QStringLiteral("note"), QStringLiteral("data_fattura")};
    // Under LOCK TABLES a MySQL session can reach only the tables it has locked, so a table newly
    // used by the save has to be added here.
    d.blocco = QStringLiteral("LOCK TABLES fatture WRITE, fatture_elementi_extra WRITE, articoli WRITE, ") +
               NVEsito::bloccoRegistro();
    d.icona = QStringLiteral("pic/fatture_add.png");
    d.inserisci = tr("Inserisci fattura");
    d.inserisciStampa = tr("Inserisci e stampa fattura");
    d.titoloNuovo = tr("Crea nuova fattura ");
    d.titoloVisualizza = tr("Visualizza fattura ");
    d.confermaInserimento = tr("Confermi salvataggio fattura?");
    d.confermaModifica = tr("Confermi modifica fattura?");
    d.nonSalvato = tr("La fattura non è stata salvata.\n");
    d.numeroNonDisponibile = tr("Il numero della fattura non è disponibile.");
    d.inserito = tr("Nuova fattura inserita");
    d.modificato = tr("Fattura modificata e salvata!");
    d.descritto = tr("La fattura n. %1 del %2");
    d.femminile = true;
    d.pezzoNonDisponibile = tr("L'articolo %1 non è più disponibile per la fattura.");
    d.pezzoTolto = tr("L'articolo %1 non è più nella fattura.");
    d.pezziNonDisponibili = tr("Gli articoli %1 non sono più disponibili per la fattura.");
    // From here on the base class gets the functions that act on pieces, so it can place, take
    // back and release them without knowing that the document is an invoice.
    d.colloca = &NVPezzi::collocaInFattura;
    d.riprendiPezzo = &NVPezzi::riprendiPerFattura;
    d.libera = &NVPezzi::liberaFattura;
    d.esci = &NVPezzi::esciDaFattura;
    d.esciDaCancellato = &NVPezzi::esciDaFattureCancellate;
    d.riallinea = &NVPezzi::riallineaFatture;
    return d;
}

NVFattura::NVFattura(QWidget* parent) : NVModuloDocumento(parent, documento())
{
    // Both dialogs are children of the form and live as long as it does; each gets the form at
    // once because it calls back into it when something is picked.
    dialogFattura = new NVDialogFattura(this);
    dialogFattura->setFattura(this);
    dialogServizi = new NVDialogServizi(this);
    dialogServizi->setFattura(this);
    creaCampi();
    creaTotali();
    azioneRigheExtra = new QAction(QIcon(QStringLiteral("pic/fatture_add.png")),
                                   tr("Aggiungi riga personalizzata alla fattura"), this);
    azioneRigheExtra->setObjectName(QStringLiteral("azioneRigheExtra"));
    azioneServizi =
        new QAction(QIcon(QStringLiteral("pic/fatture_add.png")), tr("Aggiungi servizio alla fattura"), this);
    azioneServizi->setObjectName(QStringLiteral("azioneServizi"));
    connect(azioneRigheExtra, &QAction::triggered, this, &NVFattura::addRigheExtra);
    connect(azioneServizi, &QAction::triggered, this, &NVFattura::addRigheExtraServizi);
    // Has to follow creaCampi and creaTotali, since it reads the rows table and writes the totals
    // table they create.
    calcolaTotali();
}

void NVFattura::creaCampi()
{
    auto crea = [this](const char* nome, const QString& icona, const QString& testo) {
        auto* p = new QPushButton(QIcon(icona), testo, this);
        p->setObjectName(QLatin1String(nome));
        return p;
    };
    pulsanteTotali = crea("pulsanteTotali", QStringLiteral("pic/upd.png"), tr("Aggiorna totali"));
    pulsanteStampa = crea("pulsanteStampa", QStringLiteral("pic/printer.png"), tr("Stampa fattura"));
    connect(pulsanteTotali, &QPushButton::clicked, this, &NVFattura::aggiornaTotali);
    creaPulsanti(QRect(284, 50, 24, 24));
    creaSoggetto("comboClienti", tr("Cliente"), 100);
    // A second name for the base class's combo box, so it can be set only after creaSoggetto.
    comboClienti = comboSoggetto;
    etichetta(this, tr("Documento num."), QRect(10, 50, 120, 24));
    editNumero = creaCampo(this, "editNumero", QRect(100, 50, 50, 24), 0);
    // The user cannot type a number here; the form fills it in.
    editNumero->setReadOnly(true);
    etichetta(this, tr("Data"), QRect(157, 50, 30, 24));
    creaData(QRect(185, 50, 92, 24));
    etichetta(this, tr("Tipologia merce"), QRect(315, 50, 100, 24));
    editTipologia = creaCampo(this, "editTipologia", QRect(400, 50, 153, 24), 255);
    etichetta(this, tr("Scontrino num."), QRect(563, 50, 120, 24));
    editScontrino = creaCampo(this, "editScontrino", QRect(643, 50, 150, 24), 255);
    etichetta(this, tr("Annotazioni"), QRect(10, 80, 100, 24));
    editNote = creaCampo(this, "editNote", QRect(100, 80, 693, 24), 1024);
    etichetta(this, tr("Articoli da fatturare"), QRect(10, 100, 120, 24));
    creaTabellaRighe({tr("Codice a barre"), tr("Articolo"), tr("Descrizione"), tr("Quantità"), tr("Prezzo unitario"),
                      tr("IVA(%)"), tr("Prezzo")},
                     {120, 150, 350, 60, 100, 55, 80});
    NVTabella::adatta(tabellaRighe, {{3, {QStringLiteral("100")}},
                                     {4, NVTabella::importi()},
                                     {5, {QStringLiteral("100")}},
                                     {6, NVTabella::importi()}});
}

void NVFattura::creaTotali()
{
    etichetta(this, tr("Totali fattura:"), QRect(10, 350, 120, 24), "etichettaTotali");
    tabellaTotali = new QTableWidget(0, 2, this);
    tabellaTotali->setObjectName(QStringLiteral("tabellaTotali"));
    tabellaTotali->setGeometry(10, 370, 784, 90);
    tabellaTotali->horizontalHeader()->hide();
    tabellaTotali->verticalHeader()->hide();
    tabellaTotali->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabellaTotali->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabellaTotali->setSelectionMode(QAbstractItemView::NoSelection);
    tabellaTotali->setAlternatingRowColors(true);
    tabellaTotali->setColumnWidth(0, 181);
}

void NVFattura::ridimensiona(int w, int h)
{
    NVModuloDocumento::ridimensiona(w, h);
    // Looked up by the object name given in creaTotali and used without a null check, so the two
    // names have to stay equal.
    findChild<QLabel*>(QStringLiteral("etichettaTotali"))->setGeometry(10, h - 232, 65, 24);
    pulsanteTotali->setGeometry(80, h - 232, 110, 24);
    tabellaTotali->setGeometry(10, h - 206, w - 273, 92);
    pulsanteStampa->setGeometry(w - 261, h - 232, 258, 24);
    // With w = 1000 the table is 727 wide and t is 363, so the columns take 283 and 423 and leave
    // 21 pixels free.
    const int t = (w - 273) / 2;
    tabellaTotali->setColumnWidth(0, t - 80);
    tabellaTotali->setColumnWidth(1, t + 60);
}

// --- customers and loading -----------------------------------------------------------

bool NVFattura::caricaClienti(const QString& id)
{
    return caricaSoggetti(QStringLiteral("SELECT * FROM clienti ORDER BY nome"), id);
}

void NVFattura::abilita(bool abilitata)
{
    const QList<QWidget*> widget = {pulsanteTotali,  pulsanteAggiungi, pulsante,   pulsanteInserisciStampa,
                                    pulsanteEscludi, pulsanteOggi,     editNumero, gruppo,
                                    editTipologia,   editScontrino,    editNote,   tabellaRighe};
    for (QWidget* w : widget)
        w->setEnabled(abilitata);
    // The context menu offers these two actions, so disabling them keeps extra rows off an invoice
    // that is only being viewed.
    azioneRigheExtra->setEnabled(abilitata);
    azioneServizi->setEnabled(abilitata);
    // Printing is offered only while the form is locked, when what it shows is the stored invoice
    // and not an edit in progress.
    pulsanteStampa->setVisible(!abilitata);
}

bool NVFattura::visFattura(const QString& id)
{
    NVRisultato r = leggiDocumento(id);
    if (!r)
        return false;
    caricaClienti(r.campo(1));
    editTipologia->setFocus(Qt::OtherFocusReason);
    editTipologia->setText(r.campo(2));
    editScontrino->setText(r.campo(3));
    editNote->setText(r.campo(4));
    // A date editor holds its date within its minimum and maximum, so the range is opened before
    // the stored date goes in; otherwise an old invoice could show a different day.
    apriIntervalloDate();
    editData->setDate(QDate::fromString(r.campo(5), QStringLiteral("yyyy-MM-dd")));
    editNumero->setText(r.campo(8));
    return true;
}

void NVFattura::visRighe(const QString& id)
{
    const QString k = sqlValore(id);
    // Pieces and extra rows come as one list sorted by description. The constant tipo tells them
    // apart, and it also keeps UNION, which drops identical rows, from merging a piece with an
    // extra row that has the same key and texts.
    NVRisultato r = sql->query(
        QStringLiteral(
            "SELECT articoloID,codice,descrizione,prezzo_pub,iva,'0' AS tipo FROM articoli WHERE fatturaID=") +
        k +
        QStringLiteral(" UNION SELECT elementoID AS articoloID,articolo AS codice,descrizione,prezzo AS prezzo_pub,iva,"
                       "'1' AS tipo FROM fatture_elementi_extra WHERE fatturaID=") +
        k + QStringLiteral(" ORDER BY descrizione"));
    tabellaRighe->setRowCount(0);
    // Emptied before the rows are read, so that pieces of the invoice shown earlier are not taken
    // for stored pieces of this one.
    pezziSalvati.clear();
    allineaArticoli(1);
    if (!r) {
        NVModale::mostra(msgInfo, tr("Nessun articolo trovato"));
        calcolaTotali();
        return;
    }
    while (r.prossima()) {
        if (r.campo(5) == QLatin1String("1")) {
            aggiungiExtra(r.campo(0), r.campo(1), r.campo(2), r.campo(3), r.campo(4));
        } else {
            // lasciaRiga looks the key up here to decide between a removal that waits for the save
            // and a piece given back at once.
            pezziSalvati.insert(r.campo(0));
            aggiungiArticolo(r.campo(0), r.campo(1), r.campo(2), r.campo(3), r.campo(4));
        }
    }
    calcolaTotali();
}

void NVFattura::pulisciCampi()
{
    // The empty key means that no particular customer is asked for.
    caricaClienti(QString());
    editTipologia->setFocus(Qt::OtherFocusReason);
    impostaData(NVTempo::oggi()); // the number is proposed afterwards, once
    editTipologia->clear();
    editScontrino->clear();
    editNote->clear();
    svuotaRighe();
    calcolaTotali();
    editNumero->clear();
}

// --- rows ---------------------------------------------------------------------------

void NVFattura::aggiungiCelle(Tipo tipo, const QStringList& celle)
{
    QList<QTableWidgetItem*> items;
    for (int c = 0; c < numColonne; ++c) {
        auto* item = creaItem(celle.value(c), c <= 2 ? Qt::AlignLeft : Qt::AlignRight);
        // A piece's row cannot be edited at all. In an extra row the quantity and the total are
        // fixed too, which leaves code, description, unit price and VAT to type.
        const bool soloSelezione = tipo == Tipo::Articolo || c == 3 || c == colonnaTotale;
        if (soloSelezione) // readable and selectable, so the row can be taken off
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (tipo == Tipo::Extra && c == colonnaChiave) {
            // This mark is what isExtra reads; a piece's key cell must never get one, or the save
            // would treat the piece as an extra row.
            item->setCheckState(Qt::Checked);
            item->setBackground(verdeExtra);
            item->setForeground(verdeExtra);
            // Replaces the flags a new item has, so the user can neither edit the key nor clear
            // the check mark that identifies the row.
            item->setFlags(Qt::NoItemFlags);
        }
        items << item;
    }
    aggiungiRiga(items);
}

void NVFattura::aggiungiArticolo(const QString& chiave, const QString& codice, const QString& descrizione,
                                 const QString& prezzo, const QString& iva)
{
    // A piece is a single item, so its quantity is 1 and its total equals its price from the
    // start.
    aggiungiCelle(Tipo::Articolo, {chiave, codice, descrizione, QStringLiteral("1"), prezzo, iva, prezzo});
}

void NVFattura::aggiungiExtra(const QString& elementoID, const QString& codice, const QString& descrizione,
                              const QString& prezzo, const QString& iva)
{
    // elementoID is empty for a row not stored yet. The total stays empty until calcolaTotali
    // copies the unit price into it.
    aggiungiCelle(Tipo::Extra, {elementoID, codice, descrizione, QStringLiteral("1"), prezzo, iva, QString()});
}

bool NVFattura::isExtra(int riga) const
{
    const QTableWidgetItem* item = tabellaRighe->item(riga, colonnaChiave);
    // An item that never had a check state returns an invalid value here, which converts to 0 and
    // so counts as a piece.
    return item && item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void NVFattura::addRigheExtra()
{
    // The row starts blank, so it is refused at saving until description, price and VAT are filled
    // in.
    aggiungiExtra(QString(), QString(), QString(), QString(), QString());
}

void NVFattura::addRighe()
{
    if (!sezioneTenuta())
        return;
    dialogFattura->setClienteID(getClienteID());
    // Searched again at every opening, so the list does not show pieces from the last time the
    // dialog was used.
    dialogFattura->visMagazzino();
    dialogFattura->setNomeCliente(comboClienti->currentText());
    NVModale::esegui(dialogFattura);
}

void NVFattura::addRigheExtraServizi()
{
    if (!sezioneTenuta())
        return;
    dialogServizi->setClienteID(getClienteID());
    dialogServizi->visServizi();
    dialogServizi->setNomeCliente(comboClienti->currentText());
    NVModale::esegui(dialogServizi);
}

// A piece picked for this invoice is given back at once; a row of the stored
// invoice leaves it only when the edit is saved. A piece on an invoice
// (another workstation's since, or the one a lost save had written, deleted
// since) stays there: the save that inserts the invoice again takes it off
// the deleted one (riprendiPezzi).
void NVFattura::clearRiga()
{
    const int riga = tabellaRighe->currentRow();
    if (riga < 0)
        NVModale::mostra(msgInfo, tr("Nessun articolo selezionato"));
    else if (lasciaRiga(riga))
        tabellaRighe->removeRow(riga);
    // Runs even when no row was removed; lasciaRiga may refuse, and then the row stays and still
    // counts in the totals.
    calcolaTotali();
}

// A row the stored invoice has is taken off by the save; a piece picked for
// this form is given back at once (lasciaPezzo).
bool NVFattura::lasciaRiga(int riga)
{
    const QString chiave = getCella(riga, colonnaChiave, QString());
    if (isExtra(riga)) {
        // A row without a key was never stored, so dropping it from the table is enough; a stored
        // one is deleted by scriviExtra.
        if (!chiave.isEmpty())
            extraRimossi << chiave;
        return true;
    }
    if (pezziSalvati.contains(chiave)) {
        pezziRimossi << chiave;
        return true;
    }
    return lasciaPezzo(NVPezzi::lasciaFattura(chiave));
}

bool NVFattura::allineaArticoli(int modo)
{
    const bool riuscito = NVModuloDocumento::allineaArticoli(modo);
    // Pending deletions belong to the invoice that was on the form. They are dropped whether or
    // not the base call succeeded, or the next save would try to delete rows of another invoice.
    if (modo == 0 || modo == 1)
        extraRimossi.clear();
    return riuscito;
}

// Each row's price and VAT, read while its "Prezzo" takes the unit price. The
// rows hold still meanwhile: with the table sorted by "Prezzo" every write
// would move a row under the loop, counting one twice and skipping another.
QList<NVTotaliFattura::Riga> NVFattura::righeDaSommare()
{
    const NVOrdinamentoSospeso fermo(tabellaRighe);
    QList<NVTotaliFattura::Riga> righe;
    for (int r = 0; r < tabellaRighe->rowCount(); ++r) {
        const QString prezzo = getCella(r, colonnaPrezzo, QString());
        // The unit price is also the row total because the quantity is fixed at 1; the text is
        // copied as typed, even when it is no amount.
        if (QTableWidgetItem* totale = tabellaRighe->item(r, colonnaTotale))
            totale->setText(prezzo);
        righe << NVTotaliFattura::leggi(prezzo, getCella(r, colonnaIva, QString()));
    }
    return righe;
}

void NVFattura::calcolaTotali()
{
    const NVTotaliFattura totali(righeDaSommare());
    const QStringList etichette{tr("Totale quantità"), tr("Totale imponibile (Euro)"), tr("Totale I.V.A. (Euro)"),
                                tr("Totale fattura (Euro)")};
    const QStringList valori{QString::number(totali.quantita()), NVDenaro::testo(totali.imponibile()),
                             NVDenaro::testo(totali.iva()), NVDenaro::testo(totali.totale())};
    // Going through zero rows discards the old items before the four new ones are set.
    tabellaTotali->setRowCount(0);
    tabellaTotali->setRowCount(4);
    for (int r = 0; r < 4; ++r) {
        tabellaTotali->setRowHeight(r, 18);
        tabellaTotali->setItem(r, 0, creaItem(etichette.at(r), Qt::AlignLeft));
        tabellaTotali->setItem(r, 1, creaItem(valori.at(r), Qt::AlignRight));
    }
}

void NVFattura::contextMenuEvent(QContextMenuEvent* evento)
{
    QMenu menu(this);
    menu.addAction(azioneRigheExtra);
    menu.addAction(azioneServizi);
    // exec waits for the choice, so the menu can live on the stack; the actions belong to the form
    // and outlive it.
    menu.exec(evento->globalPos());
}

// --- checks ---------------------------------------------------------------------------

int NVFattura::controllaCella(int riga, int colonna, int codice, bool intero, bool decimale) const
{
    // Returns 0 for a good cell, codice for an empty or malformed one and codice + 100 for one
    // beyond its limit. For the VAT, whose code is 3, "22" gives 0, "abc" or "-1" gives 3 and
    // "150" gives 103.
    const QString testo = getCella(riga, colonna, QString()).trimmed();
    if (testo.isEmpty())
        return codice;
    if (intero) {
        bool ok = false;
        const int valore = testo.toInt(&ok, 10);
        if (!ok || valore < 0)
            return codice;
        if (valore > 100)
            return codice + 100;
    }
    if (decimale) {
        // Read with bounds a thousand times wider than allowed, so that an amount somewhat too
        // high is still recognised as a number: "60000000" gives 102, "too high", and not 2, "not
        // an amount".
        const std::optional<qint64> centesimi =
            NVNumero::centesimi(testo, -NVDenaro::massimo * 1000, NVDenaro::massimo * 1000);
        if (!centesimi || *centesimi < 0)
            return codice;
        if (*centesimi > NVDenaro::massimo)
            return codice + 100;
    }
    // Reached by the description too, which has neither number check; 255 characters pass and 256
    // do not.
    return testo.size() > 255 ? codice + 100 : 0;
}

int NVFattura::controllaRiga(int riga) const
{
    // The first wrong field decides the code, so the user is told about description, price and VAT
    // in that order.
    if (int codice = controllaCella(riga, 2, 1, false, false))
        return codice;
    if (int codice = controllaCella(riga, colonnaPrezzo, 2, false, true))
        return codice;
    return controllaCella(riga, colonnaIva, 3, true, false);
}

bool NVFattura::controllaDati()
{
    if (getClienteID().isEmpty()) {
        NVModale::mostra(msgInfo, tr("Nessun cliente selezionato!"));
        return true;
    }
    if (tabellaRighe->rowCount() == 0) {
        NVModale::mostra(msgInfo, tr("La fattura non ha righe!\nAggiungi almeno un articolo, un servizio o una riga "
                                     "personalizzata."));
        return true;
    }
    // Only extra rows are examined further, since the cells of a piece cannot be typed into.
    return rigaRifiutata();
}

// The first extra row the save would refuse is selected and named, with the
// reason; true when there is one.
bool NVFattura::rigaRifiutata()
{
    int codice = 0;
    int riga = 0;
    // The loop ends on the first code other than 0, so riga still points at the refused row
    // afterwards.
    for (int r = 0; r < tabellaRighe->rowCount() && codice == 0; ++r) {
        if (isExtra(r)) {
            codice = controllaRiga(r);
            riga = r;
        }
    }
    if (codice == 0) {
        tabellaRighe->clearSelection();
        return false;
    }
    tabellaRighe->selectRow(riga);
    NVModale::mostra(msgInfo, messaggioRiga(codice, riga));
    return true;
}

// Every refusal names its row and field; a unit price that is no amount says
// why, in the reader's words.
QString NVFattura::messaggioRiga(int codice, int riga) const
{
    // The limits are given in euros here, hence the division of the maximum, which is kept in
    // cents.
    if (codice == 2)
        return NVNumero::rifiuto(tr("Riga %1, Prezzo unitario").arg(riga + 1), getCella(riga, colonnaPrezzo, QString()),
                                 2, 0.0, NVDenaro::massimo / 100.0);
    const QHash<int, QString> campi{{1, tr("Descrizione")}, {2, tr("Prezzo unitario")}, {3, tr("IVA(%)")}};
    const QHash<int, QString> messaggi{{1, tr("Descrizione vuota, inserire la descrizione!")},
                                       {3, tr("Formato iva errato, correggere iva!")},
                                       {101, tr("Descrizione troppo lunga, massimo 255 caratteri!")},
                                       {102, tr("Prezzo troppo alto, massimo 50.000.000,00.\nCorreggere prezzo!")},
                                       {103, tr("L'IVA può essere massimo 100.\nCorreggere IVA!")}};
    // The remainder gives the field and the whole code the reason: 103 on the second row reads
    // "Riga 2, IVA(%): " followed by the message for 103.
    return tr("Riga %1, %2: ").arg(riga + 1).arg(campi.value(codice % 100)) + messaggi.value(codice);
}

// The totals of the rows as they are, then the same check of every extra row
// as the save's, with the same reason: a row the save would refuse (a price
// or a VAT not typed yet included) is named at once, its row selected.
void NVFattura::aggiornaTotali()
{
    calcolaTotali();
    rigaRifiutata();
}

// --- saving -------------------------------------------------------------------------------

QStringList NVFattura::datiTestata() const
{
    // Same order as colonneTestata in documento(), with the date in the form visFattura parses.
    return {getClienteID(), editTipologia->text(), editScontrino->text(), editNote->text(),
            editData->date().toString(QStringLiteral("yyyy-MM-dd"))};
}

QString NVFattura::rigaExtra(int riga, const QString& chiave, const QStringList& timbro) const
{
    // Values go by position, without column names, so their order has to match the table.
    // Description and VAT are trimmed because the check judged them trimmed, and the price is
    // stored in its normal form.
    return NVSqlRecord::inserisci(QStringLiteral("fatture_elementi_extra"), QStringLiteral("0"),
                                  QStringList{chiave, getClienteID(), getCella(riga, 1, QString()),
                                              getCella(riga, 2, QString()).trimmed(), QStringLiteral("1"),
                                              prezzoNormale(getCella(riga, colonnaPrezzo, QString())),
                                              getCella(riga, colonnaIva, QString()).trimmed(), QStringLiteral("0")} +
                                      timbro);
}

// An extra row not stored yet goes on the invoice `chiave` as well.
void NVFattura::scriviRiga(NVTransazione& t, int riga, const QString& chiave, const QStringList& timbro)
{
    // Pieces go to the base class. An extra row that has a key is passed over, because scriviExtra
    // has already rewritten it and an insert would store it twice.
    if (!isExtra(riga))
        NVModuloDocumento::scriviRiga(t, riga, chiave, timbro);
    else if (getCella(riga, colonnaChiave, QString()).isEmpty())
        t.eseguiUna(rigaExtra(riga, chiave, timbro), tr("Riga non salvata: ") + getCella(riga, 2, QString()));
}

// The newest invoice only, checked again under the lock; rows removed on the
// form leave it now, pieces already on it keep their invoicing moment.
void NVFattura::scriviModifica(NVTransazione& t, const QStringList& timbro)
{
    // Another workstation may have added an invoice since this one was opened, so the check made
    // at opening is not enough.
    NVRisultato ultima = t.query(QStringLiteral("SELECT MAX(fatturaID) FROM fatture"));
    if (t.ok() && ultima.primoCampo() != documentoID)
        t.fallisci(tr("Solo l'ultima fattura inserita può essere modificata."));
    // Read before anything is written, so the set holds the rows as other workstations left them.
    // Stored extra rows are then updated or deleted, and scriviRighe comes last to insert the new
    // ones.
    const QSet<QString> salvati = extraSalvati(t);
    aggiornaTestata(t);
    scriviExtra(t, salvati);
    togliPezziRimossi(t);
    scriviRighe(t, documentoID, timbro);
}

// The extra rows the earlier save stored are not known to the form: they
// are replaced by those it shows, all written as new.
void NVFattura::riprendi(NVTransazione& t)
{
    NVModuloDocumento::riprendi(t);
    t.esegui(QStringLiteral("DELETE FROM fatture_elementi_extra WHERE fatturaID=") + sqlValore(documentoID));
    // Needed together with the DELETE: scriviRiga skips an extra row that still has a key, so
    // without this the rows just deleted would not be written again.
    extraComeNuovi();
}

void NVFattura::extraComeNuovi()
{
    for (int r = 0; r < tabellaRighe->rowCount(); ++r)
        if (isExtra(r))
            tabellaRighe->item(r, colonnaChiave)->setText(QString());
    // With every row now counted as new, no stored row is left for this form to delete.
    extraRimossi.clear();
}

QSet<QString> NVFattura::extraSalvati(NVTransazione& t) const
{
    QSet<QString> salvati;
    NVRisultato extra = t.query(QStringLiteral("SELECT elementoID FROM fatture_elementi_extra WHERE fatturaID=") +
                                sqlValore(documentoID));
    // A failed query leaves the set empty; t.ok() is then false, which also stops the loop in
    // scriviExtra.
    while (t.ok() && extra.prossima())
        salvati.insert(extra.campo(0));
    return salvati;
}

// The stored extra rows still on the form are rewritten, those removed
// deleted.
void NVFattura::scriviExtra(NVTransazione& t, const QSet<QString>& salvati)
{
    for (int r = 0; r < tabellaRighe->rowCount() && t.ok(); ++r) {
        const QString c0 = getCella(r, colonnaChiave, QString());
        // Pieces and new extra rows are left to scriviRiga.
        if (!isExtra(r) || c0.isEmpty())
            continue;
        // An UPDATE that matches no row is not an error in SQL, so a row deleted elsewhere in the
        // meantime would be lost without a word; comparing with the keys just read catches it.
        if (!salvati.contains(c0))
            t.fallisci(tr("Riga non più presente nella fattura: ") + getCella(r, 2, QString()));
        t.esegui(NVSqlRecord::aggiorna(QStringLiteral("fatture_elementi_extra"),
                                       {QStringLiteral("articolo"), QStringLiteral("descrizione"),
                                        QStringLiteral("prezzo"), QStringLiteral("iva")},
                                       {getCella(r, 1, QString()), getCella(r, 2, QString()).trimmed(),
                                        prezzoNormale(getCella(r, colonnaPrezzo, QString())),
                                        getCella(r, colonnaIva, QString()).trimmed()},
                                       QStringLiteral("elementoID"), c0));
    }
    // The condition on fatturaID limits each deletion to rows of this invoice.
    for (const QString& e : std::as_const(extraRimossi))
        t.eseguiUna(QStringLiteral("DELETE FROM fatture_elementi_extra WHERE elementoID=") + sqlValore(e) +
                        QStringLiteral(" AND fatturaID=") + sqlValore(documentoID),
                    tr("Riga non più presente nella fattura."));
}

void NVFattura::mostraElenco()
{
    finestra->visFatture();
}

bool NVFattura::mostraDocumento(const QString& id)
{
    if (!visFattura(id))
        return false;
    // Only after the header has loaded, so a failed read leaves the rows on the form as they were.
    visRighe(id);
    return true;
}

// Edited only while it is the newest invoice, as when it is opened from the
// list.
void NVFattura::apriSalvato(const QString& id)
{
    NVModuloDocumento::apriSalvato(id);
    NVRisultato ultima = sql->query(QStringLiteral("SELECT MAX(fatturaID) FROM fatture"));
    // If the query fails the form is locked as well, as nothing then shows that this is the newest
    // invoice.
    abilita(ultima && ultima.primoCampo() == id);
}

void NVFattura::apriNuovo()
{
    // Undoes the lock an older invoice may have left, which also hides the print button again.
    abilita(true);
    NVModuloDocumento::apriNuovo();
}

// A new invoice may be saved whichever is the newest; its rows of its own
// are written as new ones.
void NVFattura::tieniComeNuovo()
{
    abilita(true);
    // The keys have to be emptied before the save, or scriviRiga would take these rows for stored
    // ones and leave them out of the new invoice.
    extraComeNuovi();
    NVModuloDocumento::tieniComeNuovo();
}
