/*
 * Times the program's work against the same work done by the MySQL client library alone. confronta
 * runs the two sides in pairs and reduces them to medians and a margin. For the warehouse listing,
 * listaVista goes through the real view and listaGrezza through bare library calls, with
 * preparaLista and istruzioneLista setting the same filters on both. apri, avviaProxy and
 * cartellaPer end the process when they fail, while the statement helpers print the error and
 * return false.
 */
#include "NVBench.h"

#include "NVConnessione.h"
#include "NVListaMagazzino.h"
#include "NVScarico.h"
#include "NVTabellaMagazzino.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace NVBench {

MYSQL* apri(const NVImpostazioni& imp)
{
    MYSQL* m = mysql_init(nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Without CLIENT_MULTI_STATEMENTS the server would reject statements joined by ";". Callers
    // need no null check, because a refused connection ends the process here.
    if (!mysql_real_connect(m, imp.serverAddr.constData(), imp.userLog.constData(), imp.userPwd.constData(),
                            imp.dbName.constData(), imp.serverPort.toUInt(), nullptr, CLIENT_MULTI_STATEMENTS)) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::exit(1);
    }
    return m;
}

bool esegui(MYSQL* m, const QByteArray& istruzione)
{
    if (mysql_real_query(m, istruzione.constData(), static_cast<unsigned long>(istruzione.size())) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        return false;
    }
    // mysql_next_result gives 0 while another result follows, -1 after the last and a positive
    // number on an error, so a failure in a later statement of a joined batch is reported too. All
    // results must be taken before the connection accepts another statement.
    int seguente = 0;
    do {
        if (MYSQL_RES* r = mysql_store_result(m)) {
            while (mysql_fetch_row(r)) {
            }
            mysql_free_result(r);
        }
    } while ((seguente = mysql_next_result(m)) == 0);
    if (seguente > 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        return false;
    }
    return true;
}

bool esegui(NVConnessione& conn, const QByteArray& istruzione)
{
    if (conn.invia(istruzione)) {
        conn.scartaRisultato();
        return true;
    }
    std::fprintf(stderr, "%s\n", qPrintable(conn.erroreServer()));
    return false;
}

bool cancellaABlocchi(MYSQL* m, const QByteArray& tabella, const QByteArray& condizione)
{
    constexpr my_ulonglong blocco = 10000;
    const QByteArray istruzione = "DELETE FROM " + tabella + " WHERE " + condizione + " LIMIT " +
                                  QByteArray::number(static_cast<qulonglong>(blocco));
    // Starts at a full batch so that the loop runs at least once. A batch that comes back short is
    // the last: 25,000 rows go as 10,000, 10,000 and 5,000, while 20,000 need a third statement
    // that deletes nothing.
    my_ulonglong cancellate = blocco;
    while (cancellate == blocco) {
        if (mysql_real_query(m, istruzione.constData(), static_cast<unsigned long>(istruzione.size())) != 0) {
            std::fprintf(stderr, "%s\n", mysql_error(m));
            return false;
        }
        cancellate = mysql_affected_rows(m);
    }
    return true;
}

double ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

namespace {

// Takes a copy, so sorting leaves the caller's order alone. The values must not be empty; an even
// count gives the mean of the middle two, as 3 for 1, 2, 4, 9.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The quantile q of the values, linear between neighbours.
double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    // For 1, 2, 4, 9 and q 0.25 the position is 0.75, three quarters of the way from the first
    // value to the second: 1.75. The upper neighbour is held at the last index for q 1 or a single
    // value.
    const double posizione = q * static_cast<double>(v.size() - 1);
    const auto sotto = static_cast<size_t>(posizione);
    const size_t sopra = std::min(sotto + 1, v.size() - 1);
    return v[sotto] + (posizione - static_cast<double>(sotto)) * (v[sopra] - v[sotto]);
}

// Half the 95 % interval of the median: its standard error is about
// 1.25 sigma / sqrt(n), sigma taken from the interquartile range, which a
// few pairs upset by a burst of load do not inflate.
double margineMediana(const std::vector<double>& v)
{
    // In a normal distribution the interquartile range is 1.349 sigma. A range of 0.1349 thus
    // gives sigma 0.1, and over 25 pairs a margin of 1.96 * 1.2533 * 0.1 / 5, about 0.049.
    const double sigma = (quantile(v, 0.75) - quantile(v, 0.25)) / 1.349;
    return 1.96 * 1.2533 * sigma / std::sqrt(static_cast<double>(v.size()));
}

} // namespace

// `massimo` must be at least 1, since the medians need a value. `precisione` is in units of the
// ratio itself: 0.03 accepts 1.20 +- 0.03.
Confronto confronta(const std::function<double()>& programma, const std::function<double()>& grezzo, int minimo,
                    int massimo, double precisione)
{
    std::vector<double> tempiProgramma, tempiGrezzo, rapporti;
    Confronto c;
    while (c.coppie < massimo) {
        // Every other pair the client library goes first: a load that grows
        // or fades during the run favours neither side.
        double p = 0;
        double g = 0;
        if (c.coppie % 2 == 0) {
            p = programma();
            g = grezzo();
        } else {
            g = grezzo();
            p = programma();
        }
        tempiProgramma.push_back(p);
        tempiGrezzo.push_back(g);
        rapporti.push_back(p / g);
        ++c.coppie;
        c.margine = margineMediana(rapporti);
        // A single pair has no spread and so a margin of 0; `minimo` keeps the loop from stopping
        // on so few values.
        if (c.coppie >= minimo && c.margine <= precisione)
            break;
    }
    c.programma = mediana(tempiProgramma);
    c.grezzo = mediana(tempiGrezzo);
    c.rapporto = mediana(rapporti);
    return c;
}

void stampa(const char* nome, const Confronto& c)
{
    std::printf("%s: program %.1f ms, client library %.1f ms, ratio %.2f +- %.2f (median of %d interleaved pairs)\n",
                nome, c.programma, c.grezzo, c.rapporto, c.margine, c.coppie);
}

NVImpostazioni avviaProxy(QProcess& proxy, const NVImpostazioni& imp, const QString& ritardo, double byteAlSecondo,
                          const QByteArray& indirizzo)
{
    proxy.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_proxy"),
                {QString::fromLatin1(imp.serverAddr), QString::fromLatin1(imp.serverPort), ritardo, QStringLiteral("0"),
                 QString::number(byteAlSecondo, 'f', 0), QString::fromLatin1(indirizzo)});
    if (!proxy.waitForReadyRead(10000)) {
        std::fprintf(stderr, "bench_proxy did not start\n");
        std::exit(1);
    }
    // Only the address and port change; user, password and database stay those of `imp`. The
    // caller's QProcess must stay alive as long as these settings are in use.
    NVImpostazioni lento = imp;
    lento.serverAddr = indirizzo;
    // Drops the first five characters of the line the proxy prints and takes the rest as its port.
    lento.serverPort = proxy.readLine().trimmed().mid(5);
    return lento;
}

QString cartellaPer(const NVImpostazioni& link, const QString& nome)
{
    const QString cartella = QDir::current().filePath(nome);
    QDir().mkpath(cartella);
    // Replaces an earlier config.cfg. The file is closed when the function returns, so a process
    // started in the folder afterwards finds it complete.
    QFile config(cartella + QStringLiteral("/config.cfg"));
    if (!config.open(QIODevice::WriteOnly))
        std::exit(1);
    link.scrivi(config);
    return cartella;
}

namespace {

const QDate fineLista(2026, 12, 1);
// Gives 30 December 2025. It must stay below fineLista, because constants of one file are
// initialised in the order they are written.
const QDate inizioLista = fineLista.addDays(-336);

} // namespace

QString istruzioneLista()
{
    // These filters must match what preparaLista sets on the view, or the two sides would time
    // different listings.
    NVListaMagazzino::Filtri f;
    f.stato = QStringLiteral("0");
    f.fornitoreID = QStringLiteral("0");
    f.dal = inizioLista;
    f.al = fineLista;
    f.conAcquisto = true;
    return NVListaMagazzino::istruzione(f);
}

void preparaLista(NVScarico& scarico)
{
    scarico.ridimensiona(1280, 1024);
    scarico.show();
    // Shows the purchase prices, the counterpart of conAcquisto in istruzioneLista.
    scarico.prezziNascosti = false;
    scarico.dataDal->setDate(inizioLista);
    scarico.dataAl->setDate(fineLista);
    listaVista(scarico); // the window's first paint
}

double listaVista(NVScarico& scarico)
{
    QElapsedTimer t;
    t.start();
    scarico.visMagazzino();
    // grab paints the table at once into a pixmap, so the painting falls inside the measured time
    // instead of waiting for a later event.
    scarico.tabella->grab();
    return ms(t);
}

double listaGrezza(const NVImpostazioni& imp, const QByteArray& istruzione, bool compressa)
{
    QElapsedTimer t;
    t.start();
    MYSQL* m = mysql_init(nullptr);
    // Options take effect only when set before the connection is made.
    if (compressa)
        mysql_options(m, MYSQL_OPT_COMPRESS, nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(m, imp.serverAddr.constData(), imp.userLog.constData(), imp.userPwd.constData(),
                            imp.dbName.constData(), imp.serverPort.toUInt(), nullptr, 0) ||
        mysql_real_query(m, istruzione.constData(), static_cast<unsigned long>(istruzione.size())) != 0)
        std::fprintf(stderr, "%s\n", mysql_error(m));
    // Gives null after a failed connection or query; the lines below then read no rows.
    MYSQL_RES* res = mysql_store_result(m);
    const unsigned int campi = res ? mysql_num_fields(res) : 0;
    unsigned long letti = 0;
    while (MYSQL_ROW r = res ? mysql_fetch_row(res) : nullptr) {
        // The lengths belong to the row just fetched and must be asked for again after each fetch.
        // A NULL field adds nothing to the sum.
        const unsigned long* l = mysql_fetch_lengths(res);
        for (unsigned int c = 0; c < campi; ++c)
            letti += r[c] ? l[c] : 0;
    }
    mysql_free_result(res);
    mysql_close(m);
    if (letti == 0)
        std::fprintf(stderr, "no field read\n");
    return ms(t);
}

bool preparazione(int argc, char** argv)
{
    return argc > 1 && QByteArray(argv[1]) == "prepara";
}

void rispondi(int& errori, const NVModale::Gestore& risposta)
{
    // `errori` is held by reference and must outlive the handler, while `risposta` is copied into
    // it. The count happens before the answer, so it does not depend on what `risposta` returns.
    NVModale::impostaGestore([&errori, risposta](QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d); box && box->icon() == QMessageBox::Critical)
            ++errori;
        return risposta(d);
    });
}

void nessunDialogo(int& errori)
{
    // Holds `errori` by reference, so the caller's counter must live as long as dialogs can
    // appear.
    NVModale::impostaGestore([&errori](QDialog*) {
        ++errori;
        return int(QDialog::Accepted);
    });
}

} // namespace NVBench
