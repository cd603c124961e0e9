// The documents printed as pages of their own: invoice, D.D.T., the lists and the statistics;
// and the pages of every job put on the printer.
#include "NVStampante.h"

#include "NVAttesaStampa.h"
#include "NVDocumentoListe.h"
#include "NVEscape.h"
#include "NVFileDocumento.h"
#include "NVModale.h"
#include "NVPagineContate.h"
#include "NVPagineHtml.h"
#include "NVPagineTabella.h"
#include "NVParziale.h"
#include "NVPrezziAcquisto.h"
#include "NVTabellaMagazzino.h"
#include "NVTempo.h"
#include "NVsql.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The cells of every row of a grid, columns 0 to n-1, in the grid's order.
QList<QStringList> righeTabella(const QTableWidget* tabella, int colonne)
{
    // A null table gives an empty list, and a cell without an item gives empty text. Each row
    // therefore has exactly `colonne` entries, and a column keeps its index for the list built
    // from it.
    QList<QStringList> righe;
    for (int r = 0; tabella && r < tabella->rowCount(); ++r) {
        QStringList celle;
        for (int c = 0; c < colonne; ++c) {
            const QTableWidgetItem* item = tabella->item(r, c);
            celle << (item ? item->text() : QString());
        }
        righe << celle;
    }
    return righe;
}

} // namespace

// --- printing a document --------------------------------------------------------------

bool NVStampante::stampaDocumento(const QString& html, const QString& nome, const QString& conferma)
{
    // The text is captured by reference, which holds because eseguiDocumento lays out and prints
    // before it returns. A temporary passed by a caller, such as the result of html(), lives until
    // then.
    return eseguiDocumento(nome, conferma, [&html](QPrinter* stampante) -> std::unique_ptr<NVPagine> {
        return std::make_unique<NVPagineHtml>(html, stampante);
    });
}

// The drawing becomes a job of one page: the lambda handed to NVPagineContate scales the painter
// and then lets `disegna` draw in its own coordinates. Both lambdas capture by reference and stay
// valid because the whole job ends inside this call.
bool NVStampante::stampaDisegno(const QSize& dimensione, const std::function<void(QPainter&)>& disegna,
                                const QString& nome, const QString& conferma)
{
    const auto pagina = [&dimensione, &disegna](QPainter& pittore, int) {
        const QRect pagina = pittore.viewport();
        // The smaller of the two ratios keeps the proportions and fits both sides. A drawing of
        // 800 x 600 on a page of 4000 x 6000 gives min(5, 10) = 5 and covers 4000 x 3000 from the
        // top left corner. The lower bound of 1 avoids a division by zero for an empty size.
        const double scala = std::min(pagina.width() / double(std::max(1, dimensione.width())),
                                      pagina.height() / double(std::max(1, dimensione.height())));
        pittore.scale(scala, scala);
        disegna(pittore);
    };
    return eseguiDocumento(nome, conferma, [&pagina](QPrinter*) -> std::unique_ptr<NVPagine> {
        return std::make_unique<NVPagineContate>(1, pagina);
    });
}

// The list is laid out by NVPagineTabella against the printer, so the rows that fit a page depend
// on the paper chosen in the dialog.
bool NVStampante::stampaTabella(const NVTabellaStampa& tabella, const QString& nome, const QString& conferma)
{
    return eseguiDocumento(nome, conferma, [&tabella](QPrinter* stampante) -> std::unique_ptr<NVPagine> {
        return std::make_unique<NVPagineTabella>(tabella, stampante);
    });
}

// The order matters: the file is proposed before the dialog opens, because the dialog shows it,
// and the pages are laid out after the dialog closes, because the user may have changed printer or
// paper there. Each step that returns false has already told the user, except a cancelled dialog,
// which needs no message.
bool NVStampante::eseguiDocumento(const QString& nome, const QString& conferma, const Impaginazione& impagina)
{
    if (!proponiFile(nome))
        return false;
    if (NVModale::esegui(getPrintDialog()) != QDialog::Accepted)
        return false;
    if (!conferma.isEmpty())
        NVModale::mostra(msgInfo, conferma);
    const std::unique_ptr<NVPagine> pagine = impagina(getPrinter());
    if (!stampaPagine(*pagine))
        return false;
    // Reached after a whole job. For a PDF the printer's output name is by now the path where the
    // file really went, set by collocaPdf.
    avvisaFile();
    return true;
}

// --- every job's pages --------------------------------------------------------------------

bool NVStampante::stampaPagine(NVPagine& pagine)
{
    // The format is read here, after the dialog, and not remembered from proponiFile: the user may
    // have switched between a printer and a file in between.
    return getPrinter()->outputFormat() == QPrinter::PdfFormat ? stampaInPdf(pagine) : stampaSuStampante(pagine);
}

bool NVStampante::stampaSuStampante(NVPagine& pagine)
{
    QPrinter* stampante = getPrinter();
    // The wait window is a temporary, destroyed at the end of this statement, so it is gone before
    // any message box below opens.
    const NVAttesaStampa::Esito esito = NVAttesaStampa(this, stampante->docName()).stampa(stampante, pagine);
    if (esito == NVAttesaStampa::Esito::annullato) {
        // A cancelled job is told apart from a failed one: it gets its own message, and the
        // printer is not made anew.
        NVModale::mostra(msgInfo, tr("Stampa annullata!\nLe pagine già pronte vanno comunque alla "
                                     "stampante:\nl'ultima porta la scritta \"Stampa annullata: "
                                     "documento incompleto\"."));
        return false;
    }
    // Success needs both a finished job and a printer not in error. Otherwise stampaFallita tells
    // the user and, as it returns false, also supplies the result.
    return (esito == NVAttesaStampa::Esito::stampato && stampante->printerState() != QPrinter::Error) ||
           stampaFallita();
}

// The temporary file goes when the job is over, whatever its end, before
// the user hears how it ended: a box left open, or a program ended while it
// is, keeps no file behind. A call on the folder left hanging reads it
// through a descriptor of its own until it returns.
bool NVStampante::stampaInPdf(NVPagine& pagine)
{
    using Fine = NVCartellaDocumenti::Fine;
    std::unique_ptr<NVParziale> disegno = NVCartellaDocumenti::fileTemporaneo();
    NVCartellaDocumenti::Esito esito;
    if (!disegno) {
        // errno is saved before anything else runs, since the calls that build the result below
        // could overwrite it.
        const int errore = errno;
        esito = {NVCartellaDocumenti::spazioFinito(errore) ? Fine::piena : Fine::fallita, QDir::tempPath(), QString(),
                 QString::fromLocal8Bit(std::strerror(errore))};
    } else {
        // One window covers both the drawing and the copy. Its block ends before nonSalvato is
        // called, so it does not stay open beneath the message.
        NVAttesaStampa attesa(this, getPrinter()->docName());
        // After this call `percorso` is the temporary file; after collocaPdf the same field holds
        // the final path. The copy starts only from a drawing that succeeded.
        esito = disegnaInPdf(attesa, pagine, *disegno);
        if (esito.riuscito())
            esito = collocaPdf(attesa, esito.percorso);
    }
    disegno.reset();
    return esito.riuscito() || nonSalvato(esito);
}

// The pages into the file `disegno`, on this computer: the file's path once
// it is a whole PDF. A failed job whose file found no room is told as a full
// folder; any other failure has no folder.
NVCartellaDocumenti::Esito NVStampante::disegnaInPdf(NVAttesaStampa& attesa, NVPagine& pagine,
                                                     const NVParziale& disegno)
{
    using Fine = NVCartellaDocumenti::Fine;
    QPrinter* stampante = getPrinter();
    // The printer's output name is borrowed for the drawing and put back right after it, before
    // any return. collocaPdf compares that name with `fileProposto` to learn whether the user
    // chose another file, so a temporary path left there would be taken for the user's choice.
    const QString finale = stampante->outputFileName();
    const QString file = QFile::decodeName(disegno.percorso().c_str());
    stampante->setOutputFileName(file);
    const NVAttesaStampa::Esito esito = attesa.stampa(stampante, pagine);
    stampante->setOutputFileName(finale);
    if (esito == NVAttesaStampa::Esito::annullato)
        return {Fine::annullato, QString(), QString(), QString()};
    // The end reported by the window is not enough: the printer must not be in error and the file
    // itself must pass the check for a whole PDF before it may be copied.
    if (esito == NVAttesaStampa::Esito::stampato && stampante->printerState() != QPrinter::Error &&
        NVFileDocumento::intero(file))
        return {Fine::fatto, QString(), file, QString()};
    if (NVCartellaDocumenti::senzaSpazio(disegno.file()))
        return {Fine::piena, QDir::tempPath(), QString(), QStringLiteral("il PDF non ha trovato posto")};
    // The empty folder is a signal: nonSalvato then shows the general print failure instead of a
    // message about a folder.
    return {Fine::fallita, QString(), QString(), QString()};
}

// The PDF drawn whole is copied into its folder: under a fresh name, unless
// the user chose a file in the print dialog.
NVCartellaDocumenti::Esito NVStampante::collocaPdf(NVAttesaStampa& attesa, const QString& disegnato)
{
    QPrinter* stampante = getPrinter();
    const QFileInfo scelto(stampante->outputFileName());
    // By default the file goes to the folder of the proposed path, but under the job's name and
    // not the proposed file name: a fresh name is looked for again at copy time, as the proposed
    // one may have been taken meanwhile.
    NVCartellaDocumenti::Destinazione destinazione{QFileInfo(fileProposto).absolutePath(), stampante->docName(), false};
    // A name that differs from the proposal was chosen in the dialog. With a proposal of
    // /doc/A.pdf, an output name of /usb/B.pdf gives folder /usb, name B.pdf and true. After a job
    // that began on a real printer `fileProposto` is empty, so a file name set in the dialog also
    // counts as chosen.
    if (stampante->outputFileName() != fileProposto)
        destinazione = {scelto.absolutePath(), scelto.fileName(), true};
    const QString testo = tr("Salvataggio nella cartella «%1»...").arg(QDir::toNativeSeparators(destinazione.cartella));
    attesa.inCartella(testo, 0, 0);
    // The window is the link to the copy: `sorveglianza` passes it the test hooks, and the
    // callback brings the bytes copied back to the same text, which started at 0 of 0 while the
    // total was unknown.
    const NVCartellaDocumenti::Esito esito =
        NVCartellaDocumenti::colloca(disegnato, destinazione, attesa.sorveglianza(varco, scrittore),
                                     [&](qint64 copiati, qint64 totale) { attesa.inCartella(testo, copiati, totale); });
    // The final path may differ from the proposed one, and avvisaFile reads it from the printer to
    // tell the user.
    if (esito.riuscito())
        stampante->setOutputFileName(esito.percorso);
    return esito;
}

// The common end of jobs and folder preparations that did not succeed; it returns false so that
// callers can return its result directly.
bool NVStampante::nonSalvato(const NVCartellaDocumenti::Esito& esito)
{
    using Fine = NVCartellaDocumenti::Fine;
    // Cancellation is tested first because a cancelled drawing also carries an empty folder, and
    // the next test would report it as a failure.
    if (esito.fine == Fine::annullato) {
        NVModale::mostra(msgInfo, tr("Stampa annullata!\nNessun documento è stato salvato."));
        return false;
    }
    // stampaFallita already makes the printer anew, so this path must not go on to the call below.
    if (esito.cartella.isEmpty())
        return stampaFallita();
    // The system's error text goes to the log, while the user gets the plainer message chosen by
    // messaggioPdf.
    qWarning().noquote()
        << QStringLiteral("Norvel: documento non salvato nella cartella %1: %2").arg(esito.cartella, esito.errore);
    NVModale::mostra(msgAvviso, messaggioPdf(esito));
    rifaiStampante();
    return false;
}

// Turns the end of a failed save into the user's message. Successful ends do not get here, and
// cancelled ones are answered earlier by nonSalvato. The folder named may be the temporary one,
// when it was the drawing that found no room.
QString NVStampante::messaggioPdf(const NVCartellaDocumenti::Esito& esito)
{
    using Fine = NVCartellaDocumenti::Fine;
    const QString cartella = QDir::toNativeSeparators(esito.cartella);
    switch (esito.fine) {
    case Fine::piena:
        return tr("Stampa non riuscita: la cartella «%1» è piena.\nNessun documento è stato salvato.").arg(cartella);
    case Fine::sostituirebbe:
        return tr("Stampa non riuscita: la cartella «%1» non permette di collocare un file senza rischiare di "
                  "sostituirne un altro.\nNessun documento è stato salvato.")
            .arg(cartella);
    // Unlike the cases above, this one and the next do not state that nothing was saved: with a
    // folder that stopped answering, that cannot be claimed.
    case Fine::muta:
        return tr("Stampa non riuscita!\n") + NVInDisparte::nonRisponde(cartella);
    case Fine::incerta:
        return tr("Stampa non riuscita!\nLa cartella «%1» ha smesso di rispondere mentre il documento vi prendeva il "
                  "suo nome:\nnon si sa se ci sia riuscito. Quando la cartella risponde di nuovo, controlla che "
                  "il documento ci sia.")
            .arg(cartella);
    case Fine::nonAvviata:
        return tr("Stampa non riuscita!\nIl computer non ha potuto avviare il salvataggio del documento: chiudi "
                  "qualche programma e riprova.");
    default:
        return tr("Stampa non riuscita!\nImpossibile salvare il documento nella cartella «%1»:\ncontrolla che "
                  "esista e che sia scrivibile.")
            .arg(cartella);
    }
}

// The general failure message, for printers and PDF files alike; rifaiStampante then acts on PDF
// output and leaves a real printer as it is.
bool NVStampante::stampaFallita()
{
    NVModale::mostra(msgAvviso, tr("Stampa non riuscita!\nControlla la stampante scelta."));
    rifaiStampante();
    return false;
}

// Qt's PDF writer that once failed to write (a full disk) writes nothing in
// its later jobs: the printer is made anew, on the same paper.
void NVStampante::rifaiStampante()
{
    if (getPrinter()->outputFormat() != QPrinter::PdfFormat)
        return;
    // The layout is copied out before the printer is destroyed. The dialog goes before the printer
    // it was made for, and its pointer is cleared so that getPrintDialog makes another one.
    const QPageLayout pagina = printer->pageLayout();
    delete printDialog;
    printDialog = nullptr;
    printer.reset();
    // getPrinter makes the new printer here. PDF output is set explicitly, so that the next jobs
    // go on as files, and the saved paper follows. The file name is not restored: proponiFile sets
    // one for each job.
    getPrinter()->setOutputFormat(QPrinter::PdfFormat);
    getPrinter()->setPageLayout(pagina);
}

// --- PDF files ------------------------------------------------------------------------

bool NVStampante::proponiFile(const QString& nome)
{
    // The name is set before the format is looked at, because both kinds of output use it: the
    // wait windows show it and collocaPdf builds the file name from it.
    getPrinter()->setDocName(nome);
    // Cleared even when no file is proposed, so that a path from an earlier job is not compared
    // with this job's output name.
    fileProposto.clear();
    if (getPrinter()->outputFormat() != QPrinter::PdfFormat)
        return true;
    const QString cartella = NVFileDocumento::cartella();
    NVCartellaDocumenti::Esito esito;
    {
        // The block closes the wait window before nonSalvato can open a message. Nothing is drawn
        // yet, so the window shows 0 of 0 while the folder is prepared.
        NVAttesaStampa attesa(this, nome, QStringLiteral("attesaCartella"));
        attesa.inCartella(tr("Preparazione della cartella «%1»...").arg(QDir::toNativeSeparators(cartella)), 0, 0);
        esito = NVCartellaDocumenti::prepara(cartella, nome, attesa.sorveglianza(varco, scrittore));
    }
    if (!esito.riuscito())
        return nonSalvato(esito);
    fileProposto = esito.percorso;
    getPrinter()->setOutputFileName(fileProposto);
    // The print dialog reads the file name when it is made and writes its own
    // back when accepted: a dialog kept from an earlier job would propose,
    // and write over, that job's file.
    delete printDialog;
    printDialog = nullptr;
    return true;
}

// Does nothing for a real printer. For a PDF it must run after collocaPdf, which leaves the final
// path in the printer.
void NVStampante::avvisaFile()
{
    if (getPrinter()->outputFormat() == QPrinter::PdfFormat)
        NVModale::mostra(msgInfo,
                         tr("Documento salvato in %1").arg(QDir::toNativeSeparators(getPrinter()->outputFileName())));
}

// --- reading ----------------------------------------------------------------------------

std::optional<QList<QStringList>> NVStampante::righeDi(const QString& istruzione)
{
    // A failed query gives nullopt, while a select that finds nothing gives an empty list: callers
    // must keep the two apart, since a document without article rows is still printed.
    NVRisultato r = sql->query(istruzione);
    if (!r)
        return std::nullopt;
    QList<QStringList> righe;
    while (r.prossima()) {
        QStringList campi;
        for (int c = 0; c < r.numColonne(); ++c)
            campi << r.campo(c);
        righe << campi;
    }
    return righe;
}

// A failed query returns without a second message. No row and several rows are both refused with
// `errata`, so a caller can rely on having exactly one.
std::optional<QStringList> NVStampante::unaRiga(const QString& istruzione, const QString& errata)
{
    const std::optional<QList<QStringList>> righe = righeDi(istruzione);
    if (!righe)
        return std::nullopt;
    if (righe->size() != 1) {
        NVModale::mostra(msgAvviso, errata);
        return std::nullopt;
    }
    return righe->first();
}

// A document's key is a whole number; the server would read any text that
// starts with digits as that number.
bool NVStampante::chiaveValida(const QString& id)
{
    // Accepts one to ten digits and nothing around them: "12" passes, while "", "-5" and "12a" are
    // refused before any query is built.
    static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,10}$"));
    if (cifre.match(id).hasMatch())
        return true;
    NVModale::mostra(msgAvviso, tr("Nulla da stampare!\nStampa non avviata!"));
    return false;
}

// The own-company row a printed document heads with.
std::optional<QStringList> NVStampante::aziendaDocumento()
{
    // The company is the row with key 1. Its columns are taken in table order, as for the other
    // rows read with SELECT *.
    return unaRiga(QStringLiteral("SELECT * FROM aziende WHERE aziendaID=") + sqlValore(1),
                   tr("Errore di stampa, dati tua azienda errati!\nStampa non avviata!"));
}

// Reads the invoice, then its customer, the company and the rows. The first step that fails ends
// the reading with nullopt, so a caller never receives a document filled in part.
std::optional<NVDocumentoFattura> NVStampante::leggiFattura(const QString& id)
{
    if (!chiaveValida(id))
        return std::nullopt;
    NVDocumentoFattura d;
    const QString chiave = sqlValore(id);
    const auto fattura = unaRiga(QStringLiteral("SELECT * FROM fatture WHERE fatturaID=") + chiave,
                                 tr("Nulla da stampare!\nStampa non avviata!"));
    if (!fattura)
        return std::nullopt;
    d.fattura = *fattura;
    // The customer's key is column 1 of the invoice row. Because the row comes from SELECT *, the
    // indexes used here and for the file name depend on the order of the table's columns.
    const auto cliente =
        unaRiga(QStringLiteral("SELECT * FROM clienti WHERE clienteID=") + sqlValore(d.fattura.value(1)),
                tr("Errore di stampa, cliente errato!\nStampa non avviata!"));
    if (!cliente)
        return std::nullopt;
    d.cliente = *cliente;
    const auto azienda = aziendaDocumento();
    if (!azienda)
        return std::nullopt;
    d.azienda = *azienda;
    // Pieces and extra rows alike, every one of them, in the form's order.
    const auto righe = righeDi(
        QStringLiteral("SELECT articoloID,codice,descrizione,prezzo_pub,iva,0 AS tipo FROM articoli WHERE fatturaID=") +
        chiave +
        QStringLiteral(" UNION ALL SELECT elementoID,articolo,descrizione,prezzo,iva,1 FROM fatture_elementi_extra "
                       "WHERE fatturaID=") +
        chiave + QStringLiteral(" ORDER BY descrizione,tipo,articoloID"));
    if (!righe) {
        NVModale::mostra(msgAvviso, tr("Errore di stampa, dati relativi agli articoli errati!\nStampa non avviata!"));
        return std::nullopt;
    }
    for (const QStringList& r : *righe)
        d.righe << NVDocumentoFattura::Riga{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4)};
    return d;
}

// Follows the same steps as leggiFattura, with the supplier in place of the customer and an
// optional destination address.
std::optional<NVDocumentoBolla> NVStampante::leggiBolla(const QString& id)
{
    if (!chiaveValida(id))
        return std::nullopt;
    NVDocumentoBolla d;
    const QString chiave = sqlValore(id);
    const auto bolla = unaRiga(QStringLiteral("SELECT * FROM bolle WHERE bollaID=") + chiave,
                               tr("Nulla da stampare!\nStampa non avviata!"));
    if (!bolla)
        return std::nullopt;
    d.bolla = *bolla;
    const auto fornitore =
        unaRiga(QStringLiteral("SELECT * FROM fornitori WHERE fornitoreID=") + sqlValore(d.bolla.value(1)),
                tr("Errore di stampa, fornitore errato!\nStampa non avviata!"));
    if (!fornitore)
        return std::nullopt;
    d.fornitore = *fornitore;
    // "0" in column 2 means that no separate address is set, and `destinazione` stays empty. Any
    // other text must lead to exactly one address, or the document is refused.
    if (d.bolla.value(2) != QLatin1String("0")) {
        d.destinazione =
            unaRiga(QStringLiteral("SELECT * FROM indirizzi_reso WHERE indir_resoID=") + sqlValore(d.bolla.value(2)),
                    tr("Errore di stampa, indirizzo di destinazione errato!\nStampa non avviata!"));
        if (!d.destinazione)
            return std::nullopt;
    }
    const auto azienda = aziendaDocumento();
    if (!azienda)
        return std::nullopt;
    d.azienda = *azienda;
    const auto righe = righeDi(QStringLiteral("SELECT articoloID,codice,descrizione FROM articoli WHERE bollaID=") +
                               chiave + QStringLiteral(" ORDER BY articoloID"));
    if (!righe) {
        NVModale::mostra(msgAvviso, tr("Errore di stampa, dati relativi agli articoli errati!\nStampa non avviata!"));
        return std::nullopt;
    }
    for (const QStringList& r : *righe)
        d.righe << NVDocumentoBolla::Riga{r.value(0), r.value(1), r.value(2)};
    return d;
}

// --- the documents ------------------------------------------------------------------------

void NVStampante::stampaFattura(const QString& id)
{
    // A refusal has already been shown by leggiFattura, so nothing more is done here. Columns 8
    // and 9 of the invoice row give the file its name.
    if (const std::optional<NVDocumentoFattura> d = leggiFattura(id))
        stampaDocumento(d->html(), NVFileDocumento::fattura(d->fattura.value(8), d->fattura.value(9)),
                        tr("Stampa fattura in corso!"));
}

void NVStampante::stampaBolla(const QString& id)
{
    // Here the file name comes from columns 17 and 18 of the row in `bolle`.
    if (const std::optional<NVDocumentoBolla> d = leggiBolla(id))
        stampaDocumento(d->html(), NVFileDocumento::bolla(d->bolla.value(17), d->bolla.value(18)),
                        tr("Stampa bolla in corso!"));
}

// True means stop: the message has been shown and the caller returns at once. Callers pass 0 for a
// null table, which therefore ends here too and is not used afterwards.
bool NVStampante::nullaInTabella(int righe)
{
    if (righe > 0)
        return false;
    NVModale::mostra(msgAvviso, tr("Nulla da stampare!\nStampa non avviata!"));
    return true;
}

void NVStampante::stampaMagazzino(NVTabellaMagazzino* tabella, const NVPrezziAcquisto* acquisto)
{
    const int n = tabella ? tabella->rowCount() : 0;
    if (nullaInTabella(n))
        return;
    // A null `acquisto` counts as hidden prices. The totals are asked for under the same
    // condition, so they cannot appear on a list whose purchase columns are left out.
    const bool conAcquisto = acquisto && acquisto->prezziAcquistoVisibili();
    const NVTabellaStampa lista = NVDocumentoListe::magazzino(
        n, [tabella](int riga, int colonna) { return tabella->testo(riga, colonna); }, conAcquisto,
        conAcquisto ? acquisto->totaliAcquisto() : QStringList());
    stampaTabella(lista, NVFileDocumento::conMomento(QStringLiteral("Magazzino"), NVTempo::adesso()),
                  tr("Stampa magazzino in corso!"));
}

void NVStampante::stampaFornitori(QTableWidget* tabella)
{
    if (nullaInTabella(tabella ? tabella->rowCount() : 0))
        return;
    // The first 15 columns of the grid are handed over by position, so a change in the grid's
    // columns must be matched in NVDocumentoListe::fornitori.
    stampaTabella(NVDocumentoListe::fornitori(righeTabella(tabella, 15)),
                  NVFileDocumento::conMomento(QStringLiteral("Fornitori"), NVTempo::adesso()),
                  tr("Stampa lista fornitori in corso!"));
}

void NVStampante::stampaServizi(QTableWidget* tabella)
{
    if (nullaInTabella(tabella ? tabella->rowCount() : 0))
        return;
    // One timestamp supplies both the date and the time of the heading. Two readings could
    // straddle midnight and pair the old date with the new time.
    const QString momento = NVsql::timestamp();
    stampaTabella(NVDocumentoListe::servizi(righeTabella(tabella, 7), NVsql::dataDaTimestamp(momento, false),
                                            NVsql::oraDaTimestamp(momento)),
                  NVFileDocumento::conMomento(QStringLiteral("Servizi"), NVTempo::adesso()),
                  tr("Stampa lista Servizi in corso!"));
}

void NVStampante::stampaClienti()
{
    NVModale::mostra(msgInfo, tr("Stampa lista clienti non ancora funzionante!"));
}
