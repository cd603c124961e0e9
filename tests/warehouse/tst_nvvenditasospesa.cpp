#include "FintoModale.h"
#include "NVConnessione.h"
#include "NVDialogBCode.h"
#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVLetturaFerma.h"
#include "NVProxy.h"
#include "NVServerPrivato.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <memory>
#include <vector>

// A counter sale whose answer never came back, told truly whatever happens
// before the piece is scanned again: other pieces sold meanwhile, or the
// server restarted and its session numbers taken by other workstations.
// The cases restart the server: it is this program's own.

namespace {

const QString scaricato = QStringLiteral("Articolo scaricato!");
const QString venditaIgnota =
    QStringLiteral("Il server del database ha ricevuto la vendita ma non ha risposto: non si sa ancora se l'articolo "
                   "è stato scaricato.\nQuando il server risponde di nuovo, cerca l'articolo in magazzino o ripeti la "
                   "vendita: se era già stato scaricato non verrà scaricato di nuovo.");
const QString giaScaricato = QStringLiteral("L'articolo è stato scaricato dalla vendita precedente di questa "
                                            "postazione, rimasta senza risposta.\nNon viene scaricato di nuovo.");

// A quick sale of `chiave`, the sale dialog accepted as proposed when it
// shows (`dialogo`).
void vendi(NVFinestra& finestra, FintoModale& modale, int chiave, bool dialogo)
{
    modale.rispondi([chiave](QDialog* d) {
        qobject_cast<NVDialogBCode*>(d)->setCodice(QString::number(chiave));
        return int(QDialog::Accepted);
    });
    if (dialogo)
        modale.rispondi(QDialog::Accepted);
    finestra.cassaRapida();
}

// A quick sale of piece 1 whose UPDATE's answer is lost on the way back.
void vendiSenzaRisposta(NVFinestra& finestra, FintoModale& modale, NVProxy& proxy)
{
    proxy.perdiRisposta("UPDATE articoli SET clienteID", true);
    modale.attendiErrore();
    vendi(finestra, modale, 1, true);
}

NVCampoLetto stato(const NVTestDb& db, int chiave)
{
    return db.valore("SELECT stato FROM articoli WHERE articoloID=" + QByteArray::number(chiave));
}

} // namespace

class TstNVVenditaSospesa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void altroPezzoVenduto();
    void riavvioConSessioniAltrui();
    void cassaTenutaDaSessioneLasciata();

private:
    std::unique_ptr<NVServerPrivato> server;
};

void TstNVVenditaSospesa::initTestCase()
{
    server = std::make_unique<NVServerPrivato>();
    QVERIFY(server->isAvviato());
}

void TstNVVenditaSospesa::cleanupTestCase()
{
    server.reset();
}

// The link goes silent as the sale of piece 1 passes: the server sells it,
// the till cannot know. Once the link is back piece 3 is sold, and piece 1
// scanned again is told sold by this till's own earlier sale, not by
// someone else.
void TstNVVenditaSospesa::altroPezzoVenduto()
{
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    FintoModale modale;
    NVFinestra finestra;
    auto riprendi = qScopeGuard([&] { proxy.riprendi(); });
    vendiSenzaRisposta(finestra, modale, proxy);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), venditaIgnota);
    proxy.riprendi();
    QCoreApplication::processEvents(); // the action that found the server silent is over
    QCOMPARE(stato(db, 1), QString("1"));

    // The till's next sale first tells what came of the pending one.
    modale.svuota();
    modale.rispondi([](QDialog* d) {
        qobject_cast<NVDialogBCode*>(d)->setCodice("3");
        return int(QDialog::Accepted);
    });
    modale.rispondi(QMessageBox::Ok);
    modale.rispondi(QDialog::Accepted);
    finestra.cassaRapida();
    QCOMPARE(modale.testi(),
             (QStringList{QString(), "La vendita dell'articolo 0000000001 risulta salvata.", QString(), scaricato}));
    QCOMPARE(stato(db, 3), QString("1"));

    modale.svuota();
    vendi(finestra, modale, 1, false);
    QCOMPARE(modale.testi().last(), giaScaricato);
    QCOMPARE(modale.ultimo().titolo, QString("Informazioni"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE articoloID IN (1, 3) AND stato=1"), QString("2"));
}

// Another workstation holds piece 1 while the till sells it and the link
// goes silent: the sale's UPDATE waits, gives up and writes nothing, and its
// session stays. The server is restarted; other workstations connect until
// one holds the number of the lost sale's session. The next scan of piece 1
// knows at once that the earlier sale wrote nothing, and sells it.
void TstNVVenditaSospesa::riavvioConSessioniAltrui()
{
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    FintoModale modale;
    NVFinestra finestra;
    auto riprendi = qScopeGuard([&] { proxy.riprendi(); });
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("START TRANSACTION"));
    QVERIFY(altra->invia("SELECT * FROM articoli WHERE articoloID=1 FOR UPDATE"));
    altra->scartaRisultato();
    vendiSenzaRisposta(finestra, modale, proxy);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), venditaIgnota);
    // The sale's session outlived its UPDATE, which found the piece held.
    QVERIFY(altra->invia("ROLLBACK"));
    QCOMPARE(stato(db, 1), QString("0"));
    const qint64 ultima = db.valore("SELECT MAX(ID) FROM information_schema.PROCESSLIST").toLongLong();
    QVERIFY(ultima > 0);
    altra.reset();

    QVERIFY(server->riavvia());
    std::vector<std::unique_ptr<NVConnessione>> altrui;
    qint64 numero = 0;
    while (numero < ultima && altrui.size() < 400) {
        altrui.push_back(db.altraPostazione());
        QVERIFY(altrui.back()->invia("SELECT CONNECTION_ID()"));
        numero = altrui.back()->risultato().primoCampo().toLongLong();
    }
    QVERIFY(numero >= ultima);
    proxy.riprendi();
    QCoreApplication::processEvents(); // the action that found the server silent is over

    modale.svuota();
    vendi(finestra, modale, 1, true);
    QCOMPARE(modale.testi().last(), scaricato);
    QCOMPARE(stato(db, 1), QString("1"));
    // The other workstations' sessions are left alone.
    for (const auto& conn : altrui)
        QVERIFY(conn->invia("SELECT 1"));
}

// The till is held by a session this workstation left on the server, stuck
// in a statement it gave up on. The next sale's connection ends it, and the
// session lets the till go only once it has really ended, which here is
// held back until the workstation asks whether it has: the till is taken
// only after that, and the sale goes through.
void TstNVVenditaSospesa::cassaTenutaDaSessioneLasciata()
{
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    NVImpostazioni imp = db.impostazioni();
    imp.serverPort = QByteArray::number(proxy.porta());
    FintoModale modale;
    NVFinestra finestra;
    NVLetturaFerma fermo;
    QVERIFY(fermo.isCreata());
    NVConnessione lasciata;
    QVERIFY(lasciata.apri(imp, true, 1));
    const QString cassa = sqlValore(db.nome() + ".venditacassa");
    QVERIFY(lasciata.invia("SELECT GET_LOCK(" + cassa.toUtf8() + ",0)"));
    QCOMPARE(lasciata.risultato().primoCampo(), QString("1"));
    const std::string numero = "'" + std::to_string(lasciata.idSessione()) + "'";
    std::atomic<bool> uccisa{false};
    proxy.osserva([&](const std::string& inviato) {
        if (inviato.find("KILL") != std::string::npos && inviato.find(numero) != std::string::npos)
            uccisa = true;
        else if (uccisa && inviato.find(numero) != std::string::npos)
            fermo.apri();
    });
    QVERIFY(!lasciata.invia(fermo.lettura()));
    QVERIFY(lasciata.isCaduta());
    QCOMPARE(db.valore("SELECT IS_USED_LOCK(" + cassa.toUtf8() + ")"), QString::number(lasciata.idSessione()));
    QCoreApplication::processEvents(); // the action that gave up on the session is over

    vendi(finestra, modale, 3, true);
    QCOMPARE(modale.testi().last(), scaricato);
    QCOMPARE(stato(db, 3), QString("1"));
    QVERIFY(uccisa);
    QVERIFY(fermo.isAperta());
}

QTEST_MAIN(TstNVVenditaSospesa)
#include "tst_nvvenditasospesa.moc"
