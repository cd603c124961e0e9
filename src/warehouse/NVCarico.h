#pragma once

#include "NVRigaCarico.h"
#include "NVScrittura.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class NVFinestra;
class NVsql;
class QComboBox;
class QGroupBox;
class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The goods-loading screen: a delivery of one supplier typed into a grid of
// sizes, one row per article, and stored as one `articoli` row per piece.
// The chosen article type decides which size and option columns the grid
// shows and the VAT and discount each row starts with. Open only while the
// main window holds the section locks ".carico" and ".articoli".
class NVCarico : public QWidget
{
    Q_OBJECT

public:
    explicit NVCarico(QWidget* parent);

    // The size labels, option-field names and the `tipi_articolo` columns
    // that the article-type screens are set up with.
    QStringList getMisure() const { return misure; }
    QStringList getOpzioni() const { return opzioni; }
    int getColonnaIva() const { return colonnaIva; }
    int getColonnaOpzioni() const { return colonnaOpzioni; }
    int ultimaColonna() const { return primaColonnaMisure + numMisure + 5; }
    int getNumRighe() const { return numRighe; }
    QString getFornitoreID() const;
    QString getTipoArticoloID() const;
    // Display text of a cell, `standard` when the cell has no item.
    QString getCella(int riga, int colonna, const QString& standard) const;

    bool caricaFornitori();
    bool caricaTipi();
    void resetGriglia();
    void ridimensiona(int w, int h);
    // True when every row in use is valid; otherwise shows the first error.
    bool controllaDati();
    // Writes "Totale", "Pezzi" and the totals label; the number of pieces.
    int calcolaTotali();

    QComboBox* comboFornitori;

public slots:
    void addEmptyRow();
    void updateTot();
    void caricaMerce();
    void clearRiga();
    void drawInputTipo(int index);

private:
    // The question that loads the grid, asked once the load left pending is
    // settled; empty when the grid is not to be loaded.
    QString domandaCarico(const QList<NVRigaCarico>& righe, const QString& impronta);
    bool caricoSospesoRegolato(const QString& impronta);
    void salvaCarico(QList<NVRigaCarico>& righe, const QString& impronta);
    NVScrittura::Descrizione descrizioneCarico(const QList<NVRigaCarico>& righe) const;
    int creaMisure();
    void creaWidget();
    void creaTabella();
    void preparaRiga(int riga);
    void leggiOpzioni();
    QTableWidgetItem* creaItem(const QString& testo, int allineamento) const;
    QComboBox* comboOpzione(int riga, int campo) const;
    bool inUso(int riga) const;
    bool misuraVisibile(int colonna) const;
    int controllaCella(int riga, int colonna, int codice, bool intero, bool numero);
    int controllaRiga(int riga);
    void pulisciRiga(int riga);
    bool quantitaNascoste() const;
    QList<NVRigaCarico> righeCarico() const;
    void mostraAvanzamento(int scritti, int totale);
    static QString messaggioErrore(int codice);

    QGroupBox* gruppo;
    QPushButton* pulsante;
    QPushButton* pulsanteAncora;
    QPushButton* pulsanteAggiorna;
    QPushButton* pulsantePulisci;
    QLabel* labelFornitore;
    QLabel* labelTipo;
    QComboBox* comboTipi;
    QLabel* labelDati;
    QTableWidget* tabella;
    QLabel* labelTotali;
    QProgressBar* barraProgresso;
    NVFinestra* finestra;
    QMessageBox* msgInfo;
    QMessageBox* msgScegli;
    QMessageBox* msgErrore;
    NVsql* sql;
    // The loads' writes, and the load left pending: what it is (its grid)
    // and how the user knows it. It is settled before any load is asked for.
    NVScrittura carichi{QStringLiteral("articoli"), QStringLiteral("articoloID"), NVEsito::Registro::blocchi};
    QString improntaSospesa;
    NVScrittura::Descrizione descrizioneSospesa;
    // The load left pending and found saved: until another load is made,
    // its grid is not loaded again and another one only after a question
    // that names both.
    struct Trovato {
        QString impronta;
        NVScrittura::Descrizione descrizione;
    };
    std::optional<Trovato> caricoTrovato;

    QStringList misure;
    QStringList opzioni;
    QStringList intestazioni;
    int numMisure = 0;
    int numOpzioni = 0;
    int primaColonnaMisure;
    int colonnaOpzioni;
    int colonnaIva;
    int colonnaSconto;
    int numRighe = 12;
    QString ivaDefault = QStringLiteral("20");
    QString scontoDefault = QStringLiteral("0");
    QStringList flagMisure;
    QStringList flagOpzioni;
    // Each option list as (text, key) pairs, first the empty entry.
    QList<QList<QPair<QString, QString>>> listeOpzioni;
    // Why the last number cell refused by controllaCella is no number the
    // grid takes; empty when the cell was refused for being too high.
    QString motivoCella;
};
