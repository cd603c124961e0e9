#include "NVPassword.h"

#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QtEndian>

namespace {

const QString prefisso = QStringLiteral("pbkdf2-sha256");
const QChar separatore = QLatin1Char('$');

} // namespace

QByteArray NVPassword::pbkdf2Sha256(const QByteArray& password, const QByteArray& sale, int iterazioni, int lunghezza)
{
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password);
    QByteArray chiave;
    for (quint32 blocco = 1; chiave.size() < lunghezza; ++blocco) {
        char indice[4];
        qToBigEndian(blocco, indice);
        hmac.reset();
        hmac.addData(sale);
        hmac.addData(indice, sizeof indice);
        QByteArray u = hmac.result();
        QByteArray t = u;
        for (int i = 1; i < iterazioni; ++i) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = static_cast<char>(t[k] ^ u[k]);
        }
        chiave += t;
    }
    return chiave.left(lunghezza);
}

QString NVPassword::cifra(const QString& password)
{
    QByteArray sale(lunghezzaSale, Qt::Uninitialized);
    for (char& c : sale)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return cifra(password, sale, iterazioni);
}

QString NVPassword::cifra(const QString& password, const QByteArray& sale, int giri)
{
    const QByteArray hash = pbkdf2Sha256(password.toUtf8(), sale, giri, lunghezzaHash);
    const QStringList parti{prefisso, QString::number(giri), QString::fromLatin1(sale.toBase64()),
                            QString::fromLatin1(hash.toBase64())};
    return parti.join(separatore);
}

bool NVPassword::isCifrata(const QString& memorizzata)
{
    return memorizzata.startsWith(prefisso + separatore) && memorizzata.count(separatore) == 3;
}

bool NVPassword::verifica(const QString& digitata, const QString& memorizzata)
{
    if (!isCifrata(memorizzata))
        return uguali(digitata.toUtf8(), memorizzata.toUtf8());
    const QStringList parti = memorizzata.split(separatore);
    bool ok = false;
    const int giri = parti.at(1).toInt(&ok);
    if (!ok || giri < 1)
        return false;
    const QByteArray sale = QByteArray::fromBase64(parti.at(2).toLatin1());
    const QByteArray atteso = QByteArray::fromBase64(parti.at(3).toLatin1());
    if (atteso.isEmpty())
        return false;
    return uguali(pbkdf2Sha256(digitata.toUtf8(), sale, giri, static_cast<int>(atteso.size())), atteso);
}

bool NVPassword::uguali(const QByteArray& a, const QByteArray& b)
{
    // Every byte of the longer text is looked at, so the time taken says
    // nothing about where the texts part.
    const qsizetype n = qMax(a.size(), b.size());
    unsigned char diversi = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a.at(i) : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b.at(i) : 0);
        diversi |= static_cast<unsigned char>(x ^ y);
    }
    return diversi == 0;
}
