#pragma once

#include "NVModuloDocumento.h"
#include "NVTotaliFattura.h"

class NVDialogFattura;
class NVDialogServizi;
class QAction;

// Composes a new invoice (mode 0) or shows a stored one (mode 1): edited when
// it is the newest, only viewed and printed otherwise. The main window shows
// it only while it holds ".fatture".
//
// Rows are sold pieces and extra rows (typed, or copied from a service), told
// apart by the check mark of their first cell.
class NVFattura : public NVModuloDocumento
{
    Q_OBJECT

public:
    explicit NVFattura(QWidget* parent);

    void ridimensiona(int w, int h) override;
    bool caricaClienti(const QString& id);
    // The editing widgets: enabled for a new or the newest invoice, disabled
    // for an older one, which is only viewed and printed.
    void abilita(bool abilitata);
    bool visFattura(const QString& id);
    void visRighe(const QString& id);
    void calcolaTotali();
    void pulisciCampi() override;
    void setFatturaID(const QString& id) { documentoID = id; }
    QString getFatturaID() const { return documentoID; }
    QString getUltimaFatturaID() const { return ultimoID; }
    QString getClienteID() const { return getSoggettoID(); }
    // Mode 0 and 1 forget the extra rows removed as well.
    bool allineaArticoli(int modo) override;
    bool controllaDati() override;
    int controllaRiga(int riga) const;
    int controllaCella(int riga, int colonna, int codice, bool intero, bool decimale) const;
    // What the user reads of a refused cell of extra row `riga`, by the code
    // controllaRiga gives.
    QString messaggioRiga(int codice, int riga) const;

    // The two kinds of row, appended whole whatever column the table is
    // sorted by. The pickers add theirs through here.
    void aggiungiArticolo(const QString& chiave, const QString& codice, const QString& descrizione,
                          const QString& prezzo, const QString& iva);
    void aggiungiExtra(const QString& elementoID, const QString& codice, const QString& descrizione,
                       const QString& prezzo, const QString& iva);

    QAction* azioneRigheExtra;
    QAction* azioneServizi;
    QPushButton* pulsanteStampa;
    QPushButton* pulsanteTotali;
    QComboBox* comboClienti;
    QLineEdit* editScontrino;
    QLineEdit* editTipologia;
    QLineEdit* editNote;
    QTableWidget* tabellaTotali;
    NVDialogFattura* dialogFattura;
    NVDialogServizi* dialogServizi;

    // The invoice as its form writes it: its tables, the LOCK TABLES of its
    // save, its texts.
    static Documento documento();

public slots:
    bool addFattura() { return salva(); }
    void addRigheExtraServizi();
    void addRigheExtra();
    void addRighe() override;
    void aggiornaTotali();
    void clearRiga() override;

protected:
    void contextMenuEvent(QContextMenuEvent* evento) override;
    QStringList datiTestata() const override;
    void scriviRiga(NVTransazione& t, int riga, const QString& chiave, const QStringList& timbro) override;
    void scriviModifica(NVTransazione& t, const QStringList& timbro) override;
    void riprendi(NVTransazione& t) override;
    bool isPezzo(int riga) const override { return !isExtra(riga); }
    void righeAggiornate() override { calcolaTotali(); }
    void mostraElenco() override;
    bool mostraDocumento(const QString& id) override;
    void apriSalvato(const QString& id) override;
    void apriNuovo() override;
    void tieniComeNuovo() override;

private:
    void creaCampi();
    void creaTotali();
    enum class Tipo { Articolo, Extra };
    void aggiungiCelle(Tipo tipo, const QStringList& celle);
    bool isExtra(int riga) const;
    // Whether the row `riga` may leave the form: false while its piece is
    // still reserved, the statement that gives it back having failed.
    bool lasciaRiga(int riga);
    QList<NVTotaliFattura::Riga> righeDaSommare();
    bool rigaRifiutata();
    QString rigaExtra(int riga, const QString& chiave, const QStringList& timbro) const;
    QSet<QString> extraSalvati(NVTransazione& t) const;
    void scriviExtra(NVTransazione& t, const QSet<QString>& salvati);
    // The extra rows on the form, to be written as new ones.
    void extraComeNuovi();

    static constexpr int colonnaPrezzo = 4;
    static constexpr int colonnaIva = 5;
    static constexpr int colonnaTotale = 6;
    // The extra rows of the stored invoice removed on the form since it was loaded.
    QStringList extraRimossi;
};
