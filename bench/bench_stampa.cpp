// The stock list of a shop with years of stock, printed to a PDF file: the
// about 100,000 pieces of the listing that the network benchmarks time
// (NVBench::istruzioneLista, on the million pieces of "bench_avvio
// prepara"), in the warehouse view with purchase prices. In one run it
// prints, the two timed in turn (NVBench::confronta):
//   - the program's "Stampa magazzino": the rows read from the view, laid out
//     and drawn a page at a time under the busy window, whose event loop
//     turns after every page, the file written under a temporary name and
//     named once whole;
//   - Qt's own PDF writer (QPdfWriter) drawing the same cells of the same
//     rows with QPainter, one line each at fixed places, the headings on
//     every page and every other row grey, on the same paper.
#include "NVBench.h"
#include "NVConnessione.h"
#include "NVFileDocumento.h"
#include "NVPagine.h"
#include "NVScarico.h"
#include "NVStampante.h"
#include "NVTabellaMagazzino.h"
#include "NVsql.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cstdio>

namespace {

// The grid columns the list prints with purchase prices, their headings and
// the share of the body each takes in the raw drawing.
const int colonne[] = {0, 1, 2, 3, 4, 11, 12};
const char* const titoli[] = {
    "Codice a barre:", "Articolo:", "Descrizione:", "Fornitore:", "Misura:", "Prezzo acq.:", "I.V.A.:"};
const double quote[] = {0.15, 0.12, 0.27, 0.2, 0.08, 0.11, 0.07};

struct File {
    double ms = 0;
    qint64 byte = 0;
    qsizetype pagine = 0;
};

File ultimo;

// The program's job, from the menu command to the file named; the file is
// then removed, so that the next job gets the same name.
double programma(NVStampante& stampante, NVScarico& scarico)
{
    QElapsedTimer t;
    t.start();
    stampante.stampaMagazzino(scarico.tabella, &scarico);
    const double tempo = NVBench::ms(t);
    QFile file(stampante.getPrinter()->outputFileName());
    const QByteArray pdf = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    ultimo = {tempo, pdf.size(), pdf.count("/Type /Page") - pdf.count("/Type /Pages")};
    file.remove();
    return tempo;
}

// One row of cells at `y`, each from its column's left edge.
void riga(QPainter& p, const QRectF& corpo, double y, double ascesa, const QStringList& celle)
{
    double x = corpo.left();
    for (int c = 0; c < celle.size(); ++c) {
        p.drawText(QPointF(x + 3, y + 2 + ascesa), celle.at(c));
        x += quote[c] * corpo.width();
    }
}

QStringList intestazioni()
{
    QStringList celle;
    for (const char* t : titoli)
        celle << QString::fromLatin1(t);
    return celle;
}

// The same rows with QPdfWriter and QPainter alone.
double grezzo(const NVTabellaMagazzino& tabella, const QPrinter& stampante, int& pagine)
{
    QElapsedTimer t;
    t.start();
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("documenti/grezzo.pdf"));
    {
        QPdfWriter scrittore(file);
        scrittore.setResolution(stampante.resolution());
        scrittore.setPageSize(QPageSize(QPageSize::A4));
        scrittore.setPageMargins(QMarginsF());
        QPainter p(&scrittore);
        const QRectF corpo = NVPagine::corpo(&scrittore);
        const QFontMetricsF fm(p.font(), &scrittore);
        const double alta = fm.lineSpacing() + 4;
        const QStringList titoliPagina = intestazioni();
        double y = corpo.bottom();
        pagine = 0;
        for (int r = 0; r < tabella.rowCount(); ++r) {
            if (y + alta > corpo.bottom()) {
                if (pagine++ > 0)
                    scrittore.newPage();
                y = corpo.top();
                p.fillRect(QRectF(corpo.left(), y, corpo.width(), alta), QColor(0x66, 0x66, 0x66));
                riga(p, corpo, y, fm.ascent(), titoliPagina);
                y += alta;
            }
            if (r % 2 == 1)
                p.fillRect(QRectF(corpo.left(), y, corpo.width(), alta), QColor(0xdd, 0xdd, 0xdd));
            QStringList celle;
            for (int c : colonne)
                celle << tabella.testo(r, c);
            riga(p, corpo, y, fm.ascent(), celle);
            y += alta;
        }
    }
    const double tempo = NVBench::ms(t);
    QFile::remove(file);
    return tempo;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int errori = 0;
    NVBench::rispondi(errori, [](QDialog* d) {
        return qobject_cast<QMessageBox*>(d) ? int(QMessageBox::Ok) : int(QDialog::Accepted);
    });
    {
        NVsql sql(nullptr);
        NVConnessione conn;
        if (!conn.apri(sql.getImpostazioni()) ||
            !conn.invia("INSERT IGNORE INTO fornitori (fornitoreID, nome) SELECT seq, CONCAT('Fornitore ', seq) "
                        "FROM seq_1_to_50")) {
            std::fprintf(stderr, "no database: run bench_avvio prepara first\n");
            return 1;
        }
    }
    NVScarico scarico(nullptr);
    NVBench::preparaLista(scarico);
    const int righe = scarico.tabella->rowCount();
    if (righe == 0) {
        std::fprintf(stderr, "no pieces listed: run bench_avvio prepara first\n");
        return 1;
    }
    NVStampante stampante(nullptr);
    QPrinter* printer = stampante.getPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    QDir().mkpath(NVFileDocumento::cartella());

    int pagineGrezze = 0;
    const NVBench::Confronto c =
        NVBench::confronta([&] { return programma(stampante, scarico); },
                           [&] { return grezzo(*scarico.tabella, *printer, pagineGrezze); }, 3, 9, 0.05);
    std::printf("stock list of %d pieces with purchase prices to PDF, A4 at %d dpi (%d pages drawn raw)\n", righe,
                printer->resolution(), pagineGrezze);
    NVBench::stampa("    print engine against QPdfWriter", c);
    std::printf("    the program's last file: %lld pages, %.1f MB, %.1f s\n", static_cast<long long>(ultimo.pagine),
                double(ultimo.byte) / 1048576.0, ultimo.ms / 1000);
    if (errori > 0) {
        std::fprintf(stderr, "%d error boxes\n", errori);
        return 1;
    }
    return 0;
}
