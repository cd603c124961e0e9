#include "NVPagineTabella.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A cell's text of many lines, its line breaks as '\n' alone.
QStringList parti(const QString& testo)
{
    QString normale = testo;
    normale.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normale.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normale.split(QLatin1Char('\n'));
}

// A text as wide as its column, measured once as a whole and once in the
// column, may come out a fraction wider the second time.
constexpr double tolleranza = 0.5;

} // namespace

NVPagineTabella::NVPagineTabella(const NVTabellaStampa& tabella, const QPaintDevice* dispositivo)
    : tabella(tabella), dispositivo(dispositivo), carattere(QFont(), dispositivo), metriche(carattere, dispositivo),
      corpoPagina(corpo(dispositivo)), margineX(dispositivo->logicalDpiX() / 32.0),
      margineY(dispositivo->logicalDpiY() / 48.0)
{
    calcolaColonne();
    rigaTitolo = titolo();
    rigaIntestazioni = intestazioni();
}

// Each column gets the least it needs, then its share of what is left; when
// the least of them all is more than the page, all shrink alike.
void NVPagineTabella::calcolaColonne()
{
    QList<double> minime;
    double somma = 0;
    double pesi = 0;
    for (const NVTabellaStampa::Colonna& c : tabella.colonne) {
        minime << std::ceil(std::max(metriche.horizontalAdvance(c.titolo), metriche.horizontalAdvance(c.campione))) +
                      2 * margineX;
        somma += minime.last();
        pesi += c.peso;
    }
    const double avanzo = corpoPagina.width() - somma;
    bordiColonne = {corpoPagina.left()};
    for (int c = 0; c < minime.size(); ++c) {
        const double quota = pesi > 0 ? tabella.colonne.at(c).peso / pesi : 1.0 / double(minime.size());
        const double larghezza =
            avanzo >= 0 ? minime.at(c) + avanzo * quota : minime.at(c) * corpoPagina.width() / somma;
        bordiColonne << bordiColonne.last() + larghezza;
    }
}

int NVPagineTabella::fatte() const
{
    return std::min(prossimo, totale());
}

int NVPagineTabella::elementi() const
{
    return static_cast<int>(tabella.righe.size() + tabella.totali.size());
}

bool NVPagineTabella::finite() const
{
    return prossimo >= elementi();
}

QList<NVPagineTabella::Linea> NVPagineTabella::linee(const QString& testo, double larghezza) const
{
    QList<Linea> risultato;
    if (!testo.contains(QLatin1Char('\n')) && !testo.contains(QLatin1Char('\r'))) {
        aggiungi(testo, larghezza, risultato);
        return risultato;
    }
    for (const QString& parte : parti(testo))
        aggiungi(parte, larghezza, risultato);
    return risultato;
}

void NVPagineTabella::aggiungi(const QString& testo, double larghezza, QList<Linea>& linee) const
{
    const double naturale = misuraTesto(testo);
    if (naturale <= larghezza + tolleranza)
        linee << Linea{testo, naturale};
    else
        spezza(testo, larghezza, linee);
}

// A list says the same suppliers, sizes and prices over and over: each text
// is measured once (up to a bound on the texts kept).
double NVPagineTabella::misuraTesto(const QString& testo) const
{
    const auto trovata = misurati.constFind(testo);
    if (trovata != misurati.cend())
        return *trovata;
    if (misurati.size() >= 100000)
        misurati.clear();
    return *misurati.insert(testo, metriche.horizontalAdvance(testo));
}

// A line too long for its column goes on over more, broken after a word or,
// for a word longer than the column, anywhere.
void NVPagineTabella::spezza(const QString& testo, double larghezza, QList<Linea>& linee) const
{
    QTextLayout disposizione(testo, carattere, dispositivo);
    QTextOption opzione;
    opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposizione.setTextOption(opzione);
    disposizione.beginLayout();
    for (QTextLine linea = disposizione.createLine(); linea.isValid(); linea = disposizione.createLine()) {
        linea.setLineWidth(larghezza);
        linee << Linea{testo.mid(linea.textStart(), linea.textLength()), linea.naturalTextWidth()};
    }
    disposizione.endLayout();
}

NVPagineTabella::Cella NVPagineTabella::cella(const QString& testo, double da, double a, bool destra) const
{
    return Cella{da, a, destra, linee(testo, a - da - 2 * margineX)};
}

NVPagineTabella::Riga NVPagineTabella::riga(const QList<Cella>& celle) const
{
    qsizetype righeTesto = 1;
    for (const Cella& c : celle)
        righeTesto = std::max(righeTesto, c.linee.size());
    return Riga{celle, double(righeTesto) * metriche.lineSpacing() + 2 * margineY};
}

NVPagineTabella::Riga NVPagineTabella::titolo() const
{
    return riga({cella(tabella.titolo, corpoPagina.left(), corpoPagina.right())});
}

NVPagineTabella::Riga NVPagineTabella::intestazioni() const
{
    QList<Cella> celle;
    for (int c = 0; c < tabella.colonne.size(); ++c)
        celle << cella(tabella.colonne.at(c).titolo, bordiColonne.at(c), bordiColonne.at(c + 1));
    return riga(celle);
}

NVPagineTabella::Riga NVPagineTabella::misura(int indice) const
{
    QList<Cella> celle;
    if (indice >= totale()) {
        const NVTabellaStampa::Totale& t = tabella.totali.at(indice - totale());
        const int c = std::clamp(tabella.colonnaTotali, 0, static_cast<int>(tabella.colonne.size()) - 1);
        celle << cella(t.etichetta, corpoPagina.left(), bordiColonne.at(c), true)
              << cella(t.valore, bordiColonne.at(c), bordiColonne.at(c + 1), true);
        return riga(celle);
    }
    const QStringList& testi = tabella.righe.at(indice);
    for (int c = 0; c < tabella.colonne.size(); ++c)
        celle << cella(testi.value(c), bordiColonne.at(c), bordiColonne.at(c + 1), tabella.colonne.at(c).destra);
    return riga(celle);
}

// The lines of a row that fit from here to the foot of the page, one at
// least; the row keeps the rest.
NVPagineTabella::Riga NVPagineTabella::taglia(Riga& resto) const
{
    const int entrano = std::max(1, int((corpoPagina.bottom() - y - 2 * margineY) / metriche.lineSpacing()));
    QList<Cella> qui = resto.celle;
    for (int c = 0; c < qui.size(); ++c) {
        qui[c].linee = qui[c].linee.mid(0, entrano);
        resto.celle[c].linee = resto.celle[c].linee.mid(entrano);
    }
    resto = riga(resto.celle);
    return riga(qui);
}

NVPagineTabella::Stile NVPagineTabella::stile(int indice) const
{
    if (indice >= totale())
        return Stile::totale;
    return indice % 2 == 0 ? Stile::bianca : Stile::grigia;
}

// A page: the title band on the first, the headings, then rows while they
// fit, one at least; a row that does not fit waits, measured, for the next.
void NVPagineTabella::disegna(QPainter& pittore)
{
    ++pagina;
    y = corpoPagina.top();
    pittore.setFont(carattere);
    if (pagina == 1 && !tabella.titolo.isEmpty())
        disegnaRiga(pittore, rigaTitolo, Stile::titolo);
    disegnaRiga(pittore, rigaIntestazioni, Stile::intestazione);
    for (bool vuota = true; !finite(); vuota = false) {
        Riga r = rimandata ? std::move(*rimandata) : misura(prossimo);
        rimandata.reset();
        if (y + r.altezza > corpoPagina.bottom()) {
            // A row taller than a whole page goes on over the next.
            if (vuota)
                disegnaRiga(pittore, taglia(r), stile(prossimo));
            rimandata = std::move(r);
            break;
        }
        disegnaRiga(pittore, r, stile(prossimo));
        ++prossimo;
    }
    pittore.setPen(Qt::black);
    numera(pittore, corpoPagina, pagina);
}

void NVPagineTabella::disegnaRiga(QPainter& pittore, const Riga& riga, Stile stile)
{
    static const QColor sfondi[] = {QColor(0x00, 0x00, 0x00), QColor(0x66, 0x66, 0x66), Qt::white,
                                    QColor(0xdd, 0xdd, 0xdd), QColor(0x66, 0x66, 0x66)};
    const QColor& sfondo = sfondi[static_cast<int>(stile)];
    if (sfondo != Qt::white)
        pittore.fillRect(QRectF(corpoPagina.left(), y, corpoPagina.width(), riga.altezza), sfondo);
    pittore.setPen(stile == Stile::bianca || stile == Stile::grigia ? Qt::black : Qt::white);
    for (const Cella& c : riga.celle) {
        double baseline = y + margineY + metriche.ascent();
        for (const Linea& l : c.linee) {
            pittore.drawText(QPointF(c.destra ? c.a - margineX - l.larghezza : c.da + margineX, baseline), l.testo);
            baseline += metriche.lineSpacing();
        }
    }
    y += riga.altezza;
}
