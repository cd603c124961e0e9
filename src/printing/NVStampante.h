#pragma once

#include "NVBarcodeEtichetta.h"
#include "NVCartellaDocumenti.h"
#include "NVDocumentoBolla.h"
#include "NVDocumentoFattura.h"
#include "NVEtichettaArticolo.h"
#include "NVLayoutStampa.h"
#include "NVTabellaStampa.h"
#include "NVTestiEtichetta.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class NVAttesaStampa;
class NVDialogAnteprima;
class NVDialogStampe;
class NVGeometriaFoglio;
class NVPagine;
class NVParziale;
class NVPrezziAcquisto;
class NVTabellaMagazzino;
class NVsql;
class QFont;
class QMessageBox;
class QPaintDevice;
class QPainter;
class QPrintDialog;
class QPrinter;
class QTableWidget;

// The program's one print service. It runs the sheet jobs, which place one
// label per cell on sheets of labels (article labels with their Code 128
// symbol, and address headers for the own company, customers and
// suppliers), through the print preview or the print dialog; and the
// documents, through the print dialog: those written as HTML (invoices,
// D.D.T.s, the statistics), the lists drawn row by row (NVPagineTabella) and
// the charts.
//
// A sheet job reads everything it prints once, when it starts; the layout
// is read again at every drawing, so a layout saved from the preview takes
// effect at once.
//
// Every job goes onto the printer a page at a time (NVPagine) under one busy
// window (NVAttesaStampa): a long one shows its progress and stops at
// "Annulla", the window living meanwhile.
//
// Without a printer (or when the user prints to a file) every job writes a
// PDF file of its own in the documents folder, named for what it holds and
// never over an existing file (NVFileDocumento): drawn into a file of the
// computer's temporary folder, then copied into the documents folder by
// calls that run apart from the window (NVCartellaDocumenti), so that a
// folder that stalls freezes nothing; a job stopped or failed leaves no
// file there, and the user is told where a whole one went.
class NVStampante : public QWidget
{
    Q_OBJECT

public:
    explicit NVStampante(QWidget* parent);
    ~NVStampante() override;

    // Article labels of the given pieces, in the order given.
    void stampaEtichette(const QStringList& chiavi);
    // Article labels of the grid's selected rows: keys in column 0, grid order.
    void stampaEtichette(QTableWidget* tabella);
    // One header per grid row, in the grid's order.
    void stampaIntestFor(QTableWidget* tabella);
    void stampaIntestCli(QTableWidget* tabella);
    // A page of own-company headers; the table is not used.
    void stampaIntestAzi(QTableWidget* tabella);

    // The printed lists: exactly the rows the grid shows, in its order. The
    // stock list carries purchase prices only while `acquisto` (the
    // warehouse view) says they are shown; none without it.
    void stampaMagazzino(NVTabellaMagazzino* tabella, const NVPrezziAcquisto* acquisto);
    void stampaFornitori(QTableWidget* tabella);
    void stampaServizi(QTableWidget* tabella);
    void stampaClienti();
    // A saved invoice or D.D.T., read by its key.
    void stampaFattura(const QString& id);
    void stampaBolla(const QString& id);

    // A document as one HTML text, through the print dialog onto the
    // printer; `nome` says what it is (the name of its PDF file, without
    // extension); `conferma`, when given, tells the user that printing
    // started. False when the user cancelled, in the print dialog or while it
    // printed; a printer that cannot start or fails is reported here, and
    // gives false too.
    bool stampaDocumento(const QString& html, const QString& nome, const QString& conferma = QString());
    // A drawing of the given size, whole and scaled to fit the page, in the
    // same way (a chart of the statistics). It is drawn on the page itself,
    // so its lines and texts stay lines and texts.
    bool stampaDisegno(const QSize& dimensione, const std::function<void(QPainter&)>& disegna, const QString& nome,
                       const QString& conferma = QString());

    // The pages of the saved documents; empty after a refusal, which has been
    // shown to the user.
    std::optional<NVDocumentoFattura> leggiFattura(const QString& id);
    std::optional<NVDocumentoBolla> leggiBolla(const QString& id);

    // The lines of header k of the current header job, title first.
    QStringList righeIntestazione(int k) const;

    // Keys of the rows whose column 0 is selected, top to bottom.
    static QStringList chiaviSelezionate(const QTableWidget* tabella);

    // What runs before each call on the folder a PDF goes to, and how the
    // copy writes into it (NVCartella::Varco, NVCartella::Scrittore): nothing and
    // the plain writes, unless a test gives others.
    void impostaVarco(const NVCartella::Varco& nuovo) { varco = nuovo; }
    void impostaScrittore(const NVCartella::Scrittore& nuovo) { scrittore = nuovo; }

    // The one printer of the run, shared by every job, and its dialog.
    QPrinter* getPrinter();
    QPrintDialog* getPrintDialog();

    NVDialogAnteprima* anteprima;
    NVDialogStampe* dialogStampe;

public slots:
    void settaStampante();
    void settaStampe();
    void primaPagina();
    void precPagina();
    void succPagina();
    void cambiaRC(int valore);
    void vaiPagina();

private:
    // Kinds of sheet job.
    enum Tipo { Etichette = 0, IntestFor = 1, IntestCli = 3, IntestAzi = 5 };

    void eseguiFoglio(Tipo tipo, const QString& nome, const QString& conferma);
    NVLayoutStampa::Tipo tipoLayout() const;
    bool leggiPrefStampa(int tipo);
    bool formatoValido();
    // The article labels' bar code for the layout and paper now chosen
    // (moduloBarcode); false, after saying why, when none fits its cells or
    // a line of a label would be cut.
    bool etichetteIntere();
    NVBarcodeEtichetta barcodeEtichette();
    QString comeCorreggere(const NVBarcodeEtichetta& barcode, bool inLarghezza, bool testo) const;
    QString testiTagliati(const NVBarcodeEtichetta& barcode);
    QString rigaTroppoLarga(int larghezza);
    QStringList righeSenzaPosto(int spazio);
    static QString nomeRiga(NVTestiEtichetta::Riga riga);
    NVTestiEtichetta testiEtichetta(const NVEtichettaArticolo& a, const QFont& font, QPaintDevice* dispositivo) const;
    NVGeometriaFoglio geometria();
    int numeroEtichette(const NVGeometriaFoglio& g) const;
    void reimpostaInizio();
    bool anteprimaAttiva();
    void ridisegna(int pagina);
    bool stampaFoglio();
    void disegnaPagina(QPainter& painter, const NVGeometriaFoglio& g, int pagina);
    void disegnaCella(QPainter& painter, const QRect& cella, int k);

    // The rows of a select, each as its column texts; empty after a failure,
    // which the database object has shown.
    std::optional<QList<QStringList>> righeDi(const QString& istruzione);
    // The one row of a select; `errata` in "Avviso" when it is not one row.
    std::optional<QStringList> unaRiga(const QString& istruzione, const QString& errata);
    // False, after "Nulla da stampare!", for a key that is no whole number.
    bool chiaveValida(const QString& id);
    // The own-company row of a document; "Avviso" when it is not one row.
    std::optional<QStringList> aziendaDocumento();
    // "Nulla da stampare!" in "Avviso" for a table without rows.
    bool nullaInTabella(int righe);

    // A printed list, in the same way.
    bool stampaTabella(const NVTabellaStampa& tabella, const QString& nome, const QString& conferma);
    // The steps of every document job around its pages, which `impagina`
    // lays out for the printer once the print dialog has set it.
    using Impaginazione = std::function<std::unique_ptr<NVPagine>(QPrinter*)>;
    bool eseguiDocumento(const QString& nome, const QString& conferma, const Impaginazione& impagina);
    // Every job's pages onto the printer, under the busy window; false, after
    // telling the user, when stopped or failed.
    bool stampaPagine(NVPagine& pagine);
    bool stampaSuStampante(NVPagine& pagine);
    // A PDF: drawn into a file of the computer's temporary folder, then placed
    // in its folder by calls that run apart (NVCartellaDocumenti).
    bool stampaInPdf(NVPagine& pagine);
    NVCartellaDocumenti::Esito disegnaInPdf(NVAttesaStampa& attesa, NVPagine& pagine, const NVParziale& disegno);
    NVCartellaDocumenti::Esito collocaPdf(NVAttesaStampa& attesa, const QString& disegnato);
    // Tells the user why no PDF was saved; false.
    bool nonSalvato(const NVCartellaDocumenti::Esito& esito);
    static QString messaggioPdf(const NVCartellaDocumenti::Esito& esito);
    bool stampaFallita();
    void rifaiStampante();

    // PDF output: the documents folder made when missing and a fresh file
    // named `nome` in it, proposed by the print dialog, found by calls that
    // run apart; printers get `nome` as the job's name. False, after telling
    // the user, when the folder cannot be used or the user stops the look.
    bool proponiFile(const QString& nome);
    // After a job written to a file: where it went.
    void avvisaFile();

    QList<NVEtichettaArticolo> leggiArticoli(const QStringList& chiavi);
    bool leggiAzienda();
    static QList<QStringList> righeGriglia(const QTableWidget* tabella, int nome, int via, int citta);

    void disegnaEtichetta(QPainter& painter, const QRect& cella, const NVEtichettaArticolo& a);
    void disegnaIntestazione(QPainter& painter, const QRect& cella, int k);
    void disegnaBarcode(QPainter& painter, const QString& chiave, const QPoint& angolo, const NVTestiEtichetta& testi);

    std::unique_ptr<QPrinter> printer;
    QPrintDialog* printDialog = nullptr;
    NVsql* sql;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    NVLayoutStampa formato;
    Tipo tipoStampa = Etichette;
    // Module width of the labels' bar code, in device pixels; 0 for none.
    int moduloBarcode = 0;
    QString fileProposto;
    NVCartella::Varco varco;
    NVCartella::Scrittore scrittore;
    QList<NVEtichettaArticolo> articoli;
    // Header jobs: the lines of every header (own company: the one header).
    QList<QStringList> intestazioni;
};
