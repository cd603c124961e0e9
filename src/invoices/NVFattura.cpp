#include "NVFattura.h"

#include "NVDenaro.h"
#include "NVDialogFattura.h"
#include "NVDialogNumero.h"
#include "NVDialogServizi.h"
#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVNumerazione.h"
#include "NVNumero.h"
#include "NVPezzi.h"
#include "NVSqlRecord.h"
#include "NVTempo.h"
#include "NVTotaliFattura.h"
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
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString bloccoTabelle = QStringLiteral("LOCK TABLES fatture WRITE, fatture_elementi_extra WRITE, articoli WRITE");
const QColor verdeExtra(100, 255, 100);
constexpr int colonnaChiave = 0;
constexpr int colonnaPrezzo = 4;
constexpr int colonnaIva = 5;
constexpr int colonnaTotale = 6;

QPushButton* creaPulsante(QWidget* parent, const char* nome, const QString& icona, const QString& testo)
{
    auto* p = new QPushButton(QIcon(icona), testo, parent);
    p->setObjectName(QLatin1String(nome));
    return p;
}

QLineEdit* creaCampo(QWidget* parent, const char* nome, const QRect& geometria, int massimo)
{
    auto* campo = new QLineEdit(parent);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(geometria);
    if (massimo > 0)
        campo->setMaxLength(massimo);
    return campo;
}

void etichetta(QWidget* parent, const QString& testo, const QRect& geometria)
{
    auto* l = new QLabel(testo, parent);
    l->setGeometry(geometria);
}

QTableWidgetItem* creaItem(const QString& testo, Qt::Alignment allineamento)
{
    auto* item = new QTableWidgetItem(testo);
    item->setTextAlignment(allineamento | Qt::AlignVCenter);
    return item;
}

// The extra-row price as stored: two decimals and a point.
QString prezzoNormale(const QString& testo)
{
    return NVDenaro::testo(NVNumero::centesimi(testo, 0, NVDenaro::massimo).value_or(0));
}

} // namespace

NVFattura::NVFattura(QWidget* parent) : QWidget(parent), finestra(qobject_cast<NVFinestra*>(parent))
{
    sql = new NVsql(this);
    dialogFattura = new NVDialogFattura(this);
    dialogFattura->setFattura(this);
    dialogServizi = new NVDialogServizi(this);
    dialogServizi->setFattura(this);
    dialogNumero = new NVDialogNumero(this);
    dialogNumero->setObjectName(QStringLiteral("dialogNumero"));
    msgInfo = NVModale::creaInfo(this);
    msgAvviso = NVModale::creaAvviso(this);
    msgScegli = NVModale::creaScegli(this);
    msgErrore = NVModale::creaErrore(this);

    gruppo = new QGroupBox(tr("Crea nuova fattura "), this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    gruppo->setGeometry(2, 0, 798, 489);
    pulsanteTotali = creaPulsante(this, "pulsanteTotali", QStringLiteral("pic/upd.png"), tr("Aggiorna totali"));
    pulsanteStampa = creaPulsante(this, "pulsanteStampa", QStringLiteral("pic/printer.png"), tr("Stampa fattura"));
    pulsante = creaPulsante(this, "pulsante", QStringLiteral("pic/fatture_add.png"), tr("Inserisci fattura"));
    pulsanteInserisciStampa = creaPulsante(this, "pulsanteInserisciStampa", QStringLiteral("pic/fatture_add.png"),
                                           tr("Inserisci e stampa fattura"));
    pulsanteEscludi = creaPulsante(this, "pulsanteEscludi", QStringLiteral("pic/cls.png"), tr(" Escludi articolo"));
    pulsanteEscludi->setIconSize(QSize(32, 32));
    pulsanteAggiungi =
        creaPulsante(this, "pulsanteAggiungi", QStringLiteral("pic/fatture_add.png"), tr(" Aggiungi articoli"));
    pulsanteAggiungi->setIconSize(QSize(32, 32));
    pulsanteOggi = creaPulsante(this, "pulsanteOggi", QStringLiteral("pic/calendar.png"), QString());
    pulsanteOggi->setGeometry(284, 50, 24, 24);

    etichetta(this, tr("Cliente"), QRect(10, 20, 120, 24));
    comboClienti = new QComboBox(this);
    comboClienti->setObjectName(QStringLiteral("comboClienti"));
    comboClienti->setGeometry(100, 20, 430, 24);
    etichetta(this, tr("Documento num."), QRect(10, 50, 120, 24));
    editNumero = creaCampo(this, "editNumero", QRect(100, 50, 50, 24), 0);
    editNumero->setReadOnly(true);
    etichetta(this, tr("Data"), QRect(157, 50, 30, 24));
    editData = new QDateEdit(NVTempo::oggi(), gruppo);
    editData->setObjectName(QStringLiteral("editData"));
    editData->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    editData->setGeometry(185, 50, 92, 24);
    etichetta(this, tr("Tipologia merce"), QRect(315, 50, 100, 24));
    editTipologia = creaCampo(this, "editTipologia", QRect(400, 50, 153, 24), 255);
    etichetta(this, tr("Scontrino num."), QRect(563, 50, 120, 24));
    editScontrino = creaCampo(this, "editScontrino", QRect(643, 50, 150, 24), 255);
    etichetta(this, tr("Annotazioni"), QRect(10, 80, 100, 24));
    editNote = creaCampo(this, "editNote", QRect(100, 80, 693, 24), 1024);
    etichetta(this, tr("Articoli da fatturare"), QRect(10, 100, 120, 24));

    tabellaRighe = new QTableWidget(0, numColonne, this);
    tabellaRighe->setObjectName(QStringLiteral("tabellaRighe"));
    tabellaRighe->setGeometry(10, 120, 784, 200);
    tabellaRighe->setHorizontalHeaderLabels({tr("Codice a barre"), tr("Articolo"), tr("Descrizione"), tr("Quantità"),
                                             tr("Prezzo unitario"), tr("IVA(%)"), tr("Prezzo")});
    const int larghezze[] = {120, 150, 350, 60, 100, 55, 80};
    for (int c = 0; c < numColonne; ++c)
        tabellaRighe->setColumnWidth(c, larghezze[c]);
    tabellaRighe->setAlternatingRowColors(true);
    tabellaRighe->setSelectionMode(QAbstractItemView::SingleSelection);
    tabellaRighe->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabellaRighe->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tabellaRighe->setSortingEnabled(true);

    auto* etichettaTotali = new QLabel(tr("Totali fattura:"), this);
    etichettaTotali->setObjectName(QStringLiteral("etichettaTotali"));
    etichettaTotali->setGeometry(10, 350, 120, 24);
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

    azioneRigheExtra = new QAction(QIcon(QStringLiteral("pic/fatture_add.png")),
                                   tr("Aggiungi riga personalizzata alla fattura"), this);
    azioneRigheExtra->setObjectName(QStringLiteral("azioneRigheExtra"));
    azioneServizi =
        new QAction(QIcon(QStringLiteral("pic/fatture_add.png")), tr("Aggiungi servizio alla fattura"), this);
    azioneServizi->setObjectName(QStringLiteral("azioneServizi"));

    connect(pulsanteAggiungi, &QPushButton::clicked, this, &NVFattura::addRighe);
    connect(pulsanteEscludi, &QPushButton::clicked, this, &NVFattura::clearRiga);
    connect(pulsante, &QPushButton::clicked, this, &NVFattura::addFattura);
    connect(pulsanteOggi, &QPushButton::clicked, this, &NVFattura::settaOggi);
    connect(pulsanteTotali, &QPushButton::clicked, this, &NVFattura::aggiornaTotali);
    connect(comboClienti, &QComboBox::currentIndexChanged, this, &NVFattura::updFornitore);
    connect(editData, &QDateEdit::dateChanged, this, &NVFattura::cambiaAnno);
    connect(azioneRigheExtra, &QAction::triggered, this, &NVFattura::addRigheExtra);
    connect(azioneServizi, &QAction::triggered, this, &NVFattura::addRigheExtraServizi);

    calcolaTotali();
    setGeometry(0, 61, 800, 489);
    hide();
}

void NVFattura::ridimensiona(int w, int h)
{
    setGeometry(0, 61, w, h - 111);
    gruppo->setGeometry(2, 0, w - 2, h - 111);
    tabellaRighe->setGeometry(10, 120, w - 16, h - 354);
    findChild<QLabel*>(QStringLiteral("etichettaTotali"))->setGeometry(10, h - 232, 65, 24);
    pulsanteTotali->setGeometry(80, h - 232, 110, 24);
    tabellaTotali->setGeometry(10, h - 206, w - 273, 92);
    pulsanteStampa->setGeometry(w - 261, h - 232, 258, 24);
    pulsanteAggiungi->setGeometry(w - 261, h - 206, 128, 39);
    pulsanteEscludi->setGeometry(w - 131, h - 206, 128, 39);
    pulsanteInserisciStampa->setGeometry(w - 261, h - 164, 258, 24);
    pulsante->setGeometry(w - 261, h - 138, 258, 24);
    const int t = (w - 273) / 2;
    tabellaTotali->setColumnWidth(0, t - 80);
    tabellaTotali->setColumnWidth(1, t + 60);
}

// --- modes -------------------------------------------------------------------

void NVFattura::preparaInserimento()
{
    pulsante->setText(tr("Inserisci fattura"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/fatture_add.png")));
    pulsanteInserisciStampa->setText(tr("Inserisci e stampa fattura"));
    pulsanteInserisciStampa->setIcon(QIcon(QStringLiteral("pic/fatture_add.png")));
    gruppo->setTitle(tr("Crea nuova fattura "));
    comboClienti->setEnabled(true);
    apriIntervalloDate();
    annoDocumento = QDate(editData->date().year(), 1, 1);
    proponiNumero(true);
}

void NVFattura::preparaModifica()
{
    pulsante->setText(tr("Salva modifiche"));
    pulsanteInserisciStampa->setText(tr("Salva modifiche e stampa"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    pulsanteInserisciStampa->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    gruppo->setTitle(tr("Visualizza fattura "));
    comboClienti->setEnabled(false);
    const int anno = editData->date().year();
    annoDocumento = QDate(anno, 1, 1);
    editData->setDateRange(QDate(anno, 1, 1), QDate(anno, 12, 31));
    allineaArticoli(0);
}

void NVFattura::apriIntervalloDate()
{
    editData->setDateRange(QDate(1752, 9, 29), QDate(7999, 12, 31));
}

// --- numbering -------------------------------------------------------------------

QString NVFattura::prossimoNumero(const QString& anno)
{
    NVRisultato r = sql->query(NVNumerazione::istruzioneProssimo(QStringLiteral("fatture"), anno));
    return NVNumerazione::prossimo(static_cast<bool>(r), r ? r.primoCampo() : QString());
}

// The number of the date's year on the form. A year without invoices shows
// its confirmed first number; `chiedi` asks it when there is none, else the
// field stays empty and the save asks.
void NVFattura::proponiNumero(bool chiedi)
{
    const QString anno = editData->date().toString(QStringLiteral("yyyy"));
    const QString n = prossimoNumero(anno);
    if (n != QLatin1String("1"))
        editNumero->setText(n);
    else if (annoPrimo == anno && primoNumero)
        editNumero->setText(QString::number(*primoNumero));
    else if (!chiedi || !numeroPrimoConfermato(anno))
        editNumero->clear();
}

bool NVFattura::numeroPrimoConfermato(const QString& anno)
{
    const std::optional<qint64> n = dialogNumero->chiedi(anno);
    if (!n)
        return false;
    annoPrimo = anno;
    primoNumero = n;
    editNumero->setText(QString::number(*n));
    return true;
}

void NVFattura::cambiaAnno(const QDate& data)
{
    const int vecchio = annoDocumento.isNull() ? -1 : annoDocumento.year();
    annoDocumento = QDate(data.year(), 1, 1);
    if (data.year() == vecchio)
        return;
    const QString anno = data.toString(QStringLiteral("yyyy"));
    const QString n = prossimoNumero(anno);
    if (n != QLatin1String("1"))
        editNumero->setText(n);
    else if (annoPrimo == anno && primoNumero)
        editNumero->setText(QString::number(*primoNumero));
    else
        numeroPrimoConfermato(anno); // Escape keeps the number shown
}

void NVFattura::settaOggi()
{
    editData->setDate(NVTempo::oggi());
}

// --- customers and loading -----------------------------------------------------------

bool NVFattura::caricaClienti(const QString& id)
{
    NVRisultato r = sql->query("SELECT * FROM clienti ORDER BY nome");
    int scelto = 0;
    {
        const QSignalBlocker blocco(comboClienti);
        comboClienti->clear();
        while (r && r.prossima()) {
            if (r.campo(0) == id)
                scelto = comboClienti->count();
            comboClienti->addItem(r.campo(1), r.campo(0));
        }
        comboClienti->setCurrentIndex(comboClienti->count() ? scelto : -1);
    }
    updFornitore(comboClienti->currentIndex());
    return comboClienti->count() > 0;
}

QString NVFattura::getClienteID() const
{
    return comboClienti->currentData().toString();
}

bool NVFattura::visFattura(const QString& id)
{
    NVRisultato r = sql->query(NVSqlRecord::leggi(QStringLiteral("fatture"), QStringLiteral("fatturaID"), id));
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    caricaClienti(r.campo(1));
    editTipologia->setFocus(Qt::OtherFocusReason);
    editTipologia->setText(r.campo(2));
    editScontrino->setText(r.campo(3));
    editNote->setText(r.campo(4));
    apriIntervalloDate();
    editData->setDate(QDate::fromString(r.campo(5), QStringLiteral("yyyy-MM-dd")));
    editNumero->setText(r.campo(8));
    return true;
}

void NVFattura::visRighe(const QString& id)
{
    const QString k = sqlValore(id);
    NVRisultato r = sql->query(
        QStringLiteral(
            "SELECT articoloID,codice,descrizione,prezzo_pub,iva,'0' AS tipo FROM articoli WHERE fatturaID=") +
        k +
        QStringLiteral(" UNION SELECT elementoID AS articoloID,articolo AS codice,descrizione,prezzo AS prezzo_pub,iva,"
                       "'1' AS tipo FROM fatture_elementi_extra WHERE fatturaID=") +
        k + QStringLiteral(" ORDER BY descrizione"));
    tabellaRighe->setRowCount(0);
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
            pezziSalvati.insert(r.campo(0));
            aggiungiArticolo(r.campo(0), r.campo(1), r.campo(2), r.campo(3), r.campo(4));
        }
    }
    calcolaTotali();
}

void NVFattura::pulisciCampi()
{
    caricaClienti(QString());
    editTipologia->setFocus(Qt::OtherFocusReason);
    {
        // The number is proposed afterwards, once, for the new date's year.
        const QSignalBlocker blocco(editData);
        apriIntervalloDate();
        editData->setDate(NVTempo::oggi());
    }
    annoDocumento = QDate(editData->date().year(), 1, 1);
    editTipologia->clear();
    editScontrino->clear();
    editNote->clear();
    allineaArticoli(0);
    tabellaRighe->setRowCount(0);
    pezziSalvati.clear();
    calcolaTotali();
    editNumero->clear();
}

// --- rows ---------------------------------------------------------------------------

void NVFattura::aggiungiRiga(Tipo tipo, const QStringList& celle)
{
    tabellaRighe->setSortingEnabled(false);
    const int riga = tabellaRighe->rowCount();
    tabellaRighe->insertRow(riga);
    tabellaRighe->setRowHeight(riga, 18);
    for (int c = 0; c < numColonne; ++c) {
        auto* item = creaItem(celle.value(c), c <= 2 ? Qt::AlignLeft : Qt::AlignRight);
        const bool soloSelezione = tipo == Tipo::Articolo || c == 3 || c == colonnaTotale;
        if (soloSelezione) // readable and selectable, so the row can be taken off
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (tipo == Tipo::Extra && c == colonnaChiave) {
            item->setCheckState(Qt::Checked);
            item->setBackground(verdeExtra);
            item->setForeground(verdeExtra);
            item->setFlags(Qt::NoItemFlags);
        }
        tabellaRighe->setItem(riga, c, item);
    }
    tabellaRighe->setSortingEnabled(true);
}

void NVFattura::aggiungiArticolo(const QString& chiave, const QString& codice, const QString& descrizione,
                                 const QString& prezzo, const QString& iva)
{
    aggiungiRiga(Tipo::Articolo, {chiave, codice, descrizione, QStringLiteral("1"), prezzo, iva, prezzo});
}

void NVFattura::aggiungiExtra(const QString& elementoID, const QString& codice, const QString& descrizione,
                              const QString& prezzo, const QString& iva)
{
    aggiungiRiga(Tipo::Extra, {elementoID, codice, descrizione, QStringLiteral("1"), prezzo, iva, QString()});
}

bool NVFattura::isExtra(int riga) const
{
    const QTableWidgetItem* item = tabellaRighe->item(riga, colonnaChiave);
    return item && item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

QString NVFattura::getCella(int riga, int colonna, const QString& predefinito) const
{
    const QTableWidgetItem* item = tabellaRighe->item(riga, colonna);
    return item ? item->text() : predefinito;
}

void NVFattura::addRigheExtra()
{
    aggiungiExtra(QString(), QString(), QString(), QString(), QString());
}

void NVFattura::addRighe()
{
    dialogFattura->setClienteID(getClienteID());
    dialogFattura->visMagazzino();
    dialogFattura->setNomeCliente(comboClienti->currentText());
    NVModale::esegui(dialogFattura);
}

void NVFattura::addRigheExtraServizi()
{
    dialogServizi->setClienteID(getClienteID());
    dialogServizi->visServizi();
    dialogServizi->setNomeCliente(comboClienti->currentText());
    NVModale::esegui(dialogServizi);
}

// A piece picked for this invoice is given back at once; a row of the stored
// invoice leaves it only when the edit is saved.
void NVFattura::clearRiga()
{
    const int riga = tabellaRighe->currentRow();
    if (riga < 0) {
        NVModale::mostra(msgInfo, tr("Nessun articolo selezionato"));
        calcolaTotali();
        return;
    }
    const QString chiave = getCella(riga, colonnaChiave, QString());
    if (isExtra(riga)) {
        if (!chiave.isEmpty())
            extraRimossi << chiave;
    } else if (pezziSalvati.contains(chiave)) {
        pezziRimossi << chiave;
    } else {
        sql->esegui(NVPezzi::liberaFattura(chiave));
    }
    tabellaRighe->removeRow(riga);
    calcolaTotali();
}

void NVFattura::updFornitore(int indice)
{
    Q_UNUSED(indice)
    allineaArticoli(0);
    tabellaRighe->setRowCount(0);
    pezziSalvati.clear();
}

void NVFattura::allineaArticoli(int modo)
{
    if (modo == 0) {
        for (const QString& istruzione : NVPezzi::riallineaFatture())
            sql->esegui(istruzione);
    }
    if (modo == 0 || modo == 1) {
        pezziRimossi.clear();
        extraRimossi.clear();
    }
}

void NVFattura::hideCampi(int mostra)
{
    for (int c = colonnaOpzioni; c < colonnaOpzioni + 4 && c < numColonne; ++c)
        tabellaRighe->setColumnHidden(c, mostra == 0);
}

void NVFattura::calcolaTotali()
{
    QList<NVTotaliFattura::Riga> righe;
    for (int r = 0; r < tabellaRighe->rowCount(); ++r) {
        const QString prezzo = getCella(r, colonnaPrezzo, QString());
        if (QTableWidgetItem* totale = tabellaRighe->item(r, colonnaTotale))
            totale->setText(prezzo);
        righe << NVTotaliFattura::leggi(prezzo, getCella(r, colonnaIva, QString()));
    }
    const NVTotaliFattura totali(righe);
    const QStringList etichette{tr("Totale quantità"), tr("Totale imponibile (Euro)"), tr("Totale I.V.A. (Euro)"),
                                tr("Totale fattura (Euro)")};
    const QStringList valori{QString::number(totali.quantita()), NVDenaro::testo(totali.imponibile()),
                             NVDenaro::testo(totali.iva()), NVDenaro::testo(totali.totale())};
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
    menu.exec(evento->globalPos());
}

// --- checks ---------------------------------------------------------------------------

int NVFattura::controllaCella(int riga, int colonna, int codice, bool intero, bool decimale) const
{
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
        const std::optional<double> valore = NVNumero::leggi(testo, 2, -1e12, 1e12);
        if (!valore || *valore < 0)
            return codice;
        if (*valore > 50000000)
            return codice + 100;
    }
    return testo.size() > 255 ? codice + 100 : 0;
}

int NVFattura::controllaRiga(int riga) const
{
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
    int codice = 0;
    int riga = 0;
    for (int r = 0; r < tabellaRighe->rowCount() && codice == 0; ++r) {
        if (isExtra(r)) {
            codice = controllaRiga(r);
            riga = r;
        }
    }
    tabellaRighe->selectRow(riga);
    if (codice == 0) {
        tabellaRighe->clearSelection();
        return false;
    }
    const QHash<int, QString> messaggi{{1, tr("Descrizione vuota, inserire la descrizione!")},
                                       {2, tr("Formato prezzo errato, correggere prezzo!")},
                                       {3, tr("Formato iva errato, correggere iva!")},
                                       {101, tr("Descrizione troppo lunga, massimo 255 caratteri!")},
                                       {102, tr("Prezzo troppo alto, massimo 50.000.000,00.\nCorreggere prezzo!")},
                                       {103, tr("L'IVA può essere massimo 100.\nCorreggere IVA!")}};
    NVModale::mostra(msgInfo, messaggi.value(codice));
    return true;
}

// --- saving -------------------------------------------------------------------------------

bool NVFattura::addFattura()
{
    if (isModo(0))
        return inserisci();
    if (isModo(1))
        return modifica();
    return false;
}

QStringList NVFattura::datiTestata() const
{
    return {getClienteID(), editTipologia->text(), editScontrino->text(), editNote->text(),
            editData->date().toString(QStringLiteral("yyyy-MM-dd"))};
}

QString NVFattura::rigaExtra(int riga, const QString& chiave, const QStringList& timbro) const
{
    return NVSqlRecord::inserisci(QStringLiteral("fatture_elementi_extra"), QStringLiteral("0"),
                                  QStringList{chiave, getClienteID(), getCella(riga, 1, QString()),
                                              getCella(riga, 2, QString()).trimmed(), QStringLiteral("1"),
                                              prezzoNormale(getCella(riga, colonnaPrezzo, QString())),
                                              getCella(riga, colonnaIva, QString()).trimmed(), QStringLiteral("0")} +
                                      timbro);
}

// The rows that are new to the invoice `chiave`: extra rows not stored yet,
// and pieces picked on this form, placed with the moment of this save.
void NVFattura::scriviRighe(NVTransazione& t, const QString& chiave, const QStringList& timbro)
{
    for (int r = 0; r < tabellaRighe->rowCount() && t.ok(); ++r) {
        const QString c0 = getCella(r, colonnaChiave, QString());
        if (isExtra(r)) {
            if (c0.isEmpty())
                t.eseguiUna(rigaExtra(r, chiave, timbro), tr("Riga non salvata: ") + getCella(r, 2, QString()));
        } else if (!pezziSalvati.contains(c0)) {
            t.eseguiUna(NVPezzi::collocaInFattura(c0, chiave, timbro),
                        tr("L'articolo %1 non è più disponibile per la fattura.").arg(c0));
        }
    }
}

void NVFattura::mostraErrore(const QString& testo)
{
    NVModale::mostra(msgErrore, tr("La fattura non è stata salvata.\n") + testo);
}

bool NVFattura::inserisci()
{
    if (controllaDati())
        return false;
    if (NVModale::mostra(msgScegli, tr("Confermi salvataggio fattura?")) != QMessageBox::Yes)
        return false;
    const QString anno = editData->date().toString(QStringLiteral("yyyy"));
    const QString proposto = prossimoNumero(anno);
    if (proposto == QLatin1String("0"))
        return false;
    if (proposto == QLatin1String("1") && !(annoPrimo == anno && primoNumero) && !numeroPrimoConfermato(anno))
        return false;
    const std::optional<qint64> primo = annoPrimo == anno ? primoNumero : std::nullopt;
    const QStringList timbro = NVSqlRecord::timbro();

    NVTransazione t(finestra ? finestra->sqlLock : sql, bloccoTabelle);
    NVRisultato r = t.query(NVNumerazione::istruzioneProssimo(QStringLiteral("fatture"), anno));
    const NVNumerazione::Esito numero = NVNumerazione::daSalvare(
        NVNumerazione::prossimo(static_cast<bool>(r), r ? r.primoCampo() : QString()), editNumero->text(), primo);
    if (numero.numero == 0)
        t.fallisci(tr("Il numero della fattura non è disponibile."));
    QStringList testata = datiTestata();
    testata << QStringLiteral("00:00:00") << QStringLiteral("0") << QString::number(numero.numero) << anno;
    t.esegui(NVSqlRecord::inserisci(QStringLiteral("fatture"), QStringLiteral("0"), testata + timbro), true);
    const QString chiave = t.getLastId();
    scriviRighe(t, chiave, timbro);
    if (!t.chiudi()) {
        mostraErrore(t.getErrore());
        return false;
    }
    ultimaFatturaID = chiave;
    editNumero->setText(QString::number(numero.numero));
    if (numero.avviso)
        NVModale::mostra(msgAvviso, NVNumerazione::messaggioAggiornato(numero.numero));
    if (primo && numero.numero == *primo)
        primoNumero.reset();
    NVModale::mostra(msgInfo, tr("Nuova fattura inserita"));
    pulisciCampi();
    proponiNumero(false);
    return true;
}

// The newest invoice only, checked again under the lock; rows removed on the
// form leave it now, pieces already on it keep their invoicing moment.
bool NVFattura::modifica()
{
    if (controllaDati())
        return false;
    if (NVModale::mostra(msgScegli, tr("Confermi modifica fattura?")) != QMessageBox::Yes)
        return false;
    const QStringList timbro = NVSqlRecord::timbro();
    const QString k = sqlValore(fatturaID);
    NVTransazione t(finestra ? finestra->sqlLock : sql, bloccoTabelle);
    NVRisultato ultima = t.query(QStringLiteral("SELECT MAX(fatturaID) FROM fatture"));
    if (t.ok() && ultima.primoCampo() != fatturaID)
        t.fallisci(tr("Solo l'ultima fattura inserita può essere modificata."));
    QSet<QString> extraSalvati;
    NVRisultato extra = t.query(QStringLiteral("SELECT elementoID FROM fatture_elementi_extra WHERE fatturaID=") + k);
    while (t.ok() && extra.prossima())
        extraSalvati.insert(extra.campo(0));
    t.esegui(
        NVSqlRecord::aggiorna(QStringLiteral("fatture"),
                              {QStringLiteral("clienteID"), QStringLiteral("tipologia"), QStringLiteral("scontrino"),
                               QStringLiteral("note"), QStringLiteral("data_fattura")},
                              datiTestata(), QStringLiteral("fatturaID"), fatturaID));
    for (int r = 0; r < tabellaRighe->rowCount() && t.ok(); ++r) {
        const QString c0 = getCella(r, colonnaChiave, QString());
        if (!isExtra(r) || c0.isEmpty())
            continue;
        if (!extraSalvati.contains(c0))
            t.fallisci(tr("Riga non più presente nella fattura: ") + getCella(r, 2, QString()));
        t.esegui(NVSqlRecord::aggiorna(QStringLiteral("fatture_elementi_extra"),
                                       {QStringLiteral("articolo"), QStringLiteral("descrizione"),
                                        QStringLiteral("prezzo"), QStringLiteral("iva")},
                                       {getCella(r, 1, QString()), getCella(r, 2, QString()).trimmed(),
                                        prezzoNormale(getCella(r, colonnaPrezzo, QString())),
                                        getCella(r, colonnaIva, QString()).trimmed()},
                                       QStringLiteral("elementoID"), c0));
    }
    for (const QString& e : std::as_const(extraRimossi))
        t.eseguiUna(QStringLiteral("DELETE FROM fatture_elementi_extra WHERE elementoID=") + sqlValore(e) +
                        QStringLiteral(" AND fatturaID=") + k,
                    tr("Riga non più presente nella fattura."));
    for (const QString& p : std::as_const(pezziRimossi))
        t.eseguiUna(NVPezzi::liberaFattura(p), tr("L'articolo %1 non è più nella fattura.").arg(p));
    if (!pezziRimossi.isEmpty())
        t.esegui(NVPezzi::esciDaFattura());
    scriviRighe(t, fatturaID, timbro);
    if (!t.chiudi()) {
        mostraErrore(t.getErrore());
        return false;
    }
    ultimaFatturaID = fatturaID;
    allineaArticoli(1);
    NVModale::mostra(msgInfo, tr("Fattura modificata e salvata!"));
    if (finestra)
        finestra->visFatture();
    return true;
}
