// Times one start of the program on a shop with years of stock: the
// start-up check, the construction of every screen, the repairs of the
// pieces' document flags and the deadline reminders. Run with "prepara"
// once to fill the database named in config.cfg with a million pieces (or
// the count given after it: "prepara 200000"); without arguments it builds
// the main window once and ends.
#include "NVBench.h"
#include "NVConnessione.h"
#include "NVFinestra.h"
#include "NVsql.h"

#include <QApplication>
#include <QDialog>
#include <cstdio>

namespace {

constexpr int milione = 1000000;

// `pezzi` pieces of 50 suppliers: a tenth sold, one in a hundred returned
// on one of 400 D.D.T.s, a few on one of 900 invoices, and a handful of
// stale flags for the repairs to mend. The documents are there, as in a
// shop's database: a piece on a document that is not is taken off it at
// the start.
int prepara(int pezzi)
{
    NVsql sql(nullptr);
    NVConnessione conn;
    // Writing a million pieces takes far longer than any statement of the
    // program's daily work: the bound of a database conversion.
    if (!conn.apri(sql.getImpostazioni(), true, NVsql::secondiAggiornamento))
        return 1;
    const QByteArray pezzo =
        "INSERT INTO articoli (fornitoreID, clienteID, tipo_articoloID, bollaID, fatturaID, codice, descrizione, "
        "prezzo, prezzo_pub, iva, misura, stato, bolla, fatturato, data, ora, ts) "
        "SELECT seq % 50 + 1, IF(seq % 10 = 0, seq % 700 + 1, 0), seq % 30 + 1, IF(seq % 100 = 1, seq % 400 + 1, 0), "
        "IF(seq % 40 = 0, seq % 900 + 1, 0), CONCAT('C', seq % 5000), 'Scarpa', 40.00, 89.90, 22, '42', "
        "IF(seq % 100 = 1, 2, IF(seq % 10 = 0, 1, 0)), IF(seq % 100 = 1 OR seq % 997 = 0, 1, 0), "
        "IF(seq % 40 = 0 OR seq % 991 = 0, 1, 0), DATE_SUB('2026-12-01', INTERVAL seq % 3000 DAY), '10:00:00', 0 "
        "FROM seq_1_to_" +
        QByteArray::number(pezzi);
    return NVBench::esegui(conn, "DELETE FROM articoli") && NVBench::esegui(conn, "DELETE FROM bolle") &&
                   NVBench::esegui(conn, "DELETE FROM fatture") && NVBench::esegui(conn, pezzo) &&
                   NVBench::esegui(conn, "INSERT INTO bolle (bollaID, numero, anno) "
                                         "SELECT seq, seq, 2026 FROM seq_1_to_400") &&
                   NVBench::esegui(conn, "INSERT INTO fatture (fatturaID, numero, anno) "
                                         "SELECT seq, seq, 2026 FROM seq_1_to_900") &&
                   NVBench::esegui(conn, "INSERT INTO aziende (aziendaID, nome) VALUES (1, 'Calzature') "
                                         "ON DUPLICATE KEY UPDATE nome=nome")
               ? 0
               : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (NVBench::preparazione(argc, argv)) {
        const int quanti = argc > 2 ? QByteArray(argv[2]).toInt() : milione;
        return quanti > 0 ? prepara(quanti) : 2;
    }
    int errori = 0;
    NVBench::rispondi(errori, [](QDialog*) { return int(QDialog::Rejected); });
    NVFinestra finestra;
    if (!finestra.isAvviato() || errori > 0) {
        std::fprintf(stderr, "the start did not complete (%d error boxes)\n", errori);
        return 1;
    }
    return 0;
}
