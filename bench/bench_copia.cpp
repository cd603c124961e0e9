// Times the work of the counter while a backup goes to a slow folder: on the
// database of config.cfg (run "bench_avvio prepara" first for a million
// pieces), one workstation sells a piece and saves an invoice in turn, ten
// times a second, while the backup makes its dump on this computer and then
// copies it at the pace of a USB stick (15 MB/s, or NORVEL_COPIA_MBS). It
// prints the dump's and the copy's time, how many sales and saves went
// through in each and failed, and the longest of each kind.
#include "NVBackup.h"
#include "NVBench.h"
#include "NVConnessione.h"
#include "NVDialogScarica.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVScarico.h"
#include "NVsql.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// What happened to one kind of action in one phase of the backup.
struct Conto {
    int fatte = 0;
    int fallite = 0;
    double massimo = 0;

    void aggiungi(double ms, bool riuscita)
    {
        ++fatte;
        fallite += riuscita ? 0 : 1;
        massimo = std::max(massimo, ms);
    }
};

struct Fase {
    Conto vendite;
    Conto fatture;
};

// Pieces in stock, the newest first.
QStringList inVendita(const NVImpostazioni& imp, int quanti)
{
    QStringList chiavi;
    MYSQL* m = NVBench::apri(imp);
    const QByteArray istruzione =
        "SELECT articoloID FROM articoli WHERE stato=0 ORDER BY articoloID DESC LIMIT " + QByteArray::number(quanti);
    if (mysql_real_query(m, istruzione.constData(), static_cast<unsigned long>(istruzione.size())) == 0) {
        MYSQL_RES* r = mysql_store_result(m);
        while (MYSQL_ROW riga = r ? mysql_fetch_row(r) : nullptr)
            chiavi << QString::fromLatin1(riga[0]);
        mysql_free_result(r);
    }
    mysql_close(m);
    return chiavi;
}

// A new invoice with one custom row, saved; false when it was not.
bool salvaFattura(NVFinestra& finestra, NVFattura* fattura)
{
    finestra.addFattura();
    fattura->azioneRigheExtra->trigger();
    QTableWidget* t = fattura->tabellaRighe;
    t->item(0, 2)->setText(QStringLiteral("Riparazione"));
    t->item(0, 4)->setText(QStringLiteral("12"));
    t->item(0, 5)->setText(QStringLiteral("22"));
    return fattura->addFattura();
}

// Lets the event loop run, and the counter work, for `ms` milliseconds.
void attendi(int ms)
{
    QEventLoop ciclo;
    QTimer::singleShot(ms, &ciclo, &QEventLoop::quit);
    ciclo.exec();
}

void stampa(const char* fase, const Fase& f)
{
    std::printf(
        "  during the %s: %d sales (%d failed, longest %.0f ms), %d invoice saves (%d failed, longest %.0f ms)\n", fase,
        f.vendite.fatte, f.vendite.fallite, f.vendite.massimo, f.fatture.fatte, f.fatture.fallite, f.fatture.massimo);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const qint64 byteAlSecondo = qEnvironmentVariableIntValue("NORVEL_COPIA_MBS") > 0
                                     ? qEnvironmentVariableIntValue("NORVEL_COPIA_MBS") * 1000000LL
                                     : 15000000LL;
    // Every question is answered yes, the sale dialog accepted; a box that
    // says that a sale or a save did not go through marks its action failed.
    bool fallita = false;
    int errori = 0;
    NVBench::rispondi(errori, [&fallita](QDialog* d) {
        if (qobject_cast<NVDialogScarica*>(d))
            return int(QDialog::Accepted);
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            if (box->standardButtons() & QMessageBox::Yes)
                return int(QMessageBox::Yes);
            const QString testo = box->text();
            if (testo != QLatin1String("Articolo scaricato!") && testo != QLatin1String("Nuova fattura inserita")) {
                std::fprintf(stderr, "%s\n", qPrintable(testo));
                fallita = true;
            }
        }
        return int(QMessageBox::Ok);
    });
    const NVImpostazioni imp = NVsql(nullptr).getImpostazioni();
    {
        // The suppliers and customers that the pieces name, and an invoice
        // of this year, so that the next number needs no question.
        NVConnessione conn;
        if (!conn.apri(imp) ||
            !conn.invia("INSERT IGNORE INTO fornitori (fornitoreID, nome) SELECT seq, CONCAT('Fornitore ', seq) "
                        "FROM seq_1_to_50") ||
            !conn.invia("INSERT IGNORE INTO clienti (clienteID, nome) SELECT seq, CONCAT('Cliente ', seq) "
                        "FROM seq_1_to_700") ||
            !conn.invia("INSERT IGNORE INTO fatture (anno, numero) VALUES (YEAR(CURDATE()), 1)")) {
            std::fprintf(stderr, "no database: run bench_avvio prepara first\n");
            return 1;
        }
    }
    NVFinestra finestra;
    if (!finestra.isAvviato()) {
        std::fprintf(stderr, "the start did not complete\n");
        return 1;
    }
    auto* fattura = finestra.findChild<NVFattura*>(QStringLiteral("moduloFattura"));
    NVScarico cassa(nullptr);
    QStringList pezzi = inVendita(imp, 2000);

    Fase fasi[2];
    bool inCopia = false;
    bool vendita = true;
    QTimer lavoro;
    QObject::connect(&lavoro, &QTimer::timeout, [&] {
        if (pezzi.isEmpty())
            return;
        fallita = false;
        QElapsedTimer t;
        t.start();
        if (vendita)
            cassa.scaricaMerce(pezzi.takeFirst(), true);
        else if (!salvaFattura(finestra, fattura))
            fallita = true;
        Fase& fase = fasi[inCopia ? 1 : 0];
        (vendita ? fase.vendite : fase.fatture).aggiungi(NVBench::ms(t), !fallita);
        vendita = !vendita;
    });
    QElapsedTimer copia;
    const auto lenta = [&](qint64 copiati, qint64) {
        if (!inCopia) {
            inCopia = true;
            copia.start();
        }
        const qint64 dovuto = copiati * 1000 / byteAlSecondo;
        if (dovuto > copia.elapsed())
            attendi(static_cast<int>(dovuto - copia.elapsed()));
    };
    const QString cartella = QDir::current().filePath(QStringLiteral("copie-lente"));
    QDir().mkpath(cartella);
    const QString file = cartella + QStringLiteral("/bak.sql");
    lavoro.start(100);
    QElapsedTimer tutto;
    tutto.start();
    const NVBackup::Esito esito =
        NVBackup::dump(NVBackup::trovaStrumento(QString()), imp, file, QProcessEnvironment::systemEnvironment(),
                       NVBackup::silenzioPredefinito, {}, lenta);
    const double totale = NVBench::ms(tutto);
    lavoro.stop();
    const double durataCopia = inCopia ? NVBench::ms(copia) : 0;
    std::printf("backup of %.0f MB to a folder written at %lld MB/s: dump %.1f s, copy %.1f s (%s)\n",
                static_cast<double>(QFileInfo(file).size()) / 1e6, byteAlSecondo / 1000000,
                (totale - durataCopia) / 1000, durataCopia / 1000, esito.riuscito() ? "done" : "FAILED");
    stampa("dump", fasi[0]);
    stampa("copy", fasi[1]);
    QFile::remove(file);
    return esito.riuscito() ? 0 : 1;
}
