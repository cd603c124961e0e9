#include "NVVendita.h"

#include "NVNumero.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace NVVendita {

namespace {

// A sale at more than a hundred times the list price is a typing slip.
constexpr double scontoMinimo = -9999.0;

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

QString chiaveDaCodice(const QString& codice)
{
    return QString::number(codice.trimmed().toULongLong());
}

QString codiceStampato(const QString& chiave)
{
    return chiave.rightJustified(10, QLatin1Char('0'));
}

double numero(const QString& testo)
{
    return NVNumero::leggi(testo, 20, -1e300, 1e300).value_or(0.0);
}

std::optional<double> letto(const QString& testo)
{
    return NVNumero::leggi(testo, 2, -1e12, 1e12);
}

QString dueDecimali(double valore)
{
    return QString::number(valore, 'f', 2);
}

double prezzoScontato(double listino, double sconto)
{
    return listino - (listino * sconto / 100.0);
}

double scontoDaPrezzo(double listino, double prezzo)
{
    if (listino == 0.0)
        return 0.0;
    return 100.0 - (prezzo / listino) * 100.0;
}

QString erroreVendita(const QString& prezzo, const QString& sconto)
{
    const QString nonScaricato = QCoreApplication::translate("NVScarico", "\nArticolo non scaricato!");
    const std::optional<double> p = NVNumero::leggi(prezzo, 2, -1e15, 1e15);
    if (p && *p > prezzoMassimo)
        return QCoreApplication::translate("NVScarico",
                                           "Prezzo troppo alto, massimo 50.000.000,00.\nArticolo non scaricato!");
    const QString errorePrezzo =
        NVNumero::rifiuto(QCoreApplication::translate("NVScarico", "Prezzo di vendita"), prezzo, 2, 0.0, prezzoMassimo);
    if (!errorePrezzo.isEmpty())
        return errorePrezzo + nonScaricato;
    const QString erroreSconto =
        NVNumero::rifiuto(QCoreApplication::translate("NVScarico", "Sconto"), sconto, 2, scontoMinimo, 100.0);
    return erroreSconto.isEmpty() ? QString() : erroreSconto + nonScaricato;
}

} // namespace NVVendita
