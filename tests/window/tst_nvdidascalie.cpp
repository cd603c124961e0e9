#include "FintoModale.h"
#include "NVApplicazione.h"
#include "NVDialogEditAll.h"
#include "NVDialogScarica.h"
#include "NVDialogScelta.h"
#include "NVFinestra.h"
#include "NVIngombri.h"
#include "NVMainMenu.h"
#include "NVMisure.h"
#include "NVScarico.h"
#include "NVTabellaMagazzino.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionSpinBox>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <memory>

using NVIngombri::ingombro;
using NVIngombri::percorso;
using NVIngombri::testoVisibile;

// Every caption of the program fits its widget with the program's font, no
// two widgets draw over each other, every screen lies whole inside the
// window at the smallest size the window takes, and every table column is
// as wide as its header and the widest value it is meant to show. The test
// builds the real main window and walks every widget it owns, shown or
// hidden, dialogs included, so that a screen added later is checked as well.
namespace {

QString scarto(const QString& testo, QSize serve, QSize spazio)
{
    return QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
        .arg(QString(testo).replace(QLatin1Char('\n'), QLatin1String("\\n")))
        .arg(serve.width())
        .arg(serve.height())
        .arg(spazio.width())
        .arg(spazio.height());
}

bool entra(QSize serve, QSize spazio)
{
    return serve.width() <= spazio.width() && serve.height() <= spazio.height();
}

QString controllaEtichetta(const QLabel* l)
{
    const QString testo = l->text();
    if (testo.isEmpty())
        return {};
    QRect spazio = l->contentsRect();
    const int margine = l->margin();
    spazio.adjust(margine, margine, -margine, -margine);
    if (l->indent() > 0)
        spazio.setWidth(spazio.width() - l->indent());
    QSize serve;
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(testo))) {
        QTextDocument documento;
        documento.setDefaultFont(l->font());
        documento.setDocumentMargin(0);
        documento.setHtml(testo);
        if (l->wordWrap())
            documento.setTextWidth(spazio.width());
        serve = QSize(qCeil(l->wordWrap() ? 0 : documento.idealWidth()), qCeil(documento.size().height()));
    } else if (l->wordWrap()) {
        serve = l->fontMetrics().boundingRect(QRect(0, 0, spazio.width(), 100000), Qt::TextWordWrap, testo).size();
        serve.setWidth(0);
    } else {
        serve = ingombro(testo, l->fontMetrics());
    }
    return entra(serve, spazio.size()) ? QString() : scarto(testo, serve, spazio.size());
}

// Icon and text side by side in the button's contents rectangle.
QString controllaPulsante(const QAbstractButton* b)
{
    const QString testo = testoVisibile(b->text());
    if (testo.isEmpty())
        return {};
    QStyleOptionButton opzione;
    opzione.initFrom(b);
    opzione.text = b->text();
    opzione.icon = b->icon();
    opzione.iconSize = b->iconSize();
    QStyle::SubElement contenuto = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        contenuto = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        contenuto = QStyle::SE_RadioButtonContents;
    const QSize spazio = b->style()->subElementRect(contenuto, &opzione, b).size();
    QSize serve = ingombro(testo, b->fontMetrics());
    if (!b->icon().isNull())
        serve.rwidth() += b->iconSize().width() + 4;
    return entra(serve, spazio) ? QString() : scarto(testo, serve, spazio);
}

// Every tab shows its whole text, and no tab lies beyond the bar.
QString controllaSchede(const QTabBar* t)
{
    QStringList scarti;
    for (int i = 0; i < t->count(); ++i) {
        const QString testo = testoVisibile(t->tabText(i));
        const QRect riquadro = t->tabRect(i);
        const QSize serve = ingombro(testo, t->fontMetrics());
        if (riquadro.width() < serve.width() || riquadro.right() >= t->width())
            scarti << QStringLiteral("tab %1: ").arg(i) + scarto(testo, serve, riquadro.size());
    }
    return scarti.join(QLatin1String("; "));
}

QString controllaGruppo(const QGroupBox* g)
{
    const QString testo = testoVisibile(g->title());
    if (testo.isEmpty())
        return {};
    QStyleOptionGroupBox opzione;
    opzione.initFrom(g);
    opzione.text = g->title();
    opzione.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opzione.subControls |= QStyle::SC_GroupBoxCheckBox;
    // The style sizes the title's rectangle to the text; the text fits when
    // it ends inside the box.
    const QRect etichetta = g->style()->subControlRect(QStyle::CC_GroupBox, &opzione, QStyle::SC_GroupBoxLabel, g);
    const QSize serve = ingombro(testo, g->fontMetrics());
    const QSize spazio(g->width() - etichetta.left(), etichetta.height());
    return entra(serve, spazio) ? QString() : scarto(testo, serve, spazio);
}

// A date field shows the widest date of its format whole: every month's
// name on the 28th. The field's text keeps two pixels on each side inside
// the edit area that the style leaves beside the arrows.
QString controllaData(const QDateEdit* d)
{
    QStyleOptionSpinBox opzione;
    opzione.initFrom(d);
    opzione.frame = d->hasFrame();
    opzione.buttonSymbols = d->buttonSymbols();
    opzione.subControls =
        QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QSize spazio =
        d->style()->subControlRect(QStyle::CC_SpinBox, &opzione, QStyle::SC_SpinBoxEditField, d).size();
    const QFontMetrics fm = d->fontMetrics();
    QString piuLarga;
    for (int mese = 1; mese <= 12; ++mese) {
        const QString testo = d->locale().toString(QDate(2026, mese, 28), d->displayFormat());
        if (fm.horizontalAdvance(testo) > fm.horizontalAdvance(piuLarga))
            piuLarga = testo;
    }
    const QSize serve(fm.horizontalAdvance(piuLarga) + 4, fm.height());
    return entra(serve, spazio) ? QString() : scarto(piuLarga, serve, spazio);
}

QString controlla(const QWidget* w)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return {}; // Qt's own parts of a composite widget
    if (auto* l = qobject_cast<const QLabel*>(w))
        return controllaEtichetta(l);
    if (qobject_cast<const QToolButton*>(w))
        return {}; // a toolbar sizes its buttons itself; others only show an icon
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return controllaPulsante(b);
    if (auto* t = qobject_cast<const QTabBar*>(w))
        return controllaSchede(t);
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return controllaGruppo(g);
    if (auto* d = qobject_cast<const QDateEdit*>(w))
        return controllaData(d);
    return {};
}

// A message box lays its label out by itself each time it is shown.
bool inMessaggio(const QWidget* w)
{
    for (const QObject* o = w; o; o = o->parent())
        if (qobject_cast<const QMessageBox*>(o))
            return true;
    return false;
}

// --- columns ---------------------------------------------------------------------

// The widest values the columns are meant to show, by their header: prices
// and totals to 50,000,000.00, profits as low as -50,000,000.00, a ten-digit
// bar code, dates in the program's format with the widest month, sizes,
// and option names of the length a shop gives them.
QStringList campioni(const QString& intestazione)
{
    static const QStringList prezzo{QStringLiteral("50000000.00")};
    if (intestazione == QLatin1String("Guadagno"))
        return {QStringLiteral("-50000000.00")};
    for (const char* colonna : {"Prezzo", "Pr. pub.", "Prezzo acq.", "Prezzo acq. ivato", "Prezzo unitario",
                                "Prezzo ivato", "Totale", "Somma"}) {
        if (intestazione == QLatin1String(colonna))
            return prezzo;
    }
    if (intestazione == QLatin1String("Codice a barre"))
        return {QStringLiteral("9999999999")};
    if (intestazione == QLatin1String("Sconto"))
        return {QStringLiteral("100.00"), QStringLiteral("-20.00")};
    if (intestazione == QLatin1String("IVA") || intestazione == QLatin1String("IVA(%)") ||
        intestazione == QLatin1String("Quantità"))
        return {QStringLiteral("100")};
    if (intestazione == QLatin1String("Pezzi"))
        return {QStringLiteral("9999")};
    if (intestazione == QLatin1String("Misura"))
        return NVMisure::misure();
    if (NVMisure::misure().contains(intestazione))
        return {QStringLiteral("100")}; // a quantity under a size of the loading grid
    if (intestazione == QLatin1String("Del") || intestazione == QLatin1String("Scade il")) {
        QStringList date;
        for (int mese = 1; mese <= 12; ++mese)
            date << QLocale().toString(QDate(2026, mese, 28), QStringLiteral("dd-MMM-yyyy"));
        return date;
    }
    if (intestazione == QLatin1String("Colore"))
        return {QStringLiteral("Testa di moro")};
    if (intestazione == QLatin1String("Fondo"))
        return {QStringLiteral("Microporosa")};
    if (intestazione == QLatin1String("Tacco"))
        return {QStringLiteral("Rocchetto")};
    if (intestazione == QLatin1String("Stagione"))
        return {QStringLiteral("Autunno/Inverno")};
    return {};
}

// The width Qt gives a header to show its whole text, bold (as it draws the
// columns of a selected row) and with the sort mark a click puts beside it.
int larghezzaIntestazione(const QHeaderView* h, int colonna)
{
    QStyleOptionHeader opzione;
    opzione.initFrom(h);
    opzione.section = colonna;
    opzione.orientation = Qt::Horizontal;
    opzione.text = h->model()->headerData(colonna, Qt::Horizontal).toString();
    QFont grassetto = h->font();
    grassetto.setBold(true);
    opzione.fontMetrics = QFontMetrics(grassetto);
    if (h->isSortIndicatorShown())
        opzione.sortIndicator = QStyleOptionHeader::SortDown;
    return h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opzione, QSize(), h).width();
}

int larghezzaCella(const QTableView* t, const QString& testo)
{
    QStyleOptionViewItem opzione;
    opzione.initFrom(t->viewport());
    opzione.font = t->font();
    opzione.fontMetrics = t->fontMetrics();
    opzione.features = QStyleOptionViewItem::HasDisplay;
    opzione.text = testo;
    return t->style()->sizeFromContents(QStyle::CT_ItemViewItem, &opzione, QSize(), t).width();
}

// The columns a table can show, each checked with the width it has; the
// record key of a search grid (a hidden column 0) and hidden columns
// without a header are never shown.
QStringList colonneStrette(QTableView* t)
{
    QStringList strette;
    QHeaderView* h = t->horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        const QString intestazione = t->model()->headerData(c, Qt::Horizontal).toString();
        const bool nascosta = t->isColumnHidden(c);
        if (nascosta && (c == 0 || intestazione.isEmpty()))
            continue;
        t->setColumnHidden(c, false);
        const int larghezza = t->columnWidth(c);
        t->setColumnHidden(c, nascosta);
        const int serve = larghezzaIntestazione(h, c);
        if (!h->isHidden() && larghezza < serve)
            strette
                << QStringLiteral("\"%1\" is %2 wide, its header needs %3").arg(intestazione).arg(larghezza).arg(serve);
        for (const QString& valore : campioni(intestazione)) {
            const int cella = larghezzaCella(t, valore);
            if (larghezza < cella)
                strette << QStringLiteral("\"%1\" is %2 wide, \"%3\" needs %4")
                               .arg(intestazione)
                               .arg(larghezza)
                               .arg(valore)
                               .arg(cella);
        }
    }
    return strette;
}

// --- screens ---------------------------------------------------------------------

// A shop in use: a supplier and a customer with long names, an article type,
// options, pieces in stock and sold, an invoice and a D.D.T. of this year (so
// that no first number is asked), a deadline.
void riempiDb(NVTestDb& db)
{
    const QByteArray anno = QByteArray::number(QDate::currentDate().year());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Calzaturificio Bianchi & Figli S.r.l.')");
    db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Bianchi Maria Giovanna')");
    db.esegui("INSERT INTO tipi_articolo (tipo_articoloID, descrizione, _38, _38m, _XXXL, _QTA, colore, fondo, tacco, "
              "stagione, iva) VALUES (1, 'Scarpe da donna', 1, 1, 1, 1, 1, 1, 1, 1, 22)");
    db.esegui("INSERT INTO colori (descrizione) VALUES ('Testa di moro')");
    db.esegui("INSERT INTO stagioni (descrizione) VALUES ('Autunno/Inverno')");
    db.esegui(
        "INSERT INTO articoli (fornitoreID, tipo_articoloID, codice, descrizione, misura, prezzo_pub, prezzo, iva, "
        "colore, stagione, stato, data, data_sr) VALUES "
        "(1, 1, 'DEC-2041', 'Decolleté in vernice', '38½', 189.00, 80.00, 22, 'Testa di moro', "
        "'Autunno/Inverno', 0, CURDATE(), '0000-00-00'), "
        "(1, 1, 'STV-77', 'Stivale al ginocchio', '39', 249.00, 110.00, 22, 'Testa di moro', "
        "'Autunno/Inverno', 1, CURDATE(), CURDATE()), "
        "(1, 1, 'BOR-1', 'Borsa in coccodrillo', '-', 1234567.89, 80.00, 22, '', '', 1, CURDATE(), CURDATE())");
    db.esegui("INSERT INTO fatture (clienteID, data_fattura, numero, anno) VALUES (1, CURDATE(), 1, " + anno + ")");
    db.esegui("INSERT INTO bolle (fornitoreID, data_bolla, numero, anno) VALUES (1, CURDATE(), 1, " + anno + ")");
    db.esegui("INSERT INTO scadenze (fornitoreID, descrizione, somma, data_scadenza, stato) VALUES "
              "(1, 'Fattura di settembre', 1250.00, DATE_ADD(CURDATE(), INTERVAL 60 DAY), 0)");
}

QStringList riporta(const QString& cosa, const QStringList& scarti)
{
    for (const QString& s : scarti)
        qWarning().noquote() << cosa << s;
    return scarti;
}

// Answers the password dialog.
FintoModale::Azione password()
{
    return [](QDialog* d) {
        qobject_cast<QInputDialog*>(d)->setTextValue(QStringLiteral("norvel"));
        return int(QDialog::Accepted);
    };
}

} // namespace

class TstNVDidascalie : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyCaptionFits();
    void screensWholeAndApart_data();
    void screensWholeAndApart();
    void dialogsWholeAndApart_data();
    void dialogsWholeAndApart();
    void columnsFitHeadersAndValues();

private:
    void vaiA(const QString& comando);
    void dimensiona(QSize dimensione, bool massimizzata);

    std::unique_ptr<NVTestDb> db;
    std::unique_ptr<FintoModale> modale;
    std::unique_ptr<NVFinestra> finestra;
};

void TstNVDidascalie::initTestCase()
{
    NVApplicazione::prepara(*qApp);
    db = std::make_unique<NVTestDb>();
    db->installaFile();
    QVERIFY(db->pronto());
    riempiDb(*db);
    modale = std::make_unique<FintoModale>();
    finestra = std::make_unique<NVFinestra>();
    QVERIFY(finestra->isAvviato());
    finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
}

void TstNVDidascalie::cleanupTestCase()
{
    finestra.reset();
    modale.reset();
    db.reset();
}

void TstNVDidascalie::everyCaptionFits()
{
    QStringList scarti;
    int controllati = 0;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (inMessaggio(w))
            continue;
        w->ensurePolished();
        ++controllati;
        const QString scarto = controlla(w);
        if (!scarto.isEmpty())
            scarti << percorso(w) + ": " + scarto;
    }
    riporta("does not fit:", scarti);
    QVERIFY(controllati > 100);
    QVERIFY2(scarti.isEmpty(), qPrintable(QString::number(scarti.size()) + " captions do not fit"));
}

// Brings up a screen as the user does, through the main window's command.
void TstNVDidascalie::vaiA(const QString& comando)
{
    if (comando == QLatin1String("editArticolo")) {
        finestra->scaricoMerce();
        finestra->getNVScaricoP()->tabella->selectRow(0);
    }
    const bool prezzi = comando.endsWith(QLatin1String("+prezzi"));
    const QString slot = QString(comando).remove(QLatin1String("+prezzi"));
    QVERIFY(QMetaObject::invokeMethod(finestra.get(), qPrintable(slot)));
    if (prezzi) {
        modale->rispondi(password());
        finestra->findChild<QAction*>(QStringLiteral("azionePrezzoAcquisto"))->setChecked(true);
        // The profit line with a shop's takings in it.
        const QLabel* guadagno = finestra->getNVScaricoP()->labelGuadagno;
        QVERIFY(guadagno->isVisible());
        QVERIFY2(guadagno->text().contains(QLatin1String("1234")), qPrintable(guadagno->text()));
    }
}

// The window at that size, maximised or not. A kiosk session has no window
// manager: the window keeps the size it was given while it reports itself
// maximised, and lays itself out when it is first shown so. Qt drops the
// maximised state of a window the program resizes, so the state is put back
// as such a session leaves it and the window gets the resize event of that
// first showing.
void TstNVDidascalie::dimensiona(QSize dimensione, bool massimizzata)
{
    finestra->showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!finestra->isMaximized(), NVTest::limiteEvento);
    // Another size first, so that the window surely lays itself out anew.
    finestra->resize(dimensione + QSize(0, 10));
    QTRY_COMPARE_WITH_TIMEOUT(finestra->size(), dimensione + QSize(0, 10), NVTest::limiteEvento);
    finestra->resize(dimensione);
    QTRY_COMPARE_WITH_TIMEOUT(finestra->size(), dimensione, NVTest::limiteEvento);
    if (massimizzata) {
        finestra->overrideWindowState(Qt::WindowMaximized);
        QResizeEvent primaVolta(dimensione, dimensione);
        QCoreApplication::sendEvent(finestra.get(), &primaVolta);
    }
    QCOMPARE(finestra->isMaximized(), massimizzata);
}

void TstNVDidascalie::screensWholeAndApart_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("schermata");
    QTest::addColumn<QSize>("dimensione");
    QTest::addColumn<bool>("massimizzata");
    const struct {
        const char* nome;
        QSize dimensione;
        bool massimizzata;
    } finestre[] = {{"smallest", {800, 550}, false},
                    {"800x600", {800, 600}, false},
                    {"kiosk 800x550 maximised", {800, 550}, true},
                    {"1024x768 maximised", {1024, 768}, true}};
    const struct {
        const char* comando;
        const char* schermata;
    } schermate[] = {{"menuPrincipale", "mainMenu"},
                     {"visAzienda", "moduloAzienda"},
                     {"addFornitore", "moduloFornitore"},
                     {"visFornitori", "grigliaFor"},
                     {"addCliente", "moduloCliente"},
                     {"visClienti", "grigliaCli"},
                     {"addServizio", "moduloServizio"},
                     {"visServizi", "grigliaSer"},
                     {"addScadenza", "moduloScadenza"},
                     {"visScadenze", "grigliaSca"},
                     {"addTipoArt", "moduloTipoArticolo"},
                     {"visTipoArt", "grigliaTipoArt"},
                     {"addMerce", "carico"},
                     {"scaricoMerce", "scarico"},
                     {"vendutaMerce", "scarico"},
                     {"vendutaMerce+prezzi", "scarico"},
                     {"resoMerce", "scarico"},
                     {"editArticolo", "moduloArticolo"},
                     {"addColore", "moduloOpzione"},
                     {"visColori", "grigliaOpt"},
                     {"addFattura", "moduloFattura"},
                     {"visFatture", "grigliaFat"},
                     {"addBolla", "moduloBolla"},
                     {"visBolle", "grigliaBol"},
                     {"visStatistiche", "stat"},
                     {"visStatAndamenti", "stat"},
                     {"visStatStatistiche", "stat"}};
    for (const auto& f : finestre) {
        for (const auto& s : schermate)
            QTest::addRow("%s, %s", s.comando, f.nome)
                << QString::fromLatin1(s.comando) << QString::fromLatin1(s.schermata) << f.dimensione << f.massimizzata;
    }
}

// Every field, button, total and caption of the screen lies inside the
// window and inside the box that holds it, and none draws over another or
// over the window's bars.
void TstNVDidascalie::screensWholeAndApart()
{
    QFETCH(QString, comando);
    QFETCH(QString, schermata);
    QFETCH(QSize, dimensione);
    QFETCH(bool, massimizzata);
    dimensiona(dimensione, massimizzata);
    vaiA(comando);
    const QWidget* s = schermata == QLatin1String("mainMenu") ? static_cast<QWidget*>(finestra->mainMenu)
                                                              : finestra->findChild<QWidget*>(schermata);
    QVERIFY(s && s->isVisible());
    const QList<NVIngombri::Ingombro> ingombri = NVIngombri::raccogli(finestra.get());
    QList<NVIngombri::Ingombro> propri;
    for (const NVIngombri::Ingombro& i : ingombri)
        if (s->isAncestorOf(i.widget))
            propri << i;
    QVERIFY(propri.size() > 2);
    const QStringList fuori = riporta("not whole:", NVIngombri::tagliati(propri));
    const QStringList sopra = riporta("overlap:", NVIngombri::sovrapposti(ingombri));
    QVERIFY2(fuori.isEmpty(), qPrintable(QString::number(fuori.size()) + " widgets not whole"));
    QVERIFY2(sopra.isEmpty(), qPrintable(QString::number(sopra.size()) + " overlaps"));
    finestra->menuPrincipale();
}

void TstNVDidascalie::dialogsWholeAndApart_data()
{
    QTest::addColumn<QString>("dialogo");
    for (QDialog* d : finestra->findChildren<QDialog*>()) {
        if (!qobject_cast<QMessageBox*>(d))
            QTest::newRow(qPrintable(percorso(d))) << percorso(d);
    }
}

// Each dialog as it stands when it opens, the pickers with the name of a
// customer or supplier, the bulk edit with the purchase prices shown.
void TstNVDidascalie::dialogsWholeAndApart()
{
    QFETCH(QString, dialogo);
    QDialog* d = nullptr;
    for (QDialog* candidato : finestra->findChildren<QDialog*>())
        if (percorso(candidato) == dialogo)
            d = candidato;
    QVERIFY(d);
    if (auto* scelta = qobject_cast<NVDialogScelta*>(d))
        scelta->mostraNome(QStringLiteral("Calzaturificio Bianchi & Figli S.r.l."));
    if (auto* modifica = qobject_cast<NVDialogEditAll*>(d))
        modifica->setDati("DEC-2041", "Decolleté in vernice", "189.00", "80.00", "22", "10.00", "1", true);
    if (auto* vendita = qobject_cast<NVDialogScarica*>(d)) {
        vendita->setPrezzi("189.00", "10.00");
        vendita->setInfoArticolo("DEC-2041", "Decolleté in vernice", "38½", "1", "1", "2026-09-28");
    }
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    const QList<NVIngombri::Ingombro> ingombri = NVIngombri::raccogli(d);
    d->hide();
    QVERIFY(!ingombri.isEmpty());
    const QStringList fuori = riporta("not whole:", NVIngombri::tagliati(ingombri));
    const QStringList sopra = riporta("overlap:", NVIngombri::sovrapposti(ingombri));
    QVERIFY2(fuori.isEmpty(), qPrintable(QString::number(fuori.size()) + " widgets not whole"));
    QVERIFY2(sopra.isEmpty(), qPrintable(QString::number(sopra.size()) + " overlaps"));
}

void TstNVDidascalie::columnsFitHeadersAndValues()
{
    QStringList strette;
    int tabelle = 0;
    for (QTableView* t : finestra->findChildren<QTableView*>()) {
        ++tabelle;
        for (const QString& s : colonneStrette(t))
            strette << percorso(t) + ": " + s;
    }
    riporta("too narrow:", strette);
    QVERIFY(tabelle > 10);
    QVERIFY2(strette.isEmpty(), qPrintable(QString::number(strette.size()) + " columns too narrow"));
}

QTEST_MAIN(TstNVDidascalie)
#include "tst_nvdidascalie.moc"
