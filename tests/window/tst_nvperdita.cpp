#include "FintoModale.h"
#include "NVBolla.h"
#include "NVConnessione.h"
#include "NVDialogBCode.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVGrigliaFat.h"
#include "NVPostazione.h"
#include "NVProxy.h"
#include "NVRiserva.h"
#include "NVScadenza.h"
#include "NVServerPrivato.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <memory>

// A workstation that loses its server: a link that goes silent or a server
// process that stops ends every action within the bound with one message,
// writes nothing and replays nothing, and the next action after the server
// is back works at once. A form whose lock connection died takes its section
// again and saves what was typed; when another workstation took the section
// meanwhile it says so and keeps the form.

namespace {

const QDateTime ora(QDate(2026, 12, 14), QTime(10, 0, 0));
// The one bound of an action on a silent server: NVConnessione::secondiRisposta,
// with a margin.
constexpr qint64 limite = 13000;

// A shop at work: pieces 1 and 3 in stock, invoice 5 and D.D.T. 4 of 2026.
void popola(NVTestDb& db)
{
    QVERIFY(db.negozio());
}

QStringList archivio(const NVTestDb& db)
{
    QStringList righe;
    for (const char* tabella : {"articoli", "fatture", "fatture_elementi_extra", "bolle", "scadenze"})
        righe << tabella << db.righe(QByteArray("SELECT * FROM ") + tabella + " ORDER BY 1");
    return righe;
}

QByteArray lock(const NVTestDb& db, const char* suffisso)
{
    return db.nome().toLatin1() + suffisso;
}

// The connection id that holds a named lock, NULL when free.
NVCampoLetto titolare(const NVTestDb& db, const char* suffisso)
{
    return db.valore("SELECT IS_USED_LOCK('" + lock(db, suffisso) + "')");
}

enum Modulo { Fattura, Bolla, Scadenza };
enum Azione { Elenco, Cassa, Salvataggio, Apertura, NuovaRiga, AggiuntaRighe };
enum Guasto { Silenzio, Arresto };

struct Postazione : NVPostazione {
    NVScadenza* scadenza = finestra.findChild<NVScadenza*>("moduloScadenza");
    NVGrigliaFat* griglia = finestra.findChild<NVGrigliaFat*>("grigliaFat");

    using NVPostazione::NVPostazione;

    void apri(Modulo modulo)
    {
        switch (modulo) {
        case Fattura:
            preparaFattura();
            break;
        case Bolla:
            preparaBolla();
            break;
        case Scadenza:
            finestra.addScadenza();
            QVERIFY(scadenza->isVisible());
            NVTest::campo(scadenza, "campoDescrizione")->setText("Affitto");
            NVTest::campo(scadenza, "campoSomma")->setText("500");
            break;
        }
    }

    // The save; `domanda`: its confirmation is asked (and answered "Si").
    void salva(Modulo modulo, bool domanda)
    {
        if (domanda && modulo != Scadenza)
            modale.rispondi(QMessageBox::Yes);
        switch (modulo) {
        case Fattura:
            fattura->pulsante->click();
            break;
        case Bolla:
            bolla->pulsante->click();
            break;
        case Scadenza:
            NVTest::clicca(scadenza, "pulsante");
            break;
        }
    }

    bool modulo(Modulo m) const
    {
        switch (m) {
        case Fattura:
            return fattura->isVisible() && fattura->tabellaRighe->rowCount() == 1;
        case Bolla:
            return bolla->isVisible() && bolla->tabellaRighe->rowCount() == 1;
        case Scadenza:
            return scadenza->isVisible() && NVTest::campo(scadenza, "campoDescrizione")->text() == "Affitto";
        }
        return false;
    }

    // A quick sale of a piece, 1 unless said; `durante` runs while the sale
    // dialog is open.
    void vendi(const std::function<void()>& durante, const QString& codice = "1")
    {
        modale.rispondi([codice](QDialog* d) {
            qobject_cast<NVDialogBCode*>(d)->setCodice(codice);
            return int(QDialog::Accepted);
        });
        modale.rispondi([durante](QDialog*) {
            durante();
            return int(QDialog::Accepted);
        });
        finestra.cassaRapida();
    }
};

const char* sezione(Modulo m)
{
    return m == Fattura ? ".fatture" : m == Bolla ? ".bolle" : ".scadenze";
}

QByteArray salvato(Modulo m)
{
    switch (m) {
    case Fattura:
        return "SELECT GROUP_CONCAT(numero ORDER BY numero) FROM fatture";
    case Bolla:
        return "SELECT bollaID FROM articoli WHERE articoloID=3";
    case Scadenza:
        return "SELECT COUNT(*) FROM scadenze WHERE descrizione='Affitto'";
    }
    return {};
}

QString messaggioSalvato(Modulo m)
{
    return m == Fattura ? "Nuova fattura inserita" : m == Bolla ? "Nuovo D.D.T. inserito" : "Nuova scadenza inserita";
}

} // namespace

class TstNVPerdita : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void init()
    {
        NVTempo::imposta([] { return ora; });
    }
    void cleanup() { NVTempo::imposta({}); }
    void formSurvivesLostConnection_data();
    void formSurvivesLostConnection();
    void lostServer_data();
    void lostServer();
    void backAfterAbsence_data();
    void backAfterAbsence();

private:
    bool avviaServer();
    std::unique_ptr<NVServerPrivato> server;
};

// A server of this program's own, for the cases that stop it; started
// before the case's database, which it then holds, as every later case's.
// The others use the run's server: the rows run as programs of their own,
// and only these few start a server.
bool TstNVPerdita::avviaServer()
{
    if (!server)
        server = std::make_unique<NVServerPrivato>();
    return server->isAvviato();
}

void TstNVPerdita::cleanupTestCase()
{
    server.reset();
}

void TstNVPerdita::formSurvivesLostConnection_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<bool>("presa");
    QTest::addColumn<QString>("dopo");
    QTest::newRow("invoice") << int(Fattura) << false << "5,6";
    QTest::newRow("invoice, section taken meanwhile") << int(Fattura) << true << "5,6";
    QTest::newRow("D.D.T.") << int(Bolla) << false << "2";
    QTest::newRow("D.D.T., section taken meanwhile") << int(Bolla) << true << "2";
    QTest::newRow("deadline") << int(Scadenza) << false << "1";
    QTest::newRow("deadline, section taken meanwhile") << int(Scadenza) << true << "1";
}

void TstNVPerdita::formSurvivesLostConnection()
{
    QFETCH(int, modulo);
    QFETCH(bool, presa);
    QFETCH(QString, dopo);
    const Modulo m = Modulo(modulo);
    NVTestDb db;
    db.installaFile();
    popola(db);
    FintoModale modale;
    Postazione p(modale);
    p.apri(m);
    const NVCampoLetto mio = titolare(db, sezione(m));
    QVERIFY(mio.isValore());
    const QStringList prima = archivio(db);

    // The lock connection ends on the server (restart, time out, KILL).
    QVERIFY(db.esegui("KILL " + mio.testo().toLatin1()));
    QTRY_COMPARE_WITH_TIMEOUT(titolare(db, sezione(m)), NVCampoLetto::nullo(), NVTest::limiteEvento);
    std::unique_ptr<NVConnessione> altra;
    if (presa) {
        altra = db.altraPostazione(QByteArray(), sezione(m));
        QVERIFY(altra);
        modale.svuota();
        p.salva(m, false);
        QCOMPARE(modale.testi(),
                 QStringList{"Mentre la connessione al database era interrotta un'altra postazione ha preso questa "
                             "sezione.\nQuanto hai scritto resta nel modulo: riprova quando l'altra postazione "
                             "l'avrà lasciata."});
        QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
        QVERIFY(p.modulo(m));
        QCOMPARE(archivio(db), prima);
        altra.reset();
        QTRY_COMPARE_WITH_TIMEOUT(titolare(db, sezione(m)), NVCampoLetto::nullo(), NVTest::limiteEvento);
        QCoreApplication::processEvents();
    }

    // The save takes the section again and writes what was typed.
    modale.svuota();
    p.salva(m, true);
    QCOMPARE(modale.testi().mid(m == Scadenza ? 0 : 1), QStringList{messaggioSalvato(m)});
    QCOMPARE(db.valore(salvato(m)), dopo);
    const NVCampoLetto nuovo = titolare(db, sezione(m));
    QVERIFY(nuovo.isValore() && nuovo != mio);
}

void TstNVPerdita::lostServer_data()
{
    QTest::addColumn<int>("guasto");
    QTest::addColumn<int>("azione");
    // the boxes that may tell it: a connection kept open or a new one
    QTest::addColumn<QStringList>("messaggi");
    const QString persa = NVTest::serverIrraggiungibile;
    const QString nessuna = "Errore di connessione al database!";
    for (const Guasto g : {Silenzio, Arresto}) {
        const char* nome = g == Silenzio ? "link silent" : "server stopped";
        QTest::addRow("%s, kept idle connection: invoice list", nome) << int(g) << int(Elenco) << QStringList{persa};
        QTest::addRow("%s, till held during a sale", nome) << int(g) << int(Cassa) << QStringList{persa, nessuna};
        QTest::addRow("%s, section held by an open invoice form", nome)
            << int(g) << int(Salvataggio) << QStringList{persa};
        QTest::addRow("%s, new connection: new-invoice form", nome) << int(g) << int(Apertura) << QStringList{nessuna};
        QTest::addRow("%s, new row on the kept connection: deadline save", nome)
            << int(g) << int(NuovaRiga) << QStringList{persa};
    }
}

void TstNVPerdita::lostServer()
{
    QFETCH(int, guasto);
    QFETCH(int, azione);
    QFETCH(QStringList, messaggi);
    if (guasto != Silenzio)
        QVERIFY(avviaServer());
    NVTestDb db;
    db.installaFile();
    popola(db);
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    NVRiserva::svuota();
    FintoModale modale;
    Postazione p(modale);
    if (azione == Salvataggio)
        p.apri(Fattura);
    if (azione == NuovaRiga)
        p.apri(Scadenza);
    if (azione == Elenco)
        p.finestra.visFatture();
    if (azione == Apertura) {
        // Every connection this workstation kept has been closed by the server.
        const QStringList tenute = db.righe("SELECT ID FROM information_schema.PROCESSLIST WHERE DB='" +
                                            db.nome().toLatin1() + "' AND ID<>CONNECTION_ID()");
        for (const QString& id : tenute)
            db.esegui("KILL " + id.toLatin1());
        QTRY_COMPARE_WITH_TIMEOUT(db.valore("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID IN (" +
                                            (tenute.isEmpty() ? QString("0") : tenute.join(',')).toLatin1() + ")"),
                                  QString("0"), NVTest::limiteEvento);
        // and none waits ready
        NVRiserva::svuota();
    }
    const QStringList prima = archivio(db);
    const auto ferma = [&] {
        if (guasto == Silenzio)
            proxy.silenzia();
        else
            QVERIFY(server->ferma());
    };
    // Whatever fails below, the server answers the next case.
    auto riprendi = qScopeGuard([&] {
        if (guasto == Silenzio)
            proxy.riprendi();
        else
            server->riprendi();
    });

    modale.svuota();
    modale.attendiErrore();
    QElapsedTimer orologio;
    orologio.start();
    switch (Azione(azione)) {
    case Elenco:
        ferma();
        p.finestra.visFatture();
        break;
    case Cassa:
        p.vendi(ferma);
        break;
    case Salvataggio:
        // The section is asked of the server before the save's question.
        ferma();
        p.salva(Fattura, false);
        break;
    case Apertura:
        ferma();
        p.finestra.addFattura();
        break;
    case NuovaRiga:
        ferma();
        p.salva(Scadenza, true);
        break;
    case AggiuntaRighe:
        break;
    }
    const qint64 attesa = orologio.elapsed();
    qInfo("message after %lld ms", attesa);
    QVERIFY2(attesa < limite, qPrintable(QString::number(attesa)));
    QVERIFY2(!modale.testi().isEmpty(), qPrintable(QStringLiteral("no message after %1 ms").arg(attesa)));
    QVERIFY2(messaggi.contains(modale.testi().last()), qPrintable(modale.testi().last()));
    riprendi.dismiss();
    if (guasto == Silenzio)
        proxy.riprendi();
    else
        QVERIFY(server->riprendi());
    // Whatever the server still held of the action has had its turn. This
    // pause only gives a wrong write the chance to show: nothing of the
    // action may be written, whenever it is looked at.
    QTest::qWait(500);
    QCOMPARE(archivio(db), prima);

    // The server answers again: the next action works at once, once.
    QCoreApplication::processEvents();
    modale.svuota();
    switch (Azione(azione)) {
    case Elenco:
        p.finestra.visFatture();
        QCOMPARE(p.griglia->tabella->rowCount(), 1);
        break;
    case Cassa:
        p.vendi([] {});
        QCOMPARE(modale.testi().mid(2), QStringList{"Articolo scaricato!"});
        QCOMPARE(db.valore("SELECT stato FROM articoli WHERE articoloID=1"), QString("1"));
        break;
    case Salvataggio:
        p.salva(Fattura, true);
        QCOMPARE(modale.testi().mid(1), QStringList{"Nuova fattura inserita"});
        QCOMPARE(db.valore(salvato(Fattura)), QString("5,6"));
        break;
    case Apertura:
        p.finestra.addFattura();
        QVERIFY(modale.visti().isEmpty());
        QVERIFY(p.fattura->isVisible());
        break;
    case NuovaRiga:
        p.salva(Scadenza, true);
        QCOMPARE(modale.testi(), QStringList{messaggioSalvato(Scadenza)});
        QCOMPARE(db.valore(salvato(Scadenza)), QString("1"));
        break;
    case AggiuntaRighe:
        break;
    }
}

// A workstation away for long, while the server ended its sessions (its
// bound on a silent session, or a KILL) and their closes never reached it:
// its first action back works with no box, every stale connection replaced
// without a word.
// An open form whose section another workstation took meanwhile says so and
// writes nothing. Another workstation's session lives through it all.
void TstNVPerdita::backAfterAbsence_data()
{
    QTest::addColumn<int>("azione");
    QTest::newRow("first quick sale") << int(Cassa);
    QTest::newRow("first invoice list") << int(Elenco);
    QTest::newRow("first save of an open invoice form") << int(Salvataggio);
    QTest::newRow("new-invoice form") << int(Apertura);
    QTest::newRow("add pieces, section taken meanwhile") << int(AggiuntaRighe);
}

void TstNVPerdita::backAfterAbsence()
{
    QFETCH(int, azione);
    NVTestDb db;
    db.installaFile();
    popola(db);
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    NVRiserva::svuota();
    FintoModale modale;
    Postazione p(modale);
    // At work: a sale, the invoice list, an open invoice form.
    p.vendi([] {}, "3");
    QCOMPARE(modale.testi().mid(2), QStringList{"Articolo scaricato!"});
    p.finestra.visFatture();
    if (azione == Salvataggio || azione == AggiuntaRighe)
        p.apri(Fattura);
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia("SELECT CONNECTION_ID()"));
    const QString idAltra = altra->risultato().primoCampo();

    // Away: the server ends every session of this workstation.
    proxy.silenzia();
    for (const QString& id : db.righe("SELECT ID FROM information_schema.PROCESSLIST WHERE DB='" +
                                      db.nome().toLatin1() + "' AND ID<>CONNECTION_ID() AND ID<>" + idAltra.toLatin1()))
        QVERIFY(db.esegui("KILL " + id.toLatin1()));
    std::unique_ptr<NVConnessione> sezione;
    if (azione == AggiuntaRighe) {
        QTRY_COMPARE_WITH_TIMEOUT(titolare(db, ".fatture"), NVCampoLetto::nullo(), NVTest::limiteEvento);
        sezione = db.altraPostazione(QByteArray(), ".fatture");
        QVERIFY(sezione);
    }
    QTest::qWait((NVConnessione::secondiRiposo + 1) * 1000);
    proxy.riprendiDopoAssenza();
    const QStringList prima = archivio(db);

    QCoreApplication::processEvents();
    modale.svuota();
    QElapsedTimer orologio;
    orologio.start();
    switch (Azione(azione)) {
    case Cassa:
        p.vendi([] {});
        QCOMPARE(modale.testi().mid(2), QStringList{"Articolo scaricato!"});
        QCOMPARE(db.valore("SELECT stato FROM articoli WHERE articoloID=1"), QString("1"));
        break;
    case Elenco:
        p.finestra.visFatture();
        QVERIFY(modale.visti().isEmpty());
        QCOMPARE(p.griglia->tabella->rowCount(), 1);
        break;
    case Salvataggio:
        p.salva(Fattura, true);
        QCOMPARE(modale.testi().mid(1), QStringList{"Nuova fattura inserita"});
        QCOMPARE(db.valore(salvato(Fattura)), QString("5,6"));
        break;
    case Apertura:
        p.finestra.addFattura();
        QVERIFY(modale.visti().isEmpty());
        QVERIFY(p.fattura->isVisible());
        break;
    case AggiuntaRighe:
        p.fattura->pulsanteAggiungi->click();
        QCOMPARE(modale.testi(),
                 QStringList{"Mentre la connessione al database era interrotta un'altra postazione ha preso questa "
                             "sezione.\nQuanto hai scritto resta nel modulo: riprova quando l'altra postazione "
                             "l'avrà lasciata."});
        QCOMPARE(archivio(db), prima);
        QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE fatturato<>0"), QString("0"));
        QVERIFY(p.modulo(Fattura));
        break;
    case NuovaRiga:
        break;
    }
    qInfo("first action back: %lld ms", orologio.elapsed());
    QVERIFY(altra->invia("SELECT 1"));
    altra->scartaRisultato();
}

QTEST_MAIN(TstNVPerdita)
#include "tst_nvperdita.moc"
