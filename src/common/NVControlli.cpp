#include "NVControlli.h"

#include "NVEscape.h"

#include <QCoreApplication>

namespace {

QString tr(const char* testo)
{
    return QCoreApplication::translate("NVControlli", testo);
}

} // namespace

namespace NVControlli {

QRegularExpression regEmail()
{
    static const QString modello = QStringLiteral("^[a-z0-9][_\\.a-z0-9-]+@([a-z0-9][0-9a-z-]+\\.)+([a-z]{2,4})$");
    return QRegularExpression(QRegularExpression::anchoredPattern(modello));
}

bool emailValida(const QRegularExpression& regola, const QString& email)
{
    const QString testo = escapeStringa(email);
    return testo.isEmpty() || regola.match(testo).hasMatch();
}

int lunghezzaSql(const QString& testo)
{
    return static_cast<int>(escapeStringa(testo).size());
}

QString erroreCodici(const QString& piva, const QString& cf, const QString& chi)
{
    if (piva.isEmpty() && cf.isEmpty())
        return tr("Devi inserire la partita iva oppure il codice fiscale del ") + chi;
    if (!piva.isEmpty() && !cf.isEmpty())
        return tr("Devi inserire la partita iva oppure il codice fiscale del ") + chi + tr("\nnon entrambi");
    if (!piva.isEmpty() && lunghezzaSql(piva) != 11)
        return tr("Lunghezza partita iva errata");
    if (!cf.isEmpty() && lunghezzaSql(cf) != 16)
        return tr("Lunghezza codice fiscale errata");
    return QString();
}

QString errorePivaAzienda(const QString& piva)
{
    if (piva.isEmpty())
        return tr("Devi inserire la partita iva della tua azienda");
    if (lunghezzaSql(piva) != 11)
        return tr("Lunghezza partita iva errata");
    return QString();
}

bool prezzoValido(const QString& testo)
{
    static const QRegularExpression forma(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+(\\.[0-9]{0,2})?|\\.[0-9]{1,2})")));
    if (testo.isEmpty())
        return true;
    if (!forma.match(testo).hasMatch())
        return false;
    const double valore = testo.toDouble();
    return valore >= -50000000.0 && valore <= 50000000.0;
}

bool ivaValida(const QString& testo)
{
    static const QRegularExpression forma(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,3}")));
    return testo.isEmpty() || (forma.match(testo).hasMatch() && testo.toInt() <= 100);
}

} // namespace NVControlli
