#include "NVGrafico.h"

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
// widest of its values.
void NVGrafico::ricalcola()
{
    double minimo = media.value_or(0);
    double massimo = minimo;
    for (double v : valori) {
        minimo = std::min(minimo, v);
        massimo = std::max(massimo, v);
    }
    scala = NVScala(minimo, massimo);
    const QFontMetrics fm(font());
    int larghezza = fm.horizontalAdvance(titolo);
    for (double tacca : scala.tacche())
        larghezza = std::max(larghezza, fm.horizontalAdvance(NVScala::testo(tacca)));
    margine = std::max(50, larghezza + 12);
    int etichetta = 0;
    for (const QString& testo : etichette)
        etichetta = std::max(etichetta, fm.horizontalAdvance(testo) + 8);
    passo = std::max(passoMinimo, std::min(etichetta, passoMassimo));
}

int NVGrafico::cima() const
{
    return 2 * QFontMetrics(font()).height();
}

int NVGrafico::fondo() const
{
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

void NVGrafico::paintEvent(QPaintEvent* evento)
{
    QPainter p(this);
    p.fillRect(evento->rect(), Qt::white);
    if (!avviso.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, avviso);
        return;
    }
    disegnaAssi(p, evento->rect());
    // Only the bars whose pitch meets the exposed area.
    const int primo = std::max(0, (evento->rect().left() - margine) / passo - 1);
    const int ultimo = std::min(numeroBarre() - 1, (evento->rect().right() - margine) / passo + 1);
    p.setPen(Qt::black);
    for (int i = primo; i <= ultimo; ++i)
        disegnaBarra(p, i);
    disegnaMedia(p, evento->rect());
}

// Grid lines at every round step with their values, the zero line, the value
// axis and both titles.
void NVGrafico::disegnaAssi(QPainter& p, const QRect& area) const
{
    const QFontMetrics fm(font());
    const int asse = margine - 6;
    for (double tacca : scala.tacche()) {
        const int y = yValore(tacca);
        p.setPen(griglia);
        p.drawLine(area.left(), y, area.right(), y);
        const QString testo = NVScala::testo(tacca);
        p.setPen(Qt::black);
        p.drawText(asse - 3 - fm.horizontalAdvance(testo), y - 2, testo);
    }
    p.setPen(Qt::black);
    const int zero = yValore(0);
    p.drawLine(area.left(), zero, area.right(), zero);
    p.drawLine(asse, 0, asse, height());
    p.drawText(2, fm.ascent() + 1, tr("EURO"));
    p.drawText(2, height() - fm.descent() - 2, titolo);
}

// The bar from the zero line to its value, the value beyond its end and the
// label at the foot of the chart.
void NVGrafico::disegnaBarra(QPainter& p, int i) const
{
    const QFontMetrics fm(font());
    const double v = valori.at(i);
    const int zero = yValore(0);
    const int fine = yValore(v);
    const int sinistra = sinistraBarra(i);
    if (fine != zero)
        p.fillRect(QRect(QPoint(sinistra, std::min(zero, fine)),
                         QPoint(sinistra + larghezzaBarra - 1, std::max(zero, fine) - 1)),
                   barra);
    const QString testo = NVScala::testo(v);
    const int xTesto = sinistra + (larghezzaBarra - fm.horizontalAdvance(testo)) / 2;
    p.drawText(xTesto, v < 0 ? fine + fm.ascent() + 2 : fine - fm.descent() - 2, testo);
    const int cella = margine + passo * i;
    const QString etichetta = fm.elidedText(etichette.value(i), Qt::ElideRight, passo - 6);
    p.drawText(QRect(cella, fondo() + fm.height() + 4, passo, fm.height()), Qt::AlignHCenter | Qt::AlignTop, etichetta);
}

void NVGrafico::disegnaMedia(QPainter& p, const QRect& area) const
{
    if (!media || valori.isEmpty())
        return;
    const int y = yValore(*media);
    p.setPen(lineaMedia);
    p.drawLine(area.left(), y, area.right(), y);
    p.drawText(2, y - 2, NVScala::testo(*media));
}
