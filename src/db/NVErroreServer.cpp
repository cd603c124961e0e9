#include "NVErroreServer.h"

namespace NVErroreServer {

bool connessionePersa(unsigned int codice)
{
    constexpr unsigned int spegnimento = 1053;
    constexpr unsigned int connessioneTerminata = 1927;
    return (codice >= 2000 && codice <= 2999) || codice == spegnimento || codice == connessioneTerminata;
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

} // namespace NVErroreServer
