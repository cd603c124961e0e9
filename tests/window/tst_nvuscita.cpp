/*
 * Loses the server's answer to a COMMIT on purpose, quits, starts again and compares what the user
 * is told each time. The program reaches the database through an NVProxy that can drop an answer,
 * fall silent and resume. One data-driven test takes three kinds of record through the same steps,
 * and a Record supplies the table, wording and count query that differ. An NVPostazione stands for
 * one run of the program, so replacing it is the next start.
 */
#include "FintoModale.h"
#include "NVAzienda.h"
#include "NVDialogIndirReso.h"
#include "NVFattura.h"
#include "NVPostazione.h"
#include "NVProxy.h"
#include "NVRiserva.h"
#include "NVScrittura.h"
#include "NVSospese.h"
#include "NVSospeseConservate.h"
#include "NVTempo.h"
#include "NVTestDb.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <memory>

// A new invoice's, a new return address's or the company's first save whose
// answer was lost, then the user quits: the outcome is looked up and told at
// exit; when the server cannot tell it then, the user is told where to check
// it, and the next start tells it, as the record stands then.

namespace {

// The invoice's description carries this day, as 14/12/2026, so the two must change together.
const QDateTime ora(QDate(2026, 12, 14), QTime(10, 0, 0));
const QString domandaUscita = "Vuoi veramente uscire dal programma?";
const QString uscita =
    "Prima dell'uscita il programma ha controllato i salvataggi rimasti senza risposta del server.\n\n";
const QString inizio = "All'ultima uscita dal programma alcuni salvataggi erano rimasti senza risposta del server. "
                       "Ecco cosa risulta ora.\n\n";

// The record saved: a new invoice, a new return address (of no name), the
// company typed at the first start.
enum Modulo { Fattura, Indirizzo, Azienda };

struct Record {
    QString tabella;
    QString descrizione;
    // Picks the ending of the Italian participle: "salvata" when true, "salvato" when false.
    bool femminile;
    QString dove;         // where the user is told to look for it
    QByteArray conteggio; // its rows
};

Record record(Modulo m)
{
    // No default, so a compiler can warn of a value left out. The invoice breaks out to the return
    // at the end, which gives every path a result.
    switch (m) {
    case Fattura:
        break;
    case Indirizzo:
        return {"indirizzi_reso", "L'indirizzo per il reso «Via Po 1»", false,
                "la scheda del fornitore (Visualizza → Fornitori)",
                "SELECT COUNT(*) FROM indirizzi_reso WHERE indirizzo='Via Po 1'"};
    case Azienda:
        return {"aziende", "L'azienda «Calzature Bianchi»", true,
                "i dati della tua azienda (Visualizza → Dati tua azienda)",
                "SELECT COUNT(*) FROM aziende WHERE nome='Calzature Bianchi'"};
    }
    return {"fatture", "La fattura n. 6 del 14/12/2026", true, "l'elenco delle fatture (Visualizza → Fatture)",
            "SELECT COUNT(*) FROM fatture WHERE numero=6"};
}

// For the company this gives "L'azienda «Calzature Bianchi» risulta salvata.", the whole sentence
// expected both at exit and at the next start.
QString salvata(const Record& r)
{
    return r.descrizione + (r.femminile ? " risulta salvata." : " risulta salvato.");
}

QList<NVScrittura::Sospesa> conservate(const NVTestDb& db, int porta)
{
    NVImpostazioni imp = db.impostazioni();
    // The program ran with the proxy's port in its settings, so the pending saves are read with
    // that port and not the server's own.
    imp.serverPort = QByteArray::number(porta);
    return NVSospeseConservate::leggi(imp);
}

} // namespace

class TstNVUscita : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around each data row, and cleanup also after a failed one, so
    // the fixed clock does not outlast its row.
    void init()
    {
        NVTempo::imposta([] { return ora; });
    }
    void cleanup() { NVTempo::imposta({}); }
    void salvataggioSospeso_data();
    void salvataggioSospeso();
};

void TstNVUscita::salvataggioSospeso_data()
{
    QTest::addColumn<int>("modulo");
    // "muto" silences the proxy before the exit; "chiusa" quits by closing the window instead of
    // calling Esci().
    QTest::addColumn<bool>("muto");
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<QByteArray>("altrove"); // another workstation's, before the next start
    QTest::addColumn<QString>("avvio");      // what the next start tells of the record
    const QString fattura = record(Fattura).descrizione;
    // When the server answers at exit the outcome is told there, so nothing is expected at the
    // next start and avvio stays empty.
    QTest::newRow("&Esci, server answers at exit") << int(Fattura) << false << false << QByteArray() << QString();
    QTest::newRow("window closed, server answers at exit")
        << int(Fattura) << false << true << QByteArray() << QString();
    QTest::newRow("&Esci, server silent at exit, answers at the next start")
        << int(Fattura) << true << false << QByteArray() << salvata(record(Fattura));
    QTest::newRow("&Esci, server silent at exit, the invoice deleted elsewhere before the next start")
        << int(Fattura) << true << false << QByteArray("DELETE FROM fatture WHERE numero=6")
        << fattura + " risulta salvata, ma poi è stata cancellata.\nSe serve ancora, va inserita di nuovo.";
    QTest::newRow("&Esci, server silent at exit, the invoice edited elsewhere before the next start")
        << int(Fattura) << true << false
        << QByteArray("UPDATE fatture SET note='Consegnata', esito='altra' WHERE numero=6")
        << fattura + " risulta salvata, ma poi è stata modificata: è salvata com'è stata lasciata.";
    for (const auto& [m, nome] : {std::pair{Indirizzo, "return address"}, std::pair{Azienda, "company"}}) {
        QTest::addRow("%s, &Esci, server answers at exit", nome)
            << int(m) << false << false << QByteArray() << QString();
        QTest::addRow("%s, &Esci, server silent at exit, answers at the next start", nome)
            << int(m) << true << false << QByteArray() << salvata(record(m));
    }
    QTest::newRow("return address, &Esci, server silent at exit, edited elsewhere before the next start")
        << int(Indirizzo) << true << false
        << QByteArray("UPDATE indirizzi_reso SET tel='011', esito='altra' WHERE indirizzo='Via Po 1'")
        << record(Indirizzo).descrizione +
               " risulta salvato, ma poi è stato modificato: è salvato com'è stato lasciato.";
}

void TstNVUscita::salvataggioSospeso()
{
    QFETCH(int, modulo);
    QFETCH(bool, muto);
    QFETCH(bool, chiusa);
    QFETCH(QByteArray, altrove);
    QFETCH(QString, avvio);
    const Modulo m = Modulo(modulo);
    const Record r = record(m);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    // Comes before the first NVPostazione, so that its connection already passes through the
    // proxy.
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    // The company's first save: a start that finds none asks for it.
    if (m == Azienda)
        QVERIFY(db.esegui("DELETE FROM aziende"));
    NVRiserva::svuota();
    FintoModale modale;
    auto p = std::make_unique<NVPostazione>(modale);
    // The invoice's button is the default; the other two branches replace it with that of their
    // own form.
    QAbstractButton* salva = p->fattura->pulsante;
    if (m == Fattura) {
        p->preparaFattura();
        modale.rispondi(QMessageBox::Yes);
    } else if (m == Indirizzo) {
        p->preparaIndirizzo("", "Via Po 1");
        salva = p->indirizzo->pulsante;
    } else {
        p->preparaAzienda("Calzature Bianchi");
        salva = p->azienda->pulsante;
    }
    // A check that fails inside a helper returns only from the helper, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    // Set up before the click: the server receives and carries out the COMMIT, but the program
    // never hears of it.
    proxy.perdiRisposta("COMMIT");
    modale.attendiErrore();
    salva->click();
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(),
             QString("Il server del database ha ricevuto il salvataggio ma non ha risposto: non si sa ancora se è "
                     "stato eseguito.\nQuando il server risponde di nuovo, salva ancora: il programma controlla se il "
                     "salvataggio precedente è avvenuto e in quel caso non lo ripete."));
    // The row is there although the program reported no answer: this is the doubt that the exit
    // has to settle.
    QCOMPARE(db.valore(r.conteggio), QString("1"));
    // Lets events left by the failed save run before the proxy falls silent and the boxes are
    // cleared.
    QCoreApplication::processEvents();

    if (muto)
        proxy.silenzia();
    modale.svuota();
    // Answers the question whether to quit; the outcome comes in a second box.
    modale.rispondi(QMessageBox::Yes);
    if (chiusa)
        p->finestra.close();
    else
        p->finestra.Esci();
    // With a silent server the address gives "...«Via Po 1»: non si sa ancora se è stato salvato,
    // il server non ha risposto in tempo." and then where to look; otherwise it is the plain
    // sentence of salvata().
    const QString detto =
        muto ? r.descrizione +
                   (r.femminile ? ": non si sa ancora se è stata salvata" : ": non si sa ancora se è stato salvato") +
                   ", il server non ha risposto in tempo.\nPer saperlo apri " + r.dove +
                   " e guarda se c'è, con i dati che avevi scritto. Il programma lo controlla di nuovo al prossimo "
                   "avvio."
             : salvata(r);
    // Exactly these two boxes in this order: one more, or the outcome before the question, fails.
    QCOMPARE(modale.testi(), QStringList({domandaUscita, uscita + detto}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(modale.ultimo().icona, QMessageBox::Warning);
    QCOMPARE(p->finestra.isVisible(), !chiusa);
    const QList<NVScrittura::Sospesa> kept = conservate(db, proxy.porta());
    // A save whose outcome was told is not kept; one still in doubt is, with the table and
    // description needed to tell it later.
    QCOMPARE(kept.size(), muto ? 1 : 0);
    if (muto) {
        QCOMPARE(kept[0].tabella, r.tabella);
        QCOMPARE(kept[0].descrizione.testo, r.descrizione);
    }
    // The first run must end here: the assignment below builds the new NVPostazione before it
    // destroys the old one, so without this the two would overlap.
    p.reset();

    // The next start tells what the earlier run could not, once, as the
    // record stands now; a company found saved is not asked for again.
    if (!altrove.isEmpty())
        QVERIFY(db.esegui(altrove));
    // Must come before the new start, whose constructor already looks up the pending save and
    // shows the box.
    proxy.riprendi();
    modale.svuota();
    p = std::make_unique<NVPostazione>(modale);
    // For the unchanged invoice the single text is inizio followed by "La fattura n. 6 del
    // 14/12/2026 risulta salvata."; if the exit had told it, no box comes up.
    QCOMPARE(modale.testi(), muto ? QStringList{inizio + avvio} : QStringList());
    // With the file gone, a further start has nothing to tell again.
    QVERIFY(!QFile::exists(QString::fromLatin1(NVSospeseConservate::nomeFile)));
    // Still one row: neither the exit nor the new start repeats the save, and a record deleted
    // elsewhere is not put back.
    QCOMPARE(db.valore(r.conteggio), QString(altrove.startsWith("DELETE") ? "0" : "1"));
    QCOMPARE(p->azienda->isVisible(), false);
}

QTEST_MAIN(TstNVUscita)
#include "tst_nvuscita.moc"
