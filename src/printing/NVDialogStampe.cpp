/*
 * Edits two print layouts, each kept in the single row of its own table. Both tabs share the same
 * eight geometry fields, built, loaded, checked and written by common helpers that walk parallel
 * arrays by index; each tab then adds its own fields. loadPrefStampa fills both tabs, while
 * savePrefStampa follows tabCorrente, which the tab widget's signal keeps current. A save runs in
 * a fixed order: check the fields, run the UPDATE, then confirm it or report that the row does not
 * exist.
 */
#include "NVDialogStampe.h"

#include "NVEscape.h"
#include "NVLayoutStampa.h"
#include "NVModale.h"
#include "NVNumero.h"
#include "NVsql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Largest distance accepted in either direction, so negative margins and indents pass the check.
constexpr int distanzaMassima = 100000;
constexpr int lunghezzaTitolo = 30;

// These values index didascalie, colonne, posizioni and Geometria::campi alike, and
// caricaGeometria expects the table columns in the same order. A new or moved field has to change
// in all of these places together.
enum Campo { Sinistra, Alto, RientroX, Destra, Basso, RientroY, Righe, Colonne };

// Captions of the geometry fields, by column. The margin captions name the
// side of the paper they move: m_destro places the first column from the
// left edge and m_sinistro leaves room on the right.
const char* const didascalie[] = {
    QT_TRANSLATE_NOOP("NVDialogStampe", "Margine sinistro (mm)"),
    QT_TRANSLATE_NOOP("NVDialogStampe", "Margine alto (mm)"),
    QT_TRANSLATE_NOOP("NVDialogStampe", "Rientro orizzontale (mm)"),
    QT_TRANSLATE_NOOP("NVDialogStampe", "Margine destro (mm)"),
    QT_TRANSLATE_NOOP("NVDialogStampe", "Margine basso (mm)"),
    QT_TRANSLATE_NOOP("NVDialogStampe", "Rientro verticale (mm)"),
    QT_TRANSLATE_NOOP("NVDialogStampe", "Numero etichette per colonna"),
    QT_TRANSLATE_NOOP("NVDialogStampe", "Numero etichette per righa"),
};

// Index by index these match the captions above. The number of labels per column is the number of
// rows, hence num_r, and the number per row is num_c.
const char* const colonne[] = {"m_destro", "m_alto", "r_oriz", "m_sinistro", "m_basso", "r_vert", "num_r", "num_c"};

// Visual place of each field: two columns of four rows.
const QPoint posizioni[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 3}, {1, 3}};

// The position in this list is the bit number in campi_vis: "Includi colore" is bit 1, worth 2.
// Reordering the entries would change the meaning of values already saved.
const char* const campiVisibili[] = {
    QT_TRANSLATE_NOOP("NVDialogStampe", "Includi articolo"), QT_TRANSLATE_NOOP("NVDialogStampe", "Includi colore"),
    QT_TRANSLATE_NOOP("NVDialogStampe", "Includi fondo"), QT_TRANSLATE_NOOP("NVDialogStampe", "Includi tacco"),
    QT_TRANSLATE_NOOP("NVDialogStampe", "Includi stagione")};

} // namespace

NVDialogStampe::NVDialogStampe(QWidget* parent) : QDialog(parent)
{
    sql = new NVsql(this);
    tab = new QTabWidget(this);
    tab->setObjectName(QStringLiteral("tab"));
    tab->setGeometry(5, 5, 540, 405);
    paginaEtichette = new QWidget;
    paginaEtichette->setObjectName(QStringLiteral("paginaEtichette"));
    paginaIntestazioni = new QWidget;
    paginaIntestazioni->setObjectName(QStringLiteral("paginaIntestazioni"));
    paginaTabulati = new QWidget;
    paginaTabulati->setObjectName(QStringLiteral("paginaTabulati"));
    // The order of the tabs matters: savePrefStampa takes index 0 for the labels and 1 for the
    // headers.
    tab->addTab(paginaEtichette, QIcon(QStringLiteral("pic/etichetta.png")), tr("Etichette"));
    tab->addTab(paginaIntestazioni, QIcon(QStringLiteral("pic/intestazione.png")), tr("Intestazioni"));
    tab->addTab(paginaTabulati, QIcon(QStringLiteral("pic/tabulati.png")), tr("Tabulati"));
    creaPaginaEtichette();
    creaPaginaIntestazioni();
    // Focus follows creation: both tabs, then the buttons.
    pulsanteSalva = new QPushButton(QIcon(QStringLiteral("pic/floppy.png")), tr("Salva impostazioni"), this);
    pulsanteSalva->setObjectName(QStringLiteral("pulsanteSalva"));
    pulsanteSalva->setGeometry(5, 415, 150, 30);
    pulsanteChiudi = new QPushButton(QIcon(QStringLiteral("pic/exit.png")), tr("Chiudi"), this);
    pulsanteChiudi->setObjectName(QStringLiteral("pulsanteChiudi"));
    pulsanteChiudi->setGeometry(165, 415, 120, 30);
    msgAvviso = NVModale::creaAvviso(this);

    // Connected after the tabs are added, so the change signalled by the first addTab is not
    // received; tabCorrente already starts at 0, the tab shown first.
    connect(tab, &QTabWidget::currentChanged, this, &NVDialogStampe::cambiaTab);
    connect(pulsanteSalva, &QPushButton::clicked, this, &NVDialogStampe::savePrefStampa);
    connect(pulsanteChiudi, &QPushButton::clicked, this, &QDialog::reject);

    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr("Impostazioni per le stampe"));
    resize(550, 450);
}

QLineEdit* NVDialogStampe::campo(QWidget* pagina, int x, int y, int larghezza, const QString& didascalia,
                                 const QString& nome)
{
    auto* etichetta = new QLabel(didascalia, pagina);
    etichetta->setGeometry(x, y, 190, 24);
    auto* edit = new QLineEdit(pagina);
    edit->setObjectName(nome);
    // Fields start 195 pixels right of their caption: with x at 10 that is 205, in line with the
    // combo boxes of the labels tab.
    edit->setGeometry(x + 195, y, larghezza, 24);
    etichetta->setBuddy(edit);
    return edit;
}

NVDialogStampe::Geometria NVDialogStampe::creaGeometria(QWidget* pagina, const QString& prefisso)
{
    Geometria g;
    // Placeholders first, because the fields are created in visual order but stored at their Campo
    // index.
    for (int i = 0; i < 8; ++i)
        g.campi << nullptr;
    // Created row by row, so the focus moves as the eye reads.
    for (int riga = 0; riga < 4; ++riga) {
        // Picks the fields that belong to this visual row. Row 0 finds index 0 and then index 3,
        // so the left margin is created just before the right one, at x 10 and x 275.
        for (int i = 0; i < 8; ++i) {
            if (posizioni[i].y() != riga)
                continue;
            const int x = 10 + posizioni[i].x() * 265;
            // The prefix keeps object names distinct between the tabs, as in et_m_alto and
            // in_m_alto.
            auto* edit = campo(pagina, x, 10 + riga * 30, 60, tr(didascalie[i]), prefisso + QLatin1String(colonne[i]));
            g.campi[i] = edit;
        }
    }
    return g;
}

void NVDialogStampe::creaPaginaEtichette()
{
    geometriaEtichette = creaGeometria(paginaEtichette, QStringLiteral("et_"));
    auto* dimensioni = new QLabel(tr("Dimensioni codice a barre"), paginaEtichette);
    dimensioni->setGeometry(10, 140, 190, 24);
    comboDimensioni = new QComboBox(paginaEtichette);
    comboDimensioni->setObjectName(QStringLiteral("comboDimensioni"));
    comboDimensioni->setGeometry(205, 140, 110, 24);
    // The item data, not the caption, is what gets saved in bcodesmall: 0 for large, 1 for small.
    comboDimensioni->addItem(tr("Grande"), 0);
    comboDimensioni->addItem(tr("Piccolo"), 1);
    auto* altezza = new QLabel(tr("Altezza codice a barre"), paginaEtichette);
    altezza->setGeometry(10, 170, 190, 24);
    comboAltezza = new QComboBox(paginaEtichette);
    comboAltezza->setObjectName(QStringLiteral("comboAltezza"));
    comboAltezza->setGeometry(205, 170, 110, 24);
    // The data is the height saved in bcodealt. loadPrefStampa looks the stored height up among
    // these three values, so changing one leaves rows saved with the old value without a match.
    comboAltezza->addItem(tr("Massima"), 60);
    comboAltezza->addItem(tr("Media"), 48);
    comboAltezza->addItem(tr("Minima"), 36);
    int y = 210;
    for (const char* testo : campiVisibili) {
        auto* check = new QCheckBox(tr(testo), paginaEtichette);
        // The size is read before the box is appended, so the names run from check0 to check4 and
        // end in the bit number.
        check->setObjectName(QStringLiteral("check%1").arg(checkCampi.size()));
        check->setGeometry(10, y, 250, 24);
        checkCampi << check;
        y += 30;
    }
}

void NVDialogStampe::creaPaginaIntestazioni()
{
    geometriaIntestazioni = creaGeometria(paginaIntestazioni, QStringLiteral("in_"));
    editTitoloClienti =
        campo(paginaIntestazioni, 10, 140, 240, tr("Titolo per clienti"), QStringLiteral("editTitoloClienti"));
    editTitoloFornitori =
        campo(paginaIntestazioni, 10, 170, 240, tr("Titolo per fornitori"), QStringLiteral("editTitoloFornitori"));
    // The limit cuts text set by the program too, so a longer stored title is shown, and then
    // saved, with its first 30 characters.
    editTitoloClienti->setMaxLength(lunghezzaTitolo);
    editTitoloFornitori->setMaxLength(lunghezzaTitolo);
}

// --- loading ------------------------------------------------------------------

namespace {

// The fields of a single-row table, in column order; empty when the row
// cannot be read (NVsql has said why).
QStringList rigaLayout(NVsql* sql, NVLayoutStampa::Tipo tipo)
{
    // With SELECT * the fields are known by position alone, so the column order of the table is
    // part of the contract with the readers below.
    NVRisultato r = sql->query(QStringLiteral("SELECT * FROM ") + NVLayoutStampa::tabella(tipo));
    QStringList campi;
    if (!r || !r.prossima())
        return campi;
    for (int i = 0; i < r.numColonne(); ++i)
        campi << r.campo(i);
    return campi;
}

} // namespace

void NVDialogStampe::caricaGeometria(const Geometria& g, const QStringList& riga)
{
    // Column 0 is not a geometry field, so field i comes from column i + 1: m_destro from 1, num_c
    // from 8. A missing row gives an empty list, for which value() returns empty text and the
    // fields go blank.
    for (int i = 0; i < g.campi.size(); ++i)
        g.campi[i]->setText(riga.value(i + 1));
}

void NVDialogStampe::loadPrefStampa()
{
    const QStringList et = rigaLayout(sql, NVLayoutStampa::Etichette);
    caricaGeometria(geometriaEtichette, et);
    const NVLayoutStampa layout = NVLayoutStampa::daRiga(NVLayoutStampa::Etichette, et);
    comboDimensioni->setCurrentIndex(layout.barcodeGrande() ? 0 : 1);
    // findData returns -1 for a height not on offer. In that case, or when column 11 is empty, the
    // combo keeps its current choice.
    const int altezza = comboAltezza->findData(static_cast<int>(layout.altezzaBarcode));
    if (altezza >= 0 && !et.value(11).isEmpty())
        comboAltezza->setCurrentIndex(altezza);
    // Undoes the packing made in salvaEtichette: a mask of 5 ticks boxes 0 and 2, article and
    // "fondo".
    for (int bit = 0; bit < checkCampi.size(); ++bit)
        checkCampi[bit]->setChecked((layout.campiVisibili >> bit) & 1U);

    const QStringList in = rigaLayout(sql, NVLayoutStampa::Intestazioni);
    caricaGeometria(geometriaIntestazioni, in);
    // The two titles follow the eight geometry columns.
    editTitoloClienti->setText(in.value(9));
    editTitoloFornitori->setText(in.value(10));
}

// --- tabs -----------------------------------------------------------------------

void NVDialogStampe::attivaTab(int indice)
{
    // A real change comes back through currentChanged to cambiaTab, which updates tabCorrente;
    // asking for the tab already shown emits nothing and needs no update.
    tab->setCurrentIndex(indice);
}

void NVDialogStampe::cambiaTab(int indice)
{
    tabCorrente = indice;
}

// --- checks ---------------------------------------------------------------------

bool NVDialogStampe::controllaGeometria(const Geometria& g)
{
    // The two indents are left out of this list because they may stay empty.
    static const QList<QPair<Campo, const char*>> obbligatori = {
        {Sinistra, QT_TRANSLATE_NOOP("NVDialogStampe", "Devi inserire il margine sinistro!")},
        {Alto, QT_TRANSLATE_NOOP("NVDialogStampe", "Devi inserire il margine alto!")},
        {Destra, QT_TRANSLATE_NOOP("NVDialogStampe", "Devi inserire il margine destro!")},
        {Basso, QT_TRANSLATE_NOOP("NVDialogStampe", "Devi inserire il margine basso!")},
        {Righe, QT_TRANSLATE_NOOP("NVDialogStampe", "Devi inserire il numero di etichette per colonna!")},
        {Colonne, QT_TRANSLATE_NOOP("NVDialogStampe", "Devi inserire il numero di etichette per righa!")},
    };
    for (const auto& [indice, messaggio] : obbligatori) {
        if (g.campi[indice]->text().isEmpty()) {
            NVModale::mostra(msgAvviso, tr(messaggio));
            return true;
        }
    }
    // Typed numbers out of range, and counts of 0, which leave no cell.
    for (int i = 0; i < g.campi.size(); ++i) {
        // Row and column counts run from 1 to massimoCelle, while distances may be negative.
        const bool conteggio = i == Righe || i == Colonne;
        const double minimo = conteggio ? 1 : -distanzaMassima;
        const double massimo = conteggio ? NVLayoutStampa::massimoCelle : distanzaMassima;
        const QString testo = g.campi[i]->text();
        // After the first pass an empty field here can be just an indent, which is allowed.
        if (testo.isEmpty() || NVNumero::leggi(testo, 0, minimo, massimo))
            continue;
        NVModale::mostra(msgAvviso, NVNumero::messaggioIntero(tr(didascalie[i]), minimo, massimo));
        return true;
    }
    return false;
}

bool NVDialogStampe::controllaEtichette()
{
    return controllaGeometria(geometriaEtichette);
}

bool NVDialogStampe::controllaIntestazioni()
{
    return controllaGeometria(geometriaIntestazioni);
}

// --- saving ---------------------------------------------------------------------

void NVDialogStampe::savePrefStampa()
{
    if (tabCorrente == 0)
        salvaEtichette();
    else if (tabCorrente == 1)
        salvaIntestazioni();
}

// The geometry as "m_destro='5', m_alto='5', ...", each number as the user
// typed it, read with either decimal separator; an empty indent stays empty.
QString NVDialogStampe::assegnaGeometria(const Geometria& g) const
{
    QStringList parti;
    for (int i = 0; i < g.campi.size(); ++i) {
        const QString testo = g.campi[i]->text();
        // controllaGeometria has already refused bad numbers, so a failed read here means an empty
        // indent. The wide range also serves for the two counts, whose narrower limits were
        // checked there.
        const auto numero = NVNumero::leggi(testo, 0, -distanzaMassima, distanzaMassima);
        const QString valore = numero ? QString::number(static_cast<qint64>(*numero)) : QString();
        parti << QLatin1String(colonne[i]) + QLatin1Char('=') + sqlValore(valore);
    }
    return parti.join(QStringLiteral(", "));
}

void NVDialogStampe::salvaEtichette()
{
    if (controllaEtichette())
        return;
    int campi = 0;
    // Each ticked box sets the bit of its position: boxes 0 and 2 give 1 + 4 = 5, and no ticks
    // give 0.
    for (int bit = 0; bit < checkCampi.size(); ++bit)
        campi |= checkCampi[bit]->isChecked() ? (1 << bit) : 0;
    // There is no WHERE clause, since the table holds a single row. The geometry assignments come
    // without a trailing comma, so each later piece starts with its own.
    const QString istruzione = QStringLiteral("UPDATE pref_stampante_et SET ") + assegnaGeometria(geometriaEtichette) +
                               QStringLiteral(", bcodesmall=") + sqlValore(comboDimensioni->currentData().toString()) +
                               QStringLiteral(", bcodealt=") + sqlValore(comboAltezza->currentData().toString()) +
                               QStringLiteral(", campi_vis=") + sqlValore(QString::number(campi));
    // The UPDATE runs while the arguments are evaluated, before confermaSalvataggio looks at the
    // row count. No other statement on sql may come between the two.
    confermaSalvataggio(sql->esegui(istruzione), NVLayoutStampa::tabella(NVLayoutStampa::Etichette),
                        tr("Impostazioni di stampa per etichette salvate!"));
}

void NVDialogStampe::salvaIntestazioni()
{
    if (controllaIntestazioni())
        return;
    const QString istruzione = QStringLiteral("UPDATE pref_stampante_in SET ") +
                               assegnaGeometria(geometriaIntestazioni) + QStringLiteral(", title_cli=") +
                               sqlValore(editTitoloClienti->text()) + QStringLiteral(", title_for=") +
                               sqlValore(editTitoloFornitori->text());
    confermaSalvataggio(sql->esegui(istruzione), NVLayoutStampa::tabella(NVLayoutStampa::Intestazioni),
                        tr("Impostazioni di stampa per le intestazioni salvate!"));
}

// An UPDATE that changes nothing reports no rows, so a missing layout row is
// told apart by looking for it.
void NVDialogStampe::confermaSalvataggio(bool eseguito, const QString& tabella, const QString& conferma)
{
    if (!eseguito)
        return;
    // Zero rows has two possible causes. If the table has a row, the values were the same as those
    // stored and the save counts as done; if it is empty, nothing could be written and the user is
    // told so.
    if (sql->getRighe() == 0) {
        NVRisultato righe = sql->query(QStringLiteral("SELECT COUNT(*) FROM ") + tabella);
        if (!righe)
            return;
        if (righe.primoCampo().toInt() == 0) {
            NVModale::mostra(msgAvviso, tr("Impostazioni di stampa non trovate nel database!\n"
                                           "Nessuna modifica è stata salvata."));
            return;
        }
    }
    NVModale::mostra(msgAvviso, conferma);
}
