/*
 * Holds what a query's first field turned out to be and refuses to pass off a NULL or a missing
 * row as a value. Both integer readers go through numero(), which itself goes through testo(), so
 * a wrong state is reported in one place. The statement text is kept only to be quoted in those
 * failures and plays no part in comparisons.
 */
#include "NVCampoLetto.h"

#include <QTest>

NVCampoLetto NVCampoLetto::testo(const QString& testo, const QByteArray& istruzione)
{
    return NVCampoLetto(Stato::testo, testo, istruzione);
}

NVCampoLetto NVCampoLetto::nullo(const QByteArray& istruzione)
{
    return NVCampoLetto(Stato::nullo, QString(), istruzione);
}

NVCampoLetto NVCampoLetto::nessunaRiga(const QByteArray& istruzione)
{
    return NVCampoLetto(Stato::nessunaRiga, QString(), istruzione);
}

QString NVCampoLetto::testo() const
{
    if (stato == Stato::testo)
        return valore;
    const QString errore =
        QStringLiteral("read as a value, but it is %1: %2").arg(descrizione(), QString::fromUtf8(istruzione));
    // qFail() records the failure but does not leave the calling test, so an empty text still has
    // to be returned.
    QTest::qFail(qPrintable(errore), __FILE__, __LINE__);
    return QString();
}

bool NVCampoLetto::numero(qint64& n) const
{
    const QString t = testo();
    // testo() has already reported a NULL or a missing row; leaving here avoids a second failure.
    if (stato != Stato::testo)
        return false;
    bool ok = false;
    n = t.toLongLong(&ok);
    if (!ok)
        QTest::qFail(
            qPrintable(
                QStringLiteral("read as a number, but it is %1: %2").arg(descrizione(), QString::fromUtf8(istruzione))),
            __FILE__, __LINE__);
    return ok;
}

int NVCampoLetto::toInt() const
{
    qint64 n = 0;
    return numero(n) ? int(n) : 0;
}

qint64 NVCampoLetto::toLongLong() const
{
    qint64 n = 0;
    return numero(n) ? n : 0;
}

QString NVCampoLetto::descrizione() const
{
    switch (stato) {
    case Stato::testo:
        return QLatin1Char('"') + valore + QLatin1Char('"');
    case Stato::nullo:
        return QStringLiteral("NULL");
    case Stato::nessunaRiga:
        break;
    }
    return QStringLiteral("<nessuna riga>");
}

char* toString(const NVCampoLetto& campo)
{
    // QTest frees the result with delete[], which matches qstrdup().
    return qstrdup(campo.descrizione().toUtf8().constData());
}
