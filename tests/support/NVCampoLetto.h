#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>

// The first field of the first row a test's query read (NVTestDb::valore):
// a text, a NULL, or no row at all. Only a text is a value: a NULL or a
// missing row equals no text (not even "<NULL>" or "<nessuna riga>"), and
// reading one as a text or a number fails the test. A poll that waits for a
// row to appear asks presente(); one that waits for a NULL compares with
// NVCampoLetto::nullo(), one that waits for a row to go with nessunaRiga().
// QCOMPARE prints a text quoted, a NULL as NULL and a missing row as
// <nessuna riga>, so no failure can be read as a value either.
class NVCampoLetto
{
public:
    static NVCampoLetto testo(const QString& testo, const QByteArray& istruzione = {});
    static NVCampoLetto nullo(const QByteArray& istruzione = {});
    static NVCampoLetto nessunaRiga(const QByteArray& istruzione = {});

    // A row came, its field a text or a NULL.
    bool presente() const { return stato != Stato::nessunaRiga; }
    bool isNull() const { return stato == Stato::nullo; }
    // A row came with a text in its field.
    bool isValore() const { return stato == Stato::testo; }
    // The field as a value: its text; the test fails (and the text is
    // empty) for a NULL or a missing row.
    QString testo() const;
    // The text as a number; the test fails for anything else.
    int toInt() const;
    qint64 toLongLong() const;
    // What QCOMPARE prints.
    QString descrizione() const;

    friend bool operator==(const NVCampoLetto& a, const NVCampoLetto& b)
    {
        return a.stato == b.stato && a.valore == b.valore;
    }
    friend bool operator==(const NVCampoLetto& a, const QString& b) { return a.stato == Stato::testo && a.valore == b; }
    friend bool operator==(const NVCampoLetto& a, QLatin1String b) { return a.stato == Stato::testo && a.valore == b; }
    friend bool operator==(const NVCampoLetto& a, const char* b) { return a == QString::fromUtf8(b); }
    template <typename T> friend bool operator==(const T& a, const NVCampoLetto& b) { return b == a; }
    template <typename T> friend bool operator!=(const NVCampoLetto& a, const T& b) { return !(a == b); }
    template <typename T> friend bool operator!=(const T& a, const NVCampoLetto& b) { return !(b == a); }
    friend bool operator!=(const NVCampoLetto& a, const NVCampoLetto& b) { return !(a == b); }

private:
    enum class Stato { testo, nullo, nessunaRiga };
    NVCampoLetto(Stato stato, const QString& valore, const QByteArray& istruzione)
        : stato(stato), valore(valore), istruzione(istruzione)
    {
    }
    bool numero(qint64& n) const;

    Stato stato;
    QString valore;
    QByteArray istruzione;
};

// For QCOMPARE and QTRY_COMPARE.
char* toString(const NVCampoLetto& campo);
