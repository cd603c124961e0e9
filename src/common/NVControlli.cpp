/*
 * Checks the tax codes, e-mails, prices and VAT rates typed in the address forms and turns checked
 * amounts into the text stored in the database. The error functions answer with an empty string
 * when the value passes, so a caller tests isEmpty() and shows the rest as it is. Nothing is kept
 * between calls.
 */
#include "NVControlli.h"

#include "NVDenaro.h"
#include "NVEscape.h"
#include "NVNumero.h"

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
    static const QString modello = QStringLiteral("^[a-z0-9][_\\.a-z0-9-]+@([a-z0-9][0-9a-z-]+\\.)+([a-z]{2,63})$");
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
    // The pair is settled before the lengths: past the first two tests exactly one code is filled,
    // so one length test at most can fail.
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
    return testo.isEmpty() || NVDenaro::centesimi(testo).has_value();
}

QString errorePrezzo(const QString& campo, const QString& testo)
{
    if (prezzoValido(testo))
        return QString();
    // The limits are held in cents and divided by 100 to match the typed unit; 2 is the number of
    // decimals allowed.
    return NVNumero::rifiuto(campo, testo, 2, -NVDenaro::massimo / 100.0, NVDenaro::massimo / 100.0);
}

bool ivaValida(const QString& testo)
{
    return testo.isEmpty() || NVNumero::leggi(testo, 0, 0, 100).has_value();
}

QString prezzoSql(const QString& testo)
{
    return NVDenaro::testo(NVDenaro::centesimiOZero(testo));
}

QString ivaSql(const QString& testo)
{
    // A text that ivaValida() refuses, such as "150", also comes out as 0, so the check has to run
    // first.
    return QString::number(static_cast<int>(NVNumero::leggi(testo, 0, 0, 100).value_or(0)));
}

} // namespace NVControlli
