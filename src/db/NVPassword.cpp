/*
 * Turns a password into the text to store and checks typed text against it. The salt and the round
 * count travel inside that text, so verifica() can derive the same hash again and compare.
 * Changing the constants therefore affects new passwords, while those already stored still verify.
 */
#include "NVPassword.h"

#include <QList>
#include <QRandomGenerator>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

const QString prefisso = QStringLiteral("pbkdf2-sha256");
const QChar separatore = QLatin1Char('$');

} // namespace

// OpenSSL's PBKDF2 with HMAC-SHA256; an empty result when it refuses.
QByteArray NVPassword::pbkdf2Sha256(const QByteArray& password, const QByteArray& sale, int iterazioni, int lunghezza)
{
    QByteArray chiave(lunghezza, Qt::Uninitialized);
    const auto* s = reinterpret_cast<const unsigned char*>(sale.constData());
    auto* k = reinterpret_cast<unsigned char*>(chiave.data());
    if (PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()), s, static_cast<int>(sale.size()),
                          iterazioni, EVP_sha256(), lunghezza, k) != 1)
        return QByteArray();
    return chiave;
}

QString NVPassword::cifra(const QString& password)
{
    QByteArray sale(lunghezzaSale, Qt::Uninitialized);
    // The upper bound is excluded, so each byte takes a value from 0 to 255.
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

// Three separators mean four parts, which lets verifica() read parts 1 to 3 without checking the
// list. Base64 has no '$', so salt and hash cannot add one.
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
    // toInt() also clears ok when the number overflows an int.
    if (!ok || giri < 1)
        return false;
    const QByteArray sale = QByteArray::fromBase64(parti.at(2).toLatin1());
    const QByteArray atteso = QByteArray::fromBase64(parti.at(3).toLatin1());
    // A refused derivation gives an empty result, which would equal an empty stored hash.
    if (atteso.isEmpty())
        return false;
    // Derived as long as the stored hash, so the lengths agree: 44 base64 characters, for
    // instance, decode to 32 bytes.
    return uguali(pbkdf2Sha256(digitata.toUtf8(), sale, giri, static_cast<int>(atteso.size())), atteso);
}

// The lengths are compared first because CRYPTO_memcmp reads the same count of bytes from both.
bool NVPassword::uguali(const QByteArray& a, const QByteArray& b)
{
    // Compared in constant time, so the time taken says nothing about where
    // the texts part; the lengths are no secret.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}
