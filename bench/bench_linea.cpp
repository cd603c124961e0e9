// A workstation on a slow line: its line carries 1.5 MB/s each way
// (bench_proxy; NORVEL_LINEA_KBS sets other kB/s, NORVEL_RITARDO_MS the
// delay, 15 ms each way), while another workstation beside the server (a
// process of its own, NVAltraPostazione) sells a piece and saves an invoice
// in turn, ten times a second. Run on the database of "bench_avvio prepara".
// An invoice save locks `articoli` for writing (LOCK TABLES ... WRITE), which
// waits for every read of that table to end; a read held back by a slow line
// holds back the saves of every workstation, and a wait past 5 s fails.
//
// The backup through the line: how long the dump read `articoli` and took
// in all, and what the other workstation's sales and saves did while it
// read, for
//   - the program's backup with its server named 127.0.0.1, a server on this
//     computer, reached with the plain protocol;
//   - the dump tool run by hand with --compress on the same line;
//   - the program's backup with its server named 127.0.0.2: loopback too,
//     but no name the program takes for this computer's, so it does what it
//     does for a server on another computer.
// Then the warehouse listing (NVBench::istruzioneLista) through the line:
// the real view against the client library doing the same, with the server
// named 127.0.0.1 (the plain protocol for both) and 127.0.0.2 (the client
// library with MYSQL_OPT_COMPRESS), and the other workstation's work while
// the view read. "bench_linea postazione" is that other workstation.
#include "NVAltraPostazione.h"
#include "NVBackup.h"
#include "NVBanco.h"
#include "NVBench.h"
#include "NVFinestra.h"
#include "NVsql.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int pezziInVendita = 200;
constexpr int lavoroSullaLinea = 6000; // ms

qint64 adesso()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A stretch of time, in ms since the epoch.
struct Tratto {
    qint64 da = 0;
    qint64 a = 0;
    double secondi() const { return static_cast<double>(a - da) / 1000; }
};

// Watches, on a connection of its own, for a dump reading `articoli` (not
// waiting to): from the first time it is seen until the last.
class Osservatore
{
public:
    explicit Osservatore(const NVImpostazioni& imp) : m(NVBench::apri(imp))
    {
        QObject::connect(&controllo, &QTimer::timeout, [this] { guarda(); });
        controllo.start(50);
    }
    ~Osservatore() { mysql_close(m); }
    Osservatore(const Osservatore&) = delete;
    Osservatore& operator=(const Osservatore&) = delete;

    Tratto lettura() const { return visto; }

private:
    void guarda()
    {
        const QByteArray domanda = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB=DATABASE() AND INFO "
                                   "LIKE 'SELECT /*!40001 SQL\\_NO\\_CACHE */%FROM `articoli`' AND STATE <> "
                                   "'Waiting for table metadata lock'";
        if (mysql_real_query(m, domanda.constData(), static_cast<unsigned long>(domanda.size())) != 0)
            return;
        MYSQL_RES* r = mysql_store_result(m);
        MYSQL_ROW riga = r ? mysql_fetch_row(r) : nullptr;
        if (riga && QByteArray(riga[0]) != "0") {
            visto.a = adesso();
            visto.da = visto.da ? visto.da : visto.a;
        }
        mysql_free_result(r);
    }

    MYSQL* m;
    QTimer controllo;
    Tratto visto;
};

struct Dump {
    Tratto tutto;
    Tratto articoli;
    double mb = 0;
    bool riuscito = false;
};

// The program's backup of the database of `link` into `file`.
Dump dumpProgramma(const NVImpostazioni& link, const NVImpostazioni& diretto, const QString& file)
{
    Dump d;
    Osservatore osservatore(diretto);
    d.tutto.da = adesso();
    d.riuscito = NVBackup::dump(NVBackup::trovaStrumento(QString()), link, file).riuscito();
    d.tutto.a = adesso();
    d.articoli = osservatore.lettura();
    d.mb = static_cast<double>(QFileInfo(file).size()) / 1e6;
    QFile::remove(file);
    return d;
}

// The dump tool run by hand with the program's options and --compress.
Dump dumpCompresso(const NVImpostazioni& link, const NVImpostazioni& diretto, const QString& file)
{
    Dump d;
    QTemporaryFile opzioni;
    if (!opzioni.open() || opzioni.write(NVBackup::opzioni(link.userPwd)) < 0 || !opzioni.flush())
        return d;
    QStringList argomenti = NVBackup::argomenti(link, opzioni.fileName(), file);
    const qsizetype semplice = argomenti.indexOf(QStringLiteral("--skip-compress"));
    if (semplice >= 0)
        argomenti[semplice] = QStringLiteral("--compress");
    QProcess strumento;
    strumento.setProcessChannelMode(QProcess::ForwardedChannels);
    Osservatore osservatore(diretto);
    QEventLoop ciclo;
    QObject::connect(&strumento, &QProcess::finished, &ciclo, &QEventLoop::quit);
    d.tutto.da = adesso();
    strumento.start(NVBackup::trovaStrumento(QString()), argomenti);
    if (strumento.waitForStarted())
        ciclo.exec();
    d.tutto.a = adesso();
    d.articoli = osservatore.lettura();
    d.riuscito = strumento.exitStatus() == QProcess::NormalExit && strumento.exitCode() == 0;
    d.mb = static_cast<double>(QFileInfo(file).size()) / 1e6;
    QFile::remove(file);
    return d;
}

struct Lista {
    Tratto vista;
    double grezza = 0; // ms
    Tratto banco;
    std::vector<NVBanco::Azione> azioni; // of the workstation on the line
};

// Lets the event loop run for `ms` milliseconds.
void attendi(int ms)
{
    QEventLoop ciclo;
    QTimer::singleShot(ms, &ciclo, &QEventLoop::quit);
    ciclo.exec();
}

// The listing into the view of a workstation whose config.cfg, in
// `cartella`, names `link`, then that workstation's own sales and invoice
// saves for a few seconds; then the client library's listing.
Lista lista(const QString& cartella, const NVImpostazioni& link, bool compressa)
{
    Lista l;
    const QString qui = QDir::currentPath();
    QDir::setCurrent(cartella);
    {
        auto finestra = std::make_unique<NVFinestra>();
        NVScarico& scarico = *finestra->getNVScaricoP();
        NVBench::preparaLista(scarico);
        l.vista.da = adesso();
        NVBench::listaVista(scarico);
        l.vista.a = adesso();
        NVBanco banco(*finestra, NVBanco::pezzi(link, pezziInVendita, 0), 0);
        l.banco.da = adesso();
        banco.avvia();
        attendi(lavoroSullaLinea);
        banco.ferma();
        l.banco.a = adesso();
        l.azioni = banco.azioni();
    }
    QDir::setCurrent(qui);
    l.grezza = NVBench::listaGrezza(link, NVBench::istruzioneLista().toUtf8(), compressa);
    return l;
}

void stampaDump(const char* nome, const Dump& d, const std::vector<NVBanco::Azione>& altre)
{
    std::printf("  %s: dump %.1f s, of which reading articoli %.1f s (%.0f MB)%s\n", nome, d.tutto.secondi(),
                d.articoli.secondi(), d.mb, d.riuscito ? "" : " FAILED");
    std::printf("   while it read articoli:\n");
    NVBanco::stampa("another workstation", altre, d.articoli.da, d.articoli.a);
}

void stampaLista(const char* nome, const Lista& l, const std::vector<NVBanco::Azione>& altre)
{
    const double vista = l.vista.secondi() * 1000;
    std::printf("  %s: view %.1f s, client library %.1f s, ratio %.2f\n", nome, vista / 1000, l.grezza / 1000,
                vista / l.grezza);
    std::printf("   while the view read:\n");
    NVBanco::stampa("another workstation", altre, l.vista.da, l.vista.a);
    std::printf("   then, for %.0f s:\n", l.banco.secondi());
    NVBanco::stampa("this workstation, on the line", l.azioni, l.banco.da, l.banco.a);
}

// Everything timed, through the lines `locale` (the server named 127.0.0.1)
// and `remoto` (named 127.0.0.2), while another workstation works.
struct Misure {
    Dump semplice;
    Dump aMano;
    Dump programma;
    Lista listaSemplice;
    Lista listaCompressa;
    std::vector<NVBanco::Azione> altre;
};

Misure misura(const NVImpostazioni& imp, const NVImpostazioni& locale, const NVImpostazioni& remoto)
{
    const QString cartellaLocale = NVBench::cartellaPer(locale, QStringLiteral("linea-127.0.0.1"));
    const QString cartellaRemota = NVBench::cartellaPer(remoto, QStringLiteral("linea-127.0.0.2"));
    NVAltraPostazione altra;
    if (!altra.avvia(QDir::currentPath()))
        std::exit(1);
    const QString file = QDir::current().filePath(QStringLiteral("copia-linea.sql"));
    Misure m;
    m.semplice = dumpProgramma(locale, imp, file);
    m.aMano = dumpCompresso(locale, imp, file);
    m.programma = dumpProgramma(remoto, imp, file);
    m.listaSemplice = lista(cartellaLocale, locale, false);
    m.listaCompressa = lista(cartellaRemota, remoto, true);
    m.altre = altra.ferma();
    return m;
}

void stampa(const Misure& m, int kbs, const QString& ritardo)
{
    std::printf("a workstation on a line of %d kB/s and %s ms each way; another beside the server sells a piece and "
                "saves an invoice in turn, ten times a second\n",
                kbs, qPrintable(ritardo));
    std::printf("backup through the line\n");
    stampaDump("the program, server 127.0.0.1 (this computer)", m.semplice, m.altre);
    stampaDump("mysqldump --compress by hand", m.aMano, m.altre);
    stampaDump("the program, server 127.0.0.2 (another computer)", m.programma, m.altre);
    std::printf("  reading articoli, compressed / plain: by hand %.2f, the program %.2f\n",
                m.aMano.articoli.secondi() / m.semplice.articoli.secondi(),
                m.programma.articoli.secondi() / m.semplice.articoli.secondi());
    std::printf("warehouse listing through the line\n");
    stampaLista("server 127.0.0.1, plain protocol", m.listaSemplice, m.altre);
    stampaLista("server 127.0.0.2, compressed (client library with MYSQL_OPT_COMPRESS)", m.listaCompressa, m.altre);
    std::printf("  compressed / plain: view %.2f, client library %.2f\n",
                m.listaCompressa.vista.secondi() / m.listaSemplice.vista.secondi(),
                m.listaCompressa.grezza / m.listaSemplice.grezza);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (NVAltraPostazione::richiesta(argc, argv))
        return NVAltraPostazione::esegui();
    const int kbs =
        qEnvironmentVariableIntValue("NORVEL_LINEA_KBS") > 0 ? qEnvironmentVariableIntValue("NORVEL_LINEA_KBS") : 1500;
    const QString ritardo = qEnvironmentVariable("NORVEL_RITARDO_MS", QStringLiteral("15"));
    NVBanco::rispondiAiDialoghi();
    const NVImpostazioni imp = NVsql(nullptr).getImpostazioni();
    if (!NVBanco::prepara(imp)) {
        std::fprintf(stderr, "no database: run bench_avvio prepara first\n");
        return 1;
    }
    QProcess proxyLocale;
    QProcess proxyRemoto;
    const Misure m = misura(imp, NVBench::avviaProxy(proxyLocale, imp, ritardo, kbs * 1000.0, "127.0.0.1"),
                            NVBench::avviaProxy(proxyRemoto, imp, ritardo, kbs * 1000.0, "127.0.0.2"));
    stampa(m, kbs, ritardo);
    for (QProcess* proxy : {&proxyLocale, &proxyRemoto}) {
        proxy->kill();
        proxy->waitForFinished();
    }
    return m.semplice.riuscito && m.aMano.riuscito && m.programma.riuscito ? 0 : 1;
}
