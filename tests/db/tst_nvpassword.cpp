/*
 * Checks the password hashing of NVPassword at three levels: the raw PBKDF2-SHA256 key, the text
 * that is stored, and the decision whether a typed password is accepted. Qt Test runs a slot once
 * for each row that its `_data` twin adds, fetching the values by column name. The rows share no
 * state, so each can be run alone.
 */
#include "NVPassword.h"

#include <QTest>

class TstNVPassword : public QObject
{
    Q_OBJECT

private slots:
    void publishedVectors_data();
    void publishedVectors();
    void storedForm();
    void verifica_data();
    void verifica();
};

void TstNVPassword::publishedVectors_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("sale");
    QTest::addColumn<int>("giri");
    QTest::addColumn<QByteArray>("chiave");
    // RFC 7914, section 11
    QTest::newRow("rfc7914 c=1") << QByteArray("passwd") << QByteArray("salt") << 1
                                 << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                               "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    // 64 bytes are two whole SHA-256 blocks of 32.
    QTest::newRow("rfc7914 c=80000") << QByteArray("Password") << QByteArray("NaCl") << 80000
                                     << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                                   "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    QTest::newRow("one block, 4096") << QByteArray("password") << QByteArray("salt") << 4096
                                     << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // 40 bytes: one whole block and the first 8 bytes of the second, so the last block has to be
    // cut.
    QTest::newRow("partial second block")
        << QByteArray("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
        << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
}

void TstNVPassword::publishedVectors()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, sale);
    QFETCH(int, giri);
    QFETCH(QByteArray, chiave);
    // Two hex digits make a byte: the 80 digits of the last row ask for 40 bytes.
    const int lunghezza = static_cast<int>(chiave.size() / 2);
    QCOMPARE(NVPassword::pbkdf2Sha256(password, sale, giri, lunghezza).toHex(), chiave);
}

void TstNVPassword::storedForm()
{
    // With salt and count given, the text is repeatable: scheme, count, salt and key, parted by
    // `$`, the last two in base64.
    QCOMPARE(NVPassword::cifra("norvel", "0123456789abcdef", 120000),
             QString("pbkdf2-sha256$120000$MDEyMzQ1Njc4OWFiY2RlZg==$FIBMARMdWsX73OU9DMilcRgGB+EcB0r8UklJO+LhKR4="));
    const QString a = NVPassword::cifra("segreto");
    const QString b = NVPassword::cifra("segreto");
    QVERIFY(NVPassword::isCifrata(a));
    QVERIFY(a.startsWith(QString("pbkdf2-sha256$%1$").arg(NVPassword::iterazioni)));
    QVERIFY(a != b); // a fresh salt every time
    QVERIFY(!a.contains("segreto"));
    QVERIFY(a.size() <= 255);
}

void TstNVPassword::verifica_data()
{
    QTest::addColumn<QString>("memorizzata");
    QTest::addColumn<QString>("digitata");
    QTest::addColumn<bool>("accettata");
    // `verifica` gets no salt or count, so it has to read both back from this text.
    const QString hash = NVPassword::cifra("D'Am\\ico è", "sale-fisso", 1000);
    QTest::newRow("hash, right") << hash << "D'Am\\ico è" << true;
    QTest::newRow("hash, wrong case") << hash << "d'am\\ico è" << false;
    QTest::newRow("hash, trailing blank") << hash << "D'Am\\ico è " << false;
    QTest::newRow("hash, empty") << hash << "" << false;
    // A stored hash is never compared as clear text, or its own text would open it.
    QTest::newRow("hash text itself typed") << hash << hash << false;
    // Without the scheme in front, the stored text is the password itself.
    QTest::newRow("legacy clear, right") << "norvel"
                                         << "norvel" << true;
    QTest::newRow("legacy clear, wrong") << "norvel"
                                         << "norvex" << false;
    QTest::newRow("legacy clear, prefix") << "norvel"
                                          << "norve" << false;
    QTest::newRow("legacy empty, empty") << ""
                                         << "" << true;
    QTest::newRow("damaged hash, no count") << "pbkdf2-sha256$x$c2FsZQ==$AAAA"
                                            << "x" << false;
    // A key of no bytes would equal the zero bytes derived from whatever is typed, so it has to be
    // refused.
    QTest::newRow("damaged hash, no key") << "pbkdf2-sha256$10$c2FsZQ==$"
                                          << "" << false;
}

void TstNVPassword::verifica()
{
    QFETCH(QString, memorizzata);
    QFETCH(QString, digitata);
    QFETCH(bool, accettata);
    // Typed text first, stored text second, the reverse of the columns; both are QString, so a
    // swap would still compile.
    QCOMPARE(NVPassword::verifica(digitata, memorizzata), accettata);
}

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TstNVPassword)
#include "tst_nvpassword.moc"
