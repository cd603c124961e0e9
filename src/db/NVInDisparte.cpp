/*
 * Runs work on folders in a detached thread while the window's thread looks at it on a timer from
 * a nested event loop. The two meet through atomics: the work publishes the call it is in and when
 * that began, and the phase settles who wins when a stop and the final step compete. Each look
 * turns these into an outcome or lets the wait go on.
 */
#include "NVInDisparte.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// How often the window's thread looks at a work.
constexpr int intervalloControllo = 100;

} // namespace

NVInDisparte::NVInDisparte(std::vector<std::string> nomi, Varco v) : cartelle(std::move(nomi)), varco(std::move(v)) {}

NVInDisparte::Segno::Segno(NVInDisparte& l, int cartella, bool lunga) : lavoro(l)
{
    // Folder and kind are stored before the start time, since a nonzero start is what tells the
    // other thread that a call is under way.
    lavoro.cartellaInUso = cartella;
    lavoro.chiamataLunga = lunga;
    // At least 1, as zero stands for no call.
    lavoro.inizioChiamata = std::max<Orologio::rep>(Orologio::now().time_since_epoch().count(), 1);
}

NVInDisparte::Segno::~Segno()
{
    // The folder's index is left in place, so cartellaFerma can still name it afterwards.
    lavoro.inizioChiamata = 0;
}

bool NVInDisparte::definitiva()
{
    // Leaves inCorso in one atomic step, as ferma does, so only one of them can succeed. The
    // expected value is a local because a failed exchange overwrites it.
    int attesa = inCorso;
    return fase.compare_exchange_strong(attesa, definitivo);
}

bool NVInDisparte::ferma()
{
    int attesa = inCorso;
    return fase.compare_exchange_strong(attesa, annullata);
}

NVInDisparte::Orologio::duration NVInDisparte::inAttesa() const
{
    // Read once: the work may zero it between the test and the subtraction.
    const Orologio::rep inizio = inizioChiamata;
    if (inizio == 0)
        return Orologio::duration::zero();
    return Orologio::now() - Orologio::time_point(Orologio::duration(inizio));
}

QString NVInDisparte::cartellaFerma() const
{
    const int i = cartellaInUso;
    return i >= 0 && i < static_cast<int>(cartelle.size()) ? QFile::decodeName(cartelle[i].c_str()) : QString();
}

QString NVInDisparte::nonRisponde(const QString& cartella)
{
    return QCoreApplication::translate("NVInDisparte",
                                       "La cartella «%1» non risponde: controlla che sia raggiungibile e riprova.")
        .arg(cartella);
}

bool NVInDisparte::avvia(const char* opera, std::function<void()> lavoro)
{
    try {
        // Nobody joins the thread, so the function must own whatever it uses.
        std::thread(std::move(lavoro)).detach();
        return true;
    } catch (const std::system_error& e) {
        if (opera)
            qWarning().noquote() << QStringLiteral("Norvel: %1 non riuscita: %2")
                                        .arg(QString::fromUtf8(opera), QString::fromLocal8Bit(e.what()));
        return false;
    }
}

NVInDisparte::Fine NVInDisparte::attendi(const Attesa& attesa, const std::function<void()>& ogniGiro)
{
    std::optional<Orologio::time_point> richiesta;
    std::optional<Fine> fine;
    bool detto = false;
    QEventLoop ciclo;
    QTimer controllo;
    QObject::connect(&controllo, &QTimer::timeout, [&] {
        ogniGiro();
        fine = esito(attesa, richiesta);
        // A slow long call is reported but does not end the wait; `detto` keeps the report to the
        // moments when the state changes.
        const bool tace = !fine && lunga() && inAttesa() >= std::chrono::milliseconds(attesa.limiteMs);
        if (tace != detto && attesa.silenzio)
            attesa.silenzio(tace ? cartellaFerma() : QString());
        detto = tace;
        if (fine)
            ciclo.quit();
    });
    controllo.start(intervalloControllo);
    ciclo.exec();
    if (fine)
        return *fine;
    ferma(); // the program's end ended the loop
    return rifiutata(Fine::annullata);
}

std::optional<NVInDisparte::Fine> NVInDisparte::esito(const Attesa& attesa,
                                                      std::optional<Orologio::time_point>& richiesta)
{
    // Tested first, so a work already over counts as finished even if a stop arrives at the same
    // look.
    if (fase == finita)
        return Fine::finita;
    if (!richiesta && attesa.annullato && attesa.annullato()) {
        if (ferma())
            return Fine::annullata;
        // The stop came too late to be taken. Its time is noted once, and later looks give the
        // work 300 ms from here to finish before the outcome is uncertain.
        richiesta = Orologio::now();
    }
    if (richiesta && Orologio::now() - *richiesta >= std::chrono::milliseconds(attesaDefinitiva))
        return rifiutata(Fine::incerta);
    if (!lunga() && inAttesa() >= std::chrono::milliseconds(attesa.limiteMs))
        return ferma() ? Fine::muta : rifiutata(Fine::incerta);
    return std::nullopt;
}

NVInDisparte::Fine NVInDisparte::rifiutata(Fine altrimenti) const
{
    // The phase is read again because the work may have finished since the look began.
    return fase == finita ? Fine::finita : altrimenti;
}
