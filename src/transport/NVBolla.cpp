#include "NVBolla.h"

#include "NVDialogBolla.h"
#include "NVDialogNumero.h"
#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVNumerazione.h"
#include "NVPezzi.h"
#include "NVSqlRecord.h"
#include "NVTempo.h"
#include "NVTransazione.h"
#include "NVsql.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

namespace {

const QString bloccoTabelle = QStringLiteral("LOCK TABLES bolle WRITE, articoli WRITE");
constexpr int colonnaChiave = 0;
constexpr int righeVettori = 3;

QPushButton* creaPulsante(QWidget* parent, const char* nome, const QString& icona, const QString& testo)
{
    auto* p = new QPushButton(QIcon(icona), testo, parent);
    p->setObjectName(QLatin1String(nome));
    return p;
}

QLineEdit* creaCampo(QWidget* parent, const char* nome, const QRect& geometria)
{
    auto* campo = new QLineEdit(parent);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(geometria);
    campo->setMaxLength(255);
    return campo;
}

QComboBox* creaCombo(QWidget* parent, const char* nome, const QRect& geometria)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(nome));
    combo->setGeometry(geometria);
    return combo;
}

QLabel* etichetta(QWidget* parent, const QString& testo, const QRect& geometria, const char* nome = nullptr)
{
    auto* l = new QLabel(testo, parent);
    l->setGeometry(geometria);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

QTableWidgetItem* creaItem(const QString& testo, Qt::Alignment allineamento)
{
    auto* item = new QTableWidgetItem(testo);
    item->setTextAlignment(allineamento | Qt::AlignVCenter);
    return item;
}

} // namespace

NVBolla::NVBolla(QWidget* parent) : QWidget(parent), finestra(qobject_cast<NVFinestra*>(parent))
{
    sql = new NVsql(this);
    dialogBolla = new NVDialogBolla(this);
    dialogBolla->setBolla(this);
    dialogNumero = new NVDialogNumero(this);
    dialogNumero->setObjectName(QStringLiteral("dialogNumero"));
    msgInfo = NVModale::creaInfo(this);
    msgAvviso = NVModale::creaAvviso(this);
    msgScegli = NVModale::creaScegli(this);
    msgErrore = NVModale::creaErrore(this);

    gruppo = new QGroupBox(tr("Crea nuovo documento di trasporto "), this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    gruppo->setGeometry(2, 0, 798, 489);
    pulsante = creaPulsante(this, "pulsante", QStringLiteral("pic/ddt_add.png"), tr("Inserisci D.D.T."));
    pulsanteInserisciStampa = creaPulsante(this, "pulsanteInserisciStampa", QStringLiteral("pic/ddt_add.png"),
                                           tr("Inserisci e stampa D.D.T."));
    pulsanteEscludi = creaPulsante(this, "pulsanteEscludi", QStringLiteral("pic/cls.png"), tr(" Escludi articolo"));
    pulsanteEscludi->setIconSize(QSize(32, 32));
    pulsanteAggiungi =
        creaPulsante(this, "pulsanteAggiungi", QStringLiteral("pic/ddt_add.png"), tr(" Aggiungi articoli"));
    pulsanteAggiungi->setIconSize(QSize(32, 32));
    pulsanteOggi = creaPulsante(this, "pulsanteOggi", QStringLiteral("pic/calendar.png"), QString());
    pulsanteOggi->setGeometry(577, 80, 24, 24);

    etichetta(this, tr("Fornitore per reso"), QRect(10, 20, 120, 24));
    comboFornitori = creaCombo(this, "comboFornitori", QRect(120, 20, 430, 24));
    etichetta(this, tr("A mezzo"), QRect(560, 20, 80, 24));
    comboMezzo = creaCombo(this, "comboMezzo", QRect(610, 20, 185, 24));
    comboMezzo->addItem(tr("Mittente"), QStringLiteral("1"));
    comboMezzo->addItem(tr("Vettore"), QStringLiteral("2"));
    comboMezzo->addItem(tr("Destinatario"), QStringLiteral("3"));
    etichetta(this, tr("Indirizzo di spedizione"), QRect(10, 50, 120, 24));
    comboIndirizziReso = creaCombo(this, "comboIndirizziReso", QRect(120, 50, 430, 24));
    etichetta(this, tr("Vettore"), QRect(560, 50, 80, 24));
    tabellaVettori = new QTableWidget(0, 1, this);
    tabellaVettori->setObjectName(QStringLiteral("tabellaVettori"));
    tabellaVettori->setGeometry(610, 50, 185, 58);
    tabellaVettori->setColumnWidth(0, 181);
    tabellaVettori->horizontalHeader()->hide();
    tabellaVettori->verticalHeader()->hide();
    tabellaVettori->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabellaVettori->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabellaVettori->setAlternatingRowColors(true);
    etichetta(this, tr("Documento numero"), QRect(10, 80, 120, 24));
    editNumero = creaCampo(this, "editNumero", QRect(120, 80, 70, 24));
    editNumero->setReadOnly(true);
    etichetta(this, tr("Causale"), QRect(200, 80, 80, 24));
    editCausale = creaCampo(this, "editCausale", QRect(250, 80, 190, 24));
    etichetta(this, tr("Data"), QRect(450, 80, 30, 24));
    editData = new QDateEdit(NVTempo::oggi(), gruppo);
    editData->setObjectName(QStringLiteral("editData"));
    editData->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    editData->setGeometry(480, 80, 90, 24);
    etichetta(this, tr("Articoli per il reso"), QRect(10, 100, 120, 24));
    etichetta(this, tr("Aspetto esteriore dei beni"), QRect(10, 330, 128, 24), "etichettaAspetto");
    editAspetto = creaCampo(this, "editAspetto", QRect(140, 330, 260, 24));
    etichetta(this, tr("N. colli"), QRect(410, 330, 80, 24), "etichettaColli");
    editColli = creaCampo(this, "editColli", QRect(450, 330, 70, 24));
    etichetta(this, tr("Peso kg."), QRect(530, 330, 80, 24), "etichettaPeso");
    editPeso = creaCampo(this, "editPeso", QRect(580, 330, 70, 24));
    etichetta(this, tr("Porto"), QRect(660, 330, 80, 24), "etichettaPorto");
    comboPorto = creaCombo(this, "comboPorto", QRect(693, 330, 100, 24));
    comboPorto->addItem(tr("Franco"), QStringLiteral("1"));
    comboPorto->addItem(tr("Assegnato"), QStringLiteral("2"));
    etichetta(this, tr("Annotazioni"), QRect(10, 350, 120, 24), "etichettaNote");
    editNote = new QTextEdit(this);
    editNote->setObjectName(QStringLiteral("editNote"));
    editNote->setAcceptRichText(false);
    editNote->setGeometry(10, 370, 784, 90);

    tabellaRighe = new QTableWidget(0, numColonne, this);
    tabellaRighe->setObjectName(QStringLiteral("tabellaRighe"));
    tabellaRighe->setGeometry(10, 120, 784, 200);
    tabellaRighe->setHorizontalHeaderLabels({tr("Codice a barre"), tr("Articolo"), tr("Descrizione"), tr("Quantità")});
    const int larghezze[] = {140, 150, 350, 70};
    for (int c = 0; c < numColonne; ++c)
        tabellaRighe->setColumnWidth(c, larghezze[c]);
    tabellaRighe->setAlternatingRowColors(true);
    tabellaRighe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabellaRighe->setSelectionMode(QAbstractItemView::SingleSelection);
    tabellaRighe->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabellaRighe->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tabellaRighe->setSortingEnabled(true);

    connect(pulsanteAggiungi, &QPushButton::clicked, this, &NVBolla::addRighe);
    connect(pulsanteEscludi, &QPushButton::clicked, this, &NVBolla::clearRiga);
    connect(pulsante, &QPushButton::clicked, this, &NVBolla::addBolla);
    connect(pulsanteOggi, &QPushButton::clicked, this, &NVBolla::settaOggi);
    connect(comboFornitori, &QComboBox::currentIndexChanged, this, &NVBolla::updFornitore);
    connect(editData, &QDateEdit::dateChanged, this, &NVBolla::cambiaAnno);

    vettori({});
    setGeometry(0, 61, 800, 489);
    hide();
}

void NVBolla::ridimensiona(int w, int h)
{
    setGeometry(0, 61, w, h - 111);
    gruppo->setGeometry(2, 0, w - 2, h - 111);
    tabellaRighe->setGeometry(10, 120, w - 16, h - 354);
    tabellaVettori->setGeometry(610, 50, w - 615, 58);
    tabellaVettori->setColumnWidth(0, w - 619);
    const int y = h - 230;
    findChild<QLabel*>(QStringLiteral("etichettaAspetto"))->setGeometry(10, y, 128, 24);
    editAspetto->setGeometry(140, y, 260, 24);
    findChild<QLabel*>(QStringLiteral("etichettaColli"))->setGeometry(410, y, 80, 24);
    editColli->setGeometry(450, y, 70, 24);
    findChild<QLabel*>(QStringLiteral("etichettaPeso"))->setGeometry(530, y, 80, 24);
    editPeso->setGeometry(580, y, 70, 24);
    findChild<QLabel*>(QStringLiteral("etichettaPorto"))->setGeometry(660, y, 80, 24);
    comboPorto->setGeometry(693, y, 100, 24);
    findChild<QLabel*>(QStringLiteral("etichettaNote"))->setGeometry(10, h - 210, 120, 24);
    editNote->setGeometry(10, h - 190, w - 275, 50);
    // The two save buttons one above the other, wide enough for their captions.
    pulsanteAggiungi->setGeometry(w - 261, h - 206, 128, 39);
    pulsanteEscludi->setGeometry(w - 131, h - 206, 128, 39);
    pulsanteInserisciStampa->setGeometry(w - 261, h - 164, 258, 24);
    pulsante->setGeometry(w - 261, h - 138, 258, 24);
}

// --- modes -------------------------------------------------------------------

void NVBolla::preparaInserimento()
{
    pulsante->setText(tr("Inserisci D.D.T."));
    pulsante->setIcon(QIcon(QStringLiteral("pic/ddt_add.png")));
    pulsanteInserisciStampa->setText(tr("Inserisci e stampa D.D.T."));
    pulsanteInserisciStampa->setIcon(QIcon(QStringLiteral("pic/ddt_add.png")));
    gruppo->setTitle(tr("Crea nuovo documento di trasporto "));
    comboFornitori->setEnabled(true);
    apriIntervalloDate();
    annoDocumento = QDate(editData->date().year(), 1, 1);
    proponiNumero(true);
}

void NVBolla::preparaModifica()
{
    pulsante->setText(tr("Salva modifiche"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    pulsanteInserisciStampa->setText(tr("Salva modifiche e stampa"));
    pulsanteInserisciStampa->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    gruppo->setTitle(tr("Visualizza documento di trasporto "));
    comboFornitori->setEnabled(false);
    const int anno = editData->date().year();
    annoDocumento = QDate(anno, 1, 1);
    editData->setDateRange(QDate(anno, 1, 1), QDate(anno, 12, 31));
    allineaArticoli(0);
}

void NVBolla::apriIntervalloDate()
{
    editData->setDateRange(QDate(1752, 9, 29), QDate(7999, 12, 31));
}

// --- numbering -------------------------------------------------------------------

QString NVBolla::prossimoNumero(const QString& anno)
{
    NVRisultato r = sql->query(NVNumerazione::istruzioneProssimo(QStringLiteral("bolle"), anno));
    return NVNumerazione::prossimo(static_cast<bool>(r), r ? r.primoCampo() : QString());
}

// The number of the date's year on the form. A year without D.D.T.s shows
// its confirmed first number; `chiedi` asks it when there is none, else the
// field stays empty and the save asks.
void NVBolla::proponiNumero(bool chiedi)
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

bool NVBolla::numeroPrimoConfermato(const QString& anno)
{
    const std::optional<qint64> n = dialogNumero->chiedi(anno);
    if (!n)
        return false;
    annoPrimo = anno;
    primoNumero = n;
    editNumero->setText(QString::number(*n));
    return true;
}

void NVBolla::cambiaAnno(const QDate& data)
{
    const int vecchio = annoDocumento.isNull() ? -1 : annoDocumento.year();
    annoDocumento = QDate(data.year(), 1, 1);
    if (data.year() == vecchio || isModo(1))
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

void NVBolla::settaOggi()
{
    editData->setDate(NVTempo::oggi());
}

// --- suppliers and loading -----------------------------------------------------------

bool NVBolla::caricaFornitori(const QString& id)
{
    NVRisultato r = sql->query("SELECT * FROM fornitori ORDER BY nome");
    int scelto = 0;
    {
        const QSignalBlocker blocco(comboFornitori);
        comboFornitori->clear();
        while (r && r.prossima()) {
            if (r.campo(0) == id)
                scelto = comboFornitori->count();
            comboFornitori->addItem(r.campo(1), r.campo(0));
        }
        comboFornitori->setCurrentIndex(comboFornitori->count() ? scelto : -1);
    }
    updFornitore(comboFornitori->currentIndex());
    return comboFornitori->count() > 0;
}

QString NVBolla::getFornitoreID() const
{
    return comboFornitori->currentData().toString();
}

bool NVBolla::caricaIndirizziReso(const QString& id)
{
    comboIndirizziReso->clear();
    comboIndirizziReso->addItem(tr("Idem"), 0);
    const QString fornitore = getFornitoreID();
    if (fornitore.isEmpty())
        return false;
    NVRisultato r = sql->query(QStringLiteral("SELECT * FROM indirizzi_reso WHERE fornitoreID=") +
                               sqlValore(fornitore) + QStringLiteral(" ORDER BY indirizzo"));
    int scelto = 0;
    while (r && r.prossima()) {
        if (r.campo(0) == id)
            scelto = comboIndirizziReso->count();
        const QString nome = r.campo(2);
        comboIndirizziReso->addItem(nome.isEmpty() ? r.campo(3) : nome + QLatin1Char(' ') + r.campo(3), r.campo(0));
    }
    comboIndirizziReso->setCurrentIndex(scelto);
    return comboIndirizziReso->count() > 1;
}

void NVBolla::vettori(const QStringList& righe)
{
    tabellaVettori->setRowCount(0);
    tabellaVettori->setRowCount(righeVettori);
    for (int r = 0; r < righeVettori; ++r) {
        tabellaVettori->setRowHeight(r, 18);
        tabellaVettori->setItem(r, 0, creaItem(righe.value(r), Qt::AlignLeft));
    }
}

bool NVBolla::visBolla(const QString& id)
{
    NVRisultato r = sql->query(NVSqlRecord::leggi(QStringLiteral("bolle"), QStringLiteral("bollaID"), id));
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    caricaFornitori(r.campo(1));
    caricaIndirizziReso(r.campo(2));
    editCausale->setFocus(Qt::OtherFocusReason);
    editCausale->setText(r.campo(3));
    comboMezzo->setCurrentIndex(r.campo(4).toInt() - 1);
    editAspetto->setText(r.campo(5));
    editColli->setText(r.campo(6));
    editPeso->setText(r.campo(7));
    comboPorto->setCurrentIndex(r.campo(8).toInt() - 1);
    vettori({r.campo(10), r.campo(11), r.campo(12)});
    editNote->setPlainText(r.campo(13));
    {
        // A stored D.D.T. keeps its number: no renumbering on loading.
        const QSignalBlocker blocco(editData);
        apriIntervalloDate();
        editData->setDate(QDate::fromString(r.campo(14), QStringLiteral("yyyy-MM-dd")));
    }
    annoDocumento = QDate(editData->date().year(), 1, 1);
    editNumero->setText(r.campo(17));
    return true;
}

void NVBolla::visRighe(const QString& id)
{
    NVRisultato r = sql->query(QStringLiteral("SELECT articoloID,codice,descrizione FROM articoli WHERE bollaID=") +
                               sqlValore(id) + QStringLiteral(" ORDER BY descrizione"));
    tabellaRighe->setRowCount(0);
    pezziSalvati.clear();
    pezziRimossi.clear();
    if (!r) {
        NVModale::mostra(msgInfo, tr("Nessun articolo trovato"));
        return;
    }
    while (r.prossima()) {
        pezziSalvati.insert(r.campo(0));
        aggiungiArticolo(r.campo(0), r.campo(1), r.campo(2));
    }
}

void NVBolla::pulisciCampi()
{
    caricaFornitori(QString());
    vettori({});
    comboMezzo->setCurrentIndex(0);
    editCausale->setFocus(Qt::OtherFocusReason);
    {
        // The number is proposed afterwards, once, for the new date's year.
        const QSignalBlocker blocco(editData);
        apriIntervalloDate();
        editData->setDate(NVTempo::oggi());
    }
    annoDocumento = QDate(editData->date().year(), 1, 1);
    for (QLineEdit* campo : {editCausale, editAspetto, editColli, editPeso})
        campo->clear();
    comboPorto->setCurrentIndex(0);
    editNote->clear();
    allineaArticoli(0);
    tabellaRighe->setRowCount(0);
    pezziSalvati.clear();
    editNumero->clear();
}

// --- rows ---------------------------------------------------------------------------

void NVBolla::aggiungiArticolo(const QString& chiave, const QString& codice, const QString& descrizione)
{
    tabellaRighe->setSortingEnabled(false);
    const int riga = tabellaRighe->rowCount();
    tabellaRighe->insertRow(riga);
    tabellaRighe->setRowHeight(riga, 18);
    const QStringList celle{chiave, codice, descrizione, QStringLiteral("1")};
    for (int c = 0; c < numColonne; ++c)
        tabellaRighe->setItem(riga, c, creaItem(celle.at(c), c <= 2 ? Qt::AlignLeft : Qt::AlignRight));
    tabellaRighe->setSortingEnabled(true);
}

QString NVBolla::getCella(int riga, int colonna, const QString& predefinito) const
{
    const QTableWidgetItem* item = tabellaRighe->item(riga, colonna);
    return item ? item->text() : predefinito;
}

void NVBolla::addRighe()
{
    dialogBolla->setFornitoreID(getFornitoreID());
    dialogBolla->visMagazzino();
    dialogBolla->setNomeFornitore(comboFornitori->currentText());
    NVModale::esegui(dialogBolla);
}

// A piece picked for this D.D.T. goes back to stock at once; a row of the
// stored D.D.T. leaves it only when the edit is saved.
void NVBolla::clearRiga()
{
    const int riga = tabellaRighe->currentRow();
    if (riga < 0) {
        NVModale::mostra(msgInfo, tr("Nessun articolo selezionato"));
        return;
    }
    const QString chiave = getCella(riga, colonnaChiave, QString());
    if (pezziSalvati.contains(chiave))
        pezziRimossi << chiave;
    else if (!sql->esegui(NVPezzi::liberaBolla(chiave)))
        return; // still reserved: the row stays
    tabellaRighe->removeRow(riga);
}

void NVBolla::updFornitore(int indice)
{
    Q_UNUSED(indice)
    allineaArticoli(0);
    tabellaRighe->setRowCount(0);
    pezziSalvati.clear();
    caricaIndirizziReso(QString());
}

void NVBolla::allineaArticoli(int modo)
{
    if (modo == 0) {
        for (const QString& istruzione : NVPezzi::riallineaBolle())
            sql->esegui(istruzione);
    }
    if (modo == 0 || modo == 1)
        pezziRimossi.clear();
}

void NVBolla::hideCampi(int mostra)
{
    for (int c = colonnaOpzioni; c < colonnaOpzioni + 4 && c < numColonne; ++c)
        tabellaRighe->setColumnHidden(c, mostra == 0);
}

// --- checks ---------------------------------------------------------------------------

bool NVBolla::controllaDati()
{
    if (tabellaRighe->rowCount() == 0) {
        NVModale::mostra(msgInfo, tr("Nessun articolo selezionato"));
        return true;
    }
    const std::pair<QLineEdit*, QString> obbligatori[] = {{editCausale, tr("Devi inserire il causale")},
                                                          {editAspetto, tr("Devi inserire l'aspetto dei beni")},
                                                          {editColli, tr("Devi inserire il numero dei colli")}};
    for (const auto& [campo, messaggio] : obbligatori) {
        if (campo->text().isEmpty()) {
            NVModale::mostra(msgAvviso, messaggio);
            campo->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

// --- saving -------------------------------------------------------------------------------

bool NVBolla::addBolla()
{
    if (isModo(0))
        return inserisci();
    if (isModo(1))
        return modifica();
    return false;
}

// Columns 1 to 8 and 10 to 14 of `bolle`, `riservato` (9) left out.
QStringList NVBolla::datiTestata() const
{
    auto vettore = [this](int r) {
        const QTableWidgetItem* item = tabellaVettori->item(r, 0);
        return item ? item->text() : QString();
    };
    return {getFornitoreID(),
            comboIndirizziReso->currentData().toString(),
            editCausale->text(),
            comboMezzo->currentData().toString(),
            editAspetto->text(),
            editColli->text(),
            editPeso->text(),
            comboPorto->currentData().toString(),
            vettore(0),
            vettore(1),
            vettore(2),
            editNote->toPlainText(),
            editData->date().toString(QStringLiteral("yyyy-MM-dd"))};
}

// The pieces picked on this form, placed on the D.D.T. `chiave` with the
// moment of this save; pieces already on it keep theirs.
void NVBolla::scriviRighe(NVTransazione& t, const QString& chiave, const QStringList& timbro)
{
    for (int r = 0; r < tabellaRighe->rowCount() && t.ok(); ++r) {
        const QString c0 = getCella(r, colonnaChiave, QString());
        if (!pezziSalvati.contains(c0))
            t.eseguiUna(NVPezzi::collocaInBolla(c0, chiave, timbro),
                        tr("L'articolo %1 non è più disponibile per il D.D.T.").arg(c0));
    }
}

void NVBolla::mostraErrore(const QString& testo)
{
    NVModale::mostra(msgErrore, tr("Il D.D.T. non è stato salvato.\n") + testo);
}

bool NVBolla::inserisci()
{
    if (controllaDati())
        return false;
    if (NVModale::mostra(msgScegli, tr("Confermi salvataggio D.D.T.?")) != QMessageBox::Yes)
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
    NVRisultato r = t.query(NVNumerazione::istruzioneProssimo(QStringLiteral("bolle"), anno));
    const NVNumerazione::Esito numero = NVNumerazione::daSalvare(
        NVNumerazione::prossimo(static_cast<bool>(r), r ? r.primoCampo() : QString()), editNumero->text(), primo);
    if (numero.numero == 0)
        t.fallisci(tr("Il numero del D.D.T. non è disponibile."));
    QStringList testata = datiTestata();
    testata.insert(8, QString()); // riservato
    testata << QStringLiteral("00:00:00") << QStringLiteral("0") << QString::number(numero.numero) << anno;
    t.esegui(NVSqlRecord::inserisci(QStringLiteral("bolle"), QStringLiteral("0"), testata + timbro), true);
    const QString chiave = t.getLastId();
    scriviRighe(t, chiave, timbro);
    if (!t.chiudi()) {
        mostraErrore(t.getErrore());
        return false;
    }
    ultimaBollaID = chiave;
    editNumero->setText(QString::number(numero.numero));
    if (numero.avviso)
        NVModale::mostra(msgAvviso, NVNumerazione::messaggioAggiornato(numero.numero));
    if (primo && numero.numero == *primo)
        primoNumero.reset();
    NVModale::mostra(msgInfo, tr("Nuovo D.D.T. inserito"));
    pulisciCampi();
    proponiNumero(false);
    return true;
}

// Rows removed on the form go back to stock now; pieces already on the D.D.T.
// keep their return moment.
bool NVBolla::modifica()
{
    if (controllaDati())
        return false;
    if (NVModale::mostra(msgScegli, tr("Confermi modifica D.D.T.?")) != QMessageBox::Yes)
        return false;
    const QStringList timbro = NVSqlRecord::timbro();
    NVTransazione t(finestra ? finestra->sqlLock : sql, bloccoTabelle);
    NVRisultato esiste = t.query(QStringLiteral("SELECT bollaID FROM bolle WHERE bollaID=") + sqlValore(bollaID));
    if (t.ok() && esiste.numRighe() != 1)
        t.fallisci(tr("Documento di trasporto inesistente!"));
    t.esegui(NVSqlRecord::aggiorna(QStringLiteral("bolle"),
                                   {QStringLiteral("fornitoreID"), QStringLiteral("indir_resoID"),
                                    QStringLiteral("causale"), QStringLiteral("mezzo"), QStringLiteral("aspetto"),
                                    QStringLiteral("colli"), QStringLiteral("peso_kg"), QStringLiteral("porto"),
                                    QStringLiteral("vettore1"), QStringLiteral("vettore2"), QStringLiteral("vettore3"),
                                    QStringLiteral("note"), QStringLiteral("data_bolla")},
                                   datiTestata(), QStringLiteral("bollaID"), bollaID));
    for (const QString& p : std::as_const(pezziRimossi))
        t.eseguiUna(NVPezzi::liberaBolla(p), tr("L'articolo %1 non è più nel D.D.T.").arg(p));
    if (!pezziRimossi.isEmpty())
        t.esegui(NVPezzi::esciDaBolla());
    scriviRighe(t, bollaID, timbro);
    if (!t.chiudi()) {
        mostraErrore(t.getErrore());
        return false;
    }
    ultimaBollaID = bollaID;
    allineaArticoli(1);
    NVModale::mostra(msgInfo, tr("D.D.T. modificato e salvato!"));
    if (finestra)
        finestra->visBolle();
    return true;
}
