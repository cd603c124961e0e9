/*
 * Parses typed numbers in two steps: forma splits the trimmed text into sign, whole part and
 * decimals, then leggi or centesimi checks the decimals, builds the value and tests it against the
 * limits. The two message builders share cifre to write those limits.
 */
#include "NVNumero.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Sign, whole part, and the decimals after one comma or point.
QRegularExpressionMatch forma(const QString& testo)
{
    // At least one and at most twelve whole digits are needed, so ",5" does not match, while "12,"
    // does, with empty decimals.
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d{1,12})(?:[.,](\\d*))?$"));
    return re.match(testo.trimmed());
}

// A whole limit is written without decimals and any other with two: 100 gives "100", 0.5 gives
// "0,50".
QString cifre(double valore)
{
    return QString::number(valore, 'f', valore == static_cast<qint64>(valore) ? 0 : 2)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

namespace NVNumero {

std::optional<double> leggi(const QString& testo, int decimali, double minimo, double massimo)
{
    const auto m = forma(testo);
    if (!m.hasMatch() || m.captured(3).size() > decimali)
        return std::nullopt;
    // The added zero keeps a digit after the point whatever was typed: "12" and "12," both become
    // "12.0", "12,5" becomes "12.50".
    const QString normale = m.captured(1) + m.captured(2) + QLatin1Char('.') + m.captured(3) + QLatin1Char('0');
    const double valore = normale.toDouble();
    if (valore < minimo || valore > massimo)
        return std::nullopt;
    return valore;
}

std::optional<qint64> centesimi(const QString& testo, qint64 minimo, qint64 massimo)
{
    const auto m = forma(testo);
    if (!m.hasMatch() || m.captured(3).size() > 2)
        return std::nullopt;
    // Padding on the right turns "5" into 50 hundredths and missing decimals into 0. Twelve whole
    // digits times 100 stay well within qint64.
    qint64 valore = m.captured(2).toLongLong() * 100 + m.captured(3).leftJustified(2, QLatin1Char('0')).toLongLong();
    // The sign comes after the sum so that it covers the decimals too: "-0,50" gives -50.
    if (m.captured(1) == QLatin1String("-"))
        valore = -valore;
    if (valore < minimo || valore > massimo)
        return std::nullopt;
    return valore;
}

QString messaggio(const QString& campo, double minimo, double massimo)
{
    return QCoreApplication::translate("NVNumero", "%1 errato: inserisci un numero da %2 a %3\n"
                                                   "(usa la virgola o il punto per i decimali).")
        .arg(campo, cifre(minimo), cifre(massimo));
}

QString messaggioIntero(const QString& campo, double minimo, double massimo)
{
    return QCoreApplication::translate("NVNumero", "%1 errato: inserisci un numero intero da %2 a %3.")
        .arg(campo, cifre(minimo), cifre(massimo));
}

} // namespace NVNumero
