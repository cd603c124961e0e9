#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class NVDialogFattura;
class NVDialogNumero;
class NVDialogServizi;
class NVFinestra;
class NVTransazione;
class NVsql;
class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QMessageBox;
class QPushButton;
class NVTabellaMagazzino;
class QTableWidget;

// Composes a new invoice (mode 0) or shows a stored one (mode 1): edited when
// it is the newest, only viewed and printed otherwise. The main window shows
// it only while it holds ".fatture" on its lock connection, on which the
// save runs as one transaction under the table locks.
//
// Rows are sold pieces (reserved in the database the moment the picker adds
// them) and extra rows (typed, or copied from a service), told apart by the
// check mark of their first cell. Rows removed while an invoice is edited
// leave it only when the edit is saved.
class NVFattura : public QWidget
{
    Q_OBJECT

public:
    explicit NVFattura(QWidget* parent);

    void ridimensiona(int w, int h);
    void preparaInserimento();
    void preparaModifica();
    bool caricaClienti(const QString& id);
    bool visFattura(const QString& id);
    void visRighe(const QString& id);
    void calcolaTotali();
    void pulisciCampi();
    void setModo(int valore) { modo = valore; }
    bool isModo(int valore) const { return modo == valore; }
    void setFatturaID(const QString& id) { fatturaID = id; }
    QString getFatturaID() const { return fatturaID; }
    QString getUltimaFatturaID() const { return ultimaFatturaID; }
    void setTabellaMagazzino(NVTabellaMagazzino* tabella) { tabellaMagazzino = tabella; }
    QString getClienteID() const;
    QString getCella(int riga, int colonna, const QString& predefinito) const;
    // Mode 0 drops the reservations of pieces on no saved invoice and puts
    // back pieces left out of a saved one; mode 1 forgets the rows removed
    // during an edit (after it was saved or abandoned).
    void allineaArticoli(int modo);
    bool controllaDati();
    int controllaRiga(int riga) const;
    int controllaCella(int riga, int colonna, int codice, bool intero, bool decimale) const;
    QString prossimoNumero(const QString& anno);

    // The two kinds of row, appended whole whatever column the table is
    // sorted by. The pickers add theirs through here.
    void aggiungiArticolo(const QString& chiave, const QString& codice, const QString& descrizione,
                          const QString& prezzo, const QString& iva);
    void aggiungiExtra(const QString& elementoID, const QString& codice, const QString& descrizione,
                       const QString& prezzo, const QString& iva);

    QGroupBox* gruppo;
    QAction* azioneRigheExtra;
    QAction* azioneServizi;
    QPushButton* pulsanteStampa;
    QPushButton* pulsanteTotali;
    QPushButton* pulsanteInserisciStampa;
    QPushButton* pulsante;
    QPushButton* pulsanteEscludi;
    QPushButton* pulsanteAggiungi;
    QPushButton* pulsanteOggi;
    QComboBox* comboClienti;
    QLineEdit* editNumero;
    QLineEdit* editScontrino;
    QLineEdit* editTipologia;
    QLineEdit* editNote;
    QTableWidget* tabellaRighe;
    QTableWidget* tabellaTotali;
    QDateEdit* editData;
    NVDialogFattura* dialogFattura;
    NVDialogServizi* dialogServizi;
    NVDialogNumero* dialogNumero;

public slots:
    bool addFattura();
    void updFornitore(int indice);
    void addRigheExtraServizi();
    void addRigheExtra();
    void addRighe();
    void aggiornaTotali() { calcolaTotali(); }
    void clearRiga();
    void settaOggi();
    void hideCampi(int mostra);
    void cambiaAnno(const QDate& data);

protected:
    void contextMenuEvent(QContextMenuEvent* evento) override;

private:
    enum class Tipo { Articolo, Extra };
    void aggiungiRiga(Tipo tipo, const QStringList& celle);
    bool isExtra(int riga) const;
    void proponiNumero(bool chiedi);
    bool numeroPrimoConfermato(const QString& anno);
    bool inserisci();
    bool modifica();
    void scriviRighe(NVTransazione& t, const QString& chiave, const QStringList& timbro);
    QStringList datiTestata() const;
    QString rigaExtra(int riga, const QString& chiave, const QStringList& timbro) const;
    void apriIntervalloDate();
    void mostraErrore(const QString& testo);

    QString ultimaFatturaID = QStringLiteral("0");
    QString fatturaID = QStringLiteral("0");
    NVFinestra* finestra;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QMessageBox* msgScegli;
    QMessageBox* msgErrore;
    NVsql* sql;
    NVTabellaMagazzino* tabellaMagazzino = nullptr;
    QDate annoDocumento;
    int numColonne = 7;
    int colonnaOpzioni = 6;
    int modo = 0;
    // The first number confirmed in the dialog, and its year.
    QString annoPrimo;
    std::optional<qint64> primoNumero;
    // The pieces and extra rows of the stored invoice shown, and those of them
    // removed on the form since it was loaded.
    QSet<QString> pezziSalvati;
    QStringList pezziRimossi;
    QStringList extraRimossi;
};
