#include "NVConnessione.h"
#include "NVPostazioneFerma.h"
#include "NVTestDb.h"

#include <QElapsedTimer>
#include <QTest>
#include <memory>

// A workstation whose window hangs while its process goes on (the heartbeat's
// thread alive), holding the till in the sale dialog or a section with an
// open invoice form: its heartbeat falls silent once the window has stood
// still for 60 seconds, and the server ends its sessions 20 seconds later,
// so another workstation sells and takes the section at most 80 seconds
// after the window's last turn, and not before 60. These are the bounds the
// shop is told, written here as numbers: a change of the program's
// constants fails the test by its assertions, not by its time limit. Once the window goes on, it says that
// another workstation has what it held, or takes it again and does its work
// once. Each row is a test of its own in tests/window/CMakeLists.txt, so
// that the rows wait side by side: a new row is listed there too.
class TstNVFinestraBloccata : public QObject
{
    Q_OBJECT

private slots:
    void liberaLaBottega_data();
    void liberaLaBottega();
};

namespace {

// The window's loop stands still this long before its heartbeat falls silent.
constexpr qint64 fermo = 60000;
// What a hung window may keep from the shop, from the moment it hung: the
// server ends a silent session 20 s after its last word, which the
// heartbeat sends at most a few seconds before it falls silent; 10 s more
// for the other workstation's look-ups on a loaded machine.
constexpr qint64 limite = fermo + 20000 + 10000;

const char* const cassaOccupata =
    "BOX La cassa è occupata da un'altro utente.|Non puoi scaricare l'articolo. Riprova più tardi.";
const char* const sezionePresa =
    "BOX Mentre la connessione al database era interrotta un'altra postazione ha preso questa sezione.|Quanto hai "
    "scritto resta nel modulo: riprova quando l'altra postazione l'avrà lasciata.";

} // namespace

void TstNVFinestraBloccata::liberaLaBottega_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("sezione");
    // The other workstation gives back what it took before the window goes on.
    QTest::addColumn<bool>("lasciata");
    QTest::addColumn<QString>("detto");
    QTest::addColumn<QString>("venduto");
    QTest::addColumn<QString>("fatture");
    QTest::newRow("till kept by the other") << "cassa"
                                            << ".venditacassa" << false << cassaOccupata << "0"
                                            << "5,7";
    QTest::newRow("section kept by the other") << "fattura"
                                               << ".fatture" << false << sezionePresa << "0"
                                               << "5,7";
    QTest::newRow("till given back") << "cassa"
                                     << ".venditacassa" << true << "BOX Articolo scaricato!"
                                     << "1"
                                     << "5,7";
    // The form proposed number 6; invoice 7, saved meanwhile, makes the
    // next one 8, and the form says so.
    QTest::newRow("section given back") << "fattura"
                                        << ".fatture" << true << "BOX Nuova fattura inserita"
                                        << "0"
                                        << "5,7,8";
}

void TstNVFinestraBloccata::liberaLaBottega()
{
    QFETCH(QString, modo);
    QFETCH(QString, sezione);
    QFETCH(bool, lasciata);
    QFETCH(QString, detto);
    QFETCH(QString, venduto);
    QFETCH(QString, fatture);
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.negozio());

    // The window's last turn comes after the start and before "PRONTA":
    // from then on the workstation waits on its standard input, its event
    // loop still, its heartbeat's thread running.
    QElapsedTimer avvio;
    avvio.start();
    NVPostazioneFerma postazione(QStringLiteral(POSTAZIONE_FERMA), db.cartella(), modo);
    QVERIFY(postazione.avviata());
    QVERIFY2(postazione.attendi("PRONTA"), qPrintable(postazione.resoconto()));
    const qint64 pronta = avvio.elapsed();

    auto altra = db.altraPostazione();
    bool presa = false;
    while (!presa && avvio.elapsed() - pronta < limite + 5000) {
        presa = db.provaLock(*altra, sezione);
        if (!presa)
            QTest::qWait(200);
    }
    const qint64 preso = avvio.elapsed();
    qInfo("the other workstation took %s %lld ms after the start, %lld ms after the window stood still",
          qPrintable(sezione), preso, preso - pronta);
    QVERIFY2(presa, qPrintable(QString::number(preso - pronta)));
    QVERIFY2(preso >= fermo, qPrintable(QString::number(preso)));
    QVERIFY2(preso - pronta <= limite, qPrintable(QString::number(preso - pronta)));
    QVERIFY2(NVPostazioneFerma::lavoraAltrove(*altra), qPrintable(altra->erroreServer()));
    if (lasciata) {
        altra.reset();
        QVERIFY(db.attendiLibero(sezione));
    }

    // The window goes on.
    postazione.prosegui();
    QVERIFY2(postazione.finita(), qPrintable(postazione.resoconto()));
    qInfo("%s", qPrintable(postazione.resoconto()));
    QVERIFY2(postazione.letto().count(detto) == 1, qPrintable(postazione.resoconto()));
    QCOMPARE(db.valore("SELECT stato FROM articoli WHERE articoloID=1"), venduto);
    QCOMPARE(db.righe("SELECT numero FROM fatture ORDER BY numero").join(','), fatture);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture_elementi_extra"),
             QString(lasciata && modo == "fattura" ? "1" : "0"));
}

QTEST_MAIN(TstNVFinestraBloccata)
#include "tst_nvfinestrabloccata.moc"
