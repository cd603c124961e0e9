/*
 * Builds the print preview window and keeps three things in step: the page image, the page number
 * and the zoom. creaPagina supplies a blank image to paint on, and aggiornaAnteprima scales it
 * into the label inside the scroll area. The slider and the zoom buttons share fattoreZoom, and
 * moving the slider from code comes back through zoomBarra. Page changes just move the number, so
 * the caller has to repaint the page and then call aggiornaAnteprima.
 */
#include "NVDialogAnteprima.h"

#include "NVModale.h"
#include "NVSpinCella.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>

namespace {

// Limits for the zoom buttons, as factors. The slider ends at 200, so above 2.0 the buttons go on
// to 3.0 while the slider rests at its end.
constexpr float zoomMassimo = 3.0F;
constexpr float zoomMinimo = 0.01F;
constexpr float passoZoom = 0.1F;

} // namespace

NVDialogAnteprima::NVDialogAnteprima(QWidget* parent) : QDialog(parent)
{
    pulsanteAvvia = pulsante(QStringLiteral("printer"), tr(" Avvia stampa"), {534, 462, 170, 49}, "pulsanteAvvia");
    pulsanteAnnulla = pulsante(QStringLiteral("exit"), tr(" Annulla stampa"), {534, 511, 170, 50}, "pulsanteAnnulla");
    pulsanteStampante =
        pulsante(QStringLiteral("printer_setup"), tr(" Imposta stampante"), {534, 2, 170, 50}, "pulsanteStampante");
    pulsanteStampe =
        pulsante(QStringLiteral("pref_printer"), tr(" Imposta stampe"), {534, 52, 170, 50}, "pulsanteStampe");
    pulsanteZoomPiu = pulsante(QStringLiteral("zoom+"), QString(), {574, 124, 32, 32}, "pulsanteZoomPiu");
    pulsanteZoomMeno = pulsante(QStringLiteral("zoom-"), QString(), {534, 124, 32, 32}, "pulsanteZoomMeno");
    pulsanteZoom100 = pulsante(QStringLiteral("zoom100"), QString(), {614, 124, 90, 32}, "pulsanteZoom100");
    for (QPushButton* p : {pulsanteAvvia, pulsanteAnnulla, pulsanteStampante, pulsanteStampe})
        p->setIconSize({32, 32});
    for (QPushButton* p : {pulsanteZoomPiu, pulsanteZoomMeno, pulsanteZoom100})
        p->setIconSize({28, 28});
    pulsantePrima = pulsante(QString(), QStringLiteral("|<"), {535, 204, 24, 24}, "pulsantePrima");
    pulsantePrec = pulsante(QString(), QStringLiteral("<"), {560, 204, 24, 24}, "pulsantePrec");
    pulsanteSucc = pulsante(QString(), QStringLiteral(">"), {586, 204, 24, 24}, "pulsanteSucc");

    didascalia(tr("Zoom:"), {535, 102, 130, 24});
    barraZoom = new QSlider(Qt::Horizontal, this);
    barraZoom->setObjectName(QStringLiteral("barraZoom"));
    barraZoom->setGeometry(534, 160, 170, 20);
    barraZoom->setRange(1, 200);
    // Set before valueChanged is connected below: zoomBarra redraws through etichettaPagina, which
    // has not been created at this point.
    barraZoom->setValue(100);
    didascalia(tr("Pagine:"), {535, 182, 130, 24});
    etichettaNumero = didascalia(QString(), {612, 204, 92, 24});
    etichettaNumero->setObjectName(QStringLiteral("etichettaNumero"));
    didascalia(tr("Stampa la prima pagina da:"), {535, 234, 170, 24});
    msgAvviso = NVModale::creaAvviso(this);
    didascalia(tr("Colonna"), {535, 260, 55, 24});
    spinColonna = spin({590, 260, 50, 24}, "spinColonna", tr("Colonna %1 non valida: scegli un numero da 1 a %2."));
    didascalia(tr("Riga"), {535, 290, 55, 24});
    spinRiga = spin({590, 290, 50, 24}, "spinRiga", tr("Riga %1 non valida: scegli un numero da 1 a %2."));

    scrollPagina = new QScrollArea(this);
    scrollPagina->setObjectName(QStringLiteral("scrollPagina"));
    scrollPagina->setGeometry(2, 3, 529, 557);
    etichettaPagina = new QLabel;
    etichettaPagina->setObjectName(QStringLiteral("etichettaPagina"));
    etichettaPagina->setBackgroundRole(QPalette::Dark);
    etichettaPagina->setAutoFillBackground(true);
    etichettaPagina->setAlignment(Qt::AlignTop);
    // The scroll area takes ownership of the label, which was created without a parent. It does
    // not resize the label, so aggiornaAnteprima has to set its size at each redraw.
    scrollPagina->setWidget(etichettaPagina);
    // An empty image until creaPagina is called; aggiornaAnteprima shows it as an empty pixmap.
    immaginePagina = QImage(0, 0, QImage::Format_RGB32);

    connect(pulsanteAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(pulsanteAvvia, &QPushButton::clicked, this, &QDialog::accept);
    connect(pulsanteZoomPiu, &QPushButton::clicked, this, &NVDialogAnteprima::zoomPiu);
    connect(pulsanteZoomMeno, &QPushButton::clicked, this, &NVDialogAnteprima::zoomMeno);
    connect(pulsanteZoom100, &QPushButton::clicked, this, &NVDialogAnteprima::zoom100);
    connect(barraZoom, &QSlider::valueChanged, this, &NVDialogAnteprima::zoomBarra);

    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setWindowTitle(tr("Anteprima di stampa"));
    setFixedSize(710, 561);
}

QPushButton* NVDialogAnteprima::pulsante(const QString& icona, const QString& testo, const QRect& geometria,
                                         const char* nome)
{
    auto* p = icona.isEmpty() ? new QPushButton(testo, this)
                              : new QPushButton(QIcon(QStringLiteral("pic/%1.png").arg(icona)), testo, this);
    p->setObjectName(QLatin1String(nome));
    p->setGeometry(geometria);
    // Push buttons in a dialog are auto-default, so Enter typed in a spin box could otherwise
    // click one of them, such as the one that starts the print.
    p->setAutoDefault(false);
    return p;
}

QLabel* NVDialogAnteprima::didascalia(const QString& testo, const QRect& geometria)
{
    auto* l = new QLabel(testo, this);
    l->setGeometry(geometria);
    return l;
}

// A start cell outside the sheet is refused with `rifiuto`, once the key
// that made it has been handled.
QSpinBox* NVDialogAnteprima::spin(const QRect& geometria, const char* nome, const QString& rifiuto)
{
    auto* s = new NVSpinCella(this);
    s->setObjectName(QLatin1String(nome));
    s->setGeometry(geometria);
    // Just cell 1 is allowed until the range is widened from outside. The refusal reads maximum()
    // when it is shown, so it names the limit then in force: 7 refused with a maximum of 5 gives
    // "Colonna 7 non valida: scegli un numero da 1 a 5."
    s->setRange(1, 1);
    s->setValue(1);
    connect(
        s, &NVSpinCella::fuoriIntervallo, this,
        [this, s, rifiuto](const QString& testo) { NVModale::mostra(msgAvviso, rifiuto.arg(testo).arg(s->maximum())); },
        Qt::QueuedConnection);
    return s;
}

void NVDialogAnteprima::creaPagina(int larghezza, int altezza)
{
    // Negative sizes become 0, which gives a null image with width and height 0.
    immaginePagina = QImage(qMax(0, larghezza), qMax(0, altezza), QImage::Format_RGB32);
    immaginePagina.fill(Qt::white);
}

void NVDialogAnteprima::aggiornaAnteprima()
{
    // Sizes are truncated to whole pixels: 75 pixels at zoom 0.5 become 37, and 50 at 0.01 become
    // 0, which the test below catches. Scaling starts from the full-size image each time, so
    // repeated zooming does not add blur.
    const int larghezza = static_cast<int>(static_cast<float>(immaginePagina.width()) * fattoreZoom);
    const int altezza = static_cast<int>(static_cast<float>(immaginePagina.height()) * fattoreZoom);
    QPixmap pagina;
    if (larghezza > 0 && altezza > 0)
        pagina = QPixmap::fromImage(
            immaginePagina.scaled(larghezza, altezza, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    etichettaPagina->setPixmap(pagina);
    // The label is two pixels larger than the page, so its dark background shows as a thin strip
    // on the right and at the bottom.
    etichettaPagina->setGeometry(0, 0, larghezza + 2, altezza + 2);
    etichettaNumero->setText(tr("Pg. <b>%1</b>/%2").arg(numeroPagina).arg(numeroPagine));
}

void NVDialogAnteprima::setNumeroPagine(int pagine)
{
    // At least 1, so that the range in setPagina stays valid. The count is stored first because
    // setPagina reads it: on page 5, a new count of 3 moves to page 3.
    numeroPagine = qMax(1, pagine);
    setPagina(numeroPagina);
}

// --- zoom ---------------------------------------------------------------------

void NVDialogAnteprima::zoomBarra(int percento)
{
    fattoreZoom = static_cast<float>(percento) / 100.0F;
    aggiornaAnteprima();
}

void NVDialogAnteprima::zoom100()
{
    // There is no redraw here: if the bar moves, its signal redraws through zoomBarra, and if it
    // already stood at 100 the factor was 1 as well.
    fattoreZoom = 1.0F;
    barraZoom->setValue(100);
}

void NVDialogAnteprima::zoomPiu()
{
    fattoreZoom = qMin(fattoreZoom + passoZoom, zoomMassimo);
    // If the bar moves, zoomBarra runs inside this call and resets the factor to the bar's whole
    // percentage, for example 1.1 for 110. At the end of the bar no signal comes and the factor
    // set above stands, so the explicit redraw below is needed.
    barraZoom->setValue(static_cast<int>(fattoreZoom * 100.0F));
    aggiornaAnteprima();
}

void NVDialogAnteprima::zoomMeno()
{
    // Never down to nothing: the smallest zoom still shows the page.
    fattoreZoom = qMax(fattoreZoom - passoZoom, zoomMinimo);
    barraZoom->setValue(static_cast<int>(fattoreZoom * 100.0F));
    aggiornaAnteprima();
}

// --- page number ----------------------------------------------------------------

void NVDialogAnteprima::setPagina(int pagina)
{
    numeroPagina = qBound(1, pagina, numeroPagine);
}

void NVDialogAnteprima::addPagina(int passo)
{
    // A step past either end stays on the first or last page: -1 on page 1 gives 1.
    setPagina(numeroPagina + passo);
}
