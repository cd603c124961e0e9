// The shop's central server over a slow link: the same work timed on the
// server reached directly and through bench_proxy, which delays each
// direction by 15 ms (a 30 ms round trip; the first argument, or
// NORVEL_RITARDO_MS, sets another delay each way). Run on the database of
// "bench_avvio prepara" (a million pieces). For each link it times:
//   - one start of the program (the whole main-window construction);
//   - the opening of the new-invoice form (section lock, customers, next
//     number), the average of a few;
//   - the warehouse listing of about 100,000 pieces into the real view,
//     the best of three, against the client library doing the same;
//   - the quick sale by bar code through the real sale code, the average of
//     a few, against its statements sent on connections already open.
// It prints each figure directly and through the proxy, and their ratio;
// the program and the client library are timed in turn (NVBench::confronta).
// Then the link goes silent during a quick sale, as a VPN that stops
// forwarding does, and comes back: the time until the sale's message, the
// same wait of the client library alone, and the next sale once the link
// is back. Then a workstation comes back after its sessions were ended
// (killed on the server over the direct link; ended by the server while the
// link through the proxy was away, which the workstation never hears of):
// the time to its first successful sale and the tries that failed before,
// against the client library reconnecting a connection found lost. Last, a
// quick sale while a backup dumps the million pieces, against its statements
// sent raw at the same time. Then, through a proxy of the same delay, the
// first quick sale after start-up and after 25 s and 70 s of idleness (10
// minutes too with NORVEL_PAUSA_LUNGA=1) against a warm sale, and the time
// until another workstation sells once a workstation froze (SIGSTOP) with
// the till held in its sale dialog. "bench_rete pause" runs only these last
// two on any database with pieces in stock.
#include "NVBackup.h"
#include "NVBench.h"
#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVEsito.h"
#include "NVFinestra.h"
#include "NVPezzi.h"
#include "NVProxy.h"
#include "NVScarico.h"
#include "NVSqlRecord.h"
#include "NVsql.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <errmsg.h>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int aperture = 5;
constexpr int venditePerGiro = 5;
constexpr int giriVendita = 15; // at most, of five sales on each side
constexpr int giriLista = 21;   // at most, of one listing on each side
constexpr int provePrimaVendita = 10;

struct Misure {
    double avvio = 0;
    double fattura = 0;
    NVBench::Confronto lista;
    NVBench::Confronto vendita;
};

// The sale's write as the program sends it: its UPDATE and the record of
// its token, in one transaction and one round trip.
QByteArray venditaRegistrata(const QString& chiave)
{
    const NVEsito esito(QStringLiteral("articoli"), QStringLiteral("articoloID"));
    return (QStringLiteral("START TRANSACTION;") +
            NVPezzi::vendita(chiave, "0", "89.90", "89.90", "0.00", NVSqlRecord::timbro(), esito.assegnazione()) +
            QLatin1Char(';') + esito.registrazioneSeScritta(chiave) + QStringLiteral(";COMMIT"))
        .toUtf8();
}

// The sale's statements on connections already open: the till's, the
// shared one and the table-lock one.
void venditaClient(MYSQL* cassa, MYSQL* singola, MYSQL* tabelle, const QByteArray& db, const QString& chiave)
{
    NVBench::esegui(cassa, "SELECT GET_LOCK('" + db + ".venditacassa',0)");
    NVBench::esegui(singola, ("SELECT fornitoreID,codice,descrizione,prezzo_pub,sconto,misura,stato,data FROM "
                              "articoli WHERE articoloID=" +
                              sqlValore(chiave))
                                 .toUtf8());
    NVBench::esegui(singola, "SELECT nome FROM fornitori WHERE fornitoreID='1'");
    NVBench::esegui(singola, "SELECT clienteID,nome FROM clienti ORDER BY nome");
    NVBench::esegui(singola, "SELECT IS_FREE_LOCK('" + db + ".bolle')");
    NVBench::esegui(tabelle, venditaRegistrata(chiave));
    NVBench::esegui(cassa, "SELECT RELEASE_ALL_LOCKS()");
}

QStringList pezziInMagazzino(const NVImpostazioni& imp, int quanti)
{
    NVConnessione conn;
    conn.apri(imp);
    conn.invia("SELECT articoloID FROM articoli WHERE stato=0 AND bolla=0 AND bollaID=0 AND fatturaID=0 "
               "ORDER BY articoloID DESC LIMIT " +
               QByteArray::number(quanti));
    NVRisultato r = conn.risultato();
    QStringList chiavi;
    while (r.prossima())
        chiavi << r.campo(0);
    return chiavi;
}

// Times `vendi` on the next `venditePerGiro` keys; the time of one sale.
double giroVendite(const QStringList& chiavi, int& prossima, const std::function<void(const QString&)>& vendi)
{
    QElapsedTimer t;
    t.start();
    for (int k = 0; k < venditePerGiro; ++k)
        vendi(chiavi.at(prossima++));
    return NVBench::ms(t) / venditePerGiro;
}

Misure misura(const NVImpostazioni& imp)
{
    Misure m;
    QElapsedTimer t;
    t.start();
    auto finestra = std::make_unique<NVFinestra>();
    m.avvio = NVBench::ms(t);
    if (!finestra->isAvviato())
        std::exit(1);

    t.restart();
    for (int k = 0; k < aperture; ++k) {
        finestra->addFattura();
        finestra->menuPrincipale();
    }
    m.fattura = NVBench::ms(t) / aperture;

    NVScarico& scarico = *finestra->getNVScaricoP();
    NVBench::preparaLista(scarico);
    const QByteArray istruzione = NVBench::istruzioneLista().toUtf8();
    m.lista = NVBench::confronta([&] { return NVBench::listaVista(scarico); },
                                 [&] { return NVBench::listaGrezza(imp, istruzione); }, 5, giriLista);

    const QStringList chiavi = pezziInMagazzino(imp, 2 * venditePerGiro * giriVendita + 1);
    scarico.scaricaMerce(chiavi.last(), true); // the first sale opens what the next ones reuse
    MYSQL* cassa = NVBench::apri(imp);
    MYSQL* singola = NVBench::apri(imp);
    MYSQL* tabelle = NVBench::apri(imp);
    int prossima = 0;
    m.vendita = NVBench::confronta(
        [&] { return giroVendite(chiavi, prossima, [&](const QString& c) { scarico.scaricaMerce(c, true); }); },
        [&] {
            return giroVendite(chiavi, prossima,
                               [&](const QString& c) { venditaClient(cassa, singola, tabelle, imp.dbName, c); });
        },
        5, giriVendita);
    mysql_close(tabelle);
    mysql_close(singola);
    mysql_close(cassa);
    return m;
}

struct Silenzio {
    double messaggio = 0;
    double messaggioClient = 0;
    double dopo = 0;
    bool scritto = false;
    int errori = 0;
};

// What the client library alone waits for a statement on an open connection
// with the program's bound, through a link that went silent.
double attesaClient(const NVImpostazioni& imp, NVProxy& proxy)
{
    MYSQL* m = mysql_init(nullptr);
    const unsigned int risposta = NVConnessione::secondiRisposta;
    mysql_options(m, MYSQL_OPT_READ_TIMEOUT, &risposta);
    mysql_options(m, MYSQL_OPT_WRITE_TIMEOUT, &risposta);
    if (!mysql_real_connect(m, imp.serverAddr.constData(), imp.userLog.constData(), imp.userPwd.constData(),
                            imp.dbName.constData(), static_cast<unsigned int>(proxy.porta()), nullptr, 0))
        std::fprintf(stderr, "%s\n", mysql_error(m));
    proxy.silenzia();
    QElapsedTimer t;
    t.start();
    if (mysql_query(m, "SELECT 1") == 0)
        std::fprintf(stderr, "the silent link answered\n");
    const double attesa = NVBench::ms(t);
    proxy.riprendi();
    mysql_close(m);
    return attesa;
}

// A quick sale on a link that goes silent, then the next one once it is back.
Silenzio misuraSilenzio(const NVImpostazioni& imp, int ritardo, int& errori, const QStringList& chiavi)
{
    Silenzio s;
    NVProxy proxy(imp.serverAddr.toStdString(), imp.serverPort.toInt(), std::chrono::milliseconds(ritardo));
    NVImpostazioni lento = imp;
    lento.serverPort = QByteArray::number(proxy.porta());
    const QString qui = QDir::currentPath();
    QDir::setCurrent(NVBench::cartellaPer(lento, QStringLiteral("link-silenzioso")));
    {
        auto finestra = std::make_unique<NVFinestra>();
        NVScarico& scarico = *finestra->getNVScaricoP();
        scarico.scaricaMerce(chiavi.at(0), true);
        const int prima = errori;
        proxy.silenzia();
        QElapsedTimer t;
        t.start();
        scarico.scaricaMerce(chiavi.at(1), true);
        s.messaggio = NVBench::ms(t);
        s.errori = errori - prima;
        errori = prima;
        proxy.riprendi();
        t.restart();
        scarico.scaricaMerce(chiavi.at(2), true);
        s.dopo = NVBench::ms(t);
    }
    QDir::setCurrent(qui);
    NVConnessione conn;
    conn.apri(imp);
    conn.invia("SELECT stato FROM articoli WHERE articoloID=" + sqlValore(chiavi.at(1)).toUtf8());
    s.scritto = conn.risultato().primoCampo() != QLatin1String("0");
    s.messaggioClient = attesaClient(imp, proxy);
    return s;
}

bool venduto(MYSQL* diretto, const QString& chiave)
{
    const QByteArray domanda = "SELECT stato FROM articoli WHERE articoloID=" + sqlValore(chiave).toUtf8();
    bool si = false;
    if (mysql_real_query(diretto, domanda.constData(), static_cast<unsigned long>(domanda.size())) == 0) {
        MYSQL_RES* r = mysql_store_result(diretto);
        if (MYSQL_ROW riga = r ? mysql_fetch_row(r) : nullptr)
            si = QByteArray(riga[0]) == "1";
        mysql_free_result(r);
    }
    return si;
}

struct PrimaVendita {
    double ms = 0;
    int fallite = 0;
    bool riuscita = false;
};

// Tries the sale of `chiave` until the piece is sold: the time of the tries
// up to the one that sold it, and the tries that failed before.
PrimaVendita finoAllaVendita(MYSQL* diretto, const QString& chiave, const std::function<void()>& prova)
{
    PrimaVendita p;
    for (int k = 0; k < provePrimaVendita && !p.riuscita; ++k) {
        QElapsedTimer t;
        t.start();
        prova();
        p.ms += NVBench::ms(t);
        p.riuscita = venduto(diretto, chiave);
        p.fallite += p.riuscita ? 0 : 1;
    }
    return p;
}

// A statement on a kept connection that the client library finds lost is
// sent again on a new one, as a connection pool does.
void eseguiRiconnettendo(MYSQL*& m, const NVImpostazioni& link, const QByteArray& istruzione, int& perse)
{
    if (mysql_real_query(m, istruzione.constData(), static_cast<unsigned long>(istruzione.size())) != 0) {
        const unsigned int codice = mysql_errno(m);
        if (codice != CR_SERVER_LOST && codice != CR_SERVER_GONE_ERROR) {
            std::fprintf(stderr, "%s\n", mysql_error(m));
            return;
        }
        ++perse;
        mysql_close(m);
        m = NVBench::apri(link);
        if (mysql_real_query(m, istruzione.constData(), static_cast<unsigned long>(istruzione.size())) != 0) {
            std::fprintf(stderr, "%s\n", mysql_error(m));
            return;
        }
    }
    do {
        if (MYSQL_RES* r = mysql_store_result(m))
            mysql_free_result(r);
    } while (mysql_next_result(m) == 0);
}

struct Ritorno {
    PrimaVendita programma;
    PrimaVendita client;
};

// A workstation that sold once, then lost its sessions (`termina`), sells
// again; the client library, its connections kept and lost alike, does the
// sale's statements.
Ritorno misuraRitorno(const NVImpostazioni& imp, const NVImpostazioni& link, const QString& nome,
                      const std::function<void()>& termina, int& errori)
{
    Ritorno r;
    const QStringList chiavi = pezziInMagazzino(imp, 4);
    const QString qui = QDir::currentPath();
    QDir::setCurrent(NVBench::cartellaPer(link, nome));
    MYSQL* diretto = nullptr;
    {
        auto finestra = std::make_unique<NVFinestra>();
        NVScarico& scarico = *finestra->getNVScaricoP();
        scarico.scaricaMerce(chiavi.at(0), true);
        MYSQL* cassa = NVBench::apri(link);
        MYSQL* singola = NVBench::apri(link);
        MYSQL* tabelle = NVBench::apri(link);
        venditaClient(cassa, singola, tabelle, imp.dbName, chiavi.at(1));
        termina();
        diretto = NVBench::apri(imp);
        const int prima = errori;
        r.programma = finoAllaVendita(diretto, chiavi.at(2), [&] { scarico.scaricaMerce(chiavi.at(2), true); });
        errori = prima;
        int perse = 0;
        r.client = finoAllaVendita(diretto, chiavi.at(3), [&] {
            const QByteArray db = imp.dbName;
            eseguiRiconnettendo(cassa, link, "SELECT GET_LOCK('" + db + ".venditacassa',0)", perse);
            eseguiRiconnettendo(singola, link,
                                ("SELECT fornitoreID,codice,descrizione,prezzo_pub,sconto,misura,stato,data FROM "
                                 "articoli WHERE articoloID=" +
                                 sqlValore(chiavi.at(3)))
                                    .toUtf8(),
                                perse);
            eseguiRiconnettendo(singola, link, "SELECT IS_FREE_LOCK('" + db + ".bolle')", perse);
            eseguiRiconnettendo(tabelle, link, venditaRegistrata(chiavi.at(3)), perse);
            eseguiRiconnettendo(cassa, link, "SELECT RELEASE_ALL_LOCKS()", perse);
        });
        r.client.fallite = perse; // statements found lost, each sent again at once
        mysql_close(tabelle);
        mysql_close(singola);
        mysql_close(cassa);
    }
    mysql_close(diretto);
    QDir::setCurrent(qui);
    return r;
}

// Ends on the server every session of the account but the asking one's.
void uccidiSessioni(const NVImpostazioni& imp)
{
    MYSQL* m = NVBench::apri(imp);
    const QByteArray domanda = "SELECT ID FROM information_schema.PROCESSLIST WHERE USER=" +
                               sqlValore(QString::fromLatin1(imp.userLog)).toUtf8() + " AND ID<>CONNECTION_ID()";
    QList<QByteArray> id;
    if (mysql_real_query(m, domanda.constData(), static_cast<unsigned long>(domanda.size())) == 0) {
        MYSQL_RES* r = mysql_store_result(m);
        while (MYSQL_ROW riga = mysql_fetch_row(r))
            id << QByteArray(riga[0]);
        mysql_free_result(r);
    }
    for (const QByteArray& sessione : id)
        NVBench::esegui(m, "KILL CONNECTION " + sqlValore(QString::fromLatin1(sessione)).toUtf8());
    mysql_close(m);
}

struct DuranteCopia {
    NVBench::Confronto vendita;
    double copia = 0;
    bool riuscita = false;
    bool mentreLeggeva = false; // the sales ended while the dump still read the pieces
};

// Quick sales, and their statements sent raw, while a backup dumps the
// pieces: started once the dump tool reads the pieces' table.
DuranteCopia misuraDuranteCopia(const NVImpostazioni& imp)
{
    DuranteCopia d;
    const QStringList chiavi = pezziInMagazzino(imp, 2 * venditePerGiro * giriVendita + 1);
    auto finestra = std::make_unique<NVFinestra>();
    NVScarico& scarico = *finestra->getNVScaricoP();
    scarico.scaricaMerce(chiavi.last(), true);
    MYSQL* cassa = NVBench::apri(imp);
    MYSQL* singola = NVBench::apri(imp);
    MYSQL* tabelle = NVBench::apri(imp);
    MYSQL* osservatore = NVBench::apri(imp);
    const QByteArray lettura = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB=DATABASE() AND INFO "
                               "LIKE 'SELECT /*!40001 SQL\\_NO\\_CACHE */%FROM `articoli`' AND STATE <> "
                               "'Waiting for table metadata lock'";
    const auto leggePezzi = [&] {
        bool si = false;
        if (mysql_real_query(osservatore, lettura.constData(), static_cast<unsigned long>(lettura.size())) == 0) {
            MYSQL_RES* r = mysql_store_result(osservatore);
            if (MYSQL_ROW riga = r ? mysql_fetch_row(r) : nullptr)
                si = QByteArray(riga[0]) != "0";
            mysql_free_result(r);
        }
        return si;
    };
    bool fatte = false;
    QTimer controllo;
    QObject::connect(&controllo, &QTimer::timeout, [&] {
        if (fatte || !leggePezzi())
            return;
        fatte = true;
        int prossima = 0;
        d.vendita = NVBench::confronta(
            [&] { return giroVendite(chiavi, prossima, [&](const QString& c) { scarico.scaricaMerce(c, true); }); },
            [&] {
                return giroVendite(chiavi, prossima,
                                   [&](const QString& c) { venditaClient(cassa, singola, tabelle, imp.dbName, c); });
            },
            3, giriVendita);
        d.mentreLeggeva = leggePezzi();
    });
    controllo.start(10);
    const QString file = QDir::current().filePath(QStringLiteral("copia-rete.sql"));
    QElapsedTimer t;
    t.start();
    d.riuscita = NVBackup::dump(NVBackup::trovaStrumento(QString()), imp, file).riuscito() && fatte;
    d.copia = NVBench::ms(t);
    QFile::remove(file);
    for (MYSQL* m : {osservatore, tabelle, singola, cassa})
        mysql_close(m);
    return d;
}

// The program waits for the user this long, its event loop running.
void inattivo(int ms)
{
    QEventLoop attesa;
    QTimer::singleShot(ms, &attesa, &QEventLoop::quit);
    attesa.exec();
}

struct Pausa {
    int secondi = 0;
    double ms = 0;
};

struct Pause {
    double primaDopoAvvio = 0;
    double calda = 0; // the median of sales in a row
    std::vector<Pausa> dopo;
};

// Quick sales through a link of `ritardo` ms each way: the first after the
// start (the cashier looks up for a second), a warm one, and the first
// after each pause.
Pause misuraPause(const NVImpostazioni& imp, int ritardo, const QStringList& chiavi)
{
    std::vector<int> pause{25, 70};
    if (qEnvironmentVariableIsSet("NORVEL_PAUSA_LUNGA"))
        pause.push_back(600);
    Pause p;
    NVProxy proxy(imp.serverAddr.toStdString(), imp.serverPort.toInt(), std::chrono::milliseconds(ritardo));
    NVImpostazioni lento = imp;
    lento.serverPort = QByteArray::number(proxy.porta());
    const QString qui = QDir::currentPath();
    QDir::setCurrent(NVBench::cartellaPer(lento, QStringLiteral("pause")));
    {
        auto finestra = std::make_unique<NVFinestra>();
        NVScarico& scarico = *finestra->getNVScaricoP();
        int prossima = 0;
        const auto vendita = [&] {
            QElapsedTimer t;
            t.start();
            scarico.scaricaMerce(chiavi.at(prossima++), true);
            return NVBench::ms(t);
        };
        inattivo(1000);
        p.primaDopoAvvio = vendita();
        std::vector<double> calde;
        for (int k = 0; k < 9; ++k)
            calde.push_back(vendita());
        std::sort(calde.begin(), calde.end());
        p.calda = calde.at(calde.size() / 2);
        for (int secondi : pause) {
            inattivo(secondi * 1000);
            p.dopo.push_back({secondi, vendita()});
        }
    }
    QDir::setCurrent(qui);
    return p;
}

// A workstation of its own process holds the till in the sale dialog of
// `chiave` ("bench_rete cassa-ferma KEY" in a folder whose config.cfg
// reaches the server) and is frozen: the time from the freeze until another
// workstation has taken the till and sold a piece.
double misuraCassaFerma(const NVImpostazioni& imp, const QStringList& chiavi)
{
    QProcess postazione;
    postazione.setWorkingDirectory(NVBench::cartellaPer(imp, QStringLiteral("cassa-ferma")));
    postazione.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    postazione.start(QCoreApplication::applicationFilePath(), {QStringLiteral("cassa-ferma"), chiavi.at(0)});
    while (!postazione.canReadLine() && postazione.waitForReadyRead(30000)) {
    }
    if (postazione.readLine().trimmed() != "PRONTA") {
        std::fprintf(stderr, "the frozen workstation did not start its sale\n");
        std::exit(1);
    }
    const auto pid = static_cast<pid_t>(postazione.processId());
    ::kill(pid, SIGSTOP);
    QElapsedTimer t;
    t.start();
    MYSQL* altra = NVBench::apri(imp);
    const QByteArray cassa = "SELECT GET_LOCK('" + imp.dbName + ".venditacassa',0)";
    bool presa = false;
    while (!presa && t.elapsed() < 120000) {
        if (mysql_real_query(altra, cassa.constData(), static_cast<unsigned long>(cassa.size())) == 0) {
            MYSQL_RES* r = mysql_store_result(altra);
            MYSQL_ROW riga = r ? mysql_fetch_row(r) : nullptr;
            presa = riga && QByteArray(riga[0]) == "1";
            mysql_free_result(r);
        }
        if (!presa)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    NVBench::esegui(altra, venditaRegistrata(chiavi.at(1)));
    NVBench::esegui(altra, "SELECT RELEASE_ALL_LOCKS()");
    const double attesa = presa ? NVBench::ms(t) : -1;
    mysql_close(altra);
    ::kill(pid, SIGKILL);
    postazione.waitForFinished();
    return attesa;
}

// The frozen workstation of misuraCassaFerma: the sale dialog waits for a
// line that never comes.
int cassaFerma(const QString& chiave)
{
    NVModale::impostaGestore([](QDialog* d) {
        if (qobject_cast<QMessageBox*>(d))
            return int(QMessageBox::Ok);
        std::printf("PRONTA\n");
        std::fflush(stdout);
        std::string riga;
        std::getline(std::cin, riga);
        return int(QDialog::Accepted);
    });
    NVFinestra finestra;
    finestra.getNVScaricoP()->scaricaMerce(chiave, true);
    return 0;
}

void stampaPause(const Pause& p, double cassaFerma, const QString& ritardo)
{
    std::printf("\nquick sale after a pause (proxy %s ms each way; goal <= 1.2 x a warm sale)\n", qPrintable(ritardo));
    std::printf("%-44s %10.1f ms\n", "warm sale (median of 9 in a row)", p.calda);
    std::printf("%-44s %10.1f ms %8.2f\n", "first sale after start-up", p.primaDopoAvvio, p.primaDopoAvvio / p.calda);
    for (const Pausa& d : p.dopo)
        std::printf("%-44s %10.1f ms %8.2f\n", qPrintable(QStringLiteral("first sale after %1 s idle").arg(d.secondi)),
                    d.ms, d.ms / p.calda);
    std::printf("\nanother workstation sells after a till froze in its sale dialog (goal <= 30000 ms)\n");
    std::printf("%-44s %10.1f ms\n", "from the freeze to the other's sale", cassaFerma);
}

void stampaPrima(const char* nome, const PrimaVendita& p, const char* fallite)
{
    std::printf("%-44s %10.1f ms   %d %s%s\n", nome, p.ms, p.fallite, fallite, p.riuscita ? "" : ", NOT SOLD");
}

void stampaRitorno(const char* link, const Ritorno& r)
{
    std::printf("\nworkstation back after its sessions were ended (%s)\n", link);
    stampaPrima("first successful quick sale, sale code", r.programma, "failed tries before it");
    stampaPrima("the same, client library reconnecting", r.client, "statements found lost, sent again");
    std::printf("%-44s %10.2f\n", "ratio", r.programma.ms / r.client.ms);
}

void riga(const char* nome, double diretto, double lento, const char* meta)
{
    std::printf("%-34s %10.1f ms %10.1f ms %8.2f   %s\n", nome, diretto, lento, lento / diretto, meta);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool solePause = argc > 1 && QByteArray(argv[1]) == "pause";
    const QString ritardo = argc > 1 && !solePause && QByteArray(argv[1]) != "cassa-ferma"
                                ? QString::fromLocal8Bit(argv[1])
                                : qEnvironmentVariable("NORVEL_RITARDO_MS", QStringLiteral("15"));
    int errori = 0;
    NVBench::rispondi(errori, [](QDialog* d) {
        if (qobject_cast<QMessageBox*>(d))
            return int(QMessageBox::Ok);
        return int(QDialog::Accepted); // the sale dialog, as proposed
    });
    const NVImpostazioni imp = NVsql(nullptr).getImpostazioni();
    const QString modo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (modo == QLatin1String("cassa-ferma"))
        return cassaFerma(QString::fromLocal8Bit(argv[2]));
    {
        NVConnessione conn;
        // The suppliers and customers that the pieces name.
        if (!conn.apri(imp) ||
            !conn.invia("INSERT IGNORE INTO fornitori (fornitoreID, nome) SELECT seq, CONCAT('Fornitore ', seq) "
                        "FROM seq_1_to_50") ||
            !conn.invia("INSERT IGNORE INTO clienti (clienteID, nome) SELECT seq, CONCAT('Cliente ', seq) "
                        "FROM seq_1_to_700")) {
            std::fprintf(stderr, "no database: run bench_avvio prepara first\n");
            return 1;
        }
    }
    if (solePause) {
        const Pause p = misuraPause(imp, ritardo.toInt(), pezziInMagazzino(imp, 20));
        stampaPause(p, misuraCassaFerma(imp, pezziInMagazzino(imp, 2)), ritardo);
        return errori > 0 ? 1 : 0;
    }
    QProcess proxy;
    const NVImpostazioni lento = NVBench::avviaProxy(proxy, imp, ritardo);

    const Misure diretto = misura(imp);
    const QString qui = QDir::currentPath();
    QDir::setCurrent(NVBench::cartellaPer(lento, QStringLiteral("attraverso-proxy")));
    const Misure rete = misura(lento);
    QDir::setCurrent(qui);
    const Silenzio silenzio = misuraSilenzio(imp, ritardo.toInt(), errori, pezziInMagazzino(imp, 3));
    const Ritorno ritornoDiretto = misuraRitorno(
        imp, imp, QStringLiteral("ritorno-diretto"), [&imp] { uccidiSessioni(imp); }, errori);
    const Ritorno ritornoRete = misuraRitorno(
        imp, lento, QStringLiteral("ritorno-proxy"),
        [&proxy] {
            ::kill(static_cast<pid_t>(proxy.processId()), SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the server ends the sessions
        },
        errori);
    proxy.kill();
    proxy.waitForFinished();
    const DuranteCopia copia = misuraDuranteCopia(imp);
    const Pause pause = misuraPause(imp, ritardo.toInt(), pezziInMagazzino(imp, 20));
    const double cassaGelata = misuraCassaFerma(imp, pezziInMagazzino(imp, 2));

    std::printf("%-34s %13s %13s %8s\n", "", "direct", "proxy", "ratio");
    std::printf("(proxy: %s ms each way; medians of program and client library timed in turn)\n", qPrintable(ritardo));
    riga("start-up", diretto.avvio, rete.avvio, "goal through the proxy <= 1500 ms");
    riga("new-invoice form opening", diretto.fattura, rete.fattura, "");
    riga("listing, view", diretto.lista.programma, rete.lista.programma, "");
    riga("listing, client library", diretto.lista.grezzo, rete.lista.grezzo, "");
    riga("quick sale, sale code", diretto.vendita.programma, rete.vendita.programma,
         "goal through the proxy <= 400 ms");
    riga("quick sale, statements on open links", diretto.vendita.grezzo, rete.vendita.grezzo, "");
    std::printf("listing view / client library: direct %.2f +- %.2f (%d pairs), proxy %.2f +- %.2f (%d pairs) "
                "(goal through the proxy <= 1.3)\n",
                diretto.lista.rapporto, diretto.lista.margine, diretto.lista.coppie, rete.lista.rapporto,
                rete.lista.margine, rete.lista.coppie);
    std::printf("quick sale code / statements on open links: direct %.2f +- %.2f (%d pairs), proxy %.2f +- %.2f "
                "(%d pairs)\n",
                diretto.vendita.rapporto, diretto.vendita.margine, diretto.vendita.coppie, rete.vendita.rapporto,
                rete.vendita.margine, rete.vendita.coppie);
    std::printf("\nlink gone silent during a quick sale (%s ms each way; the bound is %u s)\n", qPrintable(ritardo),
                NVConnessione::secondiRisposta);
    std::printf("%-34s %10.1f ms\n", "quick sale until its message", silenzio.messaggio);
    std::printf("%-34s %10.1f ms   ratio %.2f\n", "client library, same wait", silenzio.messaggioClient,
                silenzio.messaggio / silenzio.messaggioClient);
    std::printf("%-34s %10.1f ms\n", "next quick sale, link back", silenzio.dopo);
    std::printf("boxes during the silence: %d (expected 1); piece written: %s (expected no)\n", silenzio.errori,
                silenzio.scritto ? "yes" : "no");
    stampaRitorno("killed on the server, direct link", ritornoDiretto);
    stampaRitorno(qPrintable(QStringLiteral("ended while the link was away, proxy %1 ms each way").arg(ritardo)),
                  ritornoRete);
    std::printf("\nquick sale while a backup dumps the pieces (direct link; the dump took %.1f s)\n",
                copia.copia / 1000.0);
    NVBench::stampa("sale code against statements on open links", copia.vendita);
    std::printf("sales done while the dump still read the pieces: %s (expected yes); dump %s\n",
                copia.mentreLeggeva ? "yes" : "no", copia.riuscita ? "complete" : "FAILED");
    stampaPause(pause, cassaGelata, ritardo);
    if (!copia.riuscita || !ritornoDiretto.programma.riuscita || !ritornoRete.programma.riuscita || cassaGelata < 0)
        ++errori;
    if (silenzio.errori != 1 || silenzio.scritto)
        ++errori;
    if (errori > 0) {
        std::fprintf(stderr, "%d error boxes\n", errori);
        return 1;
    }
    return 0;
}
