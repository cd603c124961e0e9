/*
 * Runs the stock screen: a search box whose filters become one listing, the totals of the listed
 * rows, and the buttons that act on the selection. Nearly every control leads to elenca(), which
 * refills the suppliers, fits the buttons to the chosen state, checks the filters, loads the table
 * and then recomputes totals and profit. The flag prezziNascosti is shared by the query, the table
 * columns and the totals bar, so that purchase prices appear in all of them or in none. It changes
 * in mostraPrezzi(), which lists again when rows are already on screen.
 */
#include "NVScarico.h"

#include "NVBarraInfo.h"
#include "NVDenaro.h"
#include "NVDialogScarica.h"
#include "NVFiltroImporto.h"
#include "NVFinestra.h"
#include "NVListaMagazzino.h"
#include "NVModale.h"
#include "NVModelloMagazzino.h"
#include "NVPassword.h"
#include "NVTabellaMagazzino.h"
#include "NVTempo.h"
#include "NVVendita.h"
#include "NVsql.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The size is fixed at 80 by 24; a longer text needs a resize by the caller, as the bar code label
// does.
QLabel* etichetta(const QString& testo, int x, int y, QWidget* parent)
{
    auto* label = new QLabel(testo, parent);
    label->setGeometry(x, y, 80, 24);
    return label;
}

// The object name is set so that the field can be found by name, and lunghezza caps what can be
// typed or pasted.
QLineEdit* campo(const char* nome, int x, int y, int w, int lunghezza, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(nome));
    edit->setGeometry(x, y, w, 24);
    edit->setMaxLength(lunghezza);
    return edit;
}

// The icon path is relative, so it resolves against the program's working directory. The position
// is left to the caller or to ridimensiona().
QPushButton* pulsante(const char* nome, const QString& testo, const char* icona, QWidget* parent)
{
    auto* p = new QPushButton(QIcon(QStringLiteral("pic/%1.png").arg(QLatin1String(icona))), testo, parent);
    p->setObjectName(QLatin1String(nome));
    return p;
}

QAction* azione(const char* nome, const QString& testo, const char* icona, QObject* parent)
{
    auto* a = new QAction(QIcon(QStringLiteral("pic/%1.png").arg(QLatin1String(icona))), testo, parent);
    a->setObjectName(QLatin1String(nome));
    return a;
}

// Both ends of the date range start at today, so a first search with dates on covers the current
// day alone.
NVCampoData* campoData(const char* nome, int x, QWidget* parent)
{
    auto* d = new NVCampoData(NVTempo::oggi(), parent);
    d->setObjectName(QLatin1String(nome));
    d->setGeometry(x, 75, 90, 24);
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    return d;
}

} // namespace

NVScarico::NVScarico(QWidget* parent) : QWidget(parent)
{
    // Null when the parent is not an NVFinestra, so check it before use.
    finestra = qobject_cast<NVFinestra*>(parent);
    sql = new NVsql(this);
    sqlCassa = new NVsql(this);
    sqlTabelle = new NVsql(this);
    dialogScarica = new NVDialogScarica(parent);
    dialogScarica->setObjectName(QStringLiteral("dialogScarica"));
    msgInfo = NVModale::creaInfo(this);
    msgAvviso = NVModale::creaAvviso(this);
    msgScegli = NVModale::creaScegli(this);
    msgErrore = NVModale::creaErrore(this);
    creaRicerca();
    creaPulsanti();
    tabella = new NVTabellaMagazzino(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    barraInfo = new NVBarraInfo(this);
    barraInfo->setObjectName(QStringLiteral("barraInfo"));
    // The table, the totals bar and the search box must exist by now, because hiding the prices
    // touches all three. Passing false asks for no password, and with no rows yet nothing is
    // listed.
    hidePrezzo(false);
    creaAzioni();
    // Comes after the widgets and actions are created, since connect() needs the objects, and
    // after their initial values are set, so that setting these does not start a search.
    collega();
    creaModifiche();
    hide();
}

// Builds the filters at fixed positions inside the group box. Their geometry is relative to the
// box, so ridimensiona() moves the box alone.
void NVScarico::creaRicerca()
{
    gruppo = new QGroupBox(tr("Ricerca articoli in magazzino "), this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    etichetta(tr("<b>Codice a barre</b>"), 0, 15, gruppo)->resize(100, 24);
    // A scanned code arrives whole; the listing refuses one that is no label's.
    campoCodice = campo("campoCodice", 98, 15, 130, 32767, gruppo);
    QPalette giallo = campoCodice->palette();
    // Every colour group gets the yellow base, otherwise the field would lose it when the window
    // is inactive or the field disabled.
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        giallo.setColor(static_cast<QPalette::ColorGroup>(g), QPalette::Base, QColor(255, 255, 153));
    campoCodice->setPalette(giallo);
    checkData = new QCheckBox(tr("Disattiva ricerca per data"), gruppo);
    checkData->setObjectName(QStringLiteral("checkData"));
    checkData->setGeometry(238, 15, 150, 24);
    labelGuadagno = new QLabel(tr("Totale guadagno: "), gruppo);
    labelGuadagno->setObjectName(QStringLiteral("labelGuadagno"));
    labelGuadagno->setGeometry(398, 15, 260, 24);
    labelGuadagno->hide();
    etichetta(tr("Fornitore"), 5, 45, gruppo);
    comboFornitori = new QComboBox(gruppo);
    comboFornitori->setObjectName(QStringLiteral("comboFornitori"));
    comboFornitori->setGeometry(56, 45, 144, 24);
    etichetta(tr("Art."), 203, 45, gruppo);
    campoArticolo = campo("campoArticolo", 223, 45, 45, 255, gruppo);
    etichetta(tr("Descr."), 273, 45, gruppo);
    campoDescrizione = campo("campoDescrizione", 308, 45, 110, 255, gruppo);
    etichetta(tr("Misura"), 423, 45, gruppo);
    campoMisura = campo("campoMisura", 463, 45, 35, 20, gruppo);
    etichetta(tr("Prezzo"), 505, 45, gruppo);
    campoPrezzo = campo("campoPrezzo", 545, 45, 60, 32767, gruppo);
    checkCampi = new QCheckBox(tr("Mostra campi"), gruppo);
    checkCampi->setObjectName(QStringLiteral("checkCampi"));
    checkCampi->setGeometry(613, 45, 150, 24);
    checkCampi->setChecked(true);
    etichetta(tr("Visualizza"), 5, 75, gruppo);
    comboStato = new QComboBox(gruppo);
    comboStato->setObjectName(QStringLiteral("comboStato"));
    comboStato->setGeometry(60, 75, 160, 24);
    // The item data are the values of the stato column (0 in stock, 1 sold, 2 returned). The rest
    // of the screen compares these and not the translated texts or the item positions.
    comboStato->addItem(tr("Articoli caricati (giacenze)"), QStringLiteral("0"));
    comboStato->addItem(tr("Articoli scaricati (venduti)"), QStringLiteral("1"));
    comboStato->addItem(tr("Articoli resi (al fornitore)"), QStringLiteral("2"));
    etichetta(tr("dal"), 228, 75, gruppo);
    dataDal = campoData("dataDal", 253, gruppo);
    etichetta(tr("al"), 353, 75, gruppo);
    dataAl = campoData("dataAl", 373, gruppo);
}

// The first four buttons belong to the screen and get their place in ridimensiona(); the last
// three belong to the search box and are placed here.
void NVScarico::creaPulsanti()
{
    pulsanteScarica = pulsante("pulsanteScarica", tr("Scarica"), "scarico", this);
    pulsanteScarica->setIconSize(QSize(32, 32));
    pulsanteReso = pulsante("pulsanteReso", tr("Rendi merce"), "reso", this);
    pulsanteReso->setIconSize(QSize(23, 23));
    pulsanteVisualizza = pulsante("pulsanteVisualizza", tr("Visualizza"), "edit", this);
    pulsanteCancella = pulsante("pulsanteCancella", tr("Cancella"), "delete", this);
    pulsanteOggi = pulsante("pulsanteOggi", QString(), "calendar", gruppo);
    pulsanteOggi->setGeometry(468, 75, 24, 24);
    pulsanteAzzera = pulsante("pulsanteAzzera", tr("Azzera"), "no_search", gruppo);
    pulsanteAzzera->setGeometry(503, 83, 96, 24);
    pulsanteCerca = pulsante("pulsanteCerca", tr("Cerca"), "search", gruppo);
    pulsanteCerca->setGeometry(601, 83, 96, 24);
}

void NVScarico::creaAzioni()
{
    azioneModificaTutti =
        azione("azioneModificaTutti", tr("Modifica tutti gli articoli selezionati"), "edit_all", this);
    azioneEtichette = azione("azioneEtichette", tr("Stampa etichette articoli selezionati"), "etichetta", this);
    azioneStampa = azione("azioneStampa", tr("Stampa magazzino"), "tabulati", this);
    azioneVisualizza = azione("azioneVisualizza", tr("Visualizza articolo selezionato"), "edit", this);
    azioneCancella = azione("azioneCancella", tr("Cancella articolo selezionato"), "delete", this);
    azioneSelezionaTutto = azione("azioneSelezionaTutto", tr("Seleziona tutto"), "select_all", this);
}

void NVScarico::collega()
{
    // The lambda drops the checked flag that clicked() carries, so it does not arrive as an
    // argument of scaricaMerce().
    connect(pulsanteScarica, &QPushButton::clicked, this, [this] { scaricaMerce(); });
    connect(pulsanteReso, &QPushButton::clicked, this, &NVScarico::resoMerce);
    connect(pulsanteCancella, &QPushButton::clicked, this, &NVScarico::delMagazzino);
    connect(azioneCancella, &QAction::triggered, this, &NVScarico::delMagazzino);
    connect(azioneSelezionaTutto, &QAction::triggered, this, &NVScarico::selAllMagazzino);
    connect(pulsanteOggi, &QPushButton::clicked, this, &NVScarico::settaOggi);
    // activated() fires on a choice by the user and not on setCurrentIndex(). This matters for the
    // suppliers: elenca() refills that combo each time, and a signal sent on any index change
    // would start the listing again from inside itself.
    connect(comboStato, &QComboBox::activated, this, qOverload<int>(&NVScarico::visMagazzino));
    connect(comboFornitori, &QComboBox::activated, this, qOverload<int>(&NVScarico::visMagazzino));
    connect(pulsanteCerca, &QPushButton::clicked, this, qOverload<>(&NVScarico::visMagazzino));
    connect(pulsanteAzzera, &QPushButton::clicked, this, &NVScarico::resRicerca);
    for (QLineEdit* edit : {campoCodice, campoArticolo, campoDescrizione, campoMisura, campoPrezzo})
        connect(edit, &QLineEdit::returnPressed, this, qOverload<>(&NVScarico::visMagazzino));
    // Unlike activated(), stateChanged() also fires when code changes the box, so settaOggi() and
    // resRicerca() start a listing when they untick it, and none when it was already unticked.
    connect(checkData, &QCheckBox::stateChanged, this, qOverload<int>(&NVScarico::visMagazzino));
    connect(checkCampi, &QCheckBox::stateChanged, this, &NVScarico::hideCampi);
    connect(azioneModificaTutti, &QAction::triggered, this, &NVScarico::editAllMagazzino);
}

// Lays the screen out from the window's size, with the lower part anchored to the bottom. With h =
// 600 the screen is 530 high, the table takes 356, the totals bar sits at 356 and the search box
// runs from 378 to 488.
void NVScarico::ridimensiona(int w, int h)
{
    setGeometry(0, 61, w, h - 70);
    tabella->setGeometry(0, 0, w, h - 244);
    barraInfo->setGeometry(0, h - 244, 800, 24);
    gruppo->setGeometry(2, h - 222, 700, 110);
    pulsanteScarica->setGeometry(704, h - 213, 96, 49);
    // Same rectangle as pulsanteScarica: adattaAStato() shows one of the two at a time.
    pulsanteReso->setGeometry(704, h - 213, 96, 49);
    pulsanteVisualizza->setGeometry(704, h - 163, 96, 24);
    pulsanteCancella->setGeometry(704, h - 138, 96, 24);
}

void NVScarico::contextMenuEvent(QContextMenuEvent* evento)
{
    // The menu lives only for this call, while the actions belong to the screen and outlast it.
    // exec() returns once the menu is closed.
    QMenu menu(this);
    menu.addAction(azioneModificaTutti);
    menu.addSeparator();
    menu.addAction(azioneEtichette);
    menu.addAction(azioneStampa);
    menu.addSeparator();
    menu.addAction(azioneVisualizza);
    menu.addAction(azioneCancella);
    menu.addSeparator();
    menu.addAction(azioneSelezionaTutto);
    menu.exec(evento->globalPos());
}

// --- selection ---------------------------------------------------------------

int NVScarico::contaSelezionati(int colonna) const
{
    return tabella->contaSelezionati(colonna);
}

int NVScarico::getRigaSelezionata(int colonna) const
{
    return tabella->getRigaSelezionata(colonna);
}

void NVScarico::selAllMagazzino()
{
    tabella->selectAll();
}

// --- search box --------------------------------------------------------------

bool NVScarico::caricaFornitori(const QString& fornitoreID)
{
    comboFornitori->clear();
    comboFornitori->addItem(tr("TUTTI I FORNITORI"), QStringLiteral("0"));
    int scelto = 0;
    if (NVRisultato r = sql->query("SELECT fornitoreID,nome FROM fornitori ORDER BY nome")) {
        while (r.prossima()) {
            comboFornitori->addItem(r.campo(1), r.campo(0));
            if (r.campo(0) == fornitoreID)
                scelto = comboFornitori->count() - 1;
        }
    }
    comboFornitori->setCurrentIndex(scelto);
    // The entry for all suppliers always counts as one, so true means that at least one real
    // supplier was read.
    return comboFornitori->count() > 1;
}

void NVScarico::settaOggi()
{
    // The dates are set before the box is unticked, because unticking it can start the listing at
    // once and that listing reads them.
    dataDal->setDate(NVTempo::oggi());
    dataAl->setDate(NVTempo::oggi());
    checkData->setChecked(false);
}

// Clears the filters but keeps the state chosen in comboStato. Fields and dates go first, since
// unticking checkData can list immediately.
void NVScarico::resRicerca()
{
    dataDal->setDate(NVTempo::oggi());
    dataAl->setDate(NVTempo::oggi());
    for (QLineEdit* edit : {campoCodice, campoArticolo, campoDescrizione, campoMisura, campoPrezzo})
        edit->clear();
    checkData->setChecked(false);
    checkCampi->setChecked(true);
    caricaFornitori(QStringLiteral("0"));
}

// The argument is the check state of the box: 0 is unticked and hides the option columns, any
// other value shows them. The purchase columns start at colonnaAcquisto and are left to
// mostraPrezzi().
void NVScarico::hideCampi(int mostra)
{
    for (int c = NVModelloMagazzino::colonnaOpzioni; c < NVModelloMagazzino::colonnaAcquisto; ++c)
        tabella->setColumnHidden(c, mostra == 0);
}

// --- purchase prices -------------------------------------------------------------

void NVScarico::hidePrezzo(bool mostra)
{
    mostraPrezzi(mostra && passwordGiusta());
}

void NVScarico::mostraPrezzi(bool mostra)
{
    const bool eranoNascosti = prezziNascosti;
    if (mostra) {
        prezziNascosti = false;
        // Stops before the profit column, which also depends on the listed state and is decided by
        // mostraGuadagno() below. Hiding, instead, runs through to the last column.
        for (int c = NVModelloMagazzino::colonnaAcquisto; c < NVModelloMagazzino::colonnaGuadagno; ++c)
            tabella->setColumnHidden(c, false);
        barraInfo->nascondiPrezzi(false);
    } else {
        prezziNascosti = true;
        for (int c = NVModelloMagazzino::colonnaAcquisto; c < NVModelloMagazzino::numColonne; ++c)
            tabella->setColumnHidden(c, true);
        labelGuadagno->hide();
        barraInfo->nascondiPrezzi(true);
    }
    // The listed rows carry purchase prices only while they are shown.
    if (eranoNascosti != prezziNascosti && tabella->rowCount() > 0)
        elenca(false);
    mostraGuadagno(comboStato->currentData().toString());
}

// Copies the texts as the bar displays them and recomputes nothing, so while prices are hidden no
// amount is worked out for the caller.
QStringList NVScarico::totaliAcquisto() const
{
    QStringList totali;
    for (int campo = 2; campo < 5; ++campo)
        totali << barraInfo->valori[campo]->text();
    return totali;
}

// The stored password is read only after the user has typed one; one that
// cannot be read reveals nothing.
bool NVScarico::passwordGiusta()
{
    QInputDialog dialogo(this, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::MSWindowsFixedSizeDialogHint);
    dialogo.setObjectName(QStringLiteral("dialogoPassword"));
    dialogo.setWindowTitle(tr("Inserisci la password"));
    dialogo.setLabelText(tr("Password"));
    dialogo.setTextEchoMode(QLineEdit::Password);
    // Cancelling the dialog skips the check and ends in the same refusal as a wrong password. A
    // failed read of the stored one returns earlier, without that message.
    if (NVModale::esegui(&dialogo) == QDialog::Accepted) {
        NVRisultato r = sql->query("SELECT password FROM pref_varie");
        if (!r)
            return false;
        if (NVPassword::verifica(dialogo.textValue(), r.primoCampo()))
            return true;
    }
    NVModale::mostra(msgAvviso, tr("Password errata, accesso negato!"));
    return false;
}

// --- listing -------------------------------------------------------------------

void NVScarico::visMagazzino(int)
{
    visMagazzino();
}

void NVScarico::visMagazzino()
{
    elenca(true);
}

// The single path of every listing. With avvisa false an empty result is not announced, but
// refused filters are still reported.
void NVScarico::elenca(bool avvisa)
{
    // Refilled on each listing so that suppliers added or renamed meanwhile appear, with the
    // current choice passed back in to survive the refill.
    caricaFornitori(comboFornitori->currentData().toString());
    const QString stato = comboStato->currentData().toString();
    // Done before the filters are checked, so the buttons match the chosen state even when the
    // search is refused.
    adattaAStato(stato);
    const QString errore = erroreFiltri();
    if (!errore.isEmpty()) {
        // Rows and totals are emptied before the message opens, so the user does not see old
        // results behind it.
        tabella->modello()->svuota();
        aggiornaTotali();
        NVModale::mostra(msgAvviso, errore);
        mostraGuadagno(stato);
        return;
    }
    // A listing that could not be read (its error has been shown) lists
    // nothing and totals nothing: the old rows would not answer the filters
    // and the state now chosen.
    const bool letto = tabella->modello()->carica(*sql, istruzioneLista(), !prezziNascosti);
    if (!letto)
        tabella->modello()->svuota();
    aggiornaTotali();
    // Follows the load, because the profit label is computed from the rows now in the model.
    mostraGuadagno(stato);
    if (!letto)
        return;
    campoCodice->setFocus();
    if (avvisa && tabella->rowCount() == 0)
        NVModale::mostra(msgInfo, tr("Nessun articolo trovato!"));
}

// A bar code that is no label's, a price that is no amount, or a date of the
// range that names no day, finds nothing rather than other pieces.
QString NVScarico::erroreFiltri()
{
    QString errore = NVVendita::erroreCodice(campoCodice->text());
    if (errore.isEmpty())
        errore = NVFiltroImporto::rifiuto(tr("Prezzo"), campoPrezzo->text());
    // The first refusal found is the one reported. The date range is checked last and only while
    // the date search is on, so an invalid date does not block a search that ignores it.
    if (!errore.isEmpty() || checkData->isChecked())
        return errore;
    return NVCampoData::erroreIntervallo(dataDal, dataAl);
}

QString NVScarico::istruzioneLista() const
{
    NVListaMagazzino::Filtri f;
    // Only the bar code is trimmed here; the other texts go on exactly as typed.
    f.codice = campoCodice->text().trimmed();
    f.articolo = campoArticolo->text();
    f.descrizione = campoDescrizione->text();
    f.misura = campoMisura->text();
    f.prezzo = campoPrezzo->text();
    f.fornitoreID = comboFornitori->currentData().toString();
    f.stato = comboStato->currentData().toString();
    // The box reads "disable", so a tick means no date condition.
    f.conData = !checkData->isChecked();
    f.dal = dataDal->date();
    f.al = dataAl->date();
    // Purchase prices are not requested from the database while they are hidden, so showing them
    // requires a new listing.
    f.conAcquisto = !prezziNascosti;
    return NVListaMagazzino::istruzione(f);
}

void NVScarico::adattaAStato(const QString& stato)
{
    const bool inMagazzino = stato == QLatin1String("0");
    // Bulk editing is offered for pieces in stock only, in line with
    // NVPezzi::condizioneModifica(), which accepts no other state.
    azioneModificaTutti->setEnabled(inMagazzino);
    pulsanteScarica->setVisible(inMagazzino);
    pulsanteReso->setVisible(!inMagazzino);
    // One button serves both returns: a sold piece given back by the customer, and a piece
    // returned to the supplier that goes back into stock. In state 0 it is hidden, so its text
    // does not matter.
    if (stato == QLatin1String("1"))
        pulsanteReso->setText(tr("Reso cliente"));
    else if (stato == QLatin1String("2"))
        pulsanteReso->setText(tr("Al magazzino"));
}

// Profit needs both conditions, sold pieces listed and purchase prices visible, since it would
// otherwise reveal the purchase cost. Call it after either of them changes; the total is computed
// only when it will be shown.
void NVScarico::mostraGuadagno(const QString& stato)
{
    const bool mostra = stato == QLatin1String("1") && !prezziNascosti;
    tabella->setColumnHidden(NVModelloMagazzino::colonnaGuadagno, !mostra);
    if (mostra)
        labelGuadagno->setText(totGuadagno());
    labelGuadagno->setVisible(mostra);
}

// Reads the rows now in the model, so it must run after each load or clearing. The piece count and
// the sale total stay visible whatever the price setting.
void NVScarico::aggiornaTotali()
{
    barraInfo->setValore(numArticoli(), 1);
    barraInfo->setValore(totPrezzi(), 2);
    // Hidden purchase prices are not passed on.
    barraInfo->setValore(prezziNascosti ? QString() : totPrezziAcq(), 3);
    barraInfo->setValore(prezziNascosti ? QString() : totIva(), 4);
    barraInfo->setValore(prezziNascosti ? QString() : totPrezziIvato(), 5);
}

// --- totals --------------------------------------------------------------------

QString NVScarico::numArticoli() const
{
    return QString::number(tabella->rowCount());
}

// Each total is the sum of the cents the rows show; the VAT is the purchase
// prices with VAT less the purchase prices, so that the three add up.
QString NVScarico::totPrezzi() const
{
    return NVDenaro::testo(tabella->modello()->totale(NVModelloMagazzino::colonnaPrezzo));
}

QString NVScarico::totPrezziAcq() const
{
    return NVDenaro::testo(tabella->modello()->totale(NVModelloMagazzino::colonnaAcquisto));
}

// Works on the two column totals and not row by row: 12200 cents with VAT less 10000 without gives
// 2200 cents of VAT.
QString NVScarico::totIva() const
{
    const NVModelloMagazzino* m = tabella->modello();
    return NVDenaro::testo(m->totale(NVModelloMagazzino::colonnaIvato) -
                           m->totale(NVModelloMagazzino::colonnaAcquisto));
}

QString NVScarico::totPrezziIvato() const
{
    return NVDenaro::testo(tabella->modello()->totale(NVModelloMagazzino::colonnaIvato));
}

// The row count stands for pieces sold because mostraGuadagno() asks for this text only when the
// sold state is listed.
QString NVScarico::totGuadagno() const
{
    return tr("Totale guadagno: %1 Euro (%2 pezzi venduti)")
        .arg(NVDenaro::testo(tabella->modello()->totale(NVModelloMagazzino::colonnaGuadagno)))
        .arg(tabella->rowCount());
}
