#pragma once

#include <QByteArray>
#include <QString>

// The purchase-price password is kept as a salted PBKDF2-HMAC-SHA256 hash,
// stored as "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>". Every
// screen that asks for it checks the typed text with verifica().
class NVPassword
{
public:
    static constexpr int iterazioni = 120000;
    static constexpr int lunghezzaSale = 16;
    static constexpr int lunghezzaHash = 32;

    // PBKDF2 with HMAC-SHA256 as its pseudo-random function.
    static QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& sale, int iterazioni, int lunghezza);

    // The stored form of a new password, with a fresh random salt.
    static QString cifra(const QString& password);
    static QString cifra(const QString& password, const QByteArray& sale, int iterazioni);

    // True when the stored value is in the hashed form.
    static bool isCifrata(const QString& memorizzata);

    // True when the typed text is the password stored. A value stored before
    // passwords were hashed is compared as clear text; it is replaced by a
    // hash at the next change. Comparisons take the same time wherever the
    // texts differ.
    static bool verifica(const QString& digitata, const QString& memorizzata);

private:
    static bool uguali(const QByteArray& a, const QByteArray& b);
};
