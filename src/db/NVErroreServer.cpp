/*
 * Sorts the error numbers of the database server and of its client library into yes-or-no
 * questions, and turns a failed connection into a sentence for the user. The predicates are plain
 * comparisons that share no state, and one number may satisfy two of them: 1053 and 1927 count
 * both as a lost connection and as an interrupted statement. motivoCollegamento first matches the
 * numbers that have a text of their own, then asks connessionePersa, and leaves the choice among
 * the unreachable-server texts to irraggiungibile.
 */
#include "NVErroreServer.h"

#include <QCoreApplication>

namespace {

QString tr(const char* testo)
{
    return QCoreApplication::translate("NVErroreServer", testo);
}

// The client library's failures to reach a server.
constexpr unsigned int nessunSocket = 2002;
constexpr unsigned int nessunServer = 2003;
constexpr unsigned int serverSconosciuto = 2005;
// The server's refusals of a new session.
constexpr unsigned int databaseNegato = 1044;
constexpr unsigned int accessoNegato = 1045;
constexpr unsigned int databaseMancante = 1049;
constexpr unsigned int computerNonAmmesso = 1130;

// Reached or not: the server's address and port named.
QString irraggiungibile(unsigned int codice, bool senzaRisposta, const QString& server, const QString& porta)
{
    // Tested before the number: with senzaRisposta set, even 2003 is told as silence and not as a
    // refusal. Both values go in with one arg call, so a "%2" inside the address is not taken for
    // the port's place.
    if (senzaRisposta)
        return tr("il server %1 non risponde sulla porta %2: controlla l'indirizzo, la porta e la rete")
            .arg(server, porta);
    if (codice == nessunSocket || codice == nessunServer)
        return tr("il server %1 rifiuta il collegamento sulla porta %2: controlla la porta e che il server del "
                  "database sia avviato")
            .arg(server, porta);
    // Left here are the other numbers connessionePersa accepts, 1053 for instance; 2005 was
    // answered by the caller.
    return tr("il collegamento con il server %1 sulla porta %2 si è interrotto: controlla che su quella porta ci sia "
              "il server del database")
        .arg(server, porta);
}

} // namespace

namespace NVErroreServer {

bool connessionePersa(unsigned int codice)
{
    constexpr unsigned int spegnimento = 1053;
    constexpr unsigned int connessioneTerminata = 1927;
    return (codice >= 2000 && codice <= 2999) || codice == spegnimento || codice == connessioneTerminata;
}

bool interrotta(unsigned int codice)
{
    constexpr unsigned int spegnimento = 1053;
    constexpr unsigned int istruzioneInterrotta = 1317;
    constexpr unsigned int connessioneTerminata = 1927;
    // 1317 ends the statement and not the link, so it counts here but not in connessionePersa.
    return codice == spegnimento || codice == istruzioneInterrotta || codice == connessioneTerminata;
}

bool archivioOccupato(unsigned int codice)
{
    constexpr unsigned int attesaBlocco = 1205;
    constexpr unsigned int stallo = 1213;
    return codice == attesaBlocco || codice == stallo;
}

bool serverPieno(unsigned int codice)
{
    constexpr unsigned int troppeConnessioni = 1040;
    constexpr unsigned int troppeConnessioniUtente = 1203;
    constexpr unsigned int limiteUtente = 1226;
    return codice == troppeConnessioni || codice == troppeConnessioniUtente || codice == limiteUtente;
}

bool utenteBloccato(unsigned int codice)
{
    constexpr unsigned int accountBloccato = 4151;
    return codice == accountBloccato;
}

QString messaggioUtenteBloccato()
{
    return tr("L'utente del programma è bloccato sul server del database, come durante il ripristino di una copia "
              "di sicurezza.\nRiprova quando il ripristino è finito; se nessun ripristino è in corso, chiedi "
              "all'amministratore del server di sbloccarlo.");
}

QString motivoCollegamento(unsigned int codice, bool senzaRisposta, const QString& server, const QString& porta,
                           const QString& utente, const QString& database)
{
    // 2005 has to be caught before the test below: it lies between 2000 and 2999, so
    // connessionePersa would accept it and the user would read of an interrupted link instead of a
    // wrong address.
    switch (codice) {
    case serverSconosciuto:
        return tr("l'indirizzo del server \"%1\" non esiste: controlla di averlo scritto bene").arg(server);
    case accessoNegato:
        return tr("il server rifiuta l'utente \"%1\" con questa password: controlla utente e password").arg(utente);
    case databaseNegato:
        return tr("l'utente \"%1\" non ha i permessi sul database \"%2\"").arg(utente, database);
    case databaseMancante:
        return tr("il database \"%1\" non esiste sul server").arg(database);
    case computerNonAmmesso:
        return tr("il server non accetta collegamenti da questo computer per l'utente \"%1\"").arg(utente);
    default:
        break;
    }
    if (connessionePersa(codice))
        return irraggiungibile(codice, senzaRisposta, server, porta);
    // Numbers that nothing above claims, 1040 or 4151 for example, are shown bare; the words for a
    // locked account come from utenteBloccato and messaggioUtenteBloccato.
    return tr("il server ha dato l'errore %1; i dettagli sono nel registro del programma").arg(codice);
}

} // namespace NVErroreServer
