// Times a delivery of 1,000 and 10,000 pieces stored by the goods-loading
// save (one transaction under the table locks, option descriptions read
// once, multi-row INSERTs) against the same rows sent by the client library
// as raw multi-row INSERTs in one transaction, the two timed in turn, and
// prints both and their ratio. Settings come from config.cfg; the database must hold the tables.
//
// Run with "verifica" on the database of "bench_avvio prepara" (a million
// pieces), it times instead the look-up of a load whose COMMIT answer was
// lost (NVScrittura, by the record of the load's token), against its
// statements sent by the client library on a new connection each time, as
// the look-up opens one. The case timed is the slowest: there is no record
// and the session that sent it still holds its marker, so the answer stays
// "not known yet".
#include "NVBench.h"
#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVEsito.h"
#include "NVSalvaCarico.h"
#include "NVScrittura.h"
#include "NVsql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Rows of ten sizes, ten pieces each, with a colour: `pezzi` pieces in all.
QList<NVRigaCarico> consegna(int pezzi)
{
    QList<NVRigaCarico> righe;
    for (int r = 0; r < pezzi / 100; ++r) {
        NVRigaCarico riga;
        riga.codice = QStringLiteral("BENCH%1").arg(r);
        riga.descrizione = QStringLiteral("Scarpa d'estate");
        riga.opzioniID[0] = QStringLiteral("1");
        riga.prezzo = QStringLiteral("40.50");
        riga.prezzoPub = QStringLiteral("89.90");
        riga.iva = QStringLiteral("22");
        riga.sconto = QStringLiteral("0.00");
        for (int m = 36; m < 46; ++m)
            riga.quantita.append({QString::number(m), 10});
        riga.momento = {QStringLiteral("2026-12-14"), QStringLiteral("10:00:00"), QStringLiteral("1797242400")};
        righe << riga;
    }
    return righe;
}

qint64 salvaProgramma(NVsql& sql, int pezzi)
{
    QList<NVRigaCarico> righe = consegna(pezzi);
    NVSalvaCarico salvataggio(&sql);
    QElapsedTimer t;
    t.start();
    if (!salvataggio.salva(QStringLiteral("1"), QStringLiteral("1"), righe) || salvataggio.getInseriti() != pezzi) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(salvataggio.getErrore()));
        return -1;
    }
    return t.nsecsElapsed();
}

// The same statements, already built, sent by the client library alone.
qint64 salvaGrezzo(NVConnessione& conn, int pezzi)
{
    QList<NVRigaCarico> righe = consegna(pezzi);
    for (NVRigaCarico& riga : righe)
        riga.opzioni[0] = QStringLiteral("Rosso");
    const QStringList istruzioni =
        NVCaricoSql::inserimenti(righe, QStringLiteral("1"), QStringLiteral("1"), NVSalvaCarico::perIstruzione);
    QElapsedTimer t;
    t.start();
    if (!NVBench::esegui(conn, "START TRANSACTION"))
        return -1;
    for (const QString& istruzione : istruzioni)
        if (!NVBench::esegui(conn, istruzione.toUtf8()))
            return -1;
    return NVBench::esegui(conn, "COMMIT") ? t.nsecsElapsed() : -1;
}

// The look-up's two statements, through the client library on a new
// connection.
double verificaGrezza(const NVImpostazioni& imp, const QByteArray& sessione, const QByteArray& riga)
{
    QElapsedTimer t;
    t.start();
    MYSQL* m = NVBench::apri(imp);
    const bool letta = NVBench::esegui(m, sessione) && NVBench::esegui(m, riga);
    mysql_close(m);
    return letta ? NVBench::ms(t) : -1;
}

int verifica(const NVImpostazioni& imp)
{
    NVConnessione mittente; // the session that sent the COMMIT, still there
    if (!mittente.apri(imp) || !mittente.invia("SELECT COUNT(*), MAX(articoloID) FROM articoli"))
        return 1;
    NVRisultato conta = mittente.risultato();
    if (!conta || !conta.prossima() || conta.campo(0).toLongLong() < 1000000) {
        std::fprintf(stderr, "a million pieces are needed: run bench_avvio prepara first\n");
        return 1;
    }
    const QString pezzi = conta.campo(0);
    const QString chiave = conta.campo(1);
    const QString marcatore = QString::fromLatin1(mittente.marcatore());
    const QString gettone = NVEsito(QStringLiteral("articoli"), QStringLiteral("articoloID")).gettone();
    const QByteArray sessione = ("SELECT IS_USED_LOCK(" + sqlValore(marcatore) + ") IS NOT NULL").toUtf8();
    const QByteArray riga = NVEsito::letturaRegistro(gettone, NVEsito::Registro::blocchi).toUtf8();
    bool sbagliata = false;
    const auto programma = [&] {
        NVScrittura carico(QStringLiteral("articoli"), QStringLiteral("articoloID"), NVEsito::Registro::blocchi);
        QElapsedTimer t;
        t.start();
        const NVScrittura::Verdetto v = carico.scrivi(imp, {QStringLiteral("Il carico"), false}, [&](const NVEsito&) {
            return NVScrittura::Invio::ignota(mittente.marcatore(), chiave);
        });
        const double durata = NVBench::ms(t);
        sbagliata = sbagliata || v != NVScrittura::Verdetto::ignota;
        return durata;
    };
    const NVBench::Confronto c = NVBench::confronta(programma, [&] { return verificaGrezza(imp, sessione, riga); });
    if (sbagliata)
        return 1;
    NVBench::stampa(qPrintable(QStringLiteral("lost load's look-up by its record, %1 pieces").arg(pezzi)), c);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int errori = 0;
    NVBench::nessunDialogo(errori);
    if (argc > 1 && QByteArray(argv[1]) == "verifica")
        return verifica(NVsql(nullptr).getImpostazioni());
    NVsql sql(nullptr);
    NVConnessione conn;
    if (!conn.apri(sql.getImpostazioni()) ||
        !NVBench::esegui(conn, "INSERT IGNORE INTO colori (coloreID, descrizione) VALUES (1, 'Rosso')"))
        return 1;
    for (const int pezzi : {1000, 10000}) {
        salvaGrezzo(conn, pezzi); // warms the server's caches for both
        bool fallito = false;
        const auto ms = [&fallito](qint64 ns) {
            fallito = fallito || ns <= 0;
            return static_cast<double>(ns) / 1e6;
        };
        const NVBench::Confronto c = NVBench::confronta([&] { return ms(salvaProgramma(sql, pezzi)); },
                                                        [&] { return ms(salvaGrezzo(conn, pezzi)); }, 5, 15);
        if (fallito || errori > 0)
            return 1;
        NVBench::stampa(qPrintable(QStringLiteral("%1 pieces").arg(pezzi, 6)), c);
    }
    // Up to about 340,000 rows: in batches, on a connection without the
    // program's statement bound.
    MYSQL* m = NVBench::apri(sql.getImpostazioni());
    const bool pulito = NVBench::cancellaABlocchi(m, "articoli", "codice LIKE 'BENCH%'");
    mysql_close(m);
    return pulito ? 0 : 1;
}
