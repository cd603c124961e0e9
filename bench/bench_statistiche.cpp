// Times the statistics screen on a shop with a million pieces: the summary,
// the profit trend and the breakdown by customer, supplier and article type,
// each read as a visit of the screen reads it and painted where it shows,
// against the same grouped statements run raw through the client library on
// one connection. Run "bench_avvio prepara" first, then this with "prepara"
// once to date the sales and add the customers, suppliers and types.
#include "NVBench.h"
#include "NVFinestra.h"
#include "NVGrafico.h"
#include "NVStat.h"
#include "NVStatIstruzioni.h"
#include "NVTempo.h"
#include "NVsql.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <cstdio>

namespace {

MYSQL* connetti()
{
    NVsql sql(nullptr);
    return NVBench::apri(sql.getImpostazioni());
}

// Sales dated over eight years; 700 customers, 50 suppliers, 30 types.
int prepara()
{
    MYSQL* m = connetti();
    const bool ok =
        NVBench::esegui(m, "UPDATE articoli SET data_sr=data WHERE stato=1") &&
        NVBench::esegui(m, "INSERT IGNORE INTO clienti (clienteID, nome) SELECT seq, CONCAT('Cliente ', seq % 600) "
                           "FROM seq_1_to_700") &&
        NVBench::esegui(m, "INSERT IGNORE INTO fornitori (fornitoreID, nome) SELECT seq, CONCAT('Fornitore ', seq) "
                           "FROM seq_1_to_50") &&
        NVBench::esegui(m, "INSERT IGNORE INTO tipi_articolo (tipo_articoloID, descrizione) "
                           "SELECT seq, CONCAT('Tipo ', seq) FROM seq_1_to_30") &&
        NVBench::esegui(m, "ANALYZE TABLE articoli");
    mysql_close(m);
    return ok ? 0 : 1;
}

QList<QByteArray> istruzioni()
{
    return {NVStatIstruzioni::conteggi(),
            NVStatIstruzioni::fatturato().toLatin1(),
            NVStatIstruzioni::fatturatoAnno(NVTempo::oggi().year()).toLatin1(),
            NVStatIstruzioni::magazzino().toLatin1(),
            NVStatIstruzioni::guadagnoGiorni().toLatin1(),
            NVStatIstruzioni::ripartizione(NVStatIstruzioni::Clienti).toLatin1(),
            NVStatIstruzioni::ripartizione(NVStatIstruzioni::Fornitori).toLatin1(),
            NVStatIstruzioni::ripartizione(NVStatIstruzioni::Tipologie).toLatin1()};
}

double grezzo()
{
    QElapsedTimer tempo;
    tempo.start();
    MYSQL* m = connetti();
    for (const QByteArray& istruzione : istruzioni())
        NVBench::esegui(m, istruzione);
    mysql_close(m);
    return tempo.nsecsElapsed() / 1e6;
}

void mostra(NVGrafico* grafico, QScrollArea* area)
{
    grafico->grab(QRect(QPoint(0, 0), area->maximumViewportSize()));
}

double programma(NVFinestra& finestra, NVStat* stat)
{
    QElapsedTimer tempo;
    tempo.start();
    finestra.visStatistiche();
    finestra.visStatAndamenti();
    mostra(stat->graficoAndamenti, stat->areaAndamenti);
    for (int ripartizione = 0; ripartizione < 3; ++ripartizione) {
        stat->comboStatistiche->setCurrentIndex(ripartizione);
        if (ripartizione == 0)
            finestra.visStatStatistiche();
        else
            stat->mostraStatistiche();
        mostra(stat->graficoStatistiche, stat->areaStatistiche);
    }
    return tempo.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (NVBench::preparazione(argc, argv))
        return prepara();
    int errori = 0;
    NVBench::rispondi(errori, [](QDialog* d) {
        if (auto* domanda = qobject_cast<QInputDialog*>(d)) {
            domanda->setTextValue(QStringLiteral("norvel"));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    NVFinestra finestra;
    NVStat* stat = finestra.findChild<NVStat*>(QStringLiteral("stat"));
    if (!finestra.isAvviato() || !stat || !finestra.chiediPassword(stat)) {
        std::fprintf(stderr, "the program did not start, or the password was refused\n");
        return 1;
    }
    stat->ridimensiona(1280, 800);
    programma(finestra, stat); // the screens' first paint, not counted
    const NVBench::Confronto c = NVBench::confronta([&] { return programma(finestra, stat); }, grezzo, 5, 15);
    if (errori > 0 || stat->graficoAndamenti->numeroBarre() == 0) {
        std::fprintf(stderr, "the statistics failed (%d error boxes)\n", errori);
        return 1;
    }
    NVBench::stampa("statistics, 1000000 pieces", c);
    return 0;
}
