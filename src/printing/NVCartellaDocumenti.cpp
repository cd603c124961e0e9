#include "NVCartellaDocumenti.h"

#include "NVFileDocumento.h"
#include "NVParziale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Fine = NVCartellaDocumenti::Fine;
using Passo = NVInDisparte::Passo;

constexpr char inizioTemporaneo[] = "norvel-stampa-";
constexpr char fineTemporaneo[] = ".pdf";
// A part beside its final name: "<nome>.pdf.XXXXXX.part".
constexpr char finePdf[] = ".pdf.";
constexpr char finePart[] = ".part";
constexpr std::size_t codaPart = 12; // ".XXXXXX.part"
// How much room a write must find for the folder not to be taken for full.
constexpr off_t provaSpazio = 4 << 20;
// What a printout's works are part of, for the log (NVInDisparte::avvia).
constexpr char opera[] = "stampa";

// The mask of the process's new files, read without changing it.
mode_t maschera()
{
    mode_t valore = 022;
    if (FILE* stato = std::fopen("/proc/self/status", "re")) {
        char riga[256];
        unsigned int letta = 0;
        while (std::fgets(riga, sizeof riga, stato))
            if (std::sscanf(riga, "Umask: %o", &letta) == 1)
                valore = static_cast<mode_t>(letta);
        std::fclose(stato);
    }
    return valore;
}

// A part that printouts of an ended program left in the folder.
bool parteNostra(const std::string& nome)
{
    if (nome.size() <= codaPart + 4)
        return false;
    const std::string inizio = nome.substr(0, nome.size() - codaPart + 1);
    return inizio.size() >= 5 && inizio.compare(inizio.size() - 5, 5, finePdf) == 0 &&
           NVParziale::nomeDi(nome, inizio, finePart);
}

// A work on the folder, shared by both threads as a backup's is: the
// work's thread alone writes its outcome, before the work is over, and the
// window's thread reads it only then.
struct Lavoro {
    std::string cartella;
    std::string nome;
    bool scelto = false;
    NVInDisparte lavoro;
    int sorgente = -1;
    qint64 totale = 0;
    mode_t permessi = 0644;
    NVCartella::Scrittore scrittore;
    Fine fine = Fine::fallita;
    int errore = 0;
    std::string preso;

    Lavoro(const QString& c, const QString& n, const NVInDisparte::Varco& varco)
        : cartella(NVCartella::percorsoDi(c)), nome(NVCartella::percorsoDi(n)), lavoro({cartella}, varco)
    {
    }
    Lavoro(const Lavoro&) = delete;
    Lavoro& operator=(const Lavoro&) = delete;
    ~Lavoro()
    {
        if (sorgente >= 0)
            ::close(sorgente);
    }
    Fine fallita()
    {
        errore = errno;
        return NVCartellaDocumenti::spazioFinito(errore) ? Fine::piena : Fine::fallita;
    }
};

// Runs `passi` on `lavoro` in a thread of its own, the event loop turning
// until it is over; the outcome of a wait that did not see it over.
template <typename Passi>
std::optional<NVCartellaDocumenti::Esito> inDisparte(const std::shared_ptr<Lavoro>& lavoro, Passi passi,
                                                     const NVCartella::Sorveglianza& sorveglianza,
                                                     const std::function<void()>& ogniGiro)
{
    const NVInDisparte::Fine fine = NVInDisparte::esegui(
        opera, lavoro, [passi](Lavoro& l) { l.fine = passi(l); }, sorveglianza, ogniGiro);
    const QString cartella = lavoro->lavoro.cartellaFerma();
    switch (fine) {
    case NVInDisparte::Fine::finita:
        return std::nullopt;
    case NVInDisparte::Fine::annullata:
        return NVCartellaDocumenti::Esito{Fine::annullato, QString(), QString(), QString()};
    case NVInDisparte::Fine::muta:
        return NVCartellaDocumenti::Esito{Fine::muta, cartella, QString(), QStringLiteral("la cartella non risponde")};
    case NVInDisparte::Fine::incerta:
        return NVCartellaDocumenti::Esito{
            Fine::incerta, cartella, QString(),
            QStringLiteral("la cartella non ha risposto mentre il file prendeva il nome")};
    case NVInDisparte::Fine::nonAvviata:
        break;
    }
    return NVCartellaDocumenti::Esito{Fine::nonAvviata, QString(), QString(),
                                      QStringLiteral("il sistema non ha avviato il thread")};
}

// The outcome the work's thread wrote.
NVCartellaDocumenti::Esito esitoDi(const Lavoro& l)
{
    const QString cartella = QFile::decodeName(l.cartella.c_str());
    if (l.fine == Fine::fatto)
        return {Fine::fatto, QString(), QFile::decodeName(l.preso.c_str()), QString()};
    if (l.fine == Fine::annullato)
        return {Fine::annullato, QString(), QString(), QString()};
    return {l.fine, cartella, QString(), QString::fromLocal8Bit(std::strerror(l.errore))};
}

Fine preparaDaSola(Lavoro& l)
{
    NVInDisparte& d = l.lavoro;
    if (!d.chiama(0, Passo::crea, l.cartella, [&l] { return NVCartella::creaCartella(l.cartella); }))
        return l.fallita();
    if (d.fermata())
        return Fine::annullato;
    l.preso = d.chiama(0, Passo::guarda, l.cartella, [&l] { return NVFileDocumento::primoLibero(l.cartella, l.nome); });
    return Fine::fatto;
}

// The copy, on the device, takes its name: the first free one, never in place
// of a file, even one that appears meanwhile; or the one the user chose.
Fine daiNome(Lavoro& l, NVParziale& parte)
{
    NVInDisparte& d = l.lavoro;
    if (l.scelto) {
        const std::string finale = l.cartella + '/' + l.nome;
        if (!d.chiama(0, Passo::colloca, finale, [&] { return parte.rinomina(finale); }))
            return l.fallita();
        l.preso = finale;
        return Fine::fatto;
    }
    for (int prova = 0; prova < 100; ++prova) {
        const std::string finale =
            d.chiama(0, Passo::guarda, l.cartella, [&l] { return NVFileDocumento::primoLibero(l.cartella, l.nome); });
        if (d.chiama(0, Passo::colloca, finale, [&] { return parte.colloca(finale); })) {
            l.preso = finale;
            return Fine::fatto;
        }
        if (errno == ENOTSUP) {
            l.errore = errno;
            return Fine::sostituirebbe;
        }
        if (errno != EEXIST)
            return l.fallita();
    }
    return l.fallita();
}

Fine copia(Lavoro& l, NVParziale& parte)
{
    NVInDisparte& d = l.lavoro;
    ::fchmod(parte.file(), l.permessi);
    const NVCartella::Riversato riversato = NVCartella::riversa(d, l.sorgente, l.totale, parte.file(), l.scrittore);
    if (riversato == NVCartella::Riversato::fermato)
        return Fine::annullato;
    if (riversato != NVCartella::Riversato::fatto)
        return l.fallita();
    if (!d.definitiva())
        return Fine::annullato;
    return daiNome(l, parte);
}

// The work's thread, with the system's calls alone: it may outlive the
// window and, while a call hangs, the program's end. A part not named is
// gone before the window's thread hears the outcome.
Fine collocaDaSola(Lavoro& l)
{
    NVInDisparte& d = l.lavoro;
    if (!d.chiama(0, Passo::crea, l.cartella, [&l] { return NVCartella::creaCartella(l.cartella); }))
        return l.fallita();
    if (!d.fermata())
        d.chiama(0, Passo::elenca, l.cartella, [&l] { NVParziale::rimuoviAbbandonati(l.cartella, parteNostra); });
    const std::string inizio = l.cartella + '/' + (l.scelto ? l.nome : l.nome + ".pdf") + '.';
    std::optional<NVParziale> parte;
    if (d.fermata())
        return Fine::annullato;
    d.chiama(0, Passo::crea, inizio, [&] { parte.emplace(inizio, finePart); });
    if (!parte->valido())
        return l.fallita();
    const Fine fine = copia(l, *parte);
    const int errore = errno;
    parte.reset();
    errno = errore;
    return fine;
}

} // namespace

NVCartellaDocumenti::Esito NVCartellaDocumenti::prepara(const QString& cartella, const QString& nome,
                                                        const NVCartella::Sorveglianza& sorveglianza)
{
    const auto lavoro =
        std::make_shared<Lavoro>(QDir(cartella).absolutePath(), NVFileDocumento::pulito(nome), sorveglianza.varco);
    if (const auto interrotta = inDisparte(lavoro, preparaDaSola, sorveglianza, [] {}))
        return *interrotta;
    return esitoDi(*lavoro);
}

NVCartellaDocumenti::Esito NVCartellaDocumenti::colloca(const QString& origine, const Destinazione& destinazione,
                                                        const NVCartella::Sorveglianza& sorveglianza,
                                                        const Avanzamento& avanzamento)
{
    const QString nome = destinazione.scelto ? destinazione.nome : NVFileDocumento::pulito(destinazione.nome);
    const auto lavoro = std::make_shared<Lavoro>(QDir(destinazione.cartella).absolutePath(), nome, sorveglianza.varco);
    lavoro->scelto = destinazione.scelto;
    lavoro->permessi = 0666 & ~maschera();
    lavoro->scrittore = sorveglianza.scrittore ? sorveglianza.scrittore : NVCartella::scrivi;
    lavoro->sorgente = ::open(QFile::encodeName(origine).constData(), O_RDONLY | O_CLOEXEC);
    struct stat dati = {};
    if (lavoro->sorgente < 0 || ::fstat(lavoro->sorgente, &dati) != 0)
        return {Fine::fallita, QFileInfo(origine).absolutePath(), QString(),
                QString::fromLocal8Bit(std::strerror(errno))};
    lavoro->totale = dati.st_size;
    qint64 detti = -1;
    const auto racconta = [&] {
        const qint64 copiati = lavoro->lavoro.fatti;
        if (copiati != detti && avanzamento)
            avanzamento(copiati, lavoro->totale);
        detti = copiati;
    };
    racconta();
    if (const auto interrotta = inDisparte(lavoro, collocaDaSola, sorveglianza, racconta))
        return *interrotta;
    racconta();
    return esitoDi(*lavoro);
}

std::unique_ptr<NVParziale> NVCartellaDocumenti::fileTemporaneo()
{
    const std::string cartella = NVCartella::percorsoDi(QDir::tempPath());
    NVParziale::rimuoviAbbandonati(
        cartella, [](const std::string& nome) { return NVParziale::nomeDi(nome, inizioTemporaneo, fineTemporaneo); });
    auto file = std::make_unique<NVParziale>(cartella + '/' + inizioTemporaneo, fineTemporaneo);
    return file->valido() ? std::move(file) : nullptr;
}

bool NVCartellaDocumenti::senzaSpazio(int file)
{
    const off_t fine = ::lseek(file, 0, SEEK_END);
    if (fine < 0)
        return false;
    const int esito = ::posix_fallocate(file, fine, provaSpazio);
    if (esito != 0)
        return spazioFinito(esito);
    [[maybe_unused]] const int tolto = ::ftruncate(file, fine);
    return false;
}

bool NVCartellaDocumenti::spazioFinito(int errore)
{
    return errore == ENOSPC || errore == EDQUOT || errore == EFBIG;
}
