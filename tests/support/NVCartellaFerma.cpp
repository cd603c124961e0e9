/*
 * Supplies the two hooks, one for folder calls and one for writes, that make a work hang inside
 * trattieni(). Each hook holds a shared_ptr to the same state, so its atomics serve the test and
 * the work's threads alike, and the reference count tells when the work is over.
 */
#include "NVCartellaFerma.h"

#include "NVTestAiuti.h"

#include <QFile>
#include <QTest>
#include <thread>

NVCartellaFerma::NVCartellaFerma(const QString& cartella, std::optional<NVInDisparte::Passo> d,
                                 std::chrono::milliseconds r)
    : percorso(QFile::encodeName(cartella).toStdString()), da(d), rilascio(r)
{
}

void NVCartellaFerma::trattieni()
{
    if (!ferma)
        return;
    ++trattenute;
    const auto fine = std::chrono::steady_clock::now() + rilascio;
    while (ferma && std::chrono::steady_clock::now() < fine)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Still true here means the time ran out: exchange() lets one thread alone record it, while a
    // release by the test leaves `rilasciata` false.
    if (ferma.exchange(false))
        rilasciata = true;
}

NVCartella::Varco NVCartellaFerma::varco(const std::shared_ptr<NVCartellaFerma>& cartella)
{
    return [cartella](NVInDisparte::Passo passo, const std::string& percorso) {
        const std::string& c = cartella->percorso;
        // The added slash keeps out siblings: for "/a/b", "/a/b/c" matches and "/a/bc" does not.
        if (percorso != c && percorso.rfind(c + "/", 0) != 0)
            return;
        if (!cartella->iniziata && cartella->da && passo != *cartella->da)
            return;
        cartella->iniziata = true;
        cartella->trattieni();
    };
}

NVCartella::Scrittore NVCartellaFerma::scrittore(const std::shared_ptr<NVCartellaFerma>& cartella, int liberi)
{
    return [cartella, liberi](int file, const char* dati, qint64 quanti) {
        // With `liberi` 2 the counter reads 0 and 1 for the writes let through, and the third
        // hangs.
        if (cartella->scritture++ >= liberi)
            cartella->trattieni();
        return NVCartella::scrivi(file, dati, quanti);
    };
}

bool NVCartellaFerma::lasciata(const std::shared_ptr<NVCartellaFerma>& cartella)
{
    return QTest::qWaitFor([&cartella] { return cartella.use_count() == 1; }, NVTest::limiteEvento);
}
