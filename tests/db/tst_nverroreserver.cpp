/*
 * Pins down two static calls of NVErroreServer with tables of server error numbers: the Italian
 * sentence that motivoCollegamento builds for a failed connection, and the yes or no of
 * interrotta. Qt Test runs a test slot once for each row its _data slot added, and QFETCH reads
 * that row's columns by name. The rows hold only numbers, flags and finished sentences, and no
 * connection is set up.
 */
#include "NVErroreServer.h"

#include <QTest>

// What the connection settings dialog says of a failed connection: the
// failure in Italian, named by the server's error number, never its text.
class TstNVErroreServer : public QObject
{
    Q_OBJECT

private slots:
    // Qt pairs a test with its table by name, the test's own plus "_data": rename both or the test
    // finds no columns to fetch.
    void connectionReasons_data();
    void connectionReasons();
    void endedOnTheServer_data();
    void endedOnTheServer();
};

void TstNVErroreServer::connectionReasons_data()
{
    QTest::addColumn<uint>("codice");
    // The number alone does not settle the sentence: 2003 is a refusal when this is false and a
    // silent server when it is true, and 2013 splits the same way.
    QTest::addColumn<bool>("senzaRisposta");
    QTest::addColumn<QString>("motivo");
    // Address and port here must match the ones connectionReasons() passes, as must the user and
    // database names in the rows below.
    const QString rifiuta = "il server 10.0.0.5 rifiuta il collegamento sulla porta 3307: controlla la porta e che il "
                            "server del database sia avviato";
    const QString tace = "il server 10.0.0.5 non risponde sulla porta 3307: controlla l'indirizzo, la porta e la rete";
    QTest::newRow("refused") << 2003u << false << rifiuta;
    QTest::newRow("refused, local socket") << 2002u << false << rifiuta;
    QTest::newRow("no answer") << 2003u << true << tace;
    QTest::newRow("no answer to the greeting") << 2013u << true << tace;
    QTest::newRow("greeting broken off") << 2013u << false
                                         << "il collegamento con il server 10.0.0.5 sulla porta 3307 si è interrotto: "
                                            "controlla che su quella porta ci sia il server del database";
    QTest::newRow("unknown host") << 2005u << false
                                  << "l'indirizzo del server \"10.0.0.5\" non esiste: controlla di averlo scritto bene";
    QTest::newRow("wrong password") << 1045u << false
                                    << "il server rifiuta l'utente \"cassa\" con questa password: controlla utente e "
                                       "password";
    QTest::newRow("no rights on the database")
        << 1044u << false << "l'utente \"cassa\" non ha i permessi sul database \"negozio\"";
    QTest::newRow("database missing") << 1049u << false << "il database \"negozio\" non esiste sul server";
    QTest::newRow("this computer not allowed")
        << 1130u << false << "il server non accetta collegamenti da questo computer per l'utente \"cassa\"";
    // A number without a sentence of its own is put into the text, here 1064, and the user is sent
    // to the log.
    QTest::newRow("anything else") << 1064u << false
                                   << "il server ha dato l'errore 1064; i dettagli sono nel registro del programma";
}

void TstNVErroreServer::connectionReasons()
{
    QFETCH(uint, codice);
    QFETCH(bool, senzaRisposta);
    QFETCH(QString, motivo);
    QCOMPARE(NVErroreServer::motivoCollegamento(codice, senzaRisposta, "10.0.0.5", "3307", "cassa", "negozio"), motivo);
}

// A statement the server ended, which answered, is told apart from a link
// or a server gone silent.
void TstNVErroreServer::endedOnTheServer_data()
{
    QTest::addColumn<uint>("codice");
    QTest::addColumn<bool>("interrotta");
    QTest::newRow("session killed") << 1927u << true;
    QTest::newRow("statement killed") << 1317u << true;
    QTest::newRow("server shutting down") << 1053u << true;
    QTest::newRow("connection lost") << 2013u << false;
    QTest::newRow("server gone away") << 2006u << false;
    // The server does answer with 1205, yet a wait that ran out is not counted as a statement it
    // ended.
    QTest::newRow("lock wait timeout") << 1205u << false;
}

void TstNVErroreServer::endedOnTheServer()
{
    QFETCH(uint, codice);
    QFETCH(bool, interrotta);
    QCOMPARE(NVErroreServer::interrotta(codice), interrotta);
}

QTEST_GUILESS_MAIN(TstNVErroreServer)
#include "tst_nverroreserver.moc"
