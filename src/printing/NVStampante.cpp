#include "NVStampante.h"

#include "NVBarcodeEtichetta.h"
#include "NVCode128.h"
#include "NVConsigliEtichette.h"
#include "NVDialogAnteprima.h"
#include "NVDialogStampe.h"
#include "NVElenco.h"
#include "NVEscape.h"
#include "NVFileDocumento.h"
#include "NVGeometriaFoglio.h"
#include "NVModale.h"
#include "NVPagineContate.h"
#include "NVTempo.h"
#include "NVsql.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Draws text from x on the baseline, cut with an ellipsis at `destra`;
// returns where the next text starts.
int scrivi(QPainter& painter, int x, int baseline, int destra, const QString& testo)
{
    if (testo.isEmpty() || x >= destra)
        return x;
    const QFontMetrics fm = painter.fontMetrics();
    const QString visibile = fm.elidedText(testo, Qt::ElideRight, destra - x);
    painter.drawText(QPoint(x, baseline), visibile);
    return x + fm.horizontalAdvance(visibile);
}

// A grid cell's display text, empty when the cell has no item.
QString testoCella(const QTableWidget* tabella, int riga, int colonna)
{
    const QTableWidgetItem* item = tabella->item(riga, colonna);
    return item ? item->text() : QString();
}

QString nullaDaStampare()
{
    return QCoreApplication::translate("NVStampante", "Nulla da stampare!\nStampa non avviata!");
}

} // namespace

NVStampante::NVStampante(QWidget* parent) : QWidget(parent)
{
    sql = new NVsql(this);
    msgInfo = NVModale::creaInfo(parent);
    msgAvviso = NVModale::creaAvviso(this);
    dialogStampe = new NVDialogStampe(this);
    dialogStampe->setObjectName(QStringLiteral("dialogStampe"));
    anteprima = new NVDialogAnteprima(this);
    anteprima->setObjectName(QStringLiteral("anteprima"));

    connect(anteprima->pulsanteStampante, &QPushButton::clicked, this, &NVStampante::settaStampante);
    connect(anteprima->pulsanteStampe, &QPushButton::clicked, this, &NVStampante::settaStampe);
    connect(anteprima->pulsantePrima, &QPushButton::clicked, this, &NVStampante::primaPagina);
    connect(anteprima->pulsanteSucc, &QPushButton::clicked, this, &NVStampante::succPagina);
    connect(anteprima->pulsantePrec, &QPushButton::clicked, this, &NVStampante::precPagina);
    connect(anteprima->spinRiga, &QSpinBox::valueChanged, this, &NVStampante::cambiaRC);
    connect(anteprima->spinColonna, &QSpinBox::valueChanged, this, &NVStampante::cambiaRC);

    setGeometry(0, 0, 0, 0);
    hide();
}

// The print dialog, a child, goes before the printer it works on.
NVStampante::~NVStampante()
{
    delete printDialog;
}

// The printer and its dialog are made when a job first needs them, and kept
// with their settings for the rest of the run.
QPrinter* NVStampante::getPrinter()
{
    if (printer)
        return printer.get();
    printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    // Sheets of labels are measured from the edge of the paper.
    printer->setFullPage(true);
    return printer.get();
}

QPrintDialog* NVStampante::getPrintDialog()
{
    if (printDialog)
        return printDialog;
    printDialog = new QPrintDialog(getPrinter(), this);
    printDialog->setObjectName(QStringLiteral("printDialog"));
    printDialog->setWindowTitle(tr("Impostazioni di stampa"));
    return printDialog;
}

// --- entry points -----------------------------------------------------------------

QStringList NVStampante::chiaviSelezionate(const QTableWidget* tabella)
{
    QStringList chiavi;
    for (int riga = 0; tabella && riga < tabella->rowCount(); ++riga) {
        const QTableWidgetItem* item = tabella->item(riga, 0);
        if (item && item->isSelected())
            chiavi << item->text();
    }
    return chiavi;
}

void NVStampante::stampaEtichette(QTableWidget* tabella)
{
    stampaEtichette(chiaviSelezionate(tabella));
}

void NVStampante::stampaEtichette(const QStringList& chiavi)
{
    if (chiavi.isEmpty()) {
        NVModale::mostra(msgAvviso,
                         tr("Nulla da stampare!\nDevi selezionare almeno un articolo.\nStampa non avviata!"));
        return;
    }
    for (const QString& chiave : chiavi) {
        if (!NVCode128::chiaveValida(chiave)) {
            NVModale::mostra(msgAvviso, tr("Il codice articolo %1 non può diventare un codice a barre:\n"
                                           "deve essere di 1-10 cifre.\nStampa non avviata!")
                                            .arg(chiave));
            return;
        }
    }
    articoli = leggiArticoli(chiavi);
    if (articoli.isEmpty()) {
        NVModale::mostra(msgAvviso,
                         tr("Nulla da stampare!\nDevi selezionare almeno un articolo.\nStampa non avviata!"));
        return;
    }
    eseguiFoglio(Etichette, NVFileDocumento::conMomento(QStringLiteral("Etichette"), NVTempo::adesso()),
                 tr("Stampa etichette in corso!"));
}

void NVStampante::stampaIntestFor(QTableWidget* tabella)
{
    intestazioni = righeGriglia(tabella, 1, 15, 16);
    if (intestazioni.isEmpty()) {
        NVModale::mostra(msgAvviso, nullaDaStampare());
        return;
    }
    eseguiFoglio(IntestFor, NVFileDocumento::conMomento(QStringLiteral("Intestazioni fornitori"), NVTempo::adesso()),
                 tr("Stampa intestazioni dei fornitori in corso!"));
}

void NVStampante::stampaIntestCli(QTableWidget* tabella)
{
    intestazioni = righeGriglia(tabella, 1, 11, 12);
    if (intestazioni.isEmpty()) {
        NVModale::mostra(msgAvviso, nullaDaStampare());
        return;
    }
    eseguiFoglio(IntestCli, NVFileDocumento::conMomento(QStringLiteral("Intestazioni clienti"), NVTempo::adesso()),
                 tr("Stampa intestazioni dei clienti in corso!"));
}

void NVStampante::stampaIntestAzi(QTableWidget* tabella)
{
    Q_UNUSED(tabella)
    if (!leggiAzienda()) {
        NVModale::mostra(msgAvviso, nullaDaStampare());
        return;
    }
    eseguiFoglio(IntestAzi, NVFileDocumento::conMomento(QStringLiteral("Intestazioni azienda"), NVTempo::adesso()),
                 tr("Stampa intestazioni della tua azienda in corso!"));
}

// --- the job --------------------------------------------------------------------

// Runs a sheet job whose data is read: preview or print dialog, then the
// whole job on the printer and the message that printing started.
void NVStampante::eseguiFoglio(Tipo tipo, const QString& nome, const QString& conferma)
{
    tipoStampa = tipo;
    const bool conAnteprima = anteprimaAttiva();
    if (!formatoValido() || !etichetteIntere())
        return;
    reimpostaInizio();
    if (!proponiFile(nome))
        return;
    if (conAnteprima) {
        anteprima->setPagina(1);
        ridisegna(1);
        if (NVModale::esegui(anteprima) != QDialog::Accepted)
            return;
    } else if (NVModale::esegui(getPrintDialog()) != QDialog::Accepted) {
        return;
    }
    if (!stampaFoglio())
        return;
    NVModale::mostra(msgInfo, conferma);
    avvisaFile();
}

NVLayoutStampa::Tipo NVStampante::tipoLayout() const
{
    return tipoStampa == Etichette ? NVLayoutStampa::Etichette : NVLayoutStampa::Intestazioni;
}

bool NVStampante::anteprimaAttiva()
{
    return sql->getCampo(7, QStringLiteral("pref_varie")) == QLatin1String("1");
}

// Reads the layout of the kind given (0 labels, 1 headers); false when it
// cannot be read or leaves no cell on the sheet.
bool NVStampante::leggiPrefStampa(int tipo)
{
    const auto t = static_cast<NVLayoutStampa::Tipo>(tipo);
    NVRisultato r = sql->query(QStringLiteral("SELECT * FROM ") + NVLayoutStampa::tabella(t));
    QStringList campi;
    if (r && r.prossima())
        for (int i = 0; i < r.numColonne(); ++i)
            campi << r.campo(i);
    formato = NVLayoutStampa::daRiga(t, campi);
    return formato.valido();
}

bool NVStampante::formatoValido()
{
    if (leggiPrefStampa(tipoLayout()))
        return true;
    NVModale::mostra(msgAvviso, tr("Impostazioni di stampa non valide:\nil numero di etichette per colonna e per "
                                   "riga deve essere da 1 a 100.\nCorreggile in \"Imposta stampe\".\n"
                                   "Stampa non avviata!"));
    return false;
}

// Only the article labels carry a bar code and lines of text. The preview
// and the printer share one resolution and one font, so what fits on the
// one fits on the other.
bool NVStampante::etichetteIntere()
{
    moduloBarcode = 0;
    if (tipoStampa != Etichette)
        return true;
    const NVBarcodeEtichetta barcode = barcodeEtichette();
    if (barcode.modulo() == 0) {
        NVModale::mostra(msgAvviso, tr("Il codice a barre non entra intero nelle etichette e non si potrebbe leggere."
                                       "\n%1\nStampa non avviata!")
                                        .arg(comeCorreggere(barcode, !barcode.entraInLarghezza(), false)));
        return false;
    }
    if (!barcode.testiInLarghezza() || !barcode.entraInAltezza()) {
        NVModale::mostra(msgAvviso,
                         tr("%1\n%2\nStampa non avviata!")
                             .arg(testiTagliati(barcode), comeCorreggere(barcode, !barcode.testiInLarghezza(), true)));
        return false;
    }
    moduloBarcode = barcode.modulo();
    return true;
}

// The most labels per row or per column that do fit, and where to set them.
QString NVStampante::comeCorreggere(const NVBarcodeEtichetta& barcode, bool inLarghezza, bool testo) const
{
    return NVConsigliEtichette::comeCorreggere(formato, inLarghezza,
                                               inLarghezza ? barcode.colonneMassime() : barcode.righeMassime(), testo);
}

// What of the labels would be cut: the first line too wide for its cell,
// with its piece and its text; else the lines that find no room below.
QString NVStampante::testiTagliati(const NVBarcodeEtichetta& barcode)
{
    const QSize cella = geometria().cellaMinima();
    if (!barcode.testiInLarghezza()) {
        const QString larga = rigaTroppoLarga(cella.width());
        if (!larga.isEmpty())
            return larga;
    }
    const QStringList tagliate = righeSenzaPosto(cella.height() - static_cast<int>(formato.altezzaBarcode));
    if (tagliate.isEmpty())
        return tr("Le righe delle etichette non entrano intere.");
    return tr("Nelle etichette non c'è posto in altezza per %1.").arg(NVElenco::unisci(tagliate));
}

// The first line of the job wider than `larghezza`, named with its piece.
QString NVStampante::rigaTroppoLarga(int larghezza)
{
    for (const NVEtichettaArticolo& a : std::as_const(articoli)) {
        const NVTestiEtichetta t = testiEtichetta(a, QFont(), getPrinter());
        if (t.larghezzaDidascalia() > larghezza)
            return tr("Nell'etichetta dell'articolo %1 non entra intera la didascalia del codice a barre.")
                .arg(NVCode128::dieciCifre(a.chiave));
        for (int riga = NVTestiEtichetta::Descrizione; riga <= NVTestiEtichetta::Opzioni; ++riga) {
            const auto r = static_cast<NVTestiEtichetta::Riga>(riga);
            if (t.larghezza(r) > larghezza)
                return tr("Nell'etichetta dell'articolo %1 non entra intera %2:\n\"%3\"")
                    .arg(NVCode128::dieciCifre(a.chiave), nomeRiga(r), t.testo(r).trimmed());
        }
    }
    return {};
}

// The lines that do not fit in `spazio` under the bars, below the caption.
QStringList NVStampante::righeSenzaPosto(int spazio)
{
    QStringList tagliate;
    for (const NVEtichettaArticolo& a : std::as_const(articoli)) {
        const NVTestiEtichetta t = testiEtichetta(a, QFont(), getPrinter());
        for (int riga = 0; riga < t.righe(); ++riga) {
            const QString nome = nomeRiga(static_cast<NVTestiEtichetta::Riga>(riga));
            if ((riga + 2) * t.altezzaRiga() > spazio && !tagliate.contains(nome))
                tagliate << nome;
        }
    }
    return tagliate;
}

QString NVStampante::nomeRiga(NVTestiEtichetta::Riga riga)
{
    switch (riga) {
    case NVTestiEtichetta::Descrizione:
        return tr("la riga della descrizione");
    case NVTestiEtichetta::Prezzo:
        return tr("la riga di misura e prezzo");
    default:
        return tr("la riga delle opzioni");
    }
}

NVTestiEtichetta NVStampante::testiEtichetta(const NVEtichettaArticolo& a, const QFont& font,
                                             QPaintDevice* dispositivo) const
{
    return NVTestiEtichetta(a, formato.barcodeGrande(), formato.campiVisibili, static_cast<int>(formato.altezzaBarcode),
                            font, dispositivo);
}

// The room the labels' lines need, measured in the painter's own font on
// the printer: the caption under the bars, the widest line of the job and
// the most lines a label carries.
NVBarcodeEtichetta NVStampante::barcodeEtichette()
{
    const QRect carta = getPrinter()->paperRect(QPrinter::DevicePixel).toRect();
    const QFont font;
    int larghezza = 0;
    int altezza = 0;
    int interlinea = 0;
    for (const NVEtichettaArticolo& a : std::as_const(articoli)) {
        const NVTestiEtichetta t = testiEtichetta(a, font, getPrinter());
        interlinea = t.altezzaRiga();
        larghezza = qMax(larghezza, t.larghezzaMassima());
        altezza = qMax(altezza, t.righe() * t.altezzaRiga());
    }
    return NVBarcodeEtichetta(formato, getPrinter()->resolution(), carta.size(), interlinea, QSize(larghezza, altezza));
}

NVGeometriaFoglio NVStampante::geometria()
{
    const QRect carta = getPrinter()->paperRect(QPrinter::DevicePixel).toRect();
    return NVGeometriaFoglio(formato, getPrinter()->resolution(), carta.size(), anteprima->spinRiga->value(),
                             anteprima->spinColonna->value());
}

int NVStampante::numeroEtichette(const NVGeometriaFoglio& g) const
{
    switch (tipoStampa) {
    case Etichette:
        return static_cast<int>(articoli.size());
    case IntestAzi:
        return g.primaPagina();
    default:
        return static_cast<int>(intestazioni.size());
    }
}

// Start cell back to row 1, column 1, within the layout's counts.
void NVStampante::reimpostaInizio()
{
    const QSignalBlocker riga(anteprima->spinRiga);
    const QSignalBlocker colonna(anteprima->spinColonna);
    anteprima->spinRiga->setRange(1, qMax(1, formato.righe()));
    anteprima->spinColonna->setRange(1, qMax(1, formato.colonne()));
    anteprima->spinRiga->setValue(1);
    anteprima->spinColonna->setValue(1);
}

// Draws a page of the current job into the preview and shows it.
void NVStampante::ridisegna(int pagina)
{
    const QRect carta = getPrinter()->paperRect(QPrinter::DevicePixel).toRect();
    anteprima->creaPagina(carta.width(), carta.height());
    const int puntiPerMetro = qRound(getPrinter()->resolution() / 0.0254);
    anteprima->immaginePagina.setDotsPerMeterX(puntiPerMetro);
    anteprima->immaginePagina.setDotsPerMeterY(puntiPerMetro);
    if (leggiPrefStampa(tipoLayout())) {
        // A layout changed from the preview may take the bar code away;
        // printing then says why.
        moduloBarcode = tipoStampa == Etichette ? barcodeEtichette().modulo() : 0;
        const NVGeometriaFoglio g = geometria();
        anteprima->setNumeroPagine(g.pagine(numeroEtichette(g)));
        anteprima->setPagina(pagina);
        QPainter painter(&anteprima->immaginePagina);
        disegnaPagina(painter, g, anteprima->getPagina());
    }
    anteprima->aggiornaAnteprima();
}

// The whole job on the printer, a new page only where a label needs one.
bool NVStampante::stampaFoglio()
{
    if (!formatoValido() || !etichetteIntere())
        return false;
    const NVGeometriaFoglio g = geometria();
    NVPagineContate pagine(g.pagine(numeroEtichette(g)),
                           [this, &g](QPainter& painter, int pagina) { disegnaPagina(painter, g, pagina); });
    return stampaPagine(pagine);
}

// The labels of a page follow one another from the first: the whole first
// page's, then a full page each.
void NVStampante::disegnaPagina(QPainter& painter, const NVGeometriaFoglio& g, int pagina)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0, 0, 0));
    const int n = numeroEtichette(g);
    for (int k = pagina == 1 ? 0 : g.primaPagina() + (pagina - 2) * g.celle(); k < n && g.pagina(k) == pagina; ++k) {
        const QRect cella = g.cella(k);
        painter.save();
        painter.setClipRect(cella);
        disegnaCella(painter, cella, k);
        painter.restore();
    }
}

void NVStampante::disegnaCella(QPainter& painter, const QRect& cella, int k)
{
    if (tipoStampa == Etichette)
        disegnaEtichetta(painter, cella, articoli.at(k));
    else
        disegnaIntestazione(painter, cella, k);
}

// --- preview slots ----------------------------------------------------------------

void NVStampante::settaStampante()
{
    if (NVModale::esegui(getPrintDialog()) != QDialog::Accepted)
        return;
    ridisegna(anteprima->getPagina());
}

void NVStampante::settaStampe()
{
    dialogStampe->loadPrefStampa();
    dialogStampe->attivaTab(tipoStampa == Etichette ? 0 : 1);
    NVModale::esegui(dialogStampe);
    if (leggiPrefStampa(tipoLayout())) {
        const QSignalBlocker riga(anteprima->spinRiga);
        const QSignalBlocker colonna(anteprima->spinColonna);
        anteprima->spinRiga->setRange(1, formato.righe());
        anteprima->spinColonna->setRange(1, formato.colonne());
    }
    ridisegna(1);
}

void NVStampante::primaPagina()
{
    anteprima->setPagina(1);
    vaiPagina();
}

void NVStampante::precPagina()
{
    anteprima->addPagina(-1);
    vaiPagina();
}

void NVStampante::succPagina()
{
    anteprima->addPagina(1);
    vaiPagina();
}

void NVStampante::cambiaRC(int valore)
{
    Q_UNUSED(valore)
    ridisegna(1);
}

void NVStampante::vaiPagina()
{
    ridisegna(anteprima->getPagina());
}

// --- data -------------------------------------------------------------------------

// Every piece of the job in one statement; pieces no longer in the archive
// are left out. Keys are checked to be digits before they get here.
QList<NVEtichettaArticolo> NVStampante::leggiArticoli(const QStringList& chiavi)
{
    QStringList valori;
    for (const QString& chiave : chiavi)
        valori << sqlValore(chiave);
    NVRisultato r =
        sql->query(QStringLiteral("SELECT articoli.articoloID, articoli.codice, articoli.descrizione, articoli.misura, "
                                  "articoli.prezzo_pub, fornitori.etichetta, colori.etichetta, fondi.etichetta, "
                                  "tacchi.etichetta, stagioni.etichetta FROM articoli "
                                  "LEFT JOIN fornitori ON fornitori.fornitoreID=articoli.fornitoreID "
                                  "LEFT JOIN colori ON colori.coloreID=articoli.coloreID "
                                  "LEFT JOIN fondi ON fondi.fondoID=articoli.fondoID "
                                  "LEFT JOIN tacchi ON tacchi.taccoID=articoli.taccoID "
                                  "LEFT JOIN stagioni ON stagioni.stagioneID=articoli.stagioneID "
                                  "WHERE articoli.articoloID IN (") +
                   valori.join(QLatin1Char(',')) + QLatin1Char(')'));
    QHash<quint64, NVEtichettaArticolo> trovati;
    while (r && r.prossima()) {
        NVEtichettaArticolo a;
        a.chiave = r.campo(0);
        a.codice = r.campo(1);
        a.descrizione = r.campo(2);
        a.misura = r.campo(3);
        a.prezzo = r.campo(4);
        if (!r.isNull(5))
            a.fornitore = r.campo(5);
        for (int i = 0; i < 4; ++i)
            if (!r.isNull(6 + i))
                a.opzioni[i] = r.campo(6 + i);
        trovati.insert(a.chiave.toULongLong(), a);
    }
    QList<NVEtichettaArticolo> lista;
    for (const QString& chiave : chiavi) {
        const auto it = trovati.constFind(chiave.toULongLong());
        if (it != trovati.constEnd())
            lista << *it;
    }
    return lista;
}

// The own-company header; false when the company row is not exactly one.
bool NVStampante::leggiAzienda()
{
    NVRisultato r = sql->query(QStringLiteral("SELECT * FROM aziende WHERE aziendaID=") + sqlValore(1));
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    const QString rientro = QStringLiteral("  ");
    intestazioni = {
        {rientro + r.campo(1), rientro + r.campo(2),
         rientro + r.campo(3) + QLatin1Char(' ') + r.campo(4) + QStringLiteral(" (") + r.campo(5) + QLatin1Char(')'),
         QStringLiteral("  p. iva ") + r.campo(10), QStringLiteral("  email  ") + r.campo(12),
         QStringLiteral("  web    ") + r.campo(13)}};
    return true;
}

QList<QStringList> NVStampante::righeGriglia(const QTableWidget* tabella, int nome, int via, int citta)
{
    QList<QStringList> righe;
    for (int riga = 0; tabella && riga < tabella->rowCount(); ++riga)
        righe << QStringList{QStringLiteral("  ") + testoCella(tabella, riga, nome),
                             QStringLiteral("  ") + testoCella(tabella, riga, via),
                             QStringLiteral("  ") + testoCella(tabella, riga, citta)};
    return righe;
}

// --- one cell -----------------------------------------------------------------------

QStringList NVStampante::righeIntestazione(int k) const
{
    QStringList righe = intestazioni.value(tipoStampa == IntestAzi ? 0 : k);
    if (tipoStampa == IntestCli)
        righe.prepend(formato.titoloClienti);
    else if (tipoStampa == IntestFor)
        righe.prepend(formato.titoloFornitori);
    return righe;
}

void NVStampante::disegnaIntestazione(QPainter& painter, const QRect& cella, int k)
{
    const QFontMetrics fm = painter.fontMetrics();
    int baseline = cella.y() + fm.ascent();
    for (const QString& testo : righeIntestazione(k)) {
        scrivi(painter, cella.x(), baseline, cella.right() + 1, testo);
        baseline += fm.lineSpacing();
    }
}

// The bar code at the top of the cell, its caption, then the lines of
// text where the label's layout puts them: the check before the job has
// made sure that each stands whole in its cell.
void NVStampante::disegnaEtichetta(QPainter& painter, const QRect& cella, const NVEtichettaArticolo& a)
{
    const NVTestiEtichetta testi = testiEtichetta(a, painter.font(), painter.device());
    if (moduloBarcode > 0)
        disegnaBarcode(painter, a.chiave, cella.topLeft(), testi);
    const QFont normale = painter.font();
    const QFont grassetto = NVTestiEtichetta::grassetto(normale);
    for (const NVTestiEtichetta::Pezzo& p : testi.pezzi()) {
        painter.setFont(p.grassetto ? grassetto : normale);
        painter.drawText(cella.topLeft() + p.punto, p.testo);
    }
    painter.setFont(normale);
}

// The symbol from the corner, quiet zones included, bars as high as the
// layout says, and its caption centred below the bars.
void NVStampante::disegnaBarcode(QPainter& painter, const QString& chiave, const QPoint& angolo,
                                 const NVTestiEtichetta& testi)
{
    const QString moduli = NVCode128::moduli(chiave);
    const int altezza = static_cast<int>(formato.altezzaBarcode);
    for (int i = 0; i < moduli.size(); ++i) {
        int fine = i;
        if (moduli.at(i) != QLatin1Char('1'))
            continue;
        while (fine + 1 < moduli.size() && moduli.at(fine + 1) == QLatin1Char('1'))
            ++fine;
        painter.fillRect(angolo.x() + i * moduloBarcode, angolo.y(), (fine - i + 1) * moduloBarcode, altezza,
                         QColor(0, 0, 0));
        i = fine;
    }
    const int larghezza = static_cast<int>(moduli.size()) * moduloBarcode;
    const int inizio = qMax(0, (larghezza - testi.larghezzaDidascalia()) / 2);
    painter.drawText(angolo + QPoint(inizio, testi.baselineDidascalia()), NVCode128::didascalia(chiave));
}
