/*
 * Checks and converts what is typed at a counter sale: bar codes become keys, amounts become whole
 * hundredths, and erroreVendita() judges the dialog's price and discount together. Parsing and
 * rounding are left to NVNumero and NVDenaro, so the functions keep no state between calls.
 */
#include "NVVendita.h"

#include "NVDenaro.h"
#include "NVNumero.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace NVVendita {

namespace {

// A sale at more than a hundred times the list price is a typing slip.
constexpr double scontoMinimo = -9999.0;

// The highest sale price whose discount on `listino` is not below
// scontoMinimo: the list price times (100 - scontoMinimo) per cent, in whole
// cents. No list price, no bound but the price's own.
double prezzoMassimoDaListino(const QString& listino)
{
    const qint64 centesimi = NVDenaro::centesimiOZero(listino);
    if (centesimi <= 0)
        return prezzoMassimo;
    // 100 + 9999 = 10099 per cent: a list price of 120.00 is 12000 cents, so the bound is 1211880
    // cents, 12118.80. The integer division drops fractions of a cent, so the bound never rounds
    // up past the discount limit.
    const qint64 percento = 100 - static_cast<qint64>(scontoMinimo);
    return qMin(prezzoMassimo, static_cast<double>(centesimi * percento / 100) / 100.0);
}

QString limiteDelListino(const QString& listino)
{
    return QCoreApplication::translate("NVScarico",
                                       "\nCon il prezzo di listino di %1 lo sconto non può scendere sotto -9.999,00.")
        .arg(NVDenaro::italiano(NVDenaro::centesimiOZero(listino)));
}

} // namespace

bool codiceValido(const QString& codice)
{
    static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,10}$"));
    return cifre.match(codice.trimmed()).hasMatch();
}

QString erroreCodice(const QString& codice)
{
    if (codice.trimmed().isEmpty() || codiceValido(codice))
        return QString();
    return QCoreApplication::translate("NVScarico", "Codice a barre non valido: sono ammesse solo cifre, da 1 a 10.");
}

// Check with codiceValido() first: text that is no number converts to 0 and would give the key
// "0". Ten digits can exceed 32 bits, hence the 64-bit conversion.
QString chiaveDaCodice(const QString& codice)
{
    return QString::number(codice.trimmed().toULongLong());
}

// A key longer than 10 characters is returned whole, not cut.
QString codiceStampato(const QString& chiave)
{
    return chiave.rightJustified(10, QLatin1Char('0'));
}

// A refused text and a typed zero both give 0; letto() tells them apart.
qint64 numero(const QString& testo)
{
    return letto(testo).value_or(0);
}

std::optional<qint64> letto(const QString& testo, qint64 limite)
{
    return NVNumero::centesimi(testo, -limite, limite);
}

QString dueDecimali(qint64 centesimi)
{
    return NVDenaro::testo(centesimi);
}

qint64 prezzoScontato(qint64 listino, qint64 sconto)
{
    return NVDenaro::scontato(listino, sconto);
}

qint64 scontoDaPrezzo(qint64 listino, qint64 prezzo)
{
    return NVDenaro::sconto(listino, prezzo);
}

QString erroreVendita(const QString& prezzo, const QString& sconto, const QString& listino, Digitato digitato)
{
    const QString nonScaricato = QCoreApplication::translate("NVScarico", "\nArticolo non scaricato!");
    const QString campoSconto = QCoreApplication::translate("NVScarico", "Sconto");
    if (digitato == Digitato::Sconto) {
        const QString errore = NVNumero::rifiuto(campoSconto, sconto, 2, scontoMinimo, 100.0);
        if (!errore.isEmpty())
            return errore + nonScaricato;
    }
    // Read with a far wider range than allowed, so that a number merely too high gets its own
    // message, while text that is no number leaves `p` empty and is refused below.
    const std::optional<double> p = NVNumero::leggi(prezzo, 2, -1e15, 1e15);
    if (p && *p > prezzoMassimo)
        return QCoreApplication::translate("NVScarico",
                                           "Prezzo troppo alto, massimo 50.000.000,00.\nArticolo non scaricato!");
    // The list price bounds only a typed price: with 120.00 listed, 13000 typed as the price is
    // refused, being above 12118.80.
    const double massimo = digitato == Digitato::Prezzo ? prezzoMassimoDaListino(listino) : prezzoMassimo;
    const QString errorePrezzo =
        NVNumero::rifiuto(QCoreApplication::translate("NVScarico", "Prezzo di vendita"), prezzo, 2, 0.0, massimo);
    // The list price note is added only when a readable price exceeds the bound, not for a
    // negative or malformed one.
    if (!errorePrezzo.isEmpty())
        return errorePrezzo + (p && *p > massimo ? limiteDelListino(listino) : QString()) + nonScaricato;
    const QString erroreSconto = NVNumero::rifiuto(campoSconto, sconto, 2, scontoMinimo, 100.0);
    return erroreSconto.isEmpty() ? QString() : erroreSconto + nonScaricato;
}

} // namespace NVVendita
