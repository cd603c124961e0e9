#include "NVConnessione.h"
#include "NVProxy.h"
#include "NVTestDb.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <memory>

// A workstation frozen (SIGSTOP) while it holds the till in the sale dialog,
// a section with an open invoice form, or the invoice lock connection whose
// COMMIT answer the link lost: the server ends its sessions on its own, so
// another workstation sells, takes the section and saves within 30 seconds
// with no setting on the server. Once the frozen one goes on, it is told
// what happened meanwhile and writes nothing twice.
class TstNVCongelata : public QObject
{
    Q_OBJECT

private slots:
    void liberaLaBottega_data();
    void liberaLaBottega();
};

namespace {

// What a silent workstation may keep from the shop, from the moment it froze.
constexpr qint64 limite = 30000;

// Reads the helper's lines until one equal to `attesa`; every line read is
// added to `letto`.
bool attendiRiga(QProcess& postazione, const QString& attesa, QStringList& letto, int ms = 40000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        while (postazione.canReadLine()) {
            const QString riga = QString::fromUtf8(postazione.readLine()).trimmed();
            letto << riga;
            if (riga == attesa)
                return true;
        }
        postazione.waitForReadyRead(200);
    }
    return false;
}

bool prendi(NVConnessione& conn, const QByteArray& nome)
{
    return conn.invia("SELECT GET_LOCK('" + nome + "',0)") && conn.risultato().primoCampo() == QLatin1String("1");
}

} // namespace

void TstNVCongelata::liberaLaBottega_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("detto");
    QTest::newRow("till held in the sale dialog")
        << "cassa"
        << "BOX La cassa è occupata da un'altro utente.|Non puoi scaricare l'articolo. Riprova più tardi.";
    QTest::newRow("section held by an open invoice form")
        << "fattura"
        << "BOX Mentre la connessione al database era interrotta un'altra postazione ha preso questa sezione.|Quanto "
           "hai scritto resta nel modulo: riprova quando l'altra postazione l'avrà lasciata.";
    QTest::newRow("invoice save whose COMMIT answer was lost") << "salva" << QString();
}

void TstNVCongelata::liberaLaBottega()
{
    QFETCH(QString, modo);
    QFETCH(QString, detto);
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.negozio());
    std::unique_ptr<NVProxy> proxy;
    if (modo == "salva") {
        proxy = std::make_unique<NVProxy>("127.0.0.1", NVTestDb::server().serverPort.toInt());
        db.attraverso(proxy->porta());
        proxy->perdiRisposta("COMMIT");
    }
    QProcess postazione;
    postazione.setWorkingDirectory(db.cartella());
    postazione.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    postazione.start(QStringLiteral(POSTAZIONE_FERMA), {modo});
    QVERIFY(postazione.waitForStarted());
    const auto pid = static_cast<pid_t>(postazione.processId());
    QStringList letto;
    if (proxy)
        QTRY_VERIFY_WITH_TIMEOUT(proxy->rispostaPersa(), 30000);
    else
        QVERIFY2(attendiRiga(postazione, "PRONTA", letto), qPrintable(letto.join('\n')));
    QCOMPARE(::kill(pid, SIGSTOP), 0);

    // Another workstation takes the till and the invoices' section, sells
    // piece 3 and saves invoice 7 under the save's table locks.
    QElapsedTimer orologio;
    orologio.start();
    auto altra = db.altraPostazione();
    const QByteArray nome = db.nome().toLatin1();
    bool cassa = false;
    bool sezione = false;
    while (!(cassa && sezione) && orologio.elapsed() < 2 * limite) {
        cassa = cassa || prendi(*altra, nome + ".venditacassa");
        sezione = sezione || prendi(*altra, nome + ".fatture");
        QTest::qWait(200);
    }
    QVERIFY(altra->invia("LOCK TABLES fatture WRITE, articoli WRITE"));
    QVERIFY(altra->invia("UPDATE articoli SET stato=1 WHERE articoloID=3"));
    QVERIFY(altra->invia("INSERT INTO fatture (clienteID, data_fattura, numero, anno) "
                         "VALUES (1, '2026-12-14', 7, 2026)"));
    QVERIFY(altra->invia("UNLOCK TABLES"));
    const qint64 attesa = orologio.elapsed();
    qInfo("the other workstation sold and saved %lld ms after this one froze", attesa);
    QVERIFY2(attesa < limite, qPrintable(QString::number(attesa)));
    if (modo == "salva")
        altra.reset();

    // The frozen workstation goes on.
    QCOMPARE(::kill(pid, SIGCONT), 0);
    if (modo == "salva")
        QVERIFY2(attendiRiga(postazione, "PRONTA", letto), qPrintable(letto.join('\n')));
    postazione.write("\n");
    QVERIFY2(attendiRiga(postazione, "FINE", letto), qPrintable(letto.join('\n')));
    QVERIFY(postazione.waitForFinished());
    qInfo("%s", qPrintable(letto.join('\n')));
    if (!detto.isEmpty())
        QVERIFY2(letto.contains(detto), qPrintable(letto.join('\n')));
    QCOMPARE(db.valore("SELECT stato FROM articoli WHERE articoloID=1"), QString("0"));
    const QString fatture = db.righe("SELECT numero FROM fatture ORDER BY numero").join(',');
    QCOMPARE(fatture, modo == "salva" ? QString("5,6,7") : QString("5,7"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture_elementi_extra"), QString(modo == "salva" ? "1" : "0"));
}

QTEST_MAIN(TstNVCongelata)
#include "tst_nvcongelata.moc"
