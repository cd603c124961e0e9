/*
 * Edits a transport document (D.D.T.) for goods going back to a supplier: header, carrier lines
 * and a table of pieces. The base class drives the save, using the description from documento()
 * and the overrides for header values, checks and edits. Loading runs through mostraDocumento,
 * where visBolla fills the header and then visRighe the pieces. New pieces come from dialogBolla,
 * which calls aggiungiArticolo. pezziSalvati and pezziRimossi tell stored pieces from those just
 * picked, and clearRiga depends on that difference.
 */
#include "NVBolla.h"

#include "NVDialogBolla.h"
#include "NVEscape.h"
#include "NVEsito.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVPezzi.h"
#include "NVSqlRecord.h"
#include "NVTempo.h"
#include "NVTransazione.h"
#include "NVsql.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextEdit>

namespace {

// Tied to the columns vettore1 to vettore3: datiTestata reads rows 0, 1 and 2 by number, so
// changing this value alone is not enough.
constexpr int righeVettori = 3;

QComboBox* creaCombo(QWidget* parent, const char* nome, const QRect& geometria)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(nome));
    combo->setGeometry(geometria);
    return combo;
}

} // namespace

// Static because the constructor calls it to feed the base class, at a moment when no member of
// this object exists yet.
NVModuloDocumento::Documento NVBolla::documento()
{
    Documento d;
    d.tabella = QStringLiteral("bolle");
    d.chiave = QStringLiteral("bollaID");
    // Thirteen names, matched one by one with the values of datiTestata; a change of order here
    // must be made there too. `riservato` is not among them: testataNuova adds its place for an
    // insert.
    d.colonneTestata = {QStringLiteral("fornitoreID"), QStringLiteral("indir_resoID"), QStringLiteral("causale"),
                        QStringLiteral("mezzo"),       QStringLiteral("aspetto"),      QStringLiteral("colli"),
                        QStringLiteral("peso_kg"),     QStringLiteral("porto"),        QStringLiteral("vettore1"),
                        QStringLiteral("vettore2"),    QStringLiteral("vettore3"),     QStringLiteral("note"),
                        QStringLiteral("data_bolla")};
    // Once LOCK TABLES is in force, the connection can use only the tables it names. A save that
    // comes to read or write another table must have it added here, or its statement fails.
    d.blocco = QStringLiteral("LOCK TABLES bolle WRITE, articoli WRITE, ") + NVEsito::bloccoRegistro();
    d.icona = QStringLiteral("pic/ddt_add.png");
    d.inserisci = tr("Inserisci D.D.T.");
    d.inserisciStampa = tr("Inserisci e stampa D.D.T.");
    d.titoloNuovo = tr("Crea nuovo documento di trasporto ");
    d.titoloVisualizza = tr("Visualizza documento di trasporto ");
    d.confermaInserimento = tr("Confermi salvataggio D.D.T.?");
    d.confermaModifica = tr("Confermi modifica D.D.T.?");
    d.nonSalvato = tr("Il D.D.T. non è stato salvato.\n");
    d.numeroNonDisponibile = tr("Il numero del D.D.T. non è disponibile.");
    d.inserito = tr("Nuovo D.D.T. inserito");
    d.modificato = tr("D.D.T. modificato e salvato!");
    d.descritto = tr("Il D.D.T. n. %1 del %2");
    d.pezzoNonDisponibile = tr("L'articolo %1 non è più disponibile per il D.D.T.");
    d.pezzoTolto = tr("L'articolo %1 non è più nel D.D.T.");
    d.pezziNonDisponibili = tr("Gli articoli %1 non sono più disponibili per il D.D.T.");
    // The base class reaches the pieces through these pointers, so what is particular to a D.D.T.
    // stays in the NVPezzi functions named here.
    d.colloca = &NVPezzi::collocaInBolla;
    d.riprendiPezzo = &NVPezzi::riprendiPerBolla;
    d.libera = &NVPezzi::liberaBolla;
    d.esci = &NVPezzi::esciDaBolla;
    d.esciDaCancellato = &NVPezzi::esciDaBolleCancellate;
    d.riallinea = &NVPezzi::riallineaBolle;
    return d;
}

NVBolla::NVBolla(QWidget* parent) : NVModuloDocumento(parent, documento())
{
    // The dialog needs the form before its first use, because it hands the picked pieces straight
    // to it.
    dialogBolla = new NVDialogBolla(this);
    dialogBolla->setBolla(this);
    creaPulsanti(QRect(577, 80, 24, 24));
    creaTestata();
    creaPiede();
    creaTabellaRighe({tr("Codice a barre"), tr("Articolo"), tr("Descrizione"), tr("Quantità")}, {140, 150, 350, 70});
    // A row stands for one whole piece, so its cells, the quantity included, are not edited by
    // hand.
    tabellaRighe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Must follow creaTestata, which builds the carriers table; the empty list gives three blank
    // rows.
    vettori({});
}

// Supplier, carriage, return address, carrier, number, reason and date.
void NVBolla::creaTestata()
{
    creaSoggetto("comboFornitori", tr("Fornitore per reso"), 120);
    // A second name for the base class's combo, not another widget: getFornitoreID, which asks the
    // base, and this pointer refer to the same choice.
    comboFornitori = comboSoggetto;
    etichetta(this, tr("A mezzo"), QRect(560, 20, 80, 24));
    comboMezzo = creaCombo(this, "comboMezzo", QRect(610, 20, 185, 24));
    // Each entry carries the code stored in `mezzo`, and the codes run from 1 in list order.
    // visBolla selects by code minus one, so an entry added in the middle or out of order would
    // show the wrong text for stored documents.
    comboMezzo->addItem(tr("Mittente"), QStringLiteral("1"));
    comboMezzo->addItem(tr("Vettore"), QStringLiteral("2"));
    comboMezzo->addItem(tr("Destinatario"), QStringLiteral("3"));
    etichetta(this, tr("Indirizzo di spedizione"), QRect(10, 50, 120, 24));
    comboIndirizziReso = creaCombo(this, "comboIndirizziReso", QRect(120, 50, 430, 24));
    creaVettori();
    etichetta(this, tr("Documento numero"), QRect(10, 80, 120, 24));
    editNumero = creaCampo(this, "editNumero", QRect(120, 80, 70, 24), 255);
    editNumero->setReadOnly(true);
    etichetta(this, tr("Causale"), QRect(200, 80, 80, 24));
    editCausale = creaCampo(this, "editCausale", QRect(250, 80, 190, 24), 255);
    etichetta(this, tr("Data"), QRect(450, 80, 30, 24));
    creaData(QRect(480, 80, 90, 24));
}

void NVBolla::creaVettori()
{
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
}

// The goods' look, parcels, weight, carriage paid or not, and the notes.
void NVBolla::creaPiede()
{
    etichetta(this, tr("Articoli per il reso"), QRect(10, 100, 120, 24));
    // The footer labels get object names because ridimensiona finds them by name and uses the
    // result directly; a name changed here must be changed there as well.
    etichetta(this, tr("Aspetto esteriore dei beni"), QRect(10, 330, 128, 24), "etichettaAspetto");
    editAspetto = creaCampo(this, "editAspetto", QRect(140, 330, 260, 24), 255);
    etichetta(this, tr("N. colli"), QRect(410, 330, 80, 24), "etichettaColli");
    editColli = creaCampo(this, "editColli", QRect(450, 330, 70, 24), 255);
    etichetta(this, tr("Peso kg."), QRect(530, 330, 80, 24), "etichettaPeso");
    editPeso = creaCampo(this, "editPeso", QRect(580, 330, 70, 24), 255);
    etichetta(this, tr("Porto"), QRect(660, 330, 80, 24), "etichettaPorto");
    comboPorto = creaCombo(this, "comboPorto", QRect(693, 330, 100, 24));
    // The same rule as for the carriage combo: codes from 1, in list order, since visBolla turns
    // code 2 into index 1, "Assegnato".
    comboPorto->addItem(tr("Franco"), QStringLiteral("1"));
    comboPorto->addItem(tr("Assegnato"), QStringLiteral("2"));
    etichetta(this, tr("Annotazioni"), QRect(10, 350, 120, 24), "etichettaNote");
    editNote = new QTextEdit(this);
    editNote->setObjectName(QStringLiteral("editNote"));
    editNote->setAcceptRichText(false);
    editNote->setGeometry(10, 370, 784, 90);
}

void NVBolla::ridimensiona(int w, int h)
{
    // The base class lays out its own widgets first, then the D.D.T. fields follow. At w = 800 the
    // carriers table is 185 wide with a column of 181, the sizes creaVettori starts from; at h =
    // 560 the footer line is at y = 330, as in creaPiede.
    NVModuloDocumento::ridimensiona(w, h);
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
}

// --- suppliers and loading -----------------------------------------------------------

bool NVBolla::caricaFornitori(const QString& id)
{
    return caricaSoggetti(QStringLiteral("SELECT * FROM fornitori ORDER BY nome"), id);
}

// True only if the supplier has at least one address of its own besides "Idem", which is always
// the first entry and carries 0. Without a supplier only "Idem" remains, and an `id` not found
// among the addresses selects it too.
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
        // An address with no name is listed by the address alone, so that the entry doesn't start
        // with a blank.
        comboIndirizziReso->addItem(nome.isEmpty() ? r.campo(3) : nome + QLatin1Char(' ') + r.campo(3), r.campo(0));
    }
    comboIndirizziReso->setCurrentIndex(scelto);
    return comboIndirizziReso->count() > 1;
}

void NVBolla::vettori(const QStringList& righe)
{
    // Going through zero rows drops the old cells. `righe` may be shorter than three: value()
    // gives an empty text for what is missing.
    tabellaVettori->setRowCount(0);
    tabellaVettori->setRowCount(righeVettori);
    for (int r = 0; r < righeVettori; ++r) {
        tabellaVettori->setRowHeight(r, 18);
        tabellaVettori->setItem(r, 0, creaItem(righe.value(r), Qt::AlignLeft));
    }
}

bool NVBolla::visBolla(const QString& id)
{
    // The fields are read without a call to prossima, so leggiDocumento must return the result
    // already placed on its row.
    NVRisultato r = leggiDocumento(id);
    if (!r)
        return false;
    // The supplier comes before the addresses, because caricaIndirizziReso reads the supplier from
    // the combo and not from this row.
    caricaFornitori(r.campo(1));
    caricaIndirizziReso(r.campo(2));
    editCausale->setFocus(Qt::OtherFocusReason);
    editCausale->setText(r.campo(3));
    // Code 1 becomes index 0. A text that is not a number counts as 0 and gives index -1, which
    // leaves the combo with nothing selected.
    comboMezzo->setCurrentIndex(r.campo(4).toInt() - 1);
    editAspetto->setText(r.campo(5));
    editColli->setText(r.campo(6));
    editPeso->setText(r.campo(7));
    comboPorto->setCurrentIndex(r.campo(8).toInt() - 1);
    // Field 9 is skipped: it is `riservato`, which the form neither shows nor edits.
    vettori({r.campo(10), r.campo(11), r.campo(12)});
    editNote->setPlainText(r.campo(13));
    impostaData(QDate::fromString(r.campo(14), QStringLiteral("yyyy-MM-dd"))); // it keeps its number
    editNumero->setText(r.campo(17));
    return true;
}

void NVBolla::visRighe(const QString& id)
{
    NVRisultato r = sql->query(QStringLiteral("SELECT articoloID,codice,descrizione FROM articoli WHERE bollaID=") +
                               sqlValore(id) + QStringLiteral(" ORDER BY descrizione"));
    // Emptied before the result is tested, so that a failed read can't leave the previous
    // document's pieces counted as belonging to this one.
    tabellaRighe->setRowCount(0);
    pezziSalvati.clear();
    pezziRimossi.clear();
    if (!r) {
        NVModale::mostra(msgInfo, tr("Nessun articolo trovato"));
        return;
    }
    while (r.prossima()) {
        // Marks the piece as stored on the D.D.T.; clearRiga will then only note its removal
        // instead of releasing it at once.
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
    impostaData(NVTempo::oggi()); // the number is proposed afterwards, once
    for (QLineEdit* campo : {editCausale, editAspetto, editColli, editPeso})
        campo->clear();
    comboPorto->setCurrentIndex(0);
    editNote->clear();
    svuotaRighe();
    editNumero->clear();
}

// --- rows ---------------------------------------------------------------------------

void NVBolla::aggiungiArticolo(const QString& chiave, const QString& codice, const QString& descrizione)
{
    // The key itself stands in the first column, under the barcode heading. The quantity is
    // written as 1 because a row is one piece.
    aggiungiRiga({creaItem(chiave, Qt::AlignLeft), creaItem(codice, Qt::AlignLeft),
                  creaItem(descrizione, Qt::AlignLeft), creaItem(QStringLiteral("1"), Qt::AlignRight)});
}

void NVBolla::addRighe()
{
    if (!sezioneTenuta())
        return;
    // The supplier is set before visMagazzino because the dialog's search filters by it. The
    // dialog opens last, with list and name already those of the supplier chosen on the form.
    dialogBolla->setFornitoreID(getFornitoreID());
    dialogBolla->visMagazzino();
    dialogBolla->setNomeFornitore(comboFornitori->currentText());
    NVModale::esegui(dialogBolla);
}

// A piece picked for this D.D.T. goes back to stock at once; a row of the
// stored D.D.T. leaves it only when the edit is saved. A piece on a D.D.T.
// (another workstation's since, or the one a lost save had written, deleted
// since) stays there: the save that inserts the D.D.T. again takes it off
// the deleted one (riprendiPezzi).
void NVBolla::clearRiga()
{
    // currentRow is -1 when no cell is current, which also covers an empty table.
    const int riga = tabellaRighe->currentRow();
    if (riga < 0) {
        NVModale::mostra(msgInfo, tr("Nessun articolo selezionato"));
        return;
    }
    const QString chiave = getCella(riga, colonnaChiave, QString());
    if (pezziSalvati.contains(chiave))
        pezziRimossi << chiave;
    else if (!lasciaPezzo(NVPezzi::lasciaBolla(chiave)))
        return; // may still be reserved: the row stays
    tabellaRighe->removeRow(riga);
}

void NVBolla::updFornitore(int indice)
{
    // The base class handles the change first. The addresses are then reloaded for the new
    // supplier with an empty id, which puts the choice back on "Idem": an address of the previous
    // supplier must not stay selected.
    NVModuloDocumento::updFornitore(indice);
    caricaIndirizziReso(QString());
}

// --- checks ---------------------------------------------------------------------------

bool NVBolla::controllaDati()
{
    // As in the other forms, true means refused. A D.D.T. needs at least one piece, and this is
    // tested before the fields.
    if (tabellaRighe->rowCount() == 0) {
        NVModale::mostra(msgInfo, tr("Nessun articolo selezionato"));
        return true;
    }
    // Checked in this order; the first empty one gets the message and the focus. Weight, carriers
    // and notes may stay empty.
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

QStringList NVBolla::datiTestata() const
{
    auto vettore = [this](int r) {
        // A cell without an item has a null pointer here and counts as an empty carrier line.
        const QTableWidgetItem* item = tabellaVettori->item(r, 0);
        return item ? item->text() : QString();
    };
    // Thirteen values in the order of colonneTestata. The combos give their stored codes, not the
    // texts shown, and the date is written in the form visBolla parses.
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

QStringList NVBolla::testataNuova() const
{
    QStringList testata = datiTestata();
    // An insert fills the whole row, so the skipped column needs its place. Eight values, from
    // supplier to `porto`, come before it; with the key in column 0, index 8 here is column 9, and
    // vettore1 moves on to column 10.
    testata.insert(8, QString()); // riservato
    return testata;
}

// Rows removed on the form go back to stock now; pieces already on the D.D.T.
// keep their return moment.
void NVBolla::scriviModifica(NVTransazione& t, const QStringList& timbro)
{
    NVRisultato esiste = t.query(QStringLiteral("SELECT bollaID FROM bolle WHERE bollaID=") + sqlValore(documentoID));
    // ok() is asked first, so that a query that failed keeps its own error and is not reported as
    // a missing document.
    if (t.ok() && esiste.numRighe() != 1)
        t.fallisci(tr("Documento di trasporto inesistente!"));
    aggiornaTestata(t);
    togliPezziRimossi(t);
    scriviRighe(t, documentoID, timbro);
}

void NVBolla::mostraElenco()
{
    finestra->visBolle();
}

bool NVBolla::mostraDocumento(const QString& id)
{
    // The pieces are read only once the header has been found; otherwise the rows of the document
    // shown before are left in place.
    if (!visBolla(id))
        return false;
    visRighe(id);
    return true;
}
