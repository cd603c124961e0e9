#include "FintoModale.h"
#include "NVCliente.h"
#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVEsito.h"
#include "NVFattura.h"
#include "NVRigaCarico.h"
#include "NVRigaModulo.h"
#include "NVScrittura.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The records of the writes whose answer may be lost couple nothing: while
// another workstation holds the table locks of an invoice, a D.D.T. or a
// goods load save (frozen in the middle of it, say), a customer save and the
// look-up of a customer write answer at once, exactly. Only the look-up of a
// document's write waits behind another document save, within its bound,
// and is then told not known yet, never not written. A one-shot write that
// the server runs after the program gave up on its connection is recorded
// exactly when it wrote its row.

namespace {

using Verdetto = NVScrittura::Verdetto;

// Far below the 5 s a statement waits for a lock another workstation holds:
// a save or a look-up that waited for those locks fails it.
constexpr qint64 limiteSubito = 2000;

enum Azione { NuovoCliente, ModificaCliente, RicercaScritta, RicercaNonScritta };

using NVTest::campo;

// `marcatore`: the marker of a session that has ended, so a write it sent
// and did not record is not done.
void sessioneFinita(const NVTestDb& db, QByteArray& marcatore)
{
    auto mittente = db.altraPostazione();
    QVERIFY(mittente);
    marcatore = mittente->marcatore();
    const QByteArray id = QByteArray::number(mittente->idSessione());
    mittente.reset();
    QTRY_COMPARE_WITH_TIMEOUT(db.valore("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" + id),
                              QString("0"), NVTest::limiteEvento);
}

} // namespace

class TstNVRegistri : public QObject
{
    Q_OBJECT

private slots:
    void accantoAUnDocumento_data();
    void accantoAUnDocumento();
    void ricercaDiUnDocumento();
    void dopoLAbbandono_data();
    void dopoLAbbandono();
};

void TstNVRegistri::accantoAUnDocumento_data()
{
    QTest::addColumn<QString>("blocco");
    QTest::addColumn<int>("azione");
    const std::pair<const char*, QString> blocchi[] = {{"an invoice", NVFattura::documento().blocco},
                                                       {"a goods load", NVCaricoSql::bloccaTabelle()}};
    const std::pair<Azione, const char*> azioni[] = {{NuovoCliente, "new customer saved"},
                                                     {ModificaCliente, "customer edit saved"},
                                                     {RicercaScritta, "customer write looked up: done"},
                                                     {RicercaNonScritta, "customer write looked up: not done"}};
    for (const auto& [documento, blocco] : blocchi)
        for (const auto& [azione, nome] : azioni)
            QTest::addRow("%s, beside %s save's locks", nome, documento) << blocco << int(azione);
}

// Another workstation holds the locks of a document or load save exactly as
// that save takes them; the customer form saves, or a customer write whose
// session is gone is looked up.
void TstNVRegistri::accantoAUnDocumento()
{
    QFETCH(QString, blocco);
    QFETCH(int, azione);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    QVERIFY(db.esegui("INSERT INTO clienti (clienteID, nome, piva, esito) VALUES (1, 'Bianchi', '12345678901', "
                      "'caricata')"));
    QByteArray marcatore;
    sessioneFinita(db, marcatore);
    QVERIFY(!QTest::currentTestFailed() && !marcatore.isEmpty());
    if (azione == RicercaScritta)
        QVERIFY(db.esegui("INSERT INTO esiti (gettone, tabella, chiave) VALUES ('fatto', 'clienti', '1')"));
    FintoModale modale;
    NVCliente modulo(nullptr);
    if (azione == ModificaCliente) {
        QVERIFY(modulo.visCliente("1"));
        modulo.setClienteID("1");
    }
    modulo.setModo(azione == ModificaCliente ? 1 : 0);
    campo(&modulo, "campoNome")->setText("Neri");
    campo(&modulo, "campoPiva")->setText("10987654321");
    const NVScrittura::Sospesa sospesa{"clienti",        "clienteID", azione == RicercaScritta ? "fatto" : "mai",
                                       marcatore,        "1",         {"Il cliente «Bianchi»", false},
                                       NVTempo::adesso()};

    auto altra = db.altraPostazione();
    QVERIFY(altra);
    QVERIFY(altra->invia(blocco.toUtf8()));
    QElapsedTimer orologio;
    orologio.start();
    Verdetto verdetto = Verdetto::rifiutata;
    QString trovata;
    if (azione == NuovoCliente || azione == ModificaCliente)
        modulo.pulsante->click();
    else
        verdetto = NVScrittura::verifica(db.impostazioni(), sospesa, trovata);
    const qint64 ms = orologio.elapsed();
    qInfo("%s: %lld ms", QTest::currentDataTag(), ms);
    QVERIFY(altra->invia("UNLOCK TABLES"));

    switch (Azione(azione)) {
    case NuovoCliente:
        QCOMPARE(modale.testi(), QStringList{"Nuovo cliente inserito"});
        QCOMPARE(db.righe("SELECT nome FROM clienti ORDER BY clienteID"), QStringList({"Bianchi", "Neri"}));
        QCOMPARE(db.valore("SELECT COUNT(*) FROM esiti WHERE tabella='clienti' AND chiave='2'"), QString("1"));
        break;
    case ModificaCliente:
        QCOMPARE(modale.testi(), QStringList{"Cliente modificato e salvato!"});
        QCOMPARE(db.righe("SELECT nome, piva FROM clienti"), QStringList{"Neri|10987654321"});
        QCOMPARE(db.valore("SELECT COUNT(*) FROM esiti WHERE tabella='clienti' AND chiave='1'"), QString("1"));
        break;
    case RicercaScritta:
        QCOMPARE(verdetto, Verdetto::scritta);
        QCOMPARE(trovata, QString("1"));
        break;
    case RicercaNonScritta:
        QCOMPARE(verdetto, Verdetto::nonScritta);
        break;
    }
    QVERIFY2(ms < limiteSubito, qPrintable(QString::number(ms) + " ms"));
}

// A document's write is recorded in the table its save locks: its look-up
// beside another document save waits, within the connection's bound, and
// says that the outcome is not known yet, though its session is gone and it
// left no record; once the locks are gone, not done.
void TstNVRegistri::ricercaDiUnDocumento()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    QByteArray marcatore;
    sessioneFinita(db, marcatore);
    QVERIFY(!QTest::currentTestFailed() && !marcatore.isEmpty());
    const NVScrittura::Sospesa sospesa{"fatture",
                                       "fatturaID",
                                       "mai",
                                       marcatore,
                                       QString(),
                                       {"La fattura n. 10 del 15/12/2026", true},
                                       NVTempo::adesso(),
                                       NVEsito::Registro::blocchi};
    auto altra = db.altraPostazione();
    QVERIFY(altra);
    QVERIFY(altra->invia(NVCaricoSql::bloccaTabelle().toUtf8()));
    QElapsedTimer orologio;
    orologio.start();
    QString trovata;
    QCOMPARE(NVScrittura::verifica(db.impostazioni(), sospesa, trovata), Verdetto::ignota);
    const qint64 ms = orologio.elapsed();
    qInfo("invoice write looked up beside a goods load's locks: %lld ms", ms);
    QVERIFY2(ms < 2 * NVConnessione::secondiAttesa * 1000, qPrintable(QString::number(ms) + " ms"));

    QVERIFY(altra->invia("UNLOCK TABLES"));
    QCOMPARE(NVScrittura::verifica(db.impostazioni(), sospesa, trovata), Verdetto::nonScritta);
}

void TstNVRegistri::dopoLAbbandono_data()
{
    QTest::addColumn<QString>("versione");
    QTest::addColumn<QString>("nome");
    QTest::newRow("edit over the version loaded: written and recorded") << "caricata"
                                                                        << "Neri";
    QTest::newRow("edit over a version changed since: neither") << "altra"
                                                                << "Bianchi";
}

// A customer edit's one-shot UPDATE waits for the row another workstation
// holds; the program gives up on its answer and resets the connection; the
// row is let go and the server runs the UPDATE and its record with nobody
// listening, so the answers it sends fail from the UPDATE's on (where
// ROW_COUNT() then reads -1). The record is there exactly when the row
// was written: the retry finds it done, never changed by another.
void TstNVRegistri::dopoLAbbandono()
{
    QFETCH(QString, versione);
    QFETCH(QString, nome);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    QVERIFY(db.esegui("INSERT INTO clienti (clienteID, nome, piva, esito) VALUES (1, 'Bianchi', '12345678901', "
                      "'caricata')"));
    auto altra = db.altraPostazione();
    QVERIFY(altra);
    QVERIFY(altra->invia("START TRANSACTION"));
    QVERIFY(altra->seleziona("SELECT clienteID FROM clienti WHERE clienteID=1 FOR UPDATE"));

    // Sent as NVsql sends it, on a connection that gives up on an answer
    // after a second, while its UPDATE may wait for the row far longer.
    NVConnessione mittente;
    QVERIFY(mittente.apri(db.impostazioni(), true, 1));
    QVERIFY(mittente.invia("SET SESSION innodb_lock_wait_timeout=" + QByteArray::number(NVTest::limiteEvento / 1000)));
    const QByteArray sessione = QByteArray::number(mittente.idSessione());
    NVEsito esito("clienti", "clienteID");
    esito.setRiga("1", versione, false);
    const QString modifica =
        NVRigaModulo::istruzione({"clienti", "clienteID", {"nome"}, {"Neri"}, QString(), QString()}, esito);
    QVERIFY(!mittente.invia(
        ("START TRANSACTION;" + modifica + ';' + esito.registrazioneSeScritta("1") + ";COMMIT").toUtf8()));
    QVERIFY(mittente.isEsitoIgnoto());
    QVERIFY(!mittente.isAperta());

    // Its session is seen ending on the other workstation's connection: a
    // new connection of this program would end it at once, as a session
    // left behind.
    QVERIFY(altra->invia("ROLLBACK"));
    const QByteArray finita = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" + sessione;
    QTRY_COMPARE_WITH_TIMEOUT(altra->seleziona(finita).primoCampo(), QString("0"), NVTest::limiteEvento);
    QCOMPARE(db.valore("SELECT nome FROM clienti WHERE clienteID=1"), nome);
    const bool scritta = nome == QLatin1String("Neri");
    QCOMPARE(db.valore("SELECT COUNT(*) FROM clienti WHERE esito=" + sqlValore(esito.gettone()).toUtf8()),
             QString(scritta ? "1" : "0"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM esiti WHERE tabella='clienti' AND chiave='1' AND gettone=" +
                       sqlValore(esito.gettone()).toUtf8()),
             QString(scritta ? "1" : "0"));
}

QTEST_MAIN(TstNVRegistri)
#include "tst_nvregistri.moc"
