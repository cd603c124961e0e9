#include "FintoModale.h"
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

// A new invoice's save whose answer was lost, then the user quits: the
// outcome is looked up and told at exit; when the server cannot tell it
// then, the user is told where to check it, and the next start tells it,
// as the invoice stands then.

namespace {

const QDateTime ora(QDate(2026, 12, 14), QTime(10, 0, 0));
const QString domandaUscita = "Vuoi veramente uscire dal programma?";
const QString fattura = "La fattura n. 6 del 14/12/2026";
const QString uscita =
    "Prima dell'uscita il programma ha controllato i salvataggi rimasti senza risposta del server.\n\n";
const QString inizio = "All'ultima uscita dal programma alcuni salvataggi erano rimasti senza risposta del server. "
                       "Ecco cosa risulta ora.\n\n";

QList<NVScrittura::Sospesa> conservate(const NVTestDb& db, int porta)
{
    NVImpostazioni imp = db.impostazioni();
    imp.serverPort = QByteArray::number(porta);
    return NVSospeseConservate::leggi(imp);
}

} // namespace

class TstNVUscita : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        NVTempo::imposta([] { return ora; });
    }
    void cleanup() { NVTempo::imposta({}); }
    void fatturaSospesa_data();
    void fatturaSospesa();
};

void TstNVUscita::fatturaSospesa_data()
{
    QTest::addColumn<bool>("muto");
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<QByteArray>("altrove"); // another workstation's, before the next start
    QTest::addColumn<QString>("avvio");      // what the next start tells of the invoice
    const QString salvata = fattura + " risulta salvata.";
    QTest::newRow("&Esci, server answers at exit") << false << false << QByteArray() << QString();
    QTest::newRow("window closed, server answers at exit") << false << true << QByteArray() << QString();
    QTest::newRow("&Esci, server silent at exit, answers at the next start")
        << true << false << QByteArray() << salvata;
    QTest::newRow("&Esci, server silent at exit, the invoice deleted elsewhere before the next start")
        << true << false << QByteArray("DELETE FROM fatture WHERE numero=6")
        << fattura + " risulta salvata, ma poi un'altra postazione l'ha cancellata.\nSe serve ancora, va inserita "
                     "di nuovo.";
    QTest::newRow("&Esci, server silent at exit, the invoice edited elsewhere before the next start")
        << true << false << QByteArray("UPDATE fatture SET note='Consegnata', esito='altra' WHERE numero=6")
        << fattura + " risulta salvata, ma poi un'altra postazione l'ha modificata: è salvata come l'ha lasciata "
                     "quella postazione.";
}

void TstNVUscita::fatturaSospesa()
{
    QFETCH(bool, muto);
    QFETCH(bool, chiusa);
    QFETCH(QByteArray, altrove);
    QFETCH(QString, avvio);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    NVRiserva::svuota();
    FintoModale modale;
    auto p = std::make_unique<NVPostazione>(modale);
    p->preparaFattura();
    proxy.perdiRisposta("COMMIT");
    modale.attendiErrore();
    modale.rispondi(QMessageBox::Yes);
    p->fattura->pulsante->click();
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(),
             QString("Il server del database ha ricevuto il salvataggio ma non ha risposto: non si sa ancora se è "
                     "stato eseguito.\nQuando il server risponde di nuovo, salva ancora: il programma controlla se il "
                     "salvataggio precedente è avvenuto e in quel caso non lo ripete."));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture WHERE numero=6"), QString("1"));
    QCoreApplication::processEvents();

    if (muto)
        proxy.silenzia();
    modale.svuota();
    modale.rispondi(QMessageBox::Yes);
    if (chiusa)
        p->finestra.close();
    else
        p->finestra.Esci();
    const QString detto =
        muto ? QString(fattura +
                       ": non si sa ancora se è stata salvata, il server non ha risposto in tempo.\nPer saperlo "
                       "apri l'elenco delle fatture (Visualizza → Fatture) e guarda se c'è, con i dati che avevi "
                       "scritto. Il programma lo controlla di nuovo al prossimo avvio.")
             : QString(fattura + " risulta salvata.");
    QCOMPARE(modale.testi(), QStringList({domandaUscita, uscita + detto}));
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCOMPARE(modale.ultimo().icona, QMessageBox::Warning);
    QCOMPARE(p->finestra.isVisible(), !chiusa);
    const QList<NVScrittura::Sospesa> kept = conservate(db, proxy.porta());
    QCOMPARE(kept.size(), muto ? 1 : 0);
    if (muto) {
        QCOMPARE(kept[0].tabella, QString("fatture"));
        QCOMPARE(kept[0].descrizione.testo, fattura);
    }
    p.reset();

    // The next start tells what the earlier run could not, once, as the
    // invoice stands now.
    if (!altrove.isEmpty())
        QVERIFY(db.esegui(altrove));
    proxy.riprendi();
    modale.svuota();
    p = std::make_unique<NVPostazione>(modale);
    QCOMPARE(modale.testi(), muto ? QStringList{inizio + avvio} : QStringList());
    QVERIFY(!QFile::exists(QString::fromLatin1(NVSospeseConservate::nomeFile)));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM fatture WHERE numero=6"),
             QString(altrove.startsWith("DELETE") ? "0" : "1"));
}

QTEST_MAIN(TstNVUscita)
#include "tst_nvuscita.moc"
