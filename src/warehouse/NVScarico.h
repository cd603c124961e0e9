#pragma once

#include "NVCampoData.h"
#include "NVPrezziAcquisto.h"
#include "NVScrittura.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class NVBarraInfo;
class NVDialogEditAll;
class NVDialogScarica;
class NVFinestra;
class NVTabellaMagazzino;
class NVsql;
class QAction;
class QCheckBox;
class QComboBox;
class QContextMenuEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

// The warehouse screen: the pieces in stock, sold or returned to their
// supplier, filtered by the search box, with the totals bar under the table.
// From here a piece is sold (NVScaricoVendita.cpp), taken back or deleted
// (NVScaricoResi.cpp), many pieces are edited at once
// (NVScaricoModifiche.cpp), labels and the stock list are printed and one
// piece is opened in the single-piece form.
class NVScarico : public QWidget, public NVPrezziAcquisto
{
    Q_OBJECT

public:
    explicit NVScarico(QWidget* parent);

    void ridimensiona(int w, int h);
    // Selected rows of the table, counted on a column (callers pass 0), and
    // the last of them in view order (0 when none: count first).
    int contaSelezionati(int colonna) const;
    int getRigaSelezionata(int colonna) const;
    // Refills the supplier filter and chooses the supplier with that key
    // ("TUTTI I FORNITORI" when none matches); true when any was listed.
    bool caricaFornitori(const QString& fornitoreID);

    // Totals of the listed rows, formatted for the totals bar.
    QString numArticoli() const;
    QString totPrezzi() const;
    QString totPrezziAcq() const;
    QString totIva() const;
    QString totPrezziIvato() const;
    QString totGuadagno() const;

    // The stock list's purchase prices: shown here only after the password.
    bool prezziAcquistoVisibili() const override { return !prezziNascosti; }
    QStringList totaliAcquisto() const override;

    // Shows or hides the purchase prices without asking anything: the main
    // window, which keeps the one state of the run, calls it at each change.
    void mostraPrezzi(bool mostra);

    // True while the purchase-price columns are hidden (and not fetched).
    bool prezziNascosti = true;
    NVTabellaMagazzino* tabella;
    QPushButton* pulsanteScarica;
    QPushButton* pulsanteReso;
    QPushButton* pulsanteVisualizza;
    QPushButton* pulsanteCancella;
    QPushButton* pulsanteOggi;
    QPushButton* pulsanteCerca;
    QPushButton* pulsanteAzzera;
    QComboBox* comboFornitori;
    QComboBox* comboStato;
    QAction* azioneModificaTutti;
    QAction* azioneEtichette;
    QAction* azioneStampa;
    QAction* azioneVisualizza;
    QAction* azioneCancella;
    QAction* azioneSelezionaTutto;
    NVBarraInfo* barraInfo;

public slots:
    // The sale of the selected row, or of the piece with that bar code; a
    // quick sale (from the start menu) does not refresh the listing.
    void scaricaMerce(const QString& codice = QString(), bool rapida = false);
    void resoMerce();
    void visMagazzino();
    void visMagazzino(int);
    void resRicerca();
    void delMagazzino();
    void selAllMagazzino();
    void settaOggi();
    void hidePrezzo(bool mostra);
    void hideCampi(int mostra);
    void editAllMagazzino();
    void editAllAggArt();
    void editAllAggDescr();
    void editAllAggPrezzoPub();
    void editAllAggPrezzo();
    void editAllAggIva();
    void editAllAggSconto();
    void editAllAggFornitore();
    void editAllAggTutti();

protected:
    void contextMenuEvent(QContextMenuEvent* evento) override;

private:
    void creaRicerca();
    void creaPulsanti();
    void creaAzioni();
    void collega();
    // Made and wired by the bulk-edit work (NVScaricoModifiche.cpp).
    void creaModifiche();
    void elenca(bool avvisa);
    QString erroreFiltri();
    QString istruzioneLista() const;
    bool passwordGiusta();
    void adattaAStato(const QString& stato);
    void mostraGuadagno(const QString& stato);
    void aggiornaTotali();
    // Takes the till lock on sqlCassa (a sale holds it, an edit probes it).
    bool prendiCassa();
    // The steps of a sale, each false when the sale ends there.
    bool cassaLibera();
    // Once the sale's dialog is answered: the till is still held, or taken
    // again, and no D.D.T. is being written; false, told, when another
    // workstation took the till meanwhile or writes a D.D.T., or the server
    // does not answer.
    bool cassaConfermata();
    bool chiaveVendita(const QString& codice, QString& chiave);
    bool bolleLibere();
    void vendi(const QString& chiave, const QString& prezzoListino, bool rapida);
    void esitoVendita(NVScrittura::Verdetto verdetto, bool inUso, const QString& errore, bool rapida);
    // The sales of other pieces left without an answer, settled and told
    // with the till given back meanwhile; false when the till is then taken.
    bool venditeSospeseRegolate(const QString& chiave);
    // The sale of the piece `chiave` left without an answer, looked up
    // before the piece is sold again; false when the sale ends there.
    bool venditaSospesaRisolta();
    // A sold piece: by this till's own sale whose answer was lost, or not.
    void giaVenduto(const QString& gettone);
    static NVScrittura::Descrizione descrizioneVendita(const QString& chiave);
    // Ends the sale with `testo` in `box`, once the till is given back.
    void fineVendita(QMessageBox* box, const QString& testo);
    // Returns, deletion and bulk edits (NVScaricoResi.cpp, NVScaricoModifiche.cpp).
    QString chiaveSelezionata();
    bool sezioneLibera(const QString& suffisso, const QString& rifiuto);
    bool controlloPassato(const QString& istruzione, const QString& rifiuto);
    bool nonPrenotato(const QString& chiave);
    bool cassaFerma(const QString& rifiuto);
    bool conferma(const QString& domanda);
    bool rifiuta(const QString& messaggio);
    bool modificaSelezionati(const QStringList& colonne, const QStringList& valori,
                             const QString& fornitoreID = QString());
    void sincronizzaRicerca(const QStringList& colonne, const QStringList& valori);
    void esitoModifica(bool fatto, qint64 modificati, qint64 selezionati, const QString& errata);

public:
    NVsql* sql;
    // Its open connection holds the till lock for the whole of a sale.
    NVsql* sqlCassa;
    // Its open connection carries the sale's table lock and UPDATE.
    NVsql* sqlTabelle;
    // The till's sales, each piece a record of its own, and the tokens of
    // those whose answer was lost: a piece sold carrying one was sold here.
    NVScrittura vendite{QStringLiteral("articoli"), QStringLiteral("articoloID")};
    QSet<QString> venditeSenzaRisposta;
    NVFinestra* finestra;
    QCheckBox* checkData;
    QCheckBox* checkCampi;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QMessageBox* msgScegli;
    QMessageBox* msgErrore;
    QGroupBox* gruppo;
    QLabel* labelGuadagno;
    QLineEdit* campoCodice;
    QLineEdit* campoArticolo;
    QLineEdit* campoDescrizione;
    QLineEdit* campoMisura;
    QLineEdit* campoPrezzo;
    NVCampoData* dataDal;
    NVCampoData* dataAl;
    NVDialogScarica* dialogScarica;
    NVDialogEditAll* dialogEditAll = nullptr;
};
