/*
 * Builds the three pages of the statistics screen, reads their data when first needed, and draws
 * and prints it. mostraTab opens a visit by emptying the cached results; cambiaTab then calls the
 * function of the chosen page, which fills its cache if it is empty and draws from it. A new
 * choice in a combo box or a change of the price state goes through the same functions, so only
 * what this visit has not read yet reaches the database. Whether prices may be seen is asked of
 * the main window at each drawing and is not stored here.
 */
#include "NVStat.h"

#include "NVDenaro.h"
#include "NVFileDocumento.h"
#include "NVFinestra.h"
#include "NVGrafico.h"
#include "NVStampante.h"
#include "NVStatIstruzioni.h"
#include "NVTempo.h"
#include "NVsql.h"

#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace {

QIcon iconaStat()
{
    return QIcon(QStringLiteral("pic/stat.png"));
}

// Hands back the same pointer with its own type, so a widget can be created, named and stored in
// one expression.
template <typename W> W* nomina(W* widget, const char* nome)
{
    widget->setObjectName(QLatin1String(nome));
    return widget;
}

// "Statistiche riepilogo 2026-06-15 10.30": what the printout holds and when.
QString nomeStampa(const QString& cosa)
{
    return NVFileDocumento::conMomento(NVStat::tr("Statistiche %1").arg(cosa), NVTempo::adesso());
}

} // namespace

NVStat::NVStat(QWidget* parent) : QWidget(parent), finestra(parent)
{
    sql = new NVsql(this);
    tab = nomina(new QTabWidget(this), "tab");
    // The pages have no parent until addTab takes them over. The order of the addTab calls sets
    // the page numbers used by mostraTab and cambiaTab.
    paginaRiepilogo = nomina(new QWidget, "paginaRiepilogo");
    paginaAndamenti = nomina(new QWidget, "paginaAndamenti");
    paginaStatistiche = nomina(new QWidget, "paginaStatistiche");
    tab->addTab(paginaRiepilogo, iconaStat(), tr("Riepilogo"));
    tab->addTab(paginaAndamenti, iconaStat(), tr("Andamenti"));
    tab->addTab(paginaStatistiche, iconaStat(), tr("Statistiche"));
    creaRiepilogo();
    creaAndamenti();
    creaStatistiche();
    pulsantePrezzi =
        nomina(new QPushButton(QIcon(QStringLiteral("pic/password.png")), tr("Mostra prezzi d'acquisto"), this),
               "pulsantePrezzi");
    // A click flips a checkable button before `clicked` is sent, so cambiaPrezzi receives the
    // wanted state and must read the real one back. Its setChecked does not send `clicked`, so the
    // correction cannot call it again.
    pulsantePrezzi->setCheckable(true);
    // Connected only after the pages are filled: the first addTab already sends currentChanged,
    // and cambiaTab needs the charts and the document.
    connect(tab, &QTabWidget::currentChanged, this, &NVStat::cambiaTab);
    connect(pulsantePrezzi, &QPushButton::clicked, this, &NVStat::cambiaPrezzi);
    // A child hidden explicitly stays hidden when its parent is shown.
    hide();
}

QPushButton* NVStat::creaStampa(QWidget* pagina, const char* nome)
{
    return nomina(new QPushButton(iconaStat(), tr("Stampa"), pagina), nome);
}

QLabel* NVStat::creaEtichetta(QWidget* gruppo, const QString& testo, const char* nome, int x)
{
    QLabel* etichetta = nomina(new QLabel(testo, gruppo), nome);
    etichetta->setGeometry(x, 20, 48, 24);
    return etichetta;
}

// setWidget takes ownership of the chart, which is why the charts are created without a parent.
// The area does not resize its widget by itself; adattaGrafici does, and since it fits the height
// no vertical bar is needed.
QScrollArea* NVStat::creaArea(QWidget* pagina, NVGrafico* grafico, const char* nome)
{
    QScrollArea* area = nomina(new QScrollArea(pagina), nome);
    area->setBackgroundRole(QPalette::Dark);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(grafico);
    return area;
}

void NVStat::creaRiepilogo()
{
    // Owned by the screen, not by the editor, and used for both the view and the printout.
    docRiepilogo = new QTextDocument(this);
    testoRiepilogo = nomina(new QTextEdit(paginaRiepilogo), "testoRiepilogo");
    testoRiepilogo->setDocument(docRiepilogo);
    testoRiepilogo->setReadOnly(true);
    pulsanteRiepilogo = creaStampa(paginaRiepilogo, "pulsanteRiepilogo");
    connect(pulsanteRiepilogo, &QPushButton::clicked, this, &NVStat::stampaRiepilogo);
}

void NVStat::creaAndamenti()
{
    gruppoAndamenti = nomina(new QGroupBox(tr("Imposta grafico "), paginaAndamenti), "gruppoAndamenti");
    pulsanteAndamenti = creaStampa(paginaAndamenti, "pulsanteAndamenti");
    labelMostraAndamenti = creaEtichetta(gruppoAndamenti, tr("Mostra"), "labelMostraAndamenti", 10);
    comboAndamenti = nomina(new QComboBox(gruppoAndamenti), "comboAndamenti");
    comboAndamenti->addItem(tr("Guadagno (euro)"), QStringLiteral("0"));
    comboAndamenti->setGeometry(60, 20, 150, 24);
    labelPer = creaEtichetta(gruppoAndamenti, tr("per"), "labelPer", 220);
    comboPeriodo = nomina(new QComboBox(gruppoAndamenti), "comboPeriodo");
    // The data of each entry is the number of an NVPeriodi::Raggruppamento; mostraAndamenti casts
    // it back and also uses it to pick the axis title.
    comboPeriodo->addItem(tr("Anni"), QStringLiteral("0"));
    comboPeriodo->addItem(tr("Mesi"), QStringLiteral("1"));
    comboPeriodo->addItem(tr("Giorni"), QStringLiteral("2"));
    comboPeriodo->setGeometry(245, 20, 90, 24);
    graficoAndamenti = nomina(new NVGrafico(50, 25, nullptr), "graficoAndamenti");
    areaAndamenti = creaArea(paginaAndamenti, graficoAndamenti, "areaAndamenti");
    // `activated` is sent for a choice by the user, not for a change made by code, so filling the
    // box draws nothing.
    connect(comboPeriodo, &QComboBox::activated, this, &NVStat::mostraAndamenti);
    connect(pulsanteAndamenti, &QPushButton::clicked, this, [this] {
        stampaGrafico(graficoAndamenti, tr("andamento per %1").arg(comboPeriodo->currentText().toLower()));
    });
}

void NVStat::creaStatistiche()
{
    gruppoStatistiche = nomina(new QGroupBox(tr("Imposta grafico "), paginaStatistiche), "gruppoStatistiche");
    pulsanteStatistiche = creaStampa(paginaStatistiche, "pulsanteStatistiche");
    labelMostraStatistiche = creaEtichetta(gruppoStatistiche, tr("Mostra"), "labelMostraStatistiche", 10);
    comboStatistiche = nomina(new QComboBox(gruppoStatistiche), "comboStatistiche");
    // These numbers select the cache slot in `voci`, the chart title and the statement, so the
    // order must stay the same in all of them and in the print titles below.
    comboStatistiche->addItem(tr("Vendite per clienti (euro)"), QStringLiteral("0"));
    comboStatistiche->addItem(tr("Vendite per fornitori (euro)"), QStringLiteral("1"));
    comboStatistiche->addItem(tr("Vendite per tipologia merce (euro)"), QStringLiteral("2"));
    comboStatistiche->setGeometry(60, 20, 260, 24);
    graficoStatistiche = nomina(new NVGrafico(180, 30, nullptr), "graficoStatistiche");
    areaStatistiche = creaArea(paginaStatistiche, graficoStatistiche, "areaStatistiche");
    connect(comboStatistiche, &QComboBox::activated, this, &NVStat::mostraStatistiche);
    connect(pulsanteStatistiche, &QPushButton::clicked, this, [this] {
        static const char* const voci[] = {QT_TR_NOOP("vendite per clienti"), QT_TR_NOOP("vendite per fornitori"),
                                           QT_TR_NOOP("vendite per tipologia merce")};
        stampaGrafico(graficoStatistiche, tr(voci[std::clamp(comboStatistiche->currentIndex(), 0, 2)]));
    });
}

// --- visits and pages -------------------------------------------------------------

bool NVStat::mostraTab(int pagina)
{
    // An unset optional means "not read in this visit"; an empty list means "read, and nothing
    // found".
    cifre.reset();
    giorni.reset();
    voci.fill(std::nullopt);
    pulsantePrezzi->setChecked(prezziVisibili());
    // setCurrentIndex sends currentChanged only when the index really changes, so a visit to the
    // page already selected has to draw it directly.
    if (tab->currentIndex() == pagina)
        cambiaTab(pagina);
    else
        tab->setCurrentIndex(pagina);
    return true;
}

void NVStat::cambiaTab(int indice)
{
    switch (indice) {
    case 0:
        mostraRiepilogo();
        break;
    case 1:
        mostraAndamenti();
        break;
    case 2:
        mostraStatistiche();
        break;
    default:
        break;
    }
}

void NVStat::aggiornaPagina()
{
    cambiaTab(tab->currentIndex());
}

// --- purchase prices --------------------------------------------------------------

NVFinestra* NVStat::principale() const
{
    // Null when the parent is missing or of another class; prices then count as hidden and the
    // print functions do nothing.
    return qobject_cast<NVFinestra*>(finestra);
}

bool NVStat::prezziVisibili() const
{
    return principale() && principale()->passwordChecked();
}

// A refused password leaves the state as it was; the button is set back.
void NVStat::cambiaPrezzi(bool mostra)
{
    if (NVFinestra* f = principale()) {
        if (mostra)
            f->chiediPassword(this);
        else
            f->nascondiPrezzi();
    }
    pulsantePrezzi->setChecked(prezziVisibili());
}

// A hidden screen is built afresh at its next visit.
void NVStat::aggiornaPrezzi()
{
    pulsantePrezzi->setChecked(prezziVisibili());
    // isHidden looks at this widget alone, while isVisible would also be false whenever a parent
    // is hidden.
    if (!isHidden())
        aggiornaPagina();
}

// --- summary ------------------------------------------------------------------------

void NVStat::mostraRiepilogo()
{
    // The time is taken before the read, which uses its year, and is kept with the figures: a
    // later redraw still shows when they were read.
    if (!cifre) {
        momento = NVTempo::adesso();
        cifre = caricaRiepilogo();
    }
    docRiepilogo->setHtml(NVRiepilogo::html(*cifre, momento, prezziVisibili()));
    // The page is read from its heading down.
    testoRiepilogo->moveCursor(QTextCursor::Start);
    testoRiepilogo->verticalScrollBar()->setValue(0);
}

// Every statement on one connection; a failed one leaves its figures empty.
// Once a statement has waited in vain for another workstation, or lost the
// server, the rest are not sent: each would wait as long again.
NVRiepilogo::Cifre NVStat::caricaRiepilogo()
{
    NVRiepilogo::Cifre c;
    if (!sql->connetti())
        return c;
    // Takes both C strings and QStrings, as the statements come in either type. The empty result
    // it returns after a wait or a lost server tests false, so the blocks below are skipped and
    // their figures stay empty.
    const auto leggi = [this](const auto& istruzione) {
        return sql->isOccupato() || sql->isErrore(1) ? NVRisultato() : sql->queryConn(istruzione);
    };
    // The field numbers follow the column order of the statement. Only the sum can be NULL, when
    // no deadline is open; the counts always have a value.
    if (NVRisultato r = leggi(NVStatIstruzioni::conteggi()); r && r.prossima()) {
        c.clienti = r.campo(0);
        c.fornitori = r.campo(1);
        c.fatture = r.campo(2);
        c.bolle = r.campo(3);
        c.scadenze = r.campo(4);
        c.daPagare = NVRiepilogo::zeroSeVuoto(r.campo(5));
        c.tipologie = r.campo(6);
    }
    if (NVRisultato r = leggi(NVStatIstruzioni::fatturato()); r && r.prossima()) {
        // With no invoiced rows both sums are NULL, and the two figures read "0" and "0.00".
        c.fatturato = NVRiepilogo::zeroSeVuoto(r.campo(0));
        c.fatturatoIvato = NVRiepilogo::denaro(r.campo(1));
    }
    if (NVRisultato r = leggi(NVStatIstruzioni::fatturatoAnno(momento.date().year())); r && r.prossima()) {
        c.fatturatoAnno = NVRiepilogo::zeroSeVuoto(r.campo(0));
        c.fatturatoAnnoIvato = NVRiepilogo::denaro(r.campo(1));
    }
    // Unlike the statements above, this one may succeed without rows: an empty list still goes to
    // magazzino, which writes zeros. Only a failed statement leaves the stock figures empty.
    if (NVRisultato r = leggi(NVStatIstruzioni::magazzino())) {
        QList<NVRiepilogo::Gruppo> gruppi;
        // The values are listed in the order of Gruppo's members, which is also the column order
        // of the statement; all three must change together.
        while (r.prossima())
            gruppi.append({r.campo(0).toInt(), r.campo(1).toLongLong(), NVDenaro::dalServer(r.campo(2)),
                           NVDenaro::dalServer(r.campo(3)), NVDenaro::dalServer(r.campo(4)),
                           NVDenaro::dalServer(r.campo(5)), NVDenaro::dalServer(r.campo(6))});
        NVRiepilogo::magazzino(c, gruppi);
    }
    sql->disconnetti();
    return c;
}

// --- charts ---------------------------------------------------------------------------

namespace {

QString riservato()
{
    return NVStat::tr("Il grafico mostra i guadagni: per vederlo premi \"Mostra prezzi d'acquisto\" "
                      "e inserisci la password.");
}

} // namespace

void NVStat::mostraAndamenti()
{
    // Tested before loading, so no profit is read while prices are hidden.
    if (!prezziVisibili()) {
        graficoAndamenti->mostraMessaggio(riservato());
    } else {
        if (!giorni)
            giorni = caricaAndamenti();
        const auto r = static_cast<NVPeriodi::Raggruppamento>(comboPeriodo->currentData().toString().toInt());
        // Regrouped at each drawing from the same days, so changing the period needs no new read.
        // Ten years by day, about 3650 bars, stay below the limit; twenty, about 7300, have to
        // share bars.
        const NVPeriodi::Serie serie = NVPeriodi::serie(*giorni, r, massimoBarre);
        static const char* const titoli[] = {"ANNI", "MESI", "GIORNI"};
        graficoAndamenti->imposta(serie.etichette, serie.valori, tr(titoli[r]), serie.media);
    }
    adattaGrafici();
}

// Rows with an unreadable date are kept here with a null date and dropped by NVPeriodi::serie. A
// failed query yields an empty list, which counts as read until the next visit.
QList<NVPeriodi::Giorno> NVStat::caricaAndamenti()
{
    QList<NVPeriodi::Giorno> elenco;
    NVRisultato r = sql->query(NVStatIstruzioni::guadagnoGiorni());
    while (r && r.prossima())
        elenco.append({NVPeriodi::leggiGiorno(r.campo(0)), NVDenaro::dalServer(r.campo(1))});
    return elenco;
}

void NVStat::mostraStatistiche()
{
    if (!prezziVisibili()) {
        graficoStatistiche->mostraMessaggio(riservato());
    } else {
        // Keeps the value within the three slots of `voci` and the three titles.
        const int ripartizione = std::clamp(comboStatistiche->currentData().toString().toInt(), 0, 2);
        if (!voci[ripartizione])
            voci[ripartizione] = caricaStatistiche(ripartizione);
        static const char* const titoli[] = {"CLIENTI", "FORNITORI", "TIPOLOGIE"};
        graficoStatistiche->imposta(voci[ripartizione]->nomi, voci[ripartizione]->valori, tr(titoli[ripartizione]),
                                    std::nullopt);
    }
    adattaGrafici();
}

// Each entry in name order with the profit the server paired with its key.
NVStat::Voci NVStat::caricaStatistiche(int ripartizione)
{
    Voci elenco;
    NVRisultato r =
        sql->query(NVStatIstruzioni::ripartizione(static_cast<NVStatIstruzioni::Ripartizione>(ripartizione)));
    while (r && r.prossima()) {
        elenco.nomi << r.campo(1);
        // Cents become euros for the chart: 12345 is drawn as 123.45. An entry without sales has a
        // NULL profit, which reads as 0, so names and values stay paired.
        elenco.valori << NVDenaro::dalServer(r.campo(2)) / 100.0;
    }
    return elenco;
}

// --- layout ---------------------------------------------------------------------------

void NVStat::ridimensiona(int w, int h)
{
    // All positions are fixed margins around the given size. With h = 700 the chart areas are 445
    // high and end at 515, and the print buttons start at 530; changing one offset means checking
    // the others.
    setGeometry(0, 61, w, h - 70);
    tab->setGeometry(3, 3, w - 5, h - 115);
    pulsantePrezzi->setGeometry(w - 230, 3, 220, 24);
    // The button lies over the strip of the tab widget, its sibling, and has to stay on top to be
    // seen and clicked.
    pulsantePrezzi->raise();
    testoRiepilogo->setGeometry(10, 10, w - 25, h - 185);
    for (QPushButton* stampa : {pulsanteRiepilogo, pulsanteAndamenti, pulsanteStatistiche})
        stampa->setGeometry(w - 110, h - 170, 96, 24);
    areaAndamenti->setGeometry(10, 70, w - 30, h - 255);
    gruppoAndamenti->setGeometry(10, 0, w - 30, 60);
    areaStatistiche->setGeometry(10, 70, w - 30, h - 255);
    gruppoStatistiche->setGeometry(10, 0, w - 30, 60);
    // Must come last, as the charts take their size from the areas placed above.
    adattaGrafici();
}

// The charts fill their scroll areas' height and are as wide as their bars.
void NVStat::adattaGrafici()
{
    for (QScrollArea* area : {areaAndamenti, areaStatistiche}) {
        // The horizontal scroll bar is always on, so this leaves its room.
        const QSize vista = area->maximumViewportSize();
        // The cast holds because creaArea puts nothing but an NVGrafico into these areas.
        static_cast<NVGrafico*>(area->widget())->adatta(vista.width(), vista.height());
    }
}

// --- printing ---------------------------------------------------------------------------

// Each printout is a job of the print engine: its print dialog, and without
// a printer a fresh PDF file in the documents folder named for what it holds.
void NVStat::stampaRiepilogo()
{
    // Prints the document as last drawn, so figures masked on screen are masked on paper too.
    if (NVFinestra* f = principale())
        f->getStampante()->stampaDocumento(docRiepilogo->toHtml(), nomeStampa(tr("riepilogo")),
                                           tr("Stampa riepilogo in corso!"));
}

void NVStat::stampaGrafico(NVGrafico* grafico, const QString& cosa)
{
    // The drawing has the full size of the chart, including the part scrolled out of view. The
    // callback keeps only a pointer, so the chart must still exist when it runs.
    if (NVFinestra* f = principale())
        f->getStampante()->stampaDisegno(
            grafico->size(), [grafico](QPainter& p) { grafico->disegna(p, grafico->rect()); }, nomeStampa(cosa),
            tr("Stampa grafico in corso!"));
}
