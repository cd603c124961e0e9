#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class NVDialogBolla;
class NVDialogNumero;
class NVFinestra;
class NVTransazione;
class NVsql;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QMessageBox;
class QPushButton;
class NVTabellaMagazzino;
class QTableWidget;
class QTextEdit;

// Writes a new D.D.T. (mode 0) or edits a stored one (mode 1): the pieces of
// one supplier that go back to it. The main window shows it only while it
// holds ".bolle" on its lock connection, on which every save runs as one
// transaction under the table locks.
//
// A piece is reserved in the database the moment the picker adds it; rows
// removed while a D.D.T. is edited leave it only when the edit is saved.
class NVBolla : public QWidget
{
    Q_OBJECT

public:
    explicit NVBolla(QWidget* parent);

    void ridimensiona(int w, int h);
    void preparaInserimento();
    void preparaModifica();
    bool caricaFornitori(const QString& id);
    bool caricaIndirizziReso(const QString& id);
    bool visBolla(const QString& id);
    void visRighe(const QString& id);
    void pulisciCampi();
    void setModo(int valore) { modo = valore; }
    bool isModo(int valore) const { return modo == valore; }
    void setBollaID(const QString& id) { bollaID = id; }
    QString getUltimaBollaID() const { return ultimaBollaID; }
    void setTabellaMagazzino(NVTabellaMagazzino* tabella) { tabellaMagazzino = tabella; }
    QString getFornitoreID() const;
    QString getCella(int riga, int colonna, const QString& predefinito) const;
    // Mode 0 drops the reservations of pieces on no saved D.D.T. and puts
    // back pieces left out of a saved one; mode 1 forgets the rows removed
    // during an edit (after it was saved).
    void allineaArticoli(int modo);
    bool controllaDati();
    QString prossimoNumero(const QString& anno);
    // Appends a piece's row, whole whatever column the table is sorted by.
    void aggiungiArticolo(const QString& chiave, const QString& codice, const QString& descrizione);

    QGroupBox* gruppo;
    QPushButton* pulsanteInserisciStampa;
    QPushButton* pulsante;
    QPushButton* pulsanteEscludi;
    QPushButton* pulsanteAggiungi;
    QPushButton* pulsanteOggi;
    QComboBox* comboPorto;
    QComboBox* comboFornitori;
    QComboBox* comboIndirizziReso;
    QComboBox* comboMezzo;
    QLineEdit* editNumero;
    QLineEdit* editCausale;
    QLineEdit* editAspetto;
    QLineEdit* editColli;
    QLineEdit* editPeso;
    QTableWidget* tabellaRighe;
    QTableWidget* tabellaVettori;
    QTextEdit* editNote;
    QDateEdit* editData;
    NVDialogBolla* dialogBolla;
    NVDialogNumero* dialogNumero;

public slots:
    bool addBolla();
    void updFornitore(int indice);
    void addRighe();
    void clearRiga();
    void settaOggi();
    void hideCampi(int mostra);
    void cambiaAnno(const QDate& data);

private:
    void proponiNumero(bool chiedi);
    bool numeroPrimoConfermato(const QString& anno);
    bool inserisci();
    bool modifica();
    void scriviRighe(NVTransazione& t, const QString& chiave, const QStringList& timbro);
    QStringList datiTestata() const;
    void vettori(const QStringList& righe);
    void apriIntervalloDate();
    void mostraErrore(const QString& testo);

    QString ultimaBollaID = QStringLiteral("0");
    QString bollaID = QStringLiteral("0");
    NVFinestra* finestra;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QMessageBox* msgScegli;
    QMessageBox* msgErrore;
    NVsql* sql;
    NVTabellaMagazzino* tabellaMagazzino = nullptr;
    QDate annoDocumento;
    int numColonne = 4;
    int colonnaOpzioni = 6;
    int modo = 0;
    // The first number confirmed in the dialog, and its year.
    QString annoPrimo;
    std::optional<qint64> primoNumero;
    // The pieces of the stored D.D.T. shown, and those of them removed on the
    // form since it was loaded.
    QSet<QString> pezziSalvati;
    QStringList pezziRimossi;
};
