#include "NVConnessione.h"
#include "NVPostazioneFerma.h"
#include "NVProxy.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QElapsedTimer>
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
    NVPostazioneFerma postazione(QStringLiteral(POSTAZIONE_FERMA), db.cartella(), modo);
    QVERIFY(postazione.avviata());
    const pid_t pid = postazione.pid();
    if (proxy)
        QTRY_VERIFY_WITH_TIMEOUT(proxy->rispostaPersa(), NVTest::limiteEvento);
    else
        QVERIFY2(postazione.attendi("PRONTA"), qPrintable(postazione.resoconto()));
    QCOMPARE(::kill(pid, SIGSTOP), 0);

    // Another workstation takes the till and the invoices' section, sells
    // piece 3 and saves invoice 7 under the save's table locks.
    QElapsedTimer orologio;
    orologio.start();
    auto altra = db.altraPostazione();
    bool cassa = false;
    bool sezione = false;
    while (!(cassa && sezione) && orologio.elapsed() < 2 * limite) {
        cassa = cassa || db.provaLock(*altra, ".venditacassa");
        sezione = sezione || db.provaLock(*altra, ".fatture");
        QTest::qWait(200);
    }
    QVERIFY2(NVPostazioneFerma::lavoraAltrove(*altra), qPrintable(altra->erroreServer()));
    const qint64 attesa = orologio.elapsed();
    qInfo("the other workstation sold and saved %lld ms after this one froze", attesa);
    QVERIFY2(attesa < limite, qPrintable(QString::number(attesa)));
    if (modo == "salva") {
        altra.reset();
        QVERIFY(db.attendiLibero(".venditacassa"));
        QVERIFY(db.attendiLibero(".fatture"));
    }

    // The frozen workstation goes on.
    QCOMPARE(::kill(pid, SIGCONT), 0);
    if (modo == "salva")
        QVERIFY2(postazione.attendi("PRONTA"), qPrintable(postazione.resoconto()));
    postazione.prosegui();
    QVERIFY2(postazione.finita(), qPrintable(postazione.resoconto()));
    qInfo("%s", qPrintable(postazione.resoconto()));
    if (!detto.isEmpty())
        QVERIFY2(postazione.letto().contains(detto), qPrintable(postazione.resoconto()));
    QCOMPARE(db.valore("SELECT stato FROM articoli WHERE articoloID=1"), QString("0"));
    const QString fatture = db.righe("SELECT numero FROM fatture ORDER BY numero").join(',');
    QCOMPARE(fatture, modo == "salva" ? QString("5,6,7") : QString("5,7"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture_elementi_extra"), QString(modo == "salva" ? "1" : "0"));
}

QTEST_MAIN(TstNVCongelata)
#include "tst_nvcongelata.moc"
