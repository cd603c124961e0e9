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
// It prints each figure directly and through the proxy, and their ratio.
// Then the link goes silent during a quick sale, as a VPN that stops
// forwarding does, and comes back: the time until the sale's message, the
// same wait of the client library alone, and the next sale once the link
// is back.
#include "NVBench.h"
#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVListaMagazzino.h"
#include "NVPezzi.h"
#include "NVProxy.h"
#include "NVScarico.h"
#include "NVSqlRecord.h"
#include "NVTabellaMagazzino.h"
#include "NVsql.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

const QDate fine(2026, 12, 1);
const QDate inizio = fine.addDays(-336); // about 100,000 pieces in stock
constexpr int aperture = 5;
constexpr int vendite = 10;
constexpr int giri = 3;

struct Misure {
    double avvio = 0;
    double fattura = 0;
    double lista = 0;
    double listaClient = 0;
    double vendita = 0;
    double venditaClient = 0;
};

QString listaGrezza()
{
    NVListaMagazzino::Filtri f;
    f.stato = QStringLiteral("0");
    f.fornitoreID = QStringLiteral("0");
    f.dal = inizio;
    f.al = fine;
    f.conAcquisto = true;
    return NVListaMagazzino::istruzione(f);
}

// Connect, select, store every row, read every field, close: what the view
// does, done by the client library alone.
double listaClient(const NVImpostazioni& imp, const QByteArray& istruzione)
{
    QElapsedTimer t;
    t.start();
    MYSQL* m = NVBench::apri(imp);
    if (mysql_real_query(m, istruzione.constData(), static_cast<unsigned long>(istruzione.size())) != 0)
        std::fprintf(stderr, "%s\n", mysql_error(m));
    MYSQL_RES* res = mysql_store_result(m);
    const unsigned int campi = mysql_num_fields(res);
    unsigned long letti = 0;
    while (MYSQL_ROW r = mysql_fetch_row(res)) {
        const unsigned long* l = mysql_fetch_lengths(res);
        for (unsigned int c = 0; c < campi; ++c)
            letti += r[c] ? l[c] : 0;
    }
    mysql_free_result(res);
    mysql_close(m);
    if (letti == 0)
        std::fprintf(stderr, "no field read\n");
    return NVBench::ms(t);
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
    const QByteArray update = NVPezzi::vendita(chiave, "0", "89.90", "89.90", "0.00", NVSqlRecord::timbro()).toUtf8();
    for (const QByteArray& s : {QByteArray("LOCK TABLES articoli WRITE"), update, QByteArray("UNLOCK TABLES")})
        NVBench::esegui(tabelle, s);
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

double listaVista(NVScarico& scarico)
{
    double migliore = 0;
    for (int giro = 0; giro < giri; ++giro) {
        QElapsedTimer t;
        t.start();
        scarico.visMagazzino();
        scarico.tabella->grab();
        migliore = giro == 0 ? NVBench::ms(t) : std::min(migliore, NVBench::ms(t));
    }
    return migliore;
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
    scarico.ridimensiona(1280, 1024);
    scarico.show();
    scarico.prezziNascosti = false;
    scarico.dataDal->setDate(inizio);
    scarico.dataAl->setDate(fine);
    const QByteArray istruzione = listaGrezza().toUtf8();
    m.lista = listaVista(scarico);
    m.listaClient = listaClient(imp, istruzione);
    for (int giro = 1; giro < giri; ++giro)
        m.listaClient = std::min(m.listaClient, listaClient(imp, istruzione));

    const QStringList chiavi = pezziInMagazzino(imp, 2 * vendite + 1);
    scarico.scaricaMerce(chiavi.at(2 * vendite), true); // the first sale opens what the next ones reuse
    t.restart();
    for (int k = 0; k < vendite; ++k)
        scarico.scaricaMerce(chiavi.at(k), true);
    m.vendita = NVBench::ms(t) / vendite;
    MYSQL* cassa = NVBench::apri(imp);
    MYSQL* singola = NVBench::apri(imp);
    MYSQL* tabelle = NVBench::apri(imp);
    t.restart();
    for (int k = vendite; k < 2 * vendite; ++k)
        venditaClient(cassa, singola, tabelle, imp.dbName, chiavi.at(k));
    m.venditaClient = NVBench::ms(t) / vendite;
    mysql_close(tabelle);
    mysql_close(singola);
    mysql_close(cassa);
    return m;
}

// Starts the proxy in front of the server of `imp`; the settings of the
// returned config reach the server through it.
NVImpostazioni avviaProxy(QProcess& proxy, const NVImpostazioni& imp, const QString& ritardo)
{
    proxy.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_proxy"),
                {QString::fromLatin1(imp.serverAddr), QString::fromLatin1(imp.serverPort), ritardo});
    if (!proxy.waitForReadyRead(10000)) {
        std::fprintf(stderr, "bench_proxy did not start\n");
        std::exit(1);
    }
    NVImpostazioni lento = imp;
    lento.serverPort = proxy.readLine().trimmed().mid(5);
    return lento;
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
    const QString cartella = QDir::current().filePath(QStringLiteral("link-silenzioso"));
    QDir().mkpath(cartella);
    QFile config(cartella + QStringLiteral("/config.cfg"));
    if (!config.open(QIODevice::WriteOnly))
        std::exit(1);
    lento.scrivi(config);
    config.close();
    QDir::setCurrent(cartella);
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

void riga(const char* nome, double diretto, double lento, const char* meta)
{
    std::printf("%-34s %10.1f ms %10.1f ms %8.2f   %s\n", nome, diretto, lento, lento / diretto, meta);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString ritardo =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("NORVEL_RITARDO_MS", QStringLiteral("15"));
    int errori = 0;
    NVBench::rispondi(errori, [](QDialog* d) {
        if (qobject_cast<QMessageBox*>(d))
            return int(QMessageBox::Ok);
        return int(QDialog::Accepted); // the sale dialog, as proposed
    });
    const NVImpostazioni imp = NVsql(nullptr).getImpostazioni();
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
    QProcess proxy;
    const NVImpostazioni lento = avviaProxy(proxy, imp, ritardo);
    const QString cartella = QDir::current().filePath(QStringLiteral("attraverso-proxy"));
    QDir().mkpath(cartella);
    QFile config(cartella + QStringLiteral("/config.cfg"));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    lento.scrivi(config);
    config.close();

    const Misure diretto = misura(imp);
    const QString qui = QDir::currentPath();
    QDir::setCurrent(cartella);
    const Misure rete = misura(lento);
    QDir::setCurrent(qui);
    proxy.kill();
    proxy.waitForFinished();
    const Silenzio silenzio = misuraSilenzio(imp, ritardo.toInt(), errori, pezziInMagazzino(imp, 3));

    std::printf("%-34s %13s %13s %8s\n", "", "direct", "proxy", "ratio");
    std::printf("(proxy: %s ms each way)\n", qPrintable(ritardo));
    riga("start-up", diretto.avvio, rete.avvio, "goal through the proxy <= 1500 ms");
    riga("new-invoice form opening", diretto.fattura, rete.fattura, "");
    riga("listing, view", diretto.lista, rete.lista, "");
    riga("listing, client library", diretto.listaClient, rete.listaClient, "");
    riga("quick sale, sale code", diretto.vendita, rete.vendita, "goal through the proxy <= 400 ms");
    riga("quick sale, statements on open links", diretto.venditaClient, rete.venditaClient, "");
    std::printf("listing view / client library: direct %.2f, proxy %.2f (goal through the proxy <= 1.3)\n",
                diretto.lista / diretto.listaClient, rete.lista / rete.listaClient);
    std::printf("quick sale code / statements on open links: direct %.2f, proxy %.2f\n",
                diretto.vendita / diretto.venditaClient, rete.vendita / rete.venditaClient);
    std::printf("\nlink gone silent during a quick sale (%s ms each way; the bound is %u s)\n", qPrintable(ritardo),
                NVConnessione::secondiRisposta);
    std::printf("%-34s %10.1f ms\n", "quick sale until its message", silenzio.messaggio);
    std::printf("%-34s %10.1f ms   ratio %.2f\n", "client library, same wait", silenzio.messaggioClient,
                silenzio.messaggio / silenzio.messaggioClient);
    std::printf("%-34s %10.1f ms\n", "next quick sale, link back", silenzio.dopo);
    std::printf("boxes during the silence: %d (expected 1); piece written: %s (expected no)\n", silenzio.errori,
                silenzio.scritto ? "yes" : "no");
    if (silenzio.errori != 1 || silenzio.scritto)
        ++errori;
    if (errori > 0) {
        std::fprintf(stderr, "%d error boxes\n", errori);
        return 1;
    }
    return 0;
}
