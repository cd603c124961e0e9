/*
 * Takes goods typed into a grid and loads them into the warehouse. The chosen type decides which
 * size and option columns show and gives each row its VAT and discount. The checks run before
 * totals and before a load, and turn blank numbers into zeros that the later steps read. A load
 * whose answer was lost is settled before another is sent, and a fingerprint of rows, supplier and
 * type tells the same grid from a different one. The constructor leaves suppliers and types empty,
 * so caricaFornitori and caricaTipi must be called before the form is used.
 */
#include "NVCarico.h"

#include "NVDenaro.h"
#include "NVFinestra.h"
#include "NVMisure.h"
#include "NVModale.h"
#include "NVNumero.h"
#include "NVSalvaCarico.h"
#include "NVSqlRecord.h"
#include "NVTabella.h"
#include "NVsql.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int altezzaRiga = 22;
constexpr int righeIniziali = 12;
// Highest price a cell may hold; righeCarico also uses it as the upper bound when it reads numbers
// back.
constexpr double prezzoMassimo = 50000000;
// Limit for the discount and for the whole numbers, so it caps VAT and also the quantity under one
// size.
constexpr double percentualeMassima = 100;
constexpr int colonnaCodice = 0;
constexpr int colonnaDescrizione = 1;

// Column widths other than the sizes' 28 pixels.
const QList<QPair<int, int>> larghezze = {{0, 50},
                                          {1, 90},
                                          {2, 75},
                                          {3, 70},
                                          {4, 60},
                                          {5, 95},
                                          {NVMisure::grigliaPrezzo, 60},
                                          {NVMisure::grigliaIva, 26},
                                          {NVMisure::grigliaPrezzoPub, 60},
                                          {NVMisure::grigliaSconto, 48},
                                          {NVMisure::grigliaTotale, 44},
                                          {NVMisure::grigliaPezzi, 40}};

// The widest values of the grid's columns: a quantity of 100 under every
// size, prices and totals, VAT and discount at their limits, and the pieces
// of a row with 100 of every size.
QMap<int, QStringList> valoriPiuLarghi()
{
    QMap<int, QStringList> valori;
    for (int c = NVMisure::primaColonnaMisure; c < NVMisure::grigliaPrezzo; ++c)
        valori.insert(c, {QStringLiteral("100")});
    for (int c : {NVMisure::grigliaPrezzo, NVMisure::grigliaPrezzoPub, NVMisure::grigliaTotale})
        valori.insert(c, NVTabella::importi());
    valori.insert(NVMisure::grigliaIva, {QStringLiteral("100")});
    valori.insert(NVMisure::grigliaSconto, {QStringLiteral("100.00")});
    valori.insert(NVMisure::grigliaPezzi, {QString::number(100 * NVMisure::numMisure)});
    return valori;
}

QPushButton* creaPulsante(QWidget* genitore, const char* nome, const QString& testo, const char* icona)
{
    // The icon path is relative, so it is found only when the program's working directory contains
    // the pic folder.
    auto* p = new QPushButton(QIcon(QStringLiteral("pic/") + QLatin1String(icona)), testo, genitore);
    p->setObjectName(QLatin1String(nome));
    return p;
}

} // namespace

NVCarico::NVCarico(QWidget* parent)
    : QWidget(parent), finestra(qobject_cast<NVFinestra*>(parent)), primaColonnaMisure(NVMisure::primaColonnaMisure),
      colonnaOpzioni(NVMisure::colonnaOpzioni), colonnaIva(NVMisure::colonnaIva), colonnaSconto(NVMisure::colonnaSconto)
{
    // resetGriglia, further down, queries the option lists, so the database object has to exist by
    // then.
    sql = new NVsql(this);
    creaWidget();
    // creaMisure sets numOpzioni as well as returning the number of sizes, so it must run before
    // the two loops and before creaTabella, which need those counts and the headings.
    numMisure = creaMisure();
    for (int k = 0; k < numMisure; ++k)
        flagMisure << QString();
    for (int k = 0; k < numOpzioni; ++k)
        flagOpzioni << QString();
    creaTabella();
    resetGriglia();
    connect(pulsante, &QPushButton::clicked, this, &NVCarico::caricaMerce);
    connect(pulsanteAncora, &QPushButton::clicked, this, &NVCarico::addEmptyRow);
    connect(pulsanteAggiorna, &QPushButton::clicked, this, &NVCarico::updateTot);
    connect(pulsantePulisci, &QPushButton::clicked, this, &NVCarico::clearRiga);
    // The activated signal comes only from a choice by the user, not from filling the list in
    // code; caricaTipi therefore applies the first type itself.
    connect(comboTipi, &QComboBox::activated, this, &NVCarico::drawInputTipo);
    hide();
}

void NVCarico::creaWidget()
{
    msgInfo = NVModale::creaInfo(this);
    msgScegli = NVModale::creaScegli(this);
    msgErrore = NVModale::creaErrore(this);
    // The frame is a sibling of the controls that appear inside it, not their parent. Being
    // created before them it lies beneath them, and their positions are relative to this widget.
    gruppo = new QGroupBox(tr("Carico merce in magazzino "), this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    pulsante = creaPulsante(this, "pulsante", tr("Carica merce"), "magazzino_add.png");
    pulsanteAncora = creaPulsante(this, "pulsanteAncora", tr("Ancora articoli"), "+.png");
    pulsanteAggiorna = creaPulsante(this, "pulsanteAggiorna", tr("Aggiorna totali"), "upd.png");
    pulsantePulisci = creaPulsante(this, "pulsantePulisci", tr("Pulisci riga"), "cls.png");
    labelFornitore = new QLabel(tr("Fornitore"), this);
    labelFornitore->setGeometry(10, 20, 80, 24);
    comboFornitori = new QComboBox(this);
    comboFornitori->setObjectName(QStringLiteral("comboFornitori"));
    comboFornitori->setGeometry(80, 20, 300, 24);
    labelTipo = new QLabel(tr("Tipo articolo"), this);
    labelTipo->setGeometry(10, 50, 80, 22);
    comboTipi = new QComboBox(this);
    comboTipi->setObjectName(QStringLiteral("comboTipi"));
    comboTipi->setGeometry(80, 50, 250, 22);
    labelDati = new QLabel(tr("Dati e quantità articoli"), this);
    labelDati->setGeometry(10, 70, 120, 22);
    labelTotali = new QLabel(tr("Totali carico: "), this);
    labelTotali->setObjectName(QStringLiteral("labelTotali"));
    barraProgresso = new QProgressBar(this);
    barraProgresso->setObjectName(QStringLiteral("barraProgresso"));
    barraProgresso->setRange(0, 100);
    barraProgresso->hide();
}

int NVCarico::creaMisure()
{
    // The lists are appended to the members, so a second call would double the sizes and headings.
    // The order of misure must match the size columns, because righeCarico finds a size by its
    // column offset.
    misure << NVMisure::misure();
    intestazioni << NVMisure::intestazioni();
    opzioni << NVMisure::opzioni();
    numOpzioni = static_cast<int>(opzioni.size());
    return static_cast<int>(misure.size());
}

void NVCarico::creaTabella()
{
    tabella = new QTableWidget(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    tabella->verticalHeader()->hide();
    tabella->setAlternatingRowColors(true);
    tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are addressed by index throughout; sorting would move a row while its cells are being
    // set.
    tabella->setSortingEnabled(false);
    // The six columns after the sizes are price, VAT, public price, discount, row total and
    // pieces.
    tabella->setColumnCount(primaColonnaMisure + numMisure + 6);
    tabella->setHorizontalHeaderLabels(intestazioni);
    // Every column first gets the width of a size, then the listed exceptions override it, so the
    // order of the two loops matters.
    for (int c = 0; c < tabella->columnCount(); ++c)
        tabella->setColumnWidth(c, 28);
    for (const auto& [colonna, larghezza] : larghezze)
        tabella->setColumnWidth(colonna, larghezza);
    NVTabella::adatta(tabella, valoriPiuLarghi());
}

void NVCarico::ridimensiona(int w, int h)
{
    // With h = 700 this widget is 589 high; the table runs from 90 to 560 and the bottom row of
    // controls starts at 562, just below it. The three buttons above the table are 100 wide and
    // 104 apart.
    setGeometry(0, 61, w, h - 111);
    gruppo->setGeometry(2, 0, w - 2, h - 111);
    tabella->setGeometry(10, 90, w - 16, h - 230);
    pulsantePulisci->setGeometry(w - 314, 50, 100, 24);
    pulsanteAggiorna->setGeometry(w - 210, 50, 100, 24);
    pulsanteAncora->setGeometry(w - 106, 50, 100, 24);
    pulsante->setGeometry(w - 99, h - 138, 96, 24);
    labelTotali->setGeometry(10, h - 138, 250, 22);
    barraProgresso->setGeometry(480, h - 136, 206, 20);
}

// --- lists ------------------------------------------------------------------------------

bool NVCarico::caricaFornitori()
{
    comboFornitori->clear();
    NVRisultato righe = sql->query("SELECT fornitoreID,nome FROM fornitori ORDER BY nome");
    while (righe && righe.prossima())
        comboFornitori->addItem(righe.campo(1), righe.campo(0));
    // False covers both a failed query and an empty table.
    return comboFornitori->count() > 0;
}

bool NVCarico::caricaTipi()
{
    comboTipi->clear();
    NVRisultato righe = sql->query("SELECT tipo_articoloID,descrizione FROM tipi_articolo ORDER BY descrizione");
    while (righe && righe.prossima())
        comboTipi->addItem(righe.campo(1), righe.campo(0));
    if (comboTipi->count() == 0)
        return false;
    // Without this call the grid would keep the columns and defaults of no type at all until the
    // user picked one by hand.
    drawInputTipo(0);
    return true;
}

void NVCarico::leggiOpzioni()
{
    listeOpzioni.clear();
    for (const NVMisure::Opzione& opzione : NVMisure::campiOpzione()) {
        // Each list opens with a blank entry of key 0, which stands for no choice. It remains the
        // only entry when the query fails.
        QList<QPair<QString, QString>> lista{{QString(), QStringLiteral("0")}};
        // Fields are read by position, 0 for the key and 2 for the text, so the column order of
        // these tables matters.
        NVRisultato righe = sql->query(QStringLiteral("SELECT * FROM %1 ORDER BY descrizione").arg(opzione.tabella));
        while (righe && righe.prossima())
            lista.append({righe.campo(2), righe.campo(0)});
        listeOpzioni << lista;
    }
}

QString NVCarico::getFornitoreID() const
{
    return comboFornitori->currentData().toString();
}

QString NVCarico::getTipoArticoloID() const
{
    // The ID is the item data stored by caricaTipi; with no type selected the result is an empty
    // string.
    return comboTipi->currentData().toString();
}

QString NVCarico::getCella(int riga, int colonna, const QString& standard) const
{
    // A cell never filled has no item, and only then is the fallback returned. A cell that exists
    // but is empty gives its empty text.
    const QTableWidgetItem* item = tabella->item(riga, colonna);
    return item ? item->text() : standard;
}

// --- the type ---------------------------------------------------------------------------

void NVCarico::drawInputTipo(int index)
{
    const QString id = comboTipi->itemData(index).toString();
    NVRisultato tipo =
        sql->query(NVSqlRecord::leggi(QStringLiteral("tipi_articolo"), QStringLiteral("tipo_articoloID"), id));
    // The message appears only when the query ran but did not give exactly one record. In either
    // case all size columns are hidden and the method stops, leaving the previous defaults and
    // option columns in force.
    if (!tipo || tipo.numRighe() != 1 || !tipo.prossima()) {
        if (tipo)
            NVModale::mostra(msgInfo, tr("Tipologia articoli inesistente!"));
        for (int k = 0; k < numMisure; ++k)
            tabella->setColumnHidden(primaColonnaMisure + k, true);
        return;
    }
    for (int k = 0; k < numMisure; ++k)
        flagMisure[k] = tipo.campo(NVMisure::primaColonnaMisureTipo + k);
    const QString iva = tipo.campo(colonnaIva);
    const QString sconto = tipo.campo(colonnaSconto);
    for (int k = 0; k < numOpzioni; ++k)
        flagOpzioni[k] = tipo.campo(colonnaOpzioni + k);
    // Values the user typed that differ from the new type's are replaced:
    // say so, so that nobody loads goods at a VAT or discount not meant.
    bool sostituiti = false;
    // All rows take the new VAT and discount, but only rows in use can trigger the notice. With an
    // old default of 22 and a new one of 4, a row holding 10 triggers it; a row still at 22 or
    // already at 4 does not.
    for (int r = 0; r < numRighe; ++r) {
        // Use is judged by the sizes visible under the old type, since the columns change only
        // after this loop.
        const bool uso = inUso(r);
        const QString ivaRiga = getCella(r, NVMisure::grigliaIva, ivaDefault);
        const QString scontoRiga = getCella(r, NVMisure::grigliaSconto, scontoDefault);
        sostituiti |=
            uso && ((ivaRiga != ivaDefault && ivaRiga != iva) || (scontoRiga != scontoDefault && scontoRiga != sconto));
        tabella->setItem(r, NVMisure::grigliaIva, creaItem(iva, 1));
        tabella->setItem(r, NVMisure::grigliaSconto, creaItem(sconto, 1));
    }
    // The defaults may change only now: the loop above compares each row with the old ones.
    ivaDefault = iva;
    scontoDefault = sconto;
    // Hiding a column does not empty it. Quantities typed there stay in the grid, are left out of
    // totals and load, and are what quantitaNascoste looks for.
    for (int k = 0; k < numMisure; ++k)
        tabella->setColumnHidden(primaColonnaMisure + k, flagMisure.at(k) == NVMisure::flagSpento);
    for (int k = 0; k < numOpzioni; ++k)
        tabella->setColumnHidden(NVMisure::primaColonnaOpzioniGriglia + k, flagOpzioni.at(k) == NVMisure::flagSpento);
    if (sostituiti)
        NVModale::mostra(msgInfo, tr("IVA e sconto di ogni riga sono stati reimpostati\n"
                                     "a quelli della tipologia scelta (IVA %1, sconto %2).")
                                      .arg(iva, sconto));
}

// --- rows -------------------------------------------------------------------------------

QTableWidgetItem* NVCarico::creaItem(const QString& testo, int allineamento) const
{
    auto* item = new QTableWidgetItem(testo);
    // 2 aligns to the right; any other value aligns to the left.
    item->setTextAlignment(allineamento == 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

QComboBox* NVCarico::comboOpzione(int riga, int campo) const
{
    // Null when the cell holds no combo box, so callers test the result.
    return qobject_cast<QComboBox*>(tabella->cellWidget(riga, NVMisure::primaColonnaOpzioniGriglia + campo));
}

void NVCarico::preparaRiga(int riga)
{
    tabella->setRowHeight(riga, altezzaRiga);
    // VAT and discount cells exist from the start, which is why inUso does not look at them:
    // otherwise every new row would count as used. The table owns the items and deletes the ones
    // they replace.
    tabella->setItem(riga, NVMisure::grigliaIva, creaItem(ivaDefault, 1));
    tabella->setItem(riga, NVMisure::grigliaSconto, creaItem(scontoDefault, 1));
    for (int k = 0; k < numOpzioni; ++k) {
        auto* combo = new QComboBox;
        combo->setObjectName(QStringLiteral("combo%1").arg(opzioni.at(k)));
        for (const auto& [testo, chiave] : listeOpzioni.value(k))
            combo->addItem(testo, chiave);
        // The table takes ownership of the combo box, which is why it is created without a parent.
        tabella->setCellWidget(riga, NVMisure::primaColonnaOpzioniGriglia + k, combo);
    }
}

void NVCarico::resetGriglia()
{
    numRighe = righeIniziali;
    // The option lists are read again at each reset, so entries added since then appear. This must
    // come before preparaRiga, which copies them into the combo boxes.
    leggiOpzioni();
    tabella->clearContents();
    // Going through zero rows drops the old rows with their combo boxes, so that preparaRiga
    // starts from empty ones.
    tabella->setRowCount(0);
    tabella->setRowCount(numRighe);
    for (int r = 0; r < numRighe; ++r)
        preparaRiga(r);
    labelTotali->setText(tr("Totali carico: "));
    tabella->clearSelection();
}

void NVCarico::addEmptyRow()
{
    // The row must exist before its cells can be set. numRighe follows the table's row count, and
    // all the loops over the grid rely on it.
    tabella->setRowCount(numRighe + 1);
    preparaRiga(numRighe);
    ++numRighe;
}

void NVCarico::clearRiga()
{
    // The current row is -1 when there is none, and then nothing is cleared.
    const int riga = tabella->currentRow();
    if (riga >= 0)
        pulisciRiga(riga);
}

void NVCarico::pulisciRiga(int riga)
{
    for (int c = 0; c <= ultimaColonna(); ++c) {
        if (!tabella->item(riga, c))
            continue;
        // VAT and discount return to the type's defaults, while other cells are removed rather
        // than emptied: inUso asks only whether a cell exists, so an emptied quantity would keep
        // the row in use. takeItem gives up ownership, hence the delete.
        if (c == NVMisure::grigliaIva)
            tabella->item(riga, c)->setText(ivaDefault);
        else if (c == NVMisure::grigliaSconto)
            tabella->item(riga, c)->setText(scontoDefault);
        else
            delete tabella->takeItem(riga, c);
    }
    // Index 0 is the blank entry that leggiOpzioni puts first.
    for (int k = 0; k < numOpzioni; ++k)
        if (QComboBox* combo = comboOpzione(riga, k))
            combo->setCurrentIndex(0);
}

bool NVCarico::misuraVisibile(int colonna) const
{
    return !tabella->isColumnHidden(colonna);
}

bool NVCarico::inUso(int riga) const
{
    // A row is in use when a visible size or the price has a cell, whatever the cell contains. A
    // row with only a code and a description is therefore neither checked nor loaded. The range
    // ends at the price so that the totals written by calcolaTotali do not make a row count as
    // used.
    for (int c = primaColonnaMisure; c <= NVMisure::grigliaPrezzo; ++c)
        if (misuraVisibile(c) && tabella->item(riga, c))
            return true;
    return false;
}

// --- checks -----------------------------------------------------------------------------

int NVCarico::controllaCella(int riga, int colonna, int codice, bool intero, bool numero)
{
    // Returns 0 for a good cell, the given code for a missing or malformed one, and the code plus
    // 100 for one beyond its limit.
    QTableWidgetItem* item = tabella->item(riga, colonna);
    if (!item)
        return codice;
    // A blank number is changed to 0 in the grid itself, so the user sees it and later readings
    // find it. A cell that does not exist is not filled in and fails above.
    if (item->text().trimmed().isEmpty() && (intero || numero))
        item->setText(QStringLiteral("0"));
    const QString testo = item->text();
    if (testo.isEmpty())
        return codice;
    if (intero || numero) {
        const double limite = colonna == NVMisure::grigliaSconto || intero ? percentualeMassima : prezzoMassimo;
        const int decimali = intero ? 0 : 2;
        // The number is read with a very wide range first, so that one too large can be told from
        // one that is unreadable. For a quantity with code 3, 150 is read and exceeds 100, giving
        // 103, while -2 gives 3. The reason is worded against the real limit and dropped once the
        // number is readable and not negative.
        const auto valore = NVNumero::leggi(testo, decimali, -1e15, 1e15);
        motivoCella = NVNumero::motivo(testo, decimali, 0, limite);
        if (!valore || *valore < 0)
            return codice;
        motivoCella.clear();
        return *valore > limite ? codice + 100 : 0;
    }
    // 255 characters pass; 256 give the code plus 100.
    return testo.size() >= 256 ? codice + 100 : 0;
}

int NVCarico::controllaRiga(int riga)
{
    // Unused rows count as correct, so the blank rows of the grid do not stop a load.
    if (!inUso(riga))
        return 0;
    if (int esito = controllaCella(riga, colonnaCodice, 1, false, false))
        return esito;
    if (int esito = controllaCella(riga, colonnaDescrizione, 2, false, false))
        return esito;
    // A size without a cell just means no pieces and is skipped, unlike the fields below, which
    // must have a cell. Hidden sizes are not checked because they are not loaded.
    for (int c = primaColonnaMisure; c < NVMisure::grigliaPrezzo; ++c)
        if (misuraVisibile(c) && tabella->item(riga, c))
            if (int esito = controllaCella(riga, c, 3, true, false))
                return esito;
    // Checked in this order, and the first error ends the row. VAT is the only whole number here;
    // the others allow two decimals.
    const struct {
        int colonna, codice;
        bool intero;
    } numeri[] = {{NVMisure::grigliaPrezzo, 4, false},
                  {NVMisure::grigliaIva, 5, true},
                  {NVMisure::grigliaPrezzoPub, 6, false},
                  {NVMisure::grigliaSconto, 7, false}};
    for (const auto& n : numeri)
        if (int esito = controllaCella(riga, n.colonna, n.codice, n.intero, !n.intero))
            return esito;
    return 0;
}

QString NVCarico::messaggioErrore(int codice)
{
    // Codes below 100 mean missing or malformed, and the same code plus 100 means beyond the
    // limit. The default branch serves 107, the discount above 100.
    switch (codice) {
    case 1:
        return tr("Codice articolo vuoto, inserire il codice!");
    case 101:
        return tr("Codice articolo troppo lungo, massimo 255 caratteri!");
    case 2:
        return tr("Descrizione articolo vuoto, inserire la descrizione!");
    case 102:
        return tr("Descrizione troppo lunga, massimo 255 caratteri!");
    case 3:
        return tr("Quantità errata, correggere quantità!");
    case 103:
        return tr("Quantità troppo alta, massimo 100.\nCorreggere quantità!");
    case 4:
        return tr("Formato prezzo errato, correggere prezzo!");
    case 104:
        return tr("Prezzo troppo alto, massimo 50.000.000,00.\nCorreggere prezzo!");
    case 5:
        return tr("Formato iva errato, correggere iva!");
    case 105:
        return tr("L'IVA può essere massimo 100.\nCorreggere IVA!");
    case 6:
        return tr("Formato prezzo al pubblico errato, correggere prezzo al pubblico!");
    case 106:
        return tr("Prezzo al pubblico troppo alto, massimo 50.000.000,00.\nCorreggere prezzo al pubblico!");
    case 7:
        return tr("Percentuale di sconto errata, correggere sconto!");
    default:
        return tr("La percentuale di sconto può essere massimo 100.\nCorreggere sconto!");
    }
}

bool NVCarico::controllaDati()
{
    for (int r = 0; r < numRighe; ++r) {
        // Stops at the first bad row and selects it, so the user meets one error at a time.
        if (const int codice = controllaRiga(r)) {
            tabella->selectRow(r);
            // The extra line goes only with codes 3 to 7: text errors have no number to explain,
            // and messages from 101 up already name the limit.
            const QString motivo =
                codice < 100 && codice >= 3 ? QLatin1Char('\n') + motivoCella + QLatin1Char('.') : QString();
            NVModale::mostra(msgInfo, messaggioErrore(codice) + motivo);
            return false;
        }
    }
    tabella->clearSelection();
    return true;
}

// --- totals -----------------------------------------------------------------------------

int NVCarico::calcolaTotali()
{
    qint64 imponibile = 0;
    int pezziTotali = 0;
    for (int r = 0; r < numRighe; ++r) {
        // Money is summed in whole cents, so no rounding builds up: 3 pieces at 1250 cents make
        // 3750. A price that is missing or cannot be read counts as 0.
        const qint64 prezzo =
            NVNumero::centesimi(getCella(r, NVMisure::grigliaPrezzo, QString()), 0, NVDenaro::massimo).value_or(0);
        int pezzi = 0;
        // Only visible sizes count, as in righeCarico, so the total shown matches what would be
        // loaded.
        for (int c = primaColonnaMisure; c < NVMisure::grigliaPrezzo; ++c)
            if (misuraVisibile(c) && tabella->item(r, c))
                pezzi += static_cast<int>(NVNumero::leggi(getCella(r, c, QString()), 0, 0, 100).value_or(0));
        imponibile += pezzi * prezzo;
        pezziTotali += pezzi;
        // Both cells are written for every row, used or not; unused rows show zero pieces.
        tabella->setItem(r, NVMisure::grigliaTotale, creaItem(NVDenaro::testo(pezzi * prezzo), 2));
        tabella->setItem(r, NVMisure::grigliaPezzi, creaItem(QString::number(pezzi), 2));
    }
    labelTotali->setText(
        tr("Totali carico: Imponibile %1 Euro (%2 pezzi)").arg(NVDenaro::testo(imponibile)).arg(pezziTotali));
    return pezziTotali;
}

void NVCarico::updateTot()
{
    // When a check fails, the earlier totals stay on screen unchanged.
    if (controllaDati())
        calcolaTotali();
}

// --- the load ---------------------------------------------------------------------------

bool NVCarico::quantitaNascoste() const
{
    // All rows are searched, not just those in use, because a row whose only quantities are hidden
    // no longer counts as used. The range starts at 1, so zeros raise no question, and its top is
    // far above 100 because hidden cells are not checked.
    for (int r = 0; r < numRighe; ++r)
        for (int c = primaColonnaMisure; c < NVMisure::grigliaPrezzo; ++c)
            if (!misuraVisibile(c) && NVNumero::leggi(getCella(r, c, QString()), 0, 1, 1e15))
                return true;
    return false;
}

// The rows in use with their numbers as the server reads them; each row's
// clock reading is taken as the load is sent (salvaCarico).
QList<NVRigaCarico> NVCarico::righeCarico() const
{
    QList<NVRigaCarico> righe;
    // Rewrites a cell with a decimal point and a fixed number of decimals, whatever the user
    // typed: 12.5 becomes 12.50 for a price, and VAT has no decimals. Missing or unreadable cells
    // become 0.
    const auto numero = [this](int r, int c, int decimali) {
        const double v = NVNumero::leggi(getCella(r, c, QStringLiteral("0")), decimali, 0, prezzoMassimo).value_or(0);
        return QString::number(v, 'f', decimali);
    };
    for (int r = 0; r < numRighe; ++r) {
        if (!inUso(r))
            continue;
        NVRigaCarico riga;
        riga.codice = getCella(r, colonnaCodice, QString());
        riga.descrizione = getCella(r, colonnaDescrizione, QString());
        for (int k = 0; k < numOpzioni; ++k) {
            // A combo box in a hidden column is not read, even if it still holds a choice made
            // under an earlier type.
            const QComboBox* combo = comboOpzione(r, k);
            if (combo && !tabella->isColumnHidden(NVMisure::primaColonnaOpzioniGriglia + k))
                riga.opzioniID[k] = combo->currentData().toString();
        }
        riga.prezzo = numero(r, NVMisure::grigliaPrezzo, 2);
        riga.prezzoPub = numero(r, NVMisure::grigliaPrezzoPub, 2);
        riga.iva = numero(r, NVMisure::grigliaIva, 0);
        riga.sconto = numero(r, NVMisure::grigliaSconto, 2);
        for (int c = primaColonnaMisure; c < NVMisure::grigliaPrezzo; ++c) {
            if (!misuraVisibile(c))
                continue;
            // Zero quantities add no entry, so a row used only for its price carries no sizes. The
            // size comes from the column offset: the third size column takes misure.at(2).
            const int quanti = static_cast<int>(NVNumero::leggi(getCella(r, c, QString()), 0, 0, 100).value_or(0));
            if (quanti > 0)
                riga.quantita.append({misure.at(c - primaColonnaMisure), quanti});
        }
        righe << riga;
    }
    return righe;
}

void NVCarico::mostraAvanzamento(int scritti, int totale)
{
    // The product is computed in 64 bits so that it cannot overflow, and the division rounds down:
    // 3 of 8 shows 37. A total of 0 shows 0 instead of dividing by it.
    barraProgresso->setValue(totale > 0 ? static_cast<int>(qint64(scritti) * 100 / totale) : 0);
    // Draws at once, where an ordinary update would wait for the event loop while the load is
    // still running.
    barraProgresso->repaint();
}

void NVCarico::caricaMerce()
{
    // The data are checked first, and only then may the main window refuse the section. When the
    // parent is not an NVFinestra, that second step is skipped.
    if (!controllaDati() || (finestra && !finestra->confermaSezione()))
        return;
    // Brings the totals up to date before any question, so the user answers with current figures
    // on screen.
    calcolaTotali();
    if (quantitaNascoste() &&
        NVModale::mostra(msgScegli, tr("Alcune quantità sono in colonne di misura nascoste dalla tipologia scelta\n"
                                       "e non verranno caricate. Continuare?")) != QMessageBox::Yes)
        return;
    QList<NVRigaCarico> righe = righeCarico();
    // Taken before salvaCarico stamps the rows with the time, so the same grid can be recognised
    // on a later attempt.
    const QString impronta = NVCaricoSql::impronta(righe, getFornitoreID(), getTipoArticoloID());
    const QString domanda = domandaCarico(righe, impronta);
    // An empty question means the load must not go on; domandaCarico or its helper has already
    // told the user why.
    if (!domanda.isEmpty() && NVModale::mostra(msgScegli, domanda) == QMessageBox::Yes)
        salvaCarico(righe, impronta);
}

// A load left without an answer is looked up on the server before anything
// is asked, so that the user knows what is in stock when he answers. Found
// saved (whatever became of its pieces since), the same grid is never
// loaded again, and another (a corrected one too) only when he wants both,
// for as long as no other load is made; found not saved, the grid is asked
// for as usual; still unknown, nothing is sent. No lock is held meanwhile.
QString NVCarico::domandaCarico(const QList<NVRigaCarico>& righe, const QString& impronta)
{
    const QString normale = tr("Confermi carico articoli in magazzino?");
    // The look-up must come before the test of caricoTrovato, because it is what fills it.
    if (carichi.isSospesa() && !caricoSospesoRegolato(impronta))
        return QString();
    if (!caricoTrovato)
        return normale;
    const QString salvato = NVScrittura::messaggioSalvata(caricoTrovato->descrizione);
    // caricoTrovato is kept here, so if the user says no, the same question returns at the next
    // attempt. A successful load clears it.
    if (impronta != caricoTrovato->impronta)
        return salvato + tr(" Caricare anche questi %1 articoli?").arg(NVCaricoSql::pezzi(righe));
    NVModale::mostra(msgInfo, salvato + tr("\nÈ lo stesso carico della griglia: non è stato inserito di nuovo."));
    // The grid has proved to be in stock already, so both it and the memory of the found load are
    // cleared. The same goods typed again later get the ordinary question.
    caricoTrovato.reset();
    resetGriglia();
    return QString();
}

// False when the grid is not to be loaded: the pending load is still
// unknown, or can no longer be looked up. A load found saved is kept in
// caricoTrovato.
bool NVCarico::caricoSospesoRegolato(const QString& impronta)
{
    switch (carichi.precedente(sql->getImpostazioni())) {
    case NVScrittura::Verdetto::ignota:
        NVModale::mostra(msgErrore,
                         NVScrittura::messaggioAncoraIgnota(descrizioneSospesa) +
                             tr("\nLa griglia non è stata caricata: premi di nuovo Carica merce più tardi."));
        return false;
    case NVScrittura::Verdetto::scaduta:
        NVModale::mostra(msgErrore, carichi.messaggio(NVScrittura::Verdetto::scaduta, descrizioneSospesa) +
                                        tr("\nLa griglia non è stata caricata: controlla il magazzino, poi premi "
                                           "di nuovo Carica merce se serve."));
        return false;
    case NVScrittura::Verdetto::giaScritta:
        // Pairs the found load with the fingerprint and description saved when its answer was
        // lost, since the grid may have changed in the meantime.
        caricoTrovato = Trovato{improntaSospesa, descrizioneSospesa};
        return true;
    default:
        // Loading the same grid now tells its outcome; another grid does not.
        if (impronta != improntaSospesa)
            NVModale::mostra(msgErrore, NVScrittura::messaggioNonSalvata(descrizioneSospesa));
        return true;
    }
}

// The pending load is settled by now: the grid is sent as a load of its
// own (never over the pieces of the load found saved), and a COMMIT whose
// answer is lost is looked up at once by the piece that carries the load's
// token. The pieces are stamped as they are sent, after the user's answer.
void NVCarico::salvaCarico(QList<NVRigaCarico>& righe, const QString& impronta)
{
    carichi.nuovoRecord();
    // The rows are passed by reference and not as const because of this step: each takes its own
    // clock reading just before sending.
    for (NVRigaCarico& riga : righe)
        riga.momento = NVSqlRecord::timbro();
    barraProgresso->setValue(0);
    barraProgresso->show();
    QString errore;
    const NVScrittura::Descrizione descrizione = descrizioneCarico(righe);
    // The function passed in uses local variables by reference, so it has to finish before scrivi
    // returns; the error text it leaves is read below.
    const NVScrittura::Verdetto verdetto =
        carichi.scrivi(sql->getImpostazioni(), descrizione, [&](const NVEsito& esito) {
            NVSalvaCarico salvataggio(sql, &esito);
            salvataggio.setAvanzamento([this](int scritti, int totale) { mostraAvanzamento(scritti, totale); });
            // Three outcomes are reported: saved, unknown with the marker needed for a look-up,
            // and refused. Only a refusal has an error text to show.
            if (salvataggio.salva(getFornitoreID(), getTipoArticoloID(), righe))
                return NVScrittura::Invio::eseguita(salvataggio.chiaveMarcata());
            if (salvataggio.isIgnota())
                return NVScrittura::Invio::ignota(salvataggio.marcatoreIgnoto(), salvataggio.chiaveMarcata());
            errore = salvataggio.getErrore();
            return NVScrittura::Invio::rifiutata();
        });
    barraProgresso->hide();
    if (NVScrittura::isScritta(verdetto)) {
        // All or none: every piece of the grid, also when the look-up found it.
        NVModale::mostra(msgInfo, QString::number(NVCaricoSql::pezzi(righe)) + tr(" articoli inseriti in magazzino!"));
        caricoTrovato.reset();
        // Emptying the grid after a successful load keeps a second press of the button from
        // sending the same goods again.
        resetGriglia();
    } else if (verdetto == NVScrittura::Verdetto::rifiutata) {
        // The grid is left as it was, so the user can correct it and try again.
        NVModale::mostra(msgErrore, tr("Carico non eseguito: nessun articolo inserito in magazzino.\n") + errore);
    } else {
        // Only an unknown outcome is remembered. At the next attempt caricoSospesoRegolato and
        // domandaCarico use this fingerprint to tell whether the grid is still the same load.
        if (verdetto == NVScrittura::Verdetto::ignota) {
            improntaSospesa = impronta;
            descrizioneSospesa = descrizione;
        }
        NVModale::mostra(msgErrore, carichi.messaggio(verdetto, descrizione));
    }
}

// "Il carico di 5 articoli del fornitore «Verdi»", as the user is told of it
// once it is settled.
NVScrittura::Descrizione NVCarico::descrizioneCarico(const QList<NVRigaCarico>& righe) const
{
    // The supplier's name is put in last, so a percent sign followed by a digit in it cannot be
    // taken for a placeholder.
    return {tr("Il carico di %1 articoli del fornitore «%2»")
                .arg(NVCaricoSql::pezzi(righe))
                .arg(comboFornitori->currentText()),
            false};
}
