// The warehouse on a shop with years of stock: a million pieces (seeded by
// "bench_avvio prepara"), of which about 100,000 are listed. In one run it
// prints, each against the client library doing the same work, the two
// timed in turn (NVBench::confronta) so that a busy machine weighs on both:
//   (a) the listing into the real warehouse view (statement, fetch, model,
//       paint, totals) against mysql_store_result reading every field, after
//       one listing of each that is not counted (the window's first paint);
//   (b) quick sales by bar code through the real sale code, its dialog
//       answered, against the same statements sent raw, ten at a time;
//   (c) the memory the listing keeps against what mysql_store_result holds;
//   (d) a header click sorting the listed rows.
#include "NVBarraInfo.h"
#include "NVBench.h"
#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVListaMagazzino.h"
#include "NVPezzi.h"
#include "NVScarico.h"
#include "NVSqlRecord.h"
#include "NVTabellaMagazzino.h"
#include "NVsql.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

const QDate fine(2026, 12, 1);
const QDate inizio = fine.addDays(-336); // about 100,000 pieces in stock
constexpr int venditePerGiro = 10;
constexpr int giriVendita = 15; // at most, of ten sales on each side
constexpr int giriLista = 41;   // at most, of one listing on each side

// Bytes in use on the heap, large blocks mapped of their own included.
size_t heap()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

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

// One statement on its own connection; the rows read and dropped.
void grezzo(const NVImpostazioni& imp, const QByteArray& istruzione)
{
    MYSQL* m = NVBench::apri(imp);
    NVBench::esegui(m, istruzione);
    mysql_close(m);
}

struct Grezzo {
    double ms;
    size_t memoria;
    qint64 righe;
};

Grezzo listaClient(const NVImpostazioni& imp, const QByteArray& istruzione)
{
    QElapsedTimer t;
    t.start();
    MYSQL* m = NVBench::apri(imp);
    mysql_real_query(m, istruzione.constData(), static_cast<unsigned long>(istruzione.size()));
    const size_t prima = heap();
    MYSQL_RES* res = mysql_store_result(m);
    const size_t memoria = heap() - prima;
    const unsigned int campi = mysql_num_fields(res);
    unsigned long letti = 0;
    qint64 righe = 0;
    while (MYSQL_ROW r = mysql_fetch_row(res)) {
        const unsigned long* l = mysql_fetch_lengths(res);
        for (unsigned int c = 0; c < campi; ++c)
            letti += r[c] ? l[c] : 0;
        ++righe;
    }
    mysql_free_result(res);
    mysql_close(m);
    if (letti == 0)
        std::fprintf(stderr, "no field read\n");
    return {NVBench::ms(t), memoria, righe};
}

// The real sale's statements, one connection each as the sale opens them.
void venditaGrezza(const NVImpostazioni& imp, const QString& chiave)
{
    const QByteArray db = imp.dbName;
    MYSQL* cassa = NVBench::apri(imp);
    NVBench::esegui(cassa, "SELECT GET_LOCK('" + db + ".venditacassa',0)");
    grezzo(imp, ("SELECT fornitoreID,codice,descrizione,prezzo_pub,sconto,misura,stato,data FROM articoli "
                 "WHERE articoloID=" +
                 sqlValore(chiave))
                    .toUtf8());
    grezzo(imp, "SELECT nome FROM fornitori WHERE fornitoreID='1'");
    grezzo(imp, "SELECT clienteID,nome FROM clienti ORDER BY nome");
    grezzo(imp, "SELECT IS_FREE_LOCK('" + db + ".bolle')");
    MYSQL* tabelle = NVBench::apri(imp);
    const QByteArray update = NVPezzi::vendita(chiave, "0", "89.90", "89.90", "0.00", NVSqlRecord::timbro()).toUtf8();
    for (const QByteArray& s : {QByteArray("SET SESSION lock_wait_timeout=5"), update})
        NVBench::esegui(tabelle, s);
    mysql_close(tabelle);
    mysql_close(cassa);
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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int errori = 0;
    NVBench::rispondi(errori, [](QDialog* d) {
        if (qobject_cast<QMessageBox*>(d))
            return int(QMessageBox::Ok);
        return int(QDialog::Accepted); // the sale dialog, as proposed
    });
    NVsql sql(nullptr);
    const NVImpostazioni imp = sql.getImpostazioni();
    {
        NVConnessione conn;
        if (!conn.apri(imp) ||
            !conn.invia("INSERT IGNORE INTO fornitori (fornitoreID, nome) SELECT seq, CONCAT('Fornitore ', seq) "
                        "FROM seq_1_to_50")) {
            std::fprintf(stderr, "no database: run bench_avvio prepara first\n");
            return 1;
        }
    }

    // (a) and (c): the listing
    const QByteArray istruzione = listaGrezza().toUtf8();
    grezzo(imp, istruzione); // warm the server's caches for both
    const Grezzo client = listaClient(imp, istruzione);
    {
        NVConnessione conn;
        conn.apri(imp);
        conn.invia("EXPLAIN " + istruzione);
        NVRisultato piano = conn.risultato();
        while (piano.prossima())
            std::printf("    plan: %s by %s (%s)\n", qPrintable(piano.campo(2)), qPrintable(piano.campo(3)),
                        qPrintable(piano.campo(5)));
    }

    NVScarico scarico(nullptr);
    scarico.ridimensiona(1280, 1024);
    scarico.show();
    scarico.prezziNascosti = false; // as after the password
    scarico.dataDal->setDate(inizio);
    scarico.dataAl->setDate(fine);
    const size_t primaLista = heap();
    scarico.visMagazzino();
    scarico.tabella->grab();
    const size_t memoriaLista = heap() - primaLista;
    const NVBench::Confronto lista = NVBench::confronta(
        [&] {
            QElapsedTimer orologio;
            orologio.start();
            scarico.visMagazzino();
            scarico.tabella->grab();
            return NVBench::ms(orologio);
        },
        [&] { return listaClient(imp, istruzione).ms; }, 7, giriLista);
    const int righe = scarico.tabella->rowCount();
    std::printf("(a) listing of %d pieces (%lld rows read raw), goal ratio <= 1.2\n", righe, client.righe);
    NVBench::stampa("    view against mysql_store_result", lista);
    std::printf("    totals: %s pieces, %s public, %s purchase\n", qPrintable(scarico.barraInfo->valori[0]->text()),
                qPrintable(scarico.barraInfo->valori[1]->text()), qPrintable(scarico.barraInfo->valori[2]->text()));
    std::printf("(c) memory kept by the listing %.1f MB, by mysql_store_result %.1f MB, ratio %.2f (goal <= 1.5)\n",
                static_cast<double>(memoriaLista) / 1048576.0, static_cast<double>(client.memoria) / 1048576.0,
                static_cast<double>(memoriaLista) / static_cast<double>(client.memoria));

    // (d): header clicks
    QElapsedTimer t;
    for (int colonna : {2, 5, 0}) {
        t.start();
        scarico.tabella->sortByColumn(colonna, Qt::DescendingOrder);
        scarico.tabella->grab();
        std::printf("(d) sorting %d rows by column %d: %.1f ms\n", righe, colonna, NVBench::ms(t));
    }

    // (b): quick sales, each on a piece of its own
    const QStringList chiavi = pezziInMagazzino(imp, 2 * venditePerGiro * giriVendita);
    int prossimo = 0;
    const auto diecivendite = [&](const std::function<void(const QString&)>& vendi) {
        QElapsedTimer orologio;
        orologio.start();
        for (int k = 0; k < venditePerGiro; ++k)
            vendi(chiavi.at(prossimo++));
        return NVBench::ms(orologio) / venditePerGiro;
    };
    const NVBench::Confronto vendita = NVBench::confronta(
        [&] { return diecivendite([&](const QString& c) { scarico.scaricaMerce(c, true); }); },
        [&] { return diecivendite([&](const QString& c) { venditaGrezza(imp, c); }); }, 7, giriVendita);
    NVBench::stampa("(b) quick sale, sale code against raw statements (goal ratio <= 3)", vendita);
    if (errori > 0) {
        std::fprintf(stderr, "%d error boxes\n", errori);
        return 1;
    }
    return 0;
}
