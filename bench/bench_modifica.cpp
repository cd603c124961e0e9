// Times the bulk edit of the public price of 10,000 selected pieces on a
// stock of 200,000 (the database named in config.cfg is refilled with them):
// the real warehouse view's update (till probe, table lock, one transaction,
// chunked UPDATEs with their counts, COMMIT, the listing refilled) against
// the same chunked UPDATEs sent by the client library in one transaction
// under the same table lock, the two timed in turn. Prints both, the
// program's time without the refill of the listing, and the ratios.
#include "NVBench.h"
#include "NVDialogEditAll.h"
#include "NVModificaMassa.h"
#include "NVScarico.h"
#include "NVTabellaMagazzino.h"
#include "NVsql.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <cstdio>

namespace {

constexpr int stock = 200000;
constexpr int selezionati = 10000;
const QDate giorno(2026, 12, 1);

using NVBench::apri;
using NVBench::esegui;

// The pieces loaded on `giorno`, the first 10,000, are the selection; the
// rest were loaded before, a tenth of them sold.
bool prepara(const NVImpostazioni& imp)
{
    MYSQL* m = apri(imp);
    const bool fatto =
        esegui(m, "INSERT IGNORE INTO fornitori (fornitoreID, nome) SELECT seq, CONCAT('Fornitore ', seq) FROM "
                  "seq_1_to_50") &&
        esegui(m, "DELETE FROM articoli") &&
        esegui(m, "INSERT INTO articoli (fornitoreID, tipo_articoloID, codice, descrizione, prezzo, prezzo_pub, "
                  "prezzo_lis, iva, misura, stato, data, ora, ts) "
                  "SELECT seq % 50 + 1, seq % 30 + 1, CONCAT('C', seq % 5000), 'Scarpa', 40.00, 89.90, 89.90, 22, "
                  "'42', IF(seq > " +
                      QByteArray::number(selezionati) +
                      " AND seq % 10 = 0, 1, 0), IF(seq <= " + QByteArray::number(selezionati) +
                      ", '2026-12-01', DATE_SUB('2026-11-30', INTERVAL seq % 3000 DAY)), '10:00:00', 0 FROM seq_1_to_" +
                      QByteArray::number(stock));
    mysql_close(m);
    return fatto;
}

// The same change as the program's, sent raw: one transaction under the
// table lock, one UPDATE per chunk of keys.
qint64 modificaGrezza(const NVImpostazioni& imp, const QStringList& chiavi, const QString& prezzo)
{
    QList<QByteArray> istruzioni;
    for (const QStringList& blocco : NVModificaMassa::blocchi(chiavi))
        istruzioni << NVModificaMassa::aggiornamento({QStringLiteral("prezzo_pub"), QStringLiteral("prezzo_lis")},
                                                     {prezzo, prezzo}, blocco)
                          .toUtf8();
    QElapsedTimer t;
    t.start();
    MYSQL* m = apri(imp);
    bool fatto = esegui(m, "SET autocommit=0") && esegui(m, "LOCK TABLES articoli WRITE");
    for (const QByteArray& istruzione : istruzioni)
        fatto = fatto && esegui(m, istruzione);
    fatto = fatto && esegui(m, "COMMIT") && esegui(m, "UNLOCK TABLES");
    mysql_close(m);
    return fatto ? t.nsecsElapsed() : -1;
}

qint64 contaPrezzo(const NVImpostazioni& imp, const char* prezzo)
{
    MYSQL* m = apri(imp);
    const QByteArray domanda =
        QByteArray("SELECT COUNT(*) FROM articoli WHERE prezzo_pub=") + prezzo + " AND prezzo_lis=" + prezzo;
    qint64 n = -1;
    if (mysql_real_query(m, domanda.constData(), static_cast<unsigned long>(domanda.size())) == 0) {
        MYSQL_RES* r = mysql_store_result(m);
        if (MYSQL_ROW riga = mysql_fetch_row(r))
            n = QByteArray(riga[0]).toLongLong();
        mysql_free_result(r);
    }
    mysql_close(m);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int errori = 0;
    NVBench::rispondi(errori, [](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        if (!box)
            return int(QDialog::Rejected);
        // the confirmation is answered "Si", every other box OK
        return int(box->standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok);
    });
    NVsql sql(nullptr);
    const NVImpostazioni imp = sql.getImpostazioni();
    if (!prepara(imp))
        return 1;

    NVScarico scarico(nullptr);
    scarico.ridimensiona(1280, 1024);
    scarico.show();
    scarico.dataDal->setDate(giorno);
    scarico.dataAl->setDate(giorno);
    scarico.visMagazzino();
    scarico.selAllMagazzino();
    const QStringList chiavi = scarico.tabella->chiaviSelezionate();
    if (chiavi.size() != selezionati) {
        std::fprintf(stderr, "%lld pieces selected, not %d\n", static_cast<long long>(chiavi.size()), selezionati);
        return 1;
    }

    modificaGrezza(imp, chiavi, QStringLiteral("11.00")); // warms the server's caches for both
    // Each turn writes prices of its own, so that every row changes.
    int giro = 0;
    bool fallito = false;
    const NVBench::Confronto c = NVBench::confronta(
        [&] {
            ++giro;
            scarico.selAllMagazzino();
            scarico.dialogEditAll->nuovoPrezzoPub->setText(QStringLiteral("12,%1").arg(giro % 10));
            QElapsedTimer t;
            t.start();
            scarico.editAllAggPrezzoPub();
            const double ms = NVBench::ms(t);
            const QByteArray prezzo = "12." + QByteArray::number(giro % 10) + "0";
            fallito = fallito || contaPrezzo(imp, prezzo.constData()) != selezionati;
            return ms;
        },
        [&] {
            const qint64 ns = modificaGrezza(imp, chiavi, QStringLiteral("13.%1").arg(giro % 10));
            fallito = fallito || ns <= 0;
            return static_cast<double>(ns) / 1e6;
        },
        5, 11);
    if (fallito || errori > 0) {
        std::fprintf(stderr, "an update did not complete (%d error boxes)\n", errori);
        return 1;
    }
    // The refill that ends the update, timed on its own on the same listing.
    QElapsedTimer t;
    t.start();
    scarico.visMagazzino();
    const double lista = NVBench::ms(t);

    std::printf("bulk public price, %d of %d pieces:\n", selezionati, stock);
    NVBench::stampa("  program against raw client", c);
    std::printf("  of which the listing's refill %.1f ms; ratio without the refill %.2f\n", lista,
                (c.programma - lista) / c.grezzo);
    return 0;
}
