#pragma once

#include "NVCampoData.h"
#include "NVNumerazione.h"
#include "NVRigaModulo.h"
#include "NVRisultato.h"
#include "NVScrittura.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class NVDialogNumero;
class NVFinestra;
class NVTransazione;
class NVsql;
class QComboBox;
class QGroupBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// What the invoice and D.D.T. forms share: a document numbered per year for
// one customer or supplier, composed (mode 0) or shown and edited (mode 1),
// whose rows are pieces reserved in the database the moment a picker adds
// them. The main window shows a form only while it holds the section's lock
// on its lock connection, on which every save runs as one transaction under
// the table locks. Rows removed while a document is edited leave it only
// when the edit is saved.
class NVModuloDocumento : public QWidget
{
    Q_OBJECT

public:
    virtual void ridimensiona(int w, int h);
    void preparaInserimento();
    void preparaModifica();
    virtual void pulisciCampi() = 0;
    void setModo(int valore) { modo = valore; }
    bool isModo(int valore) const { return modo == valore; }
    QString getCella(int riga, int colonna, const QString& predefinito) const;
    // Mode 0 drops the reservations of pieces on no saved document and puts
    // back pieces left out of a saved one; mode 1 forgets the rows removed
    // during an edit (after it was saved or abandoned). False when a
    // statement failed: NVsql has shown why, and the rest was not sent.
    virtual bool allineaArticoli(int modo);
    // At exit: the picker's reservations left without an answer are settled
    // as the form is left (NVDialogPezzi::regolaPrenotazioni); what the user
    // is told of them.
    QStringList lasciaPrenotazioni();
    virtual bool controllaDati() = 0;
    QString prossimoNumero(const QString& anno);
    // The keys of the pieces on the form (an invoice's rows of its own are
    // no pieces): the pickers never list them.
    QSet<QString> pezziNelModulo() const;

    QGroupBox* gruppo;
    QPushButton* pulsanteInserisciStampa;
    QPushButton* pulsante;
    QPushButton* pulsanteEscludi;
    QPushButton* pulsanteAggiungi;
    QPushButton* pulsanteOggi;
    QLineEdit* editNumero;
    QTableWidget* tabellaRighe;
    NVCampoData* editData;
    NVDialogNumero* dialogNumero;

public slots:
    virtual void updFornitore(int indice);
    virtual void addRighe() = 0;
    virtual void clearRiga() = 0;
    void settaOggi();
    void hideCampi(int mostra);
    void cambiaAnno(const QDate& data);

protected:
    // What sets one document apart from the other, texts included.
    struct Documento {
        // The table, its key and the header columns an edit rewrites.
        QString tabella;
        QString chiave;
        QStringList colonneTestata;
        QString blocco;
        QString icona;
        QString inserisci;
        QString inserisciStampa;
        QString titoloNuovo;
        QString titoloVisualizza;
        QString confermaInserimento;
        QString confermaModifica;
        QString nonSalvato;
        QString numeroNonDisponibile;
        QString inserito;
        QString modificato;
        // The document as the user knows it, its number and date as "%1" and
        // "%2", for what is told of a save of it settled later.
        QString descritto;
        bool femminile = false;
        // A piece no longer free when saved, and one no longer on the
        // document when its removal is saved ("%1" is its key); several
        // pieces no longer free ("%1" lists their keys).
        QString pezzoNonDisponibile;
        QString pezzoTolto;
        QString pezziNonDisponibili;
        // The statements on the pieces of this kind of document.
        QString (*colloca)(const QString& chiave, const QString& documentoID, const QStringList& momento);
        QString (*riprendiPezzo)(const QString& chiave, const QString& cancellato);
        QString (*libera)(const QString& chiave);
        QString (*esci)();
        QString (*esciDaCancellato)(const QString& cancellato);
        QStringList (*riallinea)();
    };

    NVModuloDocumento(QWidget* parent, const Documento& documento);

    // The pieces are built by the concrete form in its own order, which is
    // also its tab order.
    static QLineEdit* creaCampo(QWidget* parent, const char* nome, const QRect& geometria, int massimo);
    static QLabel* etichetta(QWidget* parent, const QString& testo, const QRect& geometria, const char* nome = nullptr);
    static QTableWidgetItem* creaItem(const QString& testo, Qt::Alignment allineamento);
    void creaPulsanti(const QRect& geometriaOggi);
    void creaSoggetto(const char* nome, const QString& testo, int xCombo);
    void creaData(const QRect& geometria);
    void creaTabellaRighe(const QStringList& titoli, const QList<int>& larghezze);

    // The stored document `id`, its version kept for the edit's save.
    NVRisultato leggiDocumento(const QString& id);
    bool caricaSoggetti(const QString& istruzione, const QString& id);
    QString getSoggettoID() const;
    void svuotaRighe();
    // Sets the date with the range open again, and no renumbering.
    void impostaData(const QDate& data);
    void apriIntervalloDate();
    // Appends a row whole, whatever column the table is sorted by.
    void aggiungiRiga(const QList<QTableWidgetItem*>& celle);
    // Gives back a piece this form picked and did not save, by `istruzione`
    // (NVPezzi::lasciaFattura, NVPezzi::lasciaBolla). False, the failure
    // shown, while the piece may still be reserved: its row stays on the
    // form. A statement that changed no row is no failure: the piece was
    // given back already, or is on another document since.
    bool lasciaPezzo(const QString& istruzione);

    bool salva();
    virtual QStringList datiTestata() const = 0;
    virtual QStringList testataNuova() const { return datiTestata(); }
    // The rows that are new to the document `chiave`.
    virtual void scriviRiga(NVTransazione& t, int riga, const QString& chiave, const QStringList& timbro);
    // The checks and statements of an edit, before the commit.
    virtual void scriviModifica(NVTransazione& t, const QStringList& timbro) = 0;
    // Before an edit written over a save found done after its answer was
    // lost: the rows saved are read from the document as stored.
    virtual void riprendi(NVTransazione& t);
    // True when the row is a piece of the stock (not a row of its own).
    virtual bool isPezzo(int riga) const
    {
        Q_UNUSED(riga)
        return true;
    }
    // Called once rows were taken off the form by the form itself.
    virtual void righeAggiornate() {}
    void aggiornaTestata(NVTransazione& t);
    void togliPezziRimossi(NVTransazione& t);
    void scriviRighe(NVTransazione& t, const QString& chiave, const QStringList& timbro);
    // The main window's list of these documents, after an edit.
    virtual void mostraElenco() = 0;
    // Shows the stored document `id` again, header and rows, as it is now.
    virtual bool mostraDocumento(const QString& id) = 0;
    // The form becomes an edit of the stored document `id`, shown as it is
    // now (mostraDocumento); or a new document, emptied.
    virtual void apriSalvato(const QString& id);
    virtual void apriNuovo();
    // The document the form showed was deleted since its save found done:
    // the form keeps what it holds, unsaved, as a new document, whose save
    // places its pieces again (riprendiPezzi) and numbers it as any new one.
    virtual void tieniComeNuovo();

    QString ultimoID = QStringLiteral("0");
    QString documentoID = QStringLiteral("0");
    NVFinestra* finestra;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QMessageBox* msgScegli;
    QMessageBox* msgErrore;
    NVsql* sql;
    QComboBox* comboSoggetto = nullptr;
    int numColonne = 0;
    static constexpr int colonnaChiave = 0;
    // The pieces of the stored document shown, and those of them removed on
    // the form since it was loaded.
    QSet<QString> pezziSalvati;
    QStringList pezziRimossi;

    // The form's section is still held, or taken again (NVFinestra::confermaSezione).
    bool sezioneTenuta() const;
    // The picker's reservations left without an answer, settled
    // (NVDialogPezzi::regolaPrenotazioni).
    void regolaPrenotazioni(bool chiusura);
    void hideEvent(QHideEvent* evento) override;

private:
    // The insert mode's buttons, title, supplier or customer and date range.
    void mostraInserimento();
    // The pieces on the form, back in stock or still on the document
    // `cancellato` that is gone, taken again for the new document being
    // written: the row its earlier save, left without an answer, wrote was
    // deleted since (NVScrittura::cancellata). The pieces of that document
    // no longer on the form end as pieces taken off a saved one.
    void riprendiPezzi(NVTransazione& t, const QString& cancellato);
    void proponiNumero(bool chiedi);
    bool numeroPrimoConfermato(const QString& anno);
    bool numeroPronto(const QString& anno);
    NVNumerazione::Esito numeroDaSalvare(NVTransazione& t, const QString& anno, const std::optional<qint64>& primo);
    void nuovoSalvato(const QString& chiave, const NVNumerazione::Esito& numero, const std::optional<qint64>& primo);
    bool dataSbagliata();
    bool inAttesa();
    bool inserisci();
    bool modifica();
    NVScrittura::Descrizione descrizione() const;
    // What the user is told of a save that was not written, or whose outcome
    // is unknown: the transaction's failure `errore` when it was refused.
    void mostraFallito(NVScrittura::Verdetto verdetto, const QString& errore);
    void mostraSalvato(NVScrittura::Verdetto verdetto, const QString& errore);
    NVScrittura::Invio inviaModifica(const NVEsito& esito, const QStringList& timbro, QString& errore);
    // Why the save was refused: the pieces its rows found no longer
    // available, named all at once.
    QString nonDisponibili() const;
    // The pieces the save refused as no longer available (`errore`) taken
    // off the form; what the user is told of them, empty when none was.
    QString togliPezziRifiutati(const QString& errore);
    // What the form holds, for NVScrittura::scrivi.
    QByteArray contenuto() const;
    // The header as the form holds it: its edit, and what a save sends of
    // it (NVRigaModulo::inviato).
    NVRigaModulo::Riga testata() const;
    NVsql* connessione() const;
    void mostraErrore(const QString& testo);

    const Documento documento;
    // The saves of the document shown, whose answer may be lost: an edit is
    // written only over the version loaded (scrittura.versione()).
    // `esitoInviato` is the token of the edit being built, and the row it
    // goes over (aggiornaTestata).
    NVScrittura scrittura;
    std::optional<NVEsito> esitoInviato;
    // The pieces the last save's rows found no longer available.
    QStringList pezziRifiutati;
    QDate annoDocumento;
    int colonnaOpzioni = 6;
    int modo = 0;
    // The first number confirmed in the dialog, and its year.
    QString annoPrimo;
    std::optional<qint64> primoNumero;
};
