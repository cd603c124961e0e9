/*
 * Builds the SQL and checks the typed values for changing many pieces at once. blocchi cuts the
 * keys into chunks; conteggio and aggiornamento make a statement for one chunk, both ending in
 * condizione, so the count and the update choose pieces by the same rule. prezzo, sconto and iva
 * turn typed text into its stored form, and the matching errore functions explain a refusal using
 * the same limits.
 */
#include "NVModificaMassa.h"

#include "NVDenaro.h"

#include "NVEscape.h"
#include "NVNumero.h"

namespace NVModificaMassa {

namespace {

// Needs at least one key, since an empty IN () is not valid; blocchi gives no empty chunk.
QString condizione(const QStringList& chiavi)
{
    QStringList valori;
    valori.reserve(chiavi.size());
    for (const QString& chiave : chiavi)
        valori << sqlValore(chiave);
    return QStringLiteral(" WHERE articoloID IN (") + valori.join(QLatin1Char(',')) +
           QStringLiteral(") AND stato='0' AND fatturaID='0' AND bollaID='0'");
}

constexpr double prezzoMassimo = 50000000;
constexpr double scontoMassimo = 9999;
constexpr double ivaMassima = 100;

// A typed amount or discount as stored, read in hundredths within
// [minimo, massimo] (whole units): two decimals and a point.
std::optional<QString> decimale(const QString& testo, double minimo, double massimo)
{
    // The highest price is 5000000000 in hundredths, beyond 32 bits, hence qint64.
    const std::optional<qint64> v =
        NVNumero::centesimi(testo, static_cast<qint64>(minimo) * 100, static_cast<qint64>(massimo) * 100);
    if (!v)
        return std::nullopt;
    return NVDenaro::testo(*v);
}

} // namespace

QList<QStringList> blocchi(const QStringList& chiavi, int dimensione)
{
    // 1100 keys in chunks of 500 give 500, 500 and 100. dimensione must be above 0, being the step
    // of the loop.
    QList<QStringList> elenco;
    for (qsizetype i = 0; i < chiavi.size(); i += dimensione)
        elenco << chiavi.mid(i, dimensione);
    return elenco;
}

QString aggiornamento(const QStringList& colonne, const QStringList& valori, const QStringList& chiavi)
{
    // Columns and values pair by position, so valori must be at least as long as colonne.
    QStringList assegnazioni;
    for (qsizetype i = 0; i < colonne.size(); ++i)
        assegnazioni << colonne.at(i) + QLatin1Char('=') + sqlValore(valori.at(i));
    return QStringLiteral("UPDATE articoli SET ") + assegnazioni.join(QStringLiteral(", ")) + condizione(chiavi);
}

QString conteggio(const QStringList& chiavi)
{
    // By key: the state columns' own indexes would have the server walk every
    // piece in stock to find the few hundred of the chunk.
    return QStringLiteral("SELECT COUNT(*) FROM articoli FORCE INDEX (PRIMARY)") + condizione(chiavi);
}

std::optional<QString> prezzo(const QString& testo)
{
    return decimale(testo, 0, prezzoMassimo);
}

std::optional<QString> sconto(const QString& testo)
{
    return decimale(testo, -scontoMassimo, scontoMassimo);
}

std::optional<QString> iva(const QString& testo)
{
    // Read without decimals and written as a plain integer, such as 22.
    const std::optional<double> v = NVNumero::leggi(testo, 0, 0, ivaMassima);
    if (!v)
        return std::nullopt;
    return QString::number(qRound(*v));
}

QString errorePrezzo(const QString& campo, const QString& testo)
{
    return NVNumero::rifiuto(campo, testo, 2, 0, prezzoMassimo);
}

QString erroreSconto(const QString& campo, const QString& testo)
{
    return NVNumero::rifiuto(campo, testo, 2, -scontoMassimo, scontoMassimo);
}

QString erroreIva(const QString& campo, const QString& testo)
{
    return NVNumero::rifiuto(campo, testo, 0, 0, ivaMassima);
}

} // namespace NVModificaMassa
