/*
 * Works out document numbers without touching the database: the caller runs the SELECT built here,
 * passes its answer to prossimo, and at save time lets daSalvare decide what is stored.
 */
#include "NVNumerazione.h"

#include "NVEscape.h"

#include <QCoreApplication>

namespace NVNumerazione {

QString istruzioneProssimo(const QString& tabella, const QString& anno)
{
    // A table name cannot be quoted like a value, so only these two are accepted.
    if (tabella != QLatin1String("fatture") && tabella != QLatin1String("bolle"))
        return QString();
    return QStringLiteral("SELECT MAX(numero)+1 FROM ") + tabella + QStringLiteral(" WHERE anno=") + sqlValore(anno);
}

QString prossimo(bool riuscita, const QString& primoCampo)
{
    if (!riuscita)
        return QStringLiteral("0");
    return primoCampo.isEmpty() ? QStringLiteral("1") : primoCampo;
}

std::optional<qint64> primoValido(const QString& testo)
{
    bool ok = false;
    const qint64 valore = testo.trimmed().toLongLong(&ok);
    if (!ok || valore < primoMinimo || valore > primoMassimo)
        return std::nullopt;
    return valore;
}

Esito daSalvare(const QString& calcolato, const QString& mostrato, std::optional<qint64> primoConfermato)
{
    bool ok = false;
    const qint64 n = calcolato.toLongLong(&ok);
    if (!ok || n < 1)
        return {};
    // A computed 1 needs the user's confirmation; without it the result is 0.
    if (n == 1)
        return {primoConfermato.value_or(0), false};
    // Computed "42" against a shown "41" gives 42 with the notice.
    return {n, mostrato.trimmed() != calcolato};
}

QString messaggioAggiornato(qint64 numero)
{
    return QCoreApplication::translate("NVNumerazione", "Attenzione, il numero del documento\nè stato aggiornato a ") +
           QString::number(numero);
}

} // namespace NVNumerazione
