#pragma once

#include "NVModuloDocumento.h"

class NVDialogBolla;
class QTextEdit;

// Writes a new D.D.T. (mode 0) or edits a stored one (mode 1): the pieces of
// one supplier that go back to it. The main window shows it only while it
// holds ".bolle".
class NVBolla : public NVModuloDocumento
{
    Q_OBJECT

public:
    explicit NVBolla(QWidget* parent);

    void ridimensiona(int w, int h) override;
    bool caricaFornitori(const QString& id);
    bool caricaIndirizziReso(const QString& id);
    bool visBolla(const QString& id);
    void visRighe(const QString& id);
    void pulisciCampi() override;
    void setBollaID(const QString& id) { documentoID = id; }
    QString getUltimaBollaID() const { return ultimoID; }
    QString getFornitoreID() const { return getSoggettoID(); }
    bool controllaDati() override;
    // Appends a piece's row, whole whatever column the table is sorted by.
    void aggiungiArticolo(const QString& chiave, const QString& codice, const QString& descrizione);

    QComboBox* comboPorto;
    QComboBox* comboFornitori;
    QComboBox* comboIndirizziReso;
    QComboBox* comboMezzo;
    QLineEdit* editCausale;
    QLineEdit* editAspetto;
    QLineEdit* editColli;
    QLineEdit* editPeso;
    QTableWidget* tabellaVettori;
    QTextEdit* editNote;
    NVDialogBolla* dialogBolla;

public slots:
    bool addBolla() { return salva(); }
    void updFornitore(int indice) override;
    void addRighe() override;
    void clearRiga() override;

protected:
    // Columns 1 to 8 and 10 to 14 of `bolle`, `riservato` (9) left out.
    QStringList datiTestata() const override;
    QStringList testataNuova() const override;
    void scriviModifica(NVTransazione& t, const QStringList& timbro) override;
    void mostraElenco() override;
    bool mostraDocumento(const QString& id) override;

private:
    static Documento documento();
    void creaTestata();
    void creaVettori();
    void creaPiede();
    void vettori(const QStringList& righe);
};
