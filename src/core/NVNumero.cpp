/*
 * Reads typed numbers in two stages and puts refusals into words. scomponi() judges the form of
 * the text and cuts it into sign, whole digits and decimals; esamina() then applies the field's
 * decimals and bounds. errore(), leggi() and centesimi() all go through this pair, so they agree
 * on what is well formed. motivo() and rifiuto() start from the same verdict and turn it into a
 * sentence for the user.
 */
#include "NVNumero.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

using NVNumero::Errore;

// Digits beyond these in the whole part are past any field's range and
// past what a double keeps exactly.
constexpr qsizetype cifreMassime = 15;

QString tr(const char* testo)
{
    return QCoreApplication::translate("NVNumero", testo);
}

// A typed number taken apart: its sign, the whole digits without thousands
// points and the decimals, or why it is no number.
struct Parti {
    Errore errore = Errore::Nessuno;
    QString segno;
    QString intero;
    QString decimali;
};

// Sign, digits and points, then the decimals after an optional comma.
QRegularExpressionMatch forma(const QString& testo)
{
    // A digit must come first after the sign, so ",5" is refused, while "5," passes with no
    // decimals. Points are only collected here; scomponi() decides what they mean.
    static const QRegularExpression re(QStringLiteral("^([+-]?)([0-9][0-9.]*)(?:(,)([0-9]*))?$"));
    return re.match(testo);
}

// Thousands points between groups of exactly three digits: "1.234.567".
bool migliaia(const QString& cifre)
{
    // The first group cannot start with zero, so "0.125" is not taken for thousands and stays a
    // plain decimal.
    static const QRegularExpression re(QStringLiteral("^[1-9][0-9]{0,2}(?:\\.[0-9]{3})+$"));
    return re.match(cifre).hasMatch();
}

Parti scomponi(const QString& testo)
{
    Parti p;
    const QString t = testo.trimmed();
    const QRegularExpressionMatch m = forma(t);
    if (t.isEmpty() || !m.hasMatch()) {
        p.errore = t.isEmpty() ? Errore::Vuoto : Errore::NonNumero;
        return p;
    }
    p.segno = m.captured(1);
    QString corpo = m.captured(2);
    // The comma itself is tested, not the digits after it, which may be absent. It settles that
    // the points are thousands separators: "1.234,50" gives 1234 and 50.
    if (!m.captured(3).isEmpty()) {
        if (corpo.contains(QLatin1Char('.')) && !migliaia(corpo))
            p.errore = Errore::Migliaia;
        p.intero = corpo.remove(QLatin1Char('.'));
        p.decimali = m.captured(4);
    } else if (migliaia(corpo)) {
        // This case must come before the single-point one, which would otherwise read "1.234" as a
        // decimal number.
        p.errore = Errore::PuntoAmbiguo;
    } else if (corpo.count(QLatin1Char('.')) > 1) {
        p.errore = Errore::NonNumero;
    } else {
        // One point at most is left here: "12.50" splits into 12 and 50, and "12" leaves the
        // decimals empty.
        p.intero = corpo.section(QLatin1Char('.'), 0, 0);
        p.decimali = corpo.section(QLatin1Char('.'), 1);
    }
    return p;
}

Errore esamina(const Parti& p, int decimali, double minimo, double massimo, double* valore)
{
    if (p.errore != Errore::Nessuno)
        return p.errore;
    if (p.decimali.size() > decimali)
        return Errore::TroppiDecimali;
    // Leading zeros do not count toward the digit limit. The last digit is kept even when it is a
    // zero, so "000" still counts as one digit.
    qsizetype zeri = 0;
    while (zeri < p.intero.size() - 1 && p.intero.at(zeri) == QLatin1Char('0'))
        ++zeri;
    if (p.intero.size() - zeri > cifreMassime)
        return Errore::FuoriIntervallo;
    // The added zero keeps a digit after the point when no decimals were typed: "12" becomes
    // "12.0", and "12,5" becomes "12.50" with its value unchanged.
    const QString normale = p.segno + p.intero + QLatin1Char('.') + p.decimali + QLatin1Char('0');
    *valore = normale.toDouble();
    return *valore < minimo || *valore > massimo ? Errore::FuoriIntervallo : Errore::Nessuno;
}

// As an Italian reads a bound: "50.000.000,00", "-9.999,00", "100".
QString italiano(double valore, int decimali)
{
    const QString testo = QString::number(qAbs(valore), 'f', qMin(decimali, 2));
    const QString intero = NVNumero::conMigliaia(testo.section(QLatin1Char('.'), 0, 0));
    const QString resto = testo.section(QLatin1Char('.'), 1);
    return (valore < 0 ? QStringLiteral("-") : QString()) + intero +
           (resto.isEmpty() ? QString() : QLatin1Char(',') + resto);
}

QString ambiguo(const QString& testo, int decimali)
{
    // The suggested spellings are forms scomponi() accepts: for "1.234" with two decimals, "1234"
    // and "1.234,00".
    const QString senzaPunti = QString(testo).remove(QLatin1Char('.'));
    if (decimali <= 0)
        return tr("\"%1\" è ambiguo (migliaia o decimali?): scrivi %2").arg(testo, senzaPunti);
    const QString conVirgola = testo + QLatin1Char(',') + QString(qMin(decimali, 2), QLatin1Char('0'));
    return tr("\"%1\" è ambiguo (migliaia o decimali?): scrivi %2 oppure %3").arg(testo, senzaPunti, conVirgola);
}

// The phrases carry no closing full stop because rifiuto() sets them after the field name and adds
// it.
QString spiega(Errore errore, const QString& testo, int decimali, double minimo, double massimo)
{
    const QString t = testo.trimmed();
    switch (errore) {
    case Errore::Nessuno:
        return QString();
    case Errore::Vuoto:
        return tr("manca il valore");
    case Errore::NonNumero:
        if (decimali <= 0)
            return tr("\"%1\" non è un numero intero").arg(t);
        return tr("\"%1\" non è un numero; scrivi ad esempio 1234,50 oppure 1.234,50").arg(t);
    case Errore::Migliaia:
        return tr("in \"%1\" i punti delle migliaia devono separare gruppi di tre cifre, come in 1.234.567,89").arg(t);
    case Errore::PuntoAmbiguo:
        return ambiguo(t, decimali);
    case Errore::TroppiDecimali:
        if (decimali <= 0)
            return tr("\"%1\" non è un numero intero").arg(t);
        if (decimali == 1)
            return tr("\"%1\" ha troppi decimali, al massimo uno").arg(t);
        return tr("\"%1\" ha troppi decimali, al massimo %2").arg(t, QString::number(decimali));
    case Errore::FuoriIntervallo:
        return tr("\"%1\" è fuori dai limiti (da %2 a %3)")
            .arg(t, italiano(minimo, decimali), italiano(massimo, decimali));
    }
    // Every enumerator returns above; this covers a value outside the enumeration.
    return QString();
}

QString cifre(double valore)
{
    // Whole bounds are shown without decimals and others with two: 100 gives "100", 0.5 gives
    // "0,50".
    return QString::number(valore, 'f', valore == static_cast<qint64>(valore) ? 0 : 2)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

namespace NVNumero {

Errore errore(const QString& testo, int decimali, double minimo, double massimo)
{
    double valore = 0;
    return esamina(scomponi(testo), decimali, minimo, massimo, &valore);
}

std::optional<double> leggi(const QString& testo, int decimali, double minimo, double massimo)
{
    double valore = 0;
    if (esamina(scomponi(testo), decimali, minimo, massimo, &valore) != Errore::Nessuno)
        return std::nullopt;
    return valore;
}

std::optional<qint64> centesimi(const QString& testo, qint64 minimo, qint64 massimo)
{
    const Parti p = scomponi(testo);
    double valore = 0;
    // esamina() works in units, so the bounds in hundredths are divided by 100 for it.
    if (esamina(p, 2, minimo / 100.0, massimo / 100.0, &valore) != Errore::Nessuno)
        return std::nullopt;
    // The result is rebuilt from the digits, not from the double, to stay exact: "12,5" is 12 *
    // 100 + 50 = 1250, the padding turning "5" into "50". The digit limit in esamina() keeps the
    // product well within qint64.
    const qint64 assoluto = p.intero.toLongLong() * 100 + p.decimali.leftJustified(2, QLatin1Char('0')).toLongLong();
    const qint64 c = p.segno == QLatin1String("-") ? -assoluto : assoluto;
    // The bounds are checked again on the exact integer, since esamina() compared doubles.
    if (c < minimo || c > massimo)
        return std::nullopt;
    return c;
}

QString motivo(const QString& testo, int decimali, double minimo, double massimo)
{
    return spiega(errore(testo, decimali, minimo, massimo), testo, decimali, minimo, massimo);
}

QString rifiuto(const QString& campo, const QString& testo, int decimali, double minimo, double massimo)
{
    const QString perche = motivo(testo, decimali, minimo, massimo);
    if (perche.isEmpty())
        return QString();
    // Both texts go in through one arg() call: the reason may quote typed text, and a "%2" inside
    // it must not be taken for a placeholder.
    return tr("%1: %2.").arg(campo, perche);
}

QString conMigliaia(QString cifre)
{
    // Working from the right keeps the positions still to come valid: "1234567" gets a point at 4,
    // then at 1. Stopping above 0 leaves "123" without a leading point.
    for (qsizetype i = cifre.size() - 3; i > 0; i -= 3)
        cifre.insert(i, QLatin1Char('.'));
    return cifre;
}

QString messaggioIntero(const QString& campo, double minimo, double massimo)
{
    return QCoreApplication::translate("NVNumero", "%1 errato: inserisci un numero intero da %2 a %3.")
        .arg(campo, cifre(minimo), cifre(massimo));
}

} // namespace NVNumero
