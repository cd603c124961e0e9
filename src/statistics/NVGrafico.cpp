/*
 * Turns a series of values into a bar chart, or shows a message in its place. imposta and
 * mostraMessaggio replace the data and call ricalcola, which derives the scale, left margin and
 * pitch that the positions depend on; adatta sizes the widget from them, so it belongs after
 * either call. Painting goes through disegna: grid, bars, average line, then texts. The functions
 * that place the texts for painting also serve scritte.
 */
#include "NVGrafico.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

const QColor griglia(180, 180, 180);
const QColor barra(255, 0, 0);
const QColor lineaMedia(0, 0, 255);
constexpr int margineDestro = 20;
// The widest pitch that a label may claim.
constexpr int passoMassimo = 180;

} // namespace

NVGrafico::NVGrafico(int passo, int larghezzaBarra, QWidget* parent)
    : QWidget(parent), passoMinimo(passo), passo(passo), larghezzaBarra(larghezzaBarra)
{
    // Qt leaves the background unpainted with this attribute, so disegna has to fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void NVGrafico::imposta(const QStringList& nuoveEtichette, const QVector<double>& nuoviValori,
                        const QString& titoloAsse, std::optional<double> nuovaMedia)
{
    etichette = nuoveEtichette;
    valori = nuoviValori;
    titolo = titoloAsse;
    media = nuovaMedia;
    avviso.clear();
    ricalcola();
    update();
}

void NVGrafico::mostraMessaggio(const QString& testo)
{
    etichette.clear();
    valori.clear();
    media.reset();
    avviso = testo;
    ricalcola();
    update();
}

void NVGrafico::adatta(int larghezza, int altezza)
{
    const int barre = margine + passo * numeroBarre() + margineDestro;
    resize(avviso.isEmpty() ? std::max(larghezza, barre) : larghezza, altezza);
}

// The axis from the values and the average; the left margin holds the
// widest of its figures and titles, the pitch the widest value.
void NVGrafico::ricalcola()
{
    // Starts from the average so that it lies within the axis even when no bar reaches it; without
    // one, from zero.
    double minimo = media.value_or(0);
    double massimo = minimo;
    for (double v : valori) {
        minimo = std::min(minimo, v);
        massimo = std::max(massimo, v);
    }
    scala = NVScala(minimo, massimo);
    const QFontMetrics fm(font());
    int larghezza = std::max(fm.horizontalAdvance(titolo), fm.horizontalAdvance(tr("EURO")));
    for (double tacca : scala.tacche())
        larghezza = std::max(larghezza, fm.horizontalAdvance(NVScala::testo(tacca)));
    if (media)
        larghezza = std::max(larghezza, fm.horizontalAdvance(NVScala::testo(*media)));
    // The 12 extra pixels hold the axis 6 left of the bars and the figures 3 left of the axis: a
    // widest text of 60 gives margin 72, the axis at 66 and that figure from 3 to 63.
    margine = std::max(50, larghezza + 12);
    int etichetta = 0;
    for (const QString& testo : etichette)
        etichetta = std::max(etichetta, fm.horizontalAdvance(testo) + 8);
    int cifra = 0;
    for (double v : valori)
        cifra = std::max(cifra, fm.horizontalAdvance(NVScala::testo(v)) + 6);
    // A label may widen the pitch to 180 at most, a value without limit: with minimum 40, a label
    // needing 208 and a value needing 70, the pitch is 180.
    passo = std::max({passoMinimo, std::min(etichetta, passoMassimo), cifra});
}

// Room over the highest grid line for its figure under "EURO", and for the
// value over the highest bar.
int NVGrafico::cima() const
{
    return 2 * QFontMetrics(font()).height() + 4;
}

int NVGrafico::fondo() const
{
    // Three lines of text fit below: a value under a negative bar, the label and the title. The
    // lower bound keeps the axis at least one pixel high in a very low widget.
    return std::max(cima() + 1, height() - 3 * QFontMetrics(font()).height() - 8);
}

int NVGrafico::sinistraBarra(int i) const
{
    return margine + passo * i + (passo - larghezzaBarra) / 2;
}

int NVGrafico::yValore(double valore) const
{
    return qRound(scala.y(valore, cima(), fondo()));
}

int NVGrafico::yMedia() const
{
    return yValore(media.value_or(0));
}

NVGrafico::Scritta NVGrafico::scritta(const QString& testo, int x, int linea, const QColor& colore) const
{
    const QFontMetrics fm(font());
    // `linea` is the baseline; the box starts one ascent above it, so the top-aligned drawing in
    // scrivi lands on that baseline.
    return {testo, QRect(x, linea - fm.ascent(), fm.horizontalAdvance(testo), fm.height()), colore};
}

namespace {

bool incrocia(const NVGrafico::Scritta& s, const QList<NVGrafico::Scritta>& altre)
{
    return std::any_of(altre.begin(), altre.end(),
                       [&](const NVGrafico::Scritta& a) { return a.riquadro.intersects(s.riquadro); });
}

} // namespace

QList<NVGrafico::Scritta> NVGrafico::scritteAsse() const
{
    const QFontMetrics fm(font());
    // The order is the priority: each grid figure is tested against what is already in the list
    // and dropped if it overlaps, so the titles and the average must come first.
    QList<Scritta> scritte{scritta(tr("EURO"), 2, fm.ascent() + 1, Qt::black),
                           scritta(titolo, 2, height() - fm.descent() - 2, Qt::black)};
    if (media && !valori.isEmpty()) {
        // Over its line, or under it where a title stands over it.
        const QString testo = NVScala::testo(*media);
        Scritta cifra = scritta(testo, 2, yMedia() - 2, lineaMedia);
        if (incrocia(cifra, scritte))
            cifra = scritta(testo, 2, yMedia() + fm.ascent() + 2, lineaMedia);
        scritte << cifra;
    }
    const int asse = margine - 6;
    for (double tacca : scala.tacche()) {
        const QString testo = NVScala::testo(tacca);
        const Scritta cifra = scritta(testo, asse - 3 - fm.horizontalAdvance(testo), yValore(tacca) - 2, Qt::black);
        if (!incrocia(cifra, scritte))
            scritte << cifra;
    }
    return scritte;
}

QList<NVGrafico::Scritta> NVGrafico::scritteBarra(int i) const
{
    const QFontMetrics fm(font());
    const double v = valori.at(i);
    const int fine = yValore(v);
    const QString testo = NVScala::testo(v);
    const int xTesto = sinistraBarra(i) + (larghezzaBarra - fm.horizontalAdvance(testo)) / 2;
    const int linea = v < 0 ? fine + fm.ascent() + 2 : fine - fm.descent() - 2;
    const QString etichetta = fm.elidedText(etichette.value(i), Qt::ElideRight, passo - 6);
    const int xEtichetta = margine + passo * i + (passo - fm.horizontalAdvance(etichetta)) / 2;
    return {scritta(testo, xTesto, linea, Qt::black),
            scritta(etichetta, xEtichetta, fondo() + fm.height() + 4 + fm.ascent(), Qt::black)};
}

QList<NVGrafico::Scritta> NVGrafico::scritte() const
{
    if (!avviso.isEmpty())
        return {};
    QList<Scritta> tutte = scritteAsse();
    for (int i = 0; i < numeroBarre(); ++i)
        tutte << scritteBarra(i);
    return tutte;
}

void NVGrafico::scrivi(QPainter& p, const QList<Scritta>& scritte)
{
    for (const Scritta& s : scritte) {
        p.setPen(s.colore);
        p.drawText(s.riquadro, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s.testo);
    }
}

void NVGrafico::paintEvent(QPaintEvent* evento)
{
    QPainter p(this);
    disegna(p, evento->rect());
}

// The texts keep the size they have on the screen, whatever the device.
void NVGrafico::disegna(QPainter& p, const QRect& area) const
{
    QFont carattere = font();
    // A size in points would grow with a printer's resolution, while the margins and boxes are
    // measured with the widget's font: 9 points are 12 pixels at 96 dpi but 75 at 600.
    carattere.setPixelSize(QFontInfo(font()).pixelSize());
    p.setFont(carattere);
    p.fillRect(area, Qt::white);
    if (!avviso.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, avviso);
        return;
    }
    disegnaAssi(p, area);
    // Only the bars whose pitch meets the area.
    const int primo = std::max(0, (area.left() - margine) / passo - 1);
    // One bar more on each side makes up for the rounding of the division: with margin 50 and
    // pitch 40, an area from 200 to 399 paints bars 2 to 9. The pitch must be above zero.
    const int ultimo = std::min(numeroBarre() - 1, (area.right() - margine) / passo + 1);
    for (int i = primo; i <= ultimo; ++i)
        disegnaBarra(p, i);
    disegnaMedia(p, area);
    scrivi(p, scritteAsse());
    for (int i = primo; i <= ultimo; ++i)
        scrivi(p, scritteBarra(i));
}

// Grid lines at every round step, the zero line and the value axis.
void NVGrafico::disegnaAssi(QPainter& p, const QRect& area) const
{
    p.setPen(griglia);
    for (double tacca : scala.tacche()) {
        const int y = yValore(tacca);
        p.drawLine(area.left(), y, area.right(), y);
    }
    p.setPen(Qt::black);
    const int zero = yValore(0);
    p.drawLine(area.left(), zero, area.right(), zero);
    const int asse = margine - 6;
    p.drawLine(asse, 0, asse, height());
}

// The bar from the zero line to its value.
void NVGrafico::disegnaBarra(QPainter& p, int i) const
{
    const int zero = yValore(0);
    const int fine = yValore(valori.at(i));
    const int sinistra = sinistraBarra(i);
    // QRect includes both corners, hence the -1: zero at row 200 and the value at 150 fill rows
    // 150 to 199, leaving the zero line visible. A value on the zero row draws nothing.
    if (fine != zero)
        p.fillRect(QRect(QPoint(sinistra, std::min(zero, fine)),
                         QPoint(sinistra + larghezzaBarra - 1, std::max(zero, fine) - 1)),
                   barra);
}

void NVGrafico::disegnaMedia(QPainter& p, const QRect& area) const
{
    // Same condition as for the figure in scritteAsse, so line and figure appear together.
    if (!media || valori.isEmpty())
        return;
    const int y = yMedia();
    p.setPen(lineaMedia);
    p.drawLine(area.left(), y, area.right(), y);
}
