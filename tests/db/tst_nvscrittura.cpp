#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVEsito.h"
#include "NVImpostazioni.h"
#include "NVProxy.h"
#include "NVScrittura.h"
#include "NVTempo.h"
#include "NVTestDb.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTest>
#include <memory>
#include <thread>

// One form's writes whose answer may be lost, without a window: a new
// deadline's INSERT (marked and recorded in its transaction) and a deadline
// edit's one-shot UPDATE (recorded in its transaction when it changed the
// row), sent through a link that can lose one answer. The record shown and
// the ones shown before are settled each on its own, each told by what it
// is, from the write's record whatever became of the row since, and the
// table holds what the user was told.

namespace {

using Verdetto = NVScrittura::Verdetto;
using Invio = NVScrittura::Invio;

const QString bolletta = "Bolletta luce";
const QString assicurazione = "Assicurazione negozio";
// A deadline form's own text of a deadline it inserts.
const QString inserita = "Nuova scadenza inserita";

NVScrittura::Descrizione descrizione(const QString& testo)
{
    return {"La scadenza «" + testo + "» del 15/12/2026", true};
}

// What sending came to: a lost answer carries its session's marker and the
// key of the row, when the answers before it told it.
Invio esitoInvio(const NVConnessione& conn, const QString& chiave)
{
    return conn.isEsitoIgnoto() ? Invio::ignota(conn.marcatore(), chiave) : Invio::rifiutata();
}

struct Banco {
    NVTestDb db;
    NVProxy proxy{"127.0.0.1", NVTestDb::server().serverPort.toInt()};
    NVImpostazioni imp;
    NVScrittura scrittura{"scadenze", "scadenzaID"};
    int invii = 0;

    Banco()
    {
        imp = db.impostazioni();
        imp.serverPort = QByteArray::number(proxy.porta());
    }

    bool prepara()
    {
        return db.creaTabelle() && db.esegui("INSERT INTO scadenze (scadenzaID, descrizione, esito) "
                                             "VALUES (1, 'Affitto', 'caricata')");
    }

    Invio sequenza(const QList<QByteArray>& passi)
    {
        ++invii;
        NVConnessione conn;
        if (!conn.apri(imp))
            return Invio::rifiutata();
        QString chiave;
        for (const QByteArray& p : passi) {
            if (!conn.invia(p))
                return esitoInvio(conn, chiave);
            NVRisultato r = conn.risultato();
            if (r && r.prossima())
                chiave = r.campo(0);
        }
        return Invio::eseguita(chiave);
    }

    // A new deadline: the INSERT answered, then the mark, then its record
    // with the COMMIT in one round trip.
    Invio inserimento(const QString& testo, const NVEsito& e)
    {
        return sequenza({"START TRANSACTION",
                         "INSERT INTO scadenze (descrizione) VALUES (" + sqlValore(testo).toUtf8() + ")",
                         "SELECT LAST_INSERT_ID()", e.marca().toUtf8(), e.registrazione().toUtf8() + ";COMMIT"});
    }

    // An edit of the row `chiave` and its record, in one transaction and one
    // round trip: recorded only when it changed the row.
    Invio aggiornamento(const QByteArray& istruzione, const NVEsito& e, const QString& chiave)
    {
        ++invii;
        NVConnessione conn;
        if (!conn.apri(imp))
            return Invio::rifiutata();
        if (!conn.invia("START TRANSACTION;" + istruzione + ";" + e.registrazioneSeScritta(chiave).toUtf8() +
                        ";COMMIT"))
            return esitoInvio(conn, chiave);
        return conn.righeToccate(1) == 1 ? Invio::eseguita(chiave) : Invio::rifiutata();
    }

    Verdetto nuova(const QString& testo)
    {
        return scrittura.scrivi(imp, descrizione(testo), [&](const NVEsito& e) { return inserimento(testo, e); });
    }

    // Deadline 1, written only over the version loaded.
    Verdetto modifica(const QString& testo)
    {
        return scrittura.scrivi(imp, descrizione(testo), [&](const NVEsito& e) {
            return aggiornamento("UPDATE scadenze SET descrizione=" + sqlValore(testo).toUtf8() + ", " +
                                     e.assegnazione().toUtf8() +
                                     " WHERE scadenzaID=1 AND esito=" + sqlValore(scrittura.versione()).toUtf8(),
                                 e, "1");
        });
    }

    // The deadline typed as `testo`: a new one, or the row it is (loaded, or
    // found written by an earlier save of it), edited over the version it
    // carries. `testo` is also what the form holds.
    Verdetto salva(const QString& testo)
    {
        return scrittura.scrivi(
            imp, descrizione(testo),
            [&](const NVEsito& e) {
                if (e.isNuova())
                    return inserimento(testo, e);
                return aggiornamento(
                    "UPDATE scadenze SET descrizione=" + sqlValore(testo).toUtf8() + ", " + e.assegnazione().toUtf8() +
                        " WHERE scadenzaID=" + sqlValore(e.chiave()).toUtf8() + e.condizioneVersione().toUtf8(),
                    e, e.chiave());
            },
            testo.toUtf8());
    }

    QString registrati() const { return db.valore("SELECT COUNT(*) FROM esiti").testo(); }

    QString quante(const QString& testo) const
    {
        return db.valore("SELECT COUNT(*) FROM scadenze WHERE descrizione=" + sqlValore(testo).toUtf8()).testo();
    }
};

// The bound of the waits of a write the test holds behind a row lock, in
// seconds: far beyond what the test waits for, however loaded the machine;
// and how long the test waits for the server to say that the write waits.
constexpr unsigned int attesaLunga = 3600;
constexpr int millisecondiEvento = 300000;

// The user's next action: the one that lost an answer has ended.
void prossimaAzione()
{
    QCoreApplication::processEvents();
}

enum Dopo { StessoRecord, NuovoRecord };

} // namespace

class TstNVScrittura : public QObject
{
    Q_OBJECT

private slots:
    void rispostaPersa_data();
    void rispostaPersa();
    void battutaDiNuovo_data();
    void battutaDiNuovo();
    void modificaRipetuta_data();
    void modificaRipetuta();
    void scritturaBloccata();
    void sessioneFinita();
    void correzione_data();
    void correzione();
    void dopoScrittura_data();
    void dopoScrittura();
    void correzioneRifiutata();
    void cambiataSenzaGettone_data();
    void cambiataSenzaGettone();
    void scaduta_data();
    void scaduta();
    void stessaScritturaDopo();
};

// A new deadline whose answer is lost: its COMMIT (the server ran it) or a
// statement of its transaction (never committed: its session ends with the
// link). Then the same deadline saved again, or a new one typed.
void TstNVScrittura::rispostaPersa_data()
{
    QTest::addColumn<QByteArray>("frammento");
    QTest::addColumn<int>("dopo");
    QTest::addColumn<Verdetto>("verdetto");     // of the save that follows
    QTest::addColumn<QStringList>("avvisi");    // of the earlier record
    QTest::addColumn<QString>("bollette");      // rows of the first deadline
    QTest::addColumn<QString>("assicurazioni"); // rows of the second
    QTest::addColumn<int>("invii");
    QTest::addColumn<QByteArray>("altrove"); // another workstation's, before the next save

    const QString salvata = "La scadenza «Bolletta luce» del 15/12/2026 risulta salvata.";
    const QString nonSalvata = "La scadenza «Bolletta luce» del 15/12/2026 non risulta salvata: il salvataggio "
                               "rimasto senza risposta non è avvenuto e nulla è stato scritto.\nSe servono, i "
                               "suoi dati vanno inseriti di nuovo.";
    const QString modificata = "La scadenza «Bolletta luce» del 15/12/2026 risulta salvata, ma poi è stata modificata: "
                               "è salvata com'è stata lasciata.";
    const QString cancellata = "La scadenza «Bolletta luce» del 15/12/2026 risulta salvata, ma poi è stata "
                               "cancellata.\nSe serve ancora, va inserita di nuovo.";
    QTest::newRow("COMMIT run, same deadline again: found, not written twice")
        << QByteArray("COMMIT") << int(StessoRecord) << Verdetto::giaScritta << QStringList() << "1"
        << "0" << 1 << QByteArray();
    QTest::newRow("never committed, same deadline again: written now")
        << QByteArray("SET esito") << int(StessoRecord) << Verdetto::scritta << QStringList() << "1"
        << "0" << 2 << QByteArray();
    QTest::newRow("COMMIT run, then a new deadline: both stored, the first told saved")
        << QByteArray("COMMIT") << int(NuovoRecord) << Verdetto::scritta << QStringList{salvata} << "1"
        << "1" << 2 << QByteArray();
    QTest::newRow("COMMIT run, edited elsewhere, then a new deadline: the first told saved and changed since")
        << QByteArray("COMMIT") << int(NuovoRecord) << Verdetto::scritta << QStringList{modificata} << "1"
        << "1" << 2 << QByteArray("UPDATE scadenze SET esito='altra' WHERE descrizione='Bolletta luce'");
    QTest::newRow("COMMIT run, deleted elsewhere, then a new deadline: the first told saved and deleted since")
        << QByteArray("COMMIT") << int(NuovoRecord) << Verdetto::scritta << QStringList{cancellata} << "0"
        << "1" << 2 << QByteArray("DELETE FROM scadenze WHERE descrizione='Bolletta luce'");
    QTest::newRow("never committed, then a new deadline: the new one stored, the first told not saved")
        << QByteArray("SET esito") << int(NuovoRecord) << Verdetto::scritta << QStringList{nonSalvata} << "0"
        << "1" << 2 << QByteArray();
}

void TstNVScrittura::rispostaPersa()
{
    QFETCH(QByteArray, frammento);
    QFETCH(int, dopo);
    QFETCH(Verdetto, verdetto);
    QFETCH(QStringList, avvisi);
    QFETCH(QString, bollette);
    QFETCH(QString, assicurazioni);
    QFETCH(int, invii);
    QFETCH(QByteArray, altrove);
    Banco b;
    QVERIFY(b.prepara());
    b.scrittura.nuovoRecord();

    b.proxy.perdiRisposta(frammento.toStdString());
    // The link is found silent: nothing more is asked in this action.
    QCOMPARE(b.nuova(bolletta), Verdetto::ignota);
    QVERIFY(b.proxy.rispostaPersa());
    QVERIFY(b.scrittura.isSospesa());
    prossimaAzione();
    if (!altrove.isEmpty())
        QVERIFY(b.db.esegui(altrove));

    QStringList detti;
    if (dopo == NuovoRecord) {
        b.scrittura.nuovoRecord();
        QVERIFY(!b.scrittura.isSospesa());
        for (const NVScrittura::Avviso& a : b.scrittura.regola(b.imp))
            detti << a.testo;
        QVERIFY(!b.scrittura.haAltreSospese());
    }
    QCOMPARE(detti, avvisi);
    QCOMPARE(b.nuova(dopo == NuovoRecord ? assicurazione : bolletta), verdetto);
    QVERIFY(!b.scrittura.isSospesa());
    QCOMPARE(b.quante(bolletta), bollette);
    QCOMPARE(b.quante(assicurazione), assicurazioni);
    QCOMPARE(b.invii, invii);
    // One record for each write done, none for the one never committed;
    // a record stays when its row is deleted.
    const int cancellate = altrove.startsWith("DELETE") ? 1 : 0;
    QCOMPARE(b.registrati(), QString::number(bollette.toInt() + assicurazioni.toInt() + cancellate));
    // The key of the row found or written is known.
    const QString chiave = b.scrittura.chiaveScritta();
    QCOMPARE(b.db.valore("SELECT descrizione FROM scadenze WHERE scadenzaID=" + sqlValore(chiave).toUtf8()),
             dopo == NuovoRecord ? assicurazione : bolletta);
}

// A new deadline whose answer is lost (its COMMIT run, or never committed),
// then the form cleared for a new one, on which the user types the first
// again exactly as it was sent, and saves. Until the user is told what
// became of the first (the save looks up the others first, taking back the
// one the form holds), it is that deadline: found done, not written twice;
// not done, or done and deleted since, written now, and the box says the
// latter without naming who deleted it. Once told, saved or not, it is
// another deadline, written as such, and told as any new one.
void TstNVScrittura::battutaDiNuovo_data()
{
    QTest::addColumn<QByteArray>("frammento");
    QTest::addColumn<bool>("detta");         // the form cleared tells the first
    QTest::addColumn<QByteArray>("altrove"); // another workstation's, before the form is cleared
    QTest::addColumn<Verdetto>("verdetto");  // of the save of the deadline typed again
    QTest::addColumn<QString>("bollette");
    QTest::addColumn<int>("invii");
    QTest::addColumn<QString>("detto"); // the save's box

    const QByteArray cancella = "DELETE FROM scadenze";
    QTest::newRow("COMMIT run, untold: found, not written twice")
        << QByteArray("COMMIT") << false << QByteArray() << Verdetto::giaScritta << "1" << 1
        << "La scadenza «Bolletta luce» del 15/12/2026 era già stata inserita.\nIl salvataggio precedente, rimasto "
           "senza risposta, era già avvenuto: non è stato ripetuto.";
    QTest::newRow("never committed, untold: written now")
        << QByteArray("SET esito") << false << QByteArray() << Verdetto::scritta << "1" << 2 << inserita;
    QTest::newRow("COMMIT run, deleted elsewhere, untold: written now")
        << QByteArray("COMMIT") << false << cancella << Verdetto::scritta << "1" << 2
        << inserita + "\nIl salvataggio precedente, rimasto senza risposta, era avvenuto, ma poi è stata cancellata: "
                      "ora è stata inserita di nuovo.";
    QTest::newRow("COMMIT run, told saved: another deadline")
        << QByteArray("COMMIT") << true << QByteArray() << Verdetto::scritta << "2" << 2 << inserita;
    QTest::newRow("COMMIT run, deleted elsewhere, told: another deadline")
        << QByteArray("COMMIT") << true << cancella << Verdetto::scritta << "1" << 2 << inserita;
    QTest::newRow("never committed, told not saved: written now")
        << QByteArray("SET esito") << true << QByteArray() << Verdetto::scritta << "1" << 2 << inserita;
}

void TstNVScrittura::battutaDiNuovo()
{
    QFETCH(QByteArray, frammento);
    QFETCH(bool, detta);
    QFETCH(QByteArray, altrove);
    QFETCH(Verdetto, verdetto);
    QFETCH(QString, bollette);
    QFETCH(int, invii);
    QFETCH(QString, detto);
    Banco b;
    QVERIFY(b.prepara());
    QVERIFY(b.db.esegui("DELETE FROM scadenze"));
    b.scrittura.nuovoRecord();
    b.proxy.perdiRisposta(frammento.toStdString());
    QCOMPARE(b.salva(bolletta), Verdetto::ignota);
    QVERIFY(b.proxy.rispostaPersa());
    prossimaAzione();
    if (!altrove.isEmpty())
        QVERIFY(b.db.esegui(altrove));

    b.scrittura.nuovoRecord();
    if (detta)
        QCOMPARE(b.scrittura.regola(b.imp).size(), 1);
    QCOMPARE(b.scrittura.haAltreSospese(), !detta);
    // The save: the pending writes of other records are looked up and told
    // first, but for the one the form holds again.
    QCOMPARE(b.scrittura.regola(b.imp, bolletta.toUtf8()).size(), 0);
    const Verdetto v = b.salva(bolletta);
    QCOMPARE(v, verdetto);
    QCOMPARE(b.scrittura.messaggioInserimento(v, inserita), detto);
    QCOMPARE(b.quante(bolletta), bollette);
    QCOMPARE(b.invii, invii);
    QVERIFY(!b.scrittura.isSospesa());
    QVERIFY(!b.scrittura.haAltreSospese());
}

// An edit whose answers are lost one after the other: each attempt that
// finds the one before not written sends the edit anew, and the statement
// carries the token its look-up searches. With a good link the next save
// finds the last one written: saved once, and told so. The row's version
// follows, so a later edit is written over it.
void TstNVScrittura::modificaRipetuta_data()
{
    QTest::addColumn<int>("perse");
    QTest::newRow("two lost answers") << 2;
    QTest::newRow("three lost answers") << 3;
}

void TstNVScrittura::modificaRipetuta()
{
    QFETCH(int, perse);
    Banco b;
    QVERIFY(b.prepara());
    b.scrittura.nuovoRecord("1", "caricata");
    // Another workstation holds the row while each attempt but the last is
    // sent: those are never written, their sessions end with the link.
    auto altra = b.db.altraPostazione();
    for (int i = 0; i < perse; ++i) {
        const bool bloccata = i < perse - 1;
        if (bloccata) {
            QVERIFY(altra->invia("START TRANSACTION"));
            QVERIFY(altra->invia("SELECT * FROM scadenze WHERE scadenzaID=1 FOR UPDATE"));
            altra->scartaRisultato();
        }
        b.proxy.perdiRisposta("UPDATE scadenze");
        QCOMPARE(b.modifica("Affitto di marzo"), Verdetto::ignota);
        QVERIFY(b.proxy.rispostaPersa());
        if (bloccata)
            QVERIFY(altra->invia("ROLLBACK"));
        prossimaAzione();
    }
    QCOMPARE(b.modifica("Affitto di marzo"), Verdetto::giaScritta);
    QCOMPARE(b.invii, perse);
    QCOMPARE(b.quante("Affitto di marzo"), QString("1"));
    QCOMPARE(b.quante("Affitto"), QString("0"));
    QCOMPARE(b.db.valore("SELECT esito FROM scadenze WHERE scadenzaID=1"), b.scrittura.versione());
    QCOMPARE(b.modifica("Affitto di aprile"), Verdetto::scritta);
    QCOMPARE(b.quante("Affitto di aprile"), QString("1"));
}

// An edit stuck behind another workstation's row lock: its session holds
// its marker, so the outcome stays unknown, for this record (saved again,
// nothing is sent) and for the next one's look-up, until the session is
// done; then it is found written. The look-up reads past the row lock (a
// plain read sees the table of the records as last committed) and finds no
// record: "not known" comes from the sending session alone, never from a
// look-up that gave up waiting. The edit waits for the row as long as the
// test needs: its own bounds are far beyond any wait of the test.
void TstNVScrittura::scritturaBloccata()
{
    Banco b;
    QVERIFY(b.prepara());
    b.scrittura.nuovoRecord("1", "caricata");
    auto altra = b.db.altraPostazione();
    QVERIFY(altra->invia("START TRANSACTION"));
    QVERIFY(altra->invia("SELECT * FROM scadenze WHERE scadenzaID=1 FOR UPDATE"));
    altra->scartaRisultato();
    NVConnessione mittente;
    QVERIFY(mittente.apri(b.db.impostazioni(), true, attesaLunga));
    QVERIFY(mittente.invia("SET SESSION innodb_lock_wait_timeout=" + QByteArray::number(attesaLunga)));
    std::thread invio;
    auto attendi = qScopeGuard([&] {
        altra.reset();
        if (invio.joinable())
            invio.join();
    });
    const Verdetto v = b.scrittura.scrivi(b.imp, descrizione(bolletta), [&](const NVEsito& e) {
        const QByteArray istruzione =
            "START TRANSACTION;UPDATE scadenze SET descrizione=" + sqlValore(bolletta).toUtf8() + ", " +
            e.assegnazione().toUtf8() + " WHERE scadenzaID=1 AND esito=" + sqlValore(b.scrittura.versione()).toUtf8() +
            ";" + e.registrazioneSeScritta("1").toUtf8() + ";COMMIT";
        invio = std::thread([&mittente, istruzione] { mittente.invia(istruzione); });
        // The edit is waiting for the row once the server says so. InnoDB
        // renews its table of transactions only once nobody has read it for
        // 100 ms: read more often, it would never show the wait.
        const QByteArray attesa = "SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id=" +
                                  QByteArray::number(mittente.idSessione()) + " AND trx_state='LOCK WAIT'";
        const QDeadlineTimer limite(millisecondiEvento);
        bool inAttesa = false;
        while (!inAttesa && !limite.hasExpired()) {
            QTest::qWait(250);
            inAttesa = b.db.valore(attesa) == QLatin1String("1");
        }
        return inAttesa ? Invio::ignota(mittente.marcatore(), "1") : Invio::rifiutata();
    });
    QCOMPARE(v, Verdetto::ignota);
    QVERIFY(b.scrittura.isSospesa());
    // The same record saved again: still unknown, nothing sent.
    QVERIFY(b.scrittura.inAttesa(b.imp));
    QCOMPARE(b.modifica(bolletta), Verdetto::inAttesa);
    QCOMPARE(b.invii, 0);
    // Another record: the first is told unknown while its session waits.
    b.scrittura.nuovoRecord();
    const QList<NVScrittura::Avviso> avvisi = b.scrittura.regola(b.imp);
    QCOMPARE(avvisi.size(), 1);
    QCOMPARE(avvisi.first().verdetto, Verdetto::ignota);
    QCOMPARE(avvisi.first().testo,
             QString("La scadenza «Bolletta luce» del 15/12/2026: non si sa ancora se è stata salvata, il server non "
                     "ha ancora risposto.\nIl programma lo controlla di nuovo alla prossima operazione di questo "
                     "modulo."));
    QVERIFY(b.scrittura.haAltreSospese());
    // The row is free: the edit is written, and the new record on its own.
    attendi.dismiss();
    altra.reset();
    invio.join();
    QCOMPARE(b.nuova(assicurazione), Verdetto::scritta);
    const QList<NVScrittura::Avviso> dopo = b.scrittura.regola(b.imp);
    QCOMPARE(dopo.size(), 1);
    QCOMPARE(dopo.first().verdetto, Verdetto::scritta);
    QVERIFY(!b.scrittura.haAltreSospese());
    QCOMPARE(b.quante(bolletta), QString("1"));
    QCOMPARE(b.quante("Affitto"), QString("0"));
    QCOMPARE(b.quante(assicurazione), QString("1"));
    QCOMPARE(b.registrati(), QString("2"));
}

// The session that sent the write is gone and no row carries its token: not
// written, at once, whatever session now has its number. The server never
// ran the write: its session was ended before it was sent.
void TstNVScrittura::sessioneFinita()
{
    Banco b;
    QVERIFY(b.prepara());
    b.scrittura.nuovoRecord();
    NVConnessione mittente;
    QVERIFY(mittente.apri(b.db.impostazioni()));
    const quint64 numero = mittente.idSessione();
    QVERIFY(b.db.esegui("KILL " + QByteArray::number(numero)));
    const Verdetto v = b.scrittura.scrivi(b.imp, descrizione(bolletta), [&](const NVEsito&) {
        const bool finita = QTest::qWaitFor([&] {
            return b.db.valore("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" +
                               QByteArray::number(numero)) == QLatin1String("0");
        });
        return finita ? Invio::ignota(mittente.marcatore()) : Invio::rifiutata();
    });
    QCOMPARE(v, Verdetto::nonScritta);
    QVERIFY(!b.scrittura.isSospesa());
    // Written anew on its own at the next save.
    QCOMPARE(b.nuova(bolletta), Verdetto::scritta);
    QCOMPARE(b.quante(bolletta), QString("1"));
}

// A new deadline whose answer is lost, then corrected and saved again:
// found written, the correction is an edit of the row found, over the token
// it carries; not written, the corrected deadline is written afresh. Saved
// again unchanged, it is not sent again.
void TstNVScrittura::correzione_data()
{
    QTest::addColumn<QByteArray>("frammento");
    QTest::addColumn<QString>("corretta"); // what the form holds at the retry
    QTest::addColumn<Verdetto>("verdetto");
    QTest::addColumn<int>("invii");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<bool>("riga"); // the record is now the row found

    QTest::newRow("COMMIT run, corrected: written over it")
        << QByteArray("COMMIT") << assicurazione << Verdetto::corretta << 2 << QStringList{assicurazione} << true;
    QTest::newRow("COMMIT run, unchanged: not sent again")
        << QByteArray("COMMIT") << bolletta << Verdetto::giaScritta << 1 << QStringList{bolletta} << true;
    QTest::newRow("never committed, corrected: written afresh")
        << QByteArray("SET esito") << assicurazione << Verdetto::scritta << 2 << QStringList{assicurazione} << false;
}

void TstNVScrittura::correzione()
{
    QFETCH(QByteArray, frammento);
    QFETCH(QString, corretta);
    QFETCH(Verdetto, verdetto);
    QFETCH(int, invii);
    QFETCH(QStringList, righe);
    QFETCH(bool, riga);
    Banco b;
    QVERIFY(b.prepara());
    QVERIFY(b.db.esegui("DELETE FROM scadenze"));
    b.scrittura.nuovoRecord();
    b.proxy.perdiRisposta(frammento.toStdString());
    QCOMPARE(b.salva(bolletta), Verdetto::ignota);
    QVERIFY(b.proxy.rispostaPersa());
    prossimaAzione();

    QCOMPARE(b.salva(corretta), verdetto);
    QCOMPARE(b.invii, invii);
    QCOMPARE(b.db.righe("SELECT descrizione FROM scadenze"), righe);
    // The version now stored is known. A record found written is that row:
    // the next edit is written over it.
    const QString chiave = b.scrittura.chiaveScritta();
    QCOMPARE(b.db.valore("SELECT esito FROM scadenze WHERE scadenzaID=" + sqlValore(chiave).toUtf8()),
             b.scrittura.versione());
    QCOMPARE(b.scrittura.chiave() == chiave, riga);
    if (!riga)
        return;
    QCOMPARE(b.salva("Affitto di aprile"), Verdetto::scritta);
    QCOMPARE(b.db.righe("SELECT descrizione FROM scadenze"), QStringList{"Affitto di aprile"});
}

enum Altrove { Nessuno, Modificata, Cancellata, AltraSalvata };

// A write whose answer is lost, then another workstation edits the same row,
// deletes it, or saves another record, before the record is saved again as
// corrected (or unchanged). Found done, by its record whatever became of the
// row: the correction is written over the row only while the row is as that
// write left it, else told changed or deleted since, and nothing is sent;
// a new deadline deleted since and saved again unchanged is inserted again.
// Found not done (its session gone, no record): the record is written
// afresh, over the version it had. An edit refused by its version writes
// no record, so its lost answer is found not done. A new deadline saved
// after one typed again and taken back on the same form is told by its own
// save: corrected and deleted since, it is told so and not inserted again.
void TstNVScrittura::dopoScrittura_data()
{
    QTest::addColumn<bool>("nuova");
    QTest::addColumn<bool>("fatta");
    QTest::addColumn<bool>("superata"); // the edit is sent over a version no longer there
    QTest::addColumn<int>("altrove");
    QTest::addColumn<QString>("corretta"); // what the form holds at the retry
    QTest::addColumn<Verdetto>("verdetto");
    QTest::addColumn<int>("invii");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("registrati");
    QTest::addColumn<bool>("ribattuta"); // a deadline typed again and taken back on the form before it

    const QString aprile = "Affitto di aprile";
    const QString maggio = "Affitto di maggio";
    QTest::newRow("new deadline written, edited elsewhere: told changed, nothing sent")
        << true << true << false << int(Modificata) << aprile << Verdetto::modificataDopo << 1 << QStringList{maggio}
        << "1" << false;
    QTest::newRow("new deadline written, edited elsewhere, saved unchanged: told changed")
        << true << true << false << int(Modificata) << bolletta << Verdetto::modificataDopo << 1 << QStringList{maggio}
        << "1" << false;
    QTest::newRow("new deadline written, deleted elsewhere: told deleted, nothing sent")
        << true << true << false << int(Cancellata) << aprile << Verdetto::cancellataDopo << 1 << QStringList() << "1"
        << false;
    QTest::newRow("new deadline written, deleted elsewhere, saved unchanged: inserted again")
        << true << true << false << int(Cancellata) << bolletta << Verdetto::scritta << 2 << QStringList{bolletta}
        << "2" << false;
    QTest::newRow("after a deadline typed again and taken back, new deadline written, deleted elsewhere: told "
                  "deleted, nothing sent")
        << true << true << false << int(Cancellata) << aprile << Verdetto::cancellataDopo << 2 << QStringList() << "2"
        << true;
    QTest::newRow("new deadline written, another saved elsewhere: corrected over it")
        << true << true << false << int(AltraSalvata) << aprile << Verdetto::corretta << 2
        << QStringList{aprile, "Altra"} << "2" << false;
    QTest::newRow("edit written, edited elsewhere: told changed, nothing sent")
        << false << true << false << int(Modificata) << aprile << Verdetto::modificataDopo << 1 << QStringList{maggio}
        << "1" << false;
    QTest::newRow("edit written, deleted elsewhere: told deleted, nothing sent")
        << false << true << false << int(Cancellata) << aprile << Verdetto::cancellataDopo << 1 << QStringList() << "1"
        << false;
    QTest::newRow("edit written, deleted elsewhere, saved unchanged: told deleted, nothing sent")
        << false << true << false << int(Cancellata) << bolletta << Verdetto::cancellataDopo << 1 << QStringList()
        << "1" << false;
    QTest::newRow("edit never run, edited elsewhere: not written, sent afresh over its version and refused")
        << false << false << false << int(Modificata) << aprile << Verdetto::rifiutata << 2 << QStringList{maggio}
        << "0" << false;
    QTest::newRow("edit never run, nothing else: not written, written now")
        << false << false << false << int(Nessuno) << aprile << Verdetto::scritta << 2 << QStringList{aprile} << "1"
        << false;
    QTest::newRow("edit refused by its version, answer lost: not recorded, found not written")
        << false << true << true << int(Nessuno) << aprile << Verdetto::rifiutata << 2 << QStringList{"Affitto"} << "0"
        << false;
}

void TstNVScrittura::dopoScrittura()
{
    QFETCH(bool, nuova);
    QFETCH(bool, fatta);
    QFETCH(bool, superata);
    QFETCH(int, altrove);
    QFETCH(QString, corretta);
    QFETCH(Verdetto, verdetto);
    QFETCH(int, invii);
    QFETCH(QStringList, righe);
    QFETCH(QString, registrati);
    QFETCH(bool, ribattuta);
    Banco b;
    QVERIFY(b.prepara());
    if (nuova) {
        QVERIFY(b.db.esegui("DELETE FROM scadenze"));
        b.scrittura.nuovoRecord();
    } else {
        b.scrittura.nuovoRecord("1", superata ? "superata" : "caricata");
    }
    if (ribattuta) {
        // Its answer lost, a deadline is typed again on the form cleared for
        // a new one: taken back, found done, not written twice. Then the form
        // is cleared for the deadline of this case.
        b.proxy.perdiRisposta("COMMIT");
        QCOMPARE(b.salva("Affitto di marzo"), Verdetto::ignota);
        QVERIFY(b.proxy.rispostaPersa());
        prossimaAzione();
        b.scrittura.nuovoRecord();
        QCOMPARE(b.salva("Affitto di marzo"), Verdetto::giaScritta);
        b.scrittura.nuovoRecord();
    }
    // An edit never run: another workstation holds the row while it is
    // sent, its session ends with the link.
    auto altra = b.db.altraPostazione();
    if (!fatta) {
        QVERIFY(altra->invia("START TRANSACTION"));
        QVERIFY(altra->invia("SELECT * FROM scadenze WHERE scadenzaID=1 FOR UPDATE"));
        altra->scartaRisultato();
    }
    b.proxy.perdiRisposta(nuova ? "COMMIT" : "UPDATE scadenze");
    QCOMPARE(b.salva(bolletta), Verdetto::ignota);
    QVERIFY(b.proxy.rispostaPersa());
    if (!fatta)
        QVERIFY(altra->invia("ROLLBACK"));
    prossimaAzione();
    const QString chiave = nuova ? b.db.valore("SELECT MAX(scadenzaID) FROM scadenze").testo() : QStringLiteral("1");
    switch (Altrove(altrove)) {
    case Nessuno:
        break;
    case Modificata:
        QVERIFY(b.db.esegui("UPDATE scadenze SET descrizione='Affitto di maggio', esito='altra'"));
        break;
    case Cancellata:
        QVERIFY(b.db.esegui("DELETE FROM scadenze"));
        break;
    case AltraSalvata:
        QVERIFY(b.db.esegui("INSERT INTO scadenze (descrizione, esito) VALUES ('Altra', 'altra')"));
        break;
    }

    QCOMPARE(b.salva(corretta), verdetto);
    QCOMPARE(b.invii, invii);
    QVERIFY(!b.scrittura.isSospesa());
    QCOMPARE(b.db.righe("SELECT descrizione FROM scadenze ORDER BY scadenzaID"), righe);
    QCOMPARE(b.registrati(), registrati);
    // Found done: the record is the row that write made, never a new one,
    // until that row is deleted: then it is a new one, inserted again or
    // still to insert, and the row gone is known until a write is done.
    if (fatta && !superata && Altrove(altrove) != Cancellata)
        QCOMPARE(b.scrittura.chiave(), chiave);
    if (Altrove(altrove) != Cancellata)
        return;
    QVERIFY(b.scrittura.chiave().isEmpty());
    const bool inserita = verdetto == Verdetto::scritta;
    QCOMPARE(b.scrittura.cancellata(), inserita ? QString() : chiave);
    if (inserita)
        QCOMPARE(b.db.valore("SELECT scadenzaID FROM scadenze"), b.scrittura.chiaveScritta());
}

// A correction over a write found done that is refused for a reason of its
// own (the row as the write left it): both are told, that the record is
// saved as first sent and why the correction was not, at each save until a
// correction is written over it.
void TstNVScrittura::correzioneRifiutata()
{
    Banco b;
    QVERIFY(b.prepara());
    QVERIFY(b.db.esegui("DELETE FROM scadenze"));
    b.scrittura.nuovoRecord();
    b.proxy.perdiRisposta("COMMIT");
    QCOMPARE(b.salva(bolletta), Verdetto::ignota);
    prossimaAzione();
    const auto rifiuta = [&](const NVEsito& e) {
        ++b.invii;
        return e.isRipresa() ? Invio::rifiutata() : Invio::eseguita();
    };
    for (int volta = 1; volta <= 2; ++volta)
        QCOMPARE(b.scrittura.scrivi(b.imp, descrizione(assicurazione), rifiuta, assicurazione.toUtf8()),
                 Verdetto::correzioneRifiutata);
    QCOMPARE(b.invii, 3);
    QCOMPARE(b.scrittura.messaggioCorrezione("Motivo del rifiuto."),
             QString("La scadenza «Bolletta luce» del 15/12/2026 è salvata com'era al primo salvataggio, rimasto "
                     "senza risposta; le correzioni fatte dopo non sono state salvate:\nMotivo del rifiuto.\nIl "
                     "modulo ora la mostra com'è salvata."));
    QCOMPARE(b.salva(assicurazione), Verdetto::corretta);
    QCOMPARE(b.db.righe("SELECT descrizione FROM scadenze"), QStringList{assicurazione});
}

enum Cambio { NessunCambio, PrimaDelControllo, DopoIlControllo };

// A new deadline whose answer is lost (the COMMIT ran), then a writer that
// leaves the token alone (an administrator's client) changes its text, only
// in case, before the retry looks, or between the retry's look and its
// UPDATE: the row no longer holds what the lost write sent, so the
// correction is not written (the UPDATE itself holds that condition) and
// the record is told changed since. Nobody changed it: corrected.
void TstNVScrittura::cambiataSenzaGettone_data()
{
    QTest::addColumn<int>("cambio");
    QTest::addColumn<QString>("corretta"); // what the form holds at the retry
    QTest::addColumn<Verdetto>("verdetto");
    QTest::addColumn<int>("invii");
    QTest::addColumn<QString>("salvata");

    const QString cambiata = "Bolletta LUCE";
    QTest::newRow("changed before the look: told changed, nothing sent")
        << int(PrimaDelControllo) << assicurazione << Verdetto::modificataDopo << 1 << cambiata;
    QTest::newRow("changed before the look, saved unchanged: told changed")
        << int(PrimaDelControllo) << bolletta << Verdetto::modificataDopo << 1 << cambiata;
    QTest::newRow("changed between the look and the write: the UPDATE refuses, told changed")
        << int(DopoIlControllo) << assicurazione << Verdetto::modificataDopo << 2 << cambiata;
    QTest::newRow("nobody changed it: corrected over it")
        << int(NessunCambio) << assicurazione << Verdetto::corretta << 2 << assicurazione;
}

void TstNVScrittura::cambiataSenzaGettone()
{
    QFETCH(int, cambio);
    QFETCH(QString, corretta);
    QFETCH(Verdetto, verdetto);
    QFETCH(int, invii);
    QFETCH(QString, salvata);
    Banco b;
    QVERIFY(b.prepara());
    QVERIFY(b.db.esegui("DELETE FROM scadenze"));
    b.scrittura.nuovoRecord();
    const QByteArray cambia = "UPDATE scadenze SET descrizione='Bolletta LUCE'";
    // The deadline typed as `testo`, the condition that the row holds it
    // given with it.
    const auto salva = [&](const QString& testo, bool cambiaPrima) {
        return b.scrittura.scrivi(
            b.imp, descrizione(testo),
            [&](const NVEsito& e) {
                if (e.isNuova())
                    return b.inserimento(testo, e);
                if (cambiaPrima && !b.db.esegui(cambia))
                    return Invio::rifiutata();
                return b.aggiornamento(
                    "UPDATE scadenze SET descrizione=" + sqlValore(testo).toUtf8() + ", " + e.assegnazione().toUtf8() +
                        " WHERE scadenzaID=" + sqlValore(e.chiave()).toUtf8() + e.condizioneVersione().toUtf8(),
                    e, e.chiave());
            },
            testo.toUtf8(), NVEsito::condizioneContenuto({"descrizione"}, {testo}));
    };
    b.proxy.perdiRisposta("COMMIT");
    QCOMPARE(salva(bolletta, false), Verdetto::ignota);
    QVERIFY(b.proxy.rispostaPersa());
    prossimaAzione();
    const QString versione = b.db.valore("SELECT esito FROM scadenze").testo();
    if (cambio == PrimaDelControllo)
        QVERIFY(b.db.esegui(cambia));

    QCOMPARE(salva(corretta, cambio == DopoIlControllo), verdetto);
    QCOMPARE(b.invii, invii);
    QCOMPARE(b.db.righe("SELECT descrizione FROM scadenze"), QStringList{salvata});
    // The writer left the token alone; a correction wrote its own.
    QCOMPARE(b.db.valore("SELECT esito FROM scadenze").testo() == versione, cambio != NessunCambio);
    QCOMPARE(b.registrati(), QString(cambio == NessunCambio ? "2" : "1"));
}

// A write whose answer was lost, looked up once its record may have been
// removed (older than records are kept), finds none: whether it was done
// can no longer be known, for the record shown (saved again) as for one no
// longer shown (the form cleared for a new one), which is told so with
// where to look, never as not written. Nothing is sent.
void TstNVScrittura::scaduta_data()
{
    QTest::addColumn<int>("dopo");
    QTest::newRow("same deadline saved again") << int(StessoRecord);
    QTest::newRow("a new deadline typed") << int(NuovoRecord);
}

void TstNVScrittura::scaduta()
{
    QFETCH(int, dopo);
    Banco b;
    QVERIFY(b.prepara());
    QVERIFY(b.db.esegui("DELETE FROM scadenze"));
    b.scrittura.nuovoRecord();
    b.proxy.perdiRisposta("SET esito");
    QCOMPARE(b.salva(bolletta), Verdetto::ignota);
    prossimaAzione();
    const QDateTime poi = NVTempo::adesso().addDays(NVEsito::giorniRegistro);
    NVTempo::imposta([poi] { return poi; });
    const auto ripristina = qScopeGuard([] { NVTempo::imposta({}); });
    if (dopo == StessoRecord) {
        QCOMPARE(b.salva(bolletta), Verdetto::scaduta);
    } else {
        b.scrittura.nuovoRecord();
        const QList<NVScrittura::Avviso> avvisi = b.scrittura.regola(b.imp);
        QCOMPARE(avvisi.size(), 1);
        QCOMPARE(avvisi.first().verdetto, Verdetto::scaduta);
        QCOMPARE(avvisi.first().testo,
                 QString("La scadenza «Bolletta luce» del 15/12/2026: non si può più sapere se è stata salvata, il "
                         "salvataggio rimasto senza risposta è troppo vecchio.\nPer saperlo apri l'elenco delle "
                         "scadenze (Visualizza → Scadenze) e guarda se c'è, con i dati che avevi scritto."));
        QVERIFY(!b.scrittura.haAltreSospese());
    }
    QCOMPARE(b.invii, 1);
    QVERIFY(!b.scrittura.isSospesa());
    QCOMPARE(b.db.valore("SELECT COUNT(*) FROM scadenze"), QString("0"));
}

// A write sent again as it was (a sale, a reservation: no content to
// compare) is not sent when its earlier attempt has just been found done;
// found done at an earlier action and told then, it is no reason not to
// send the next one of the same record (the piece returned and sold again).
void TstNVScrittura::stessaScritturaDopo()
{
    Banco b;
    QVERIFY(b.prepara());
    b.scrittura.nuovoRecord("1", "caricata");
    b.proxy.perdiRisposta("UPDATE scadenze");
    QCOMPARE(b.modifica("Affitto di marzo"), Verdetto::ignota);
    prossimaAzione();
    QCOMPARE(b.scrittura.precedente(b.imp), Verdetto::giaScritta);
    QCOMPARE(b.modifica("Affitto di maggio"), Verdetto::scritta);
    QCOMPARE(b.invii, 2);
    QCOMPARE(b.db.righe("SELECT descrizione FROM scadenze"), QStringList{"Affitto di maggio"});
    QCOMPARE(b.registrati(), QString("2"));
}

QTEST_GUILESS_MAIN(TstNVScrittura)
#include "tst_nvscrittura.moc"
