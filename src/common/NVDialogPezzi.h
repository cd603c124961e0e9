#pragma once

#include "NVCampoData.h"
#include "NVDialogScelta.h"

#include <QRect>
#include <QString>

class QCheckBox;
class QComboBox;

// Picks pieces onto the invoice or D.D.T. being written. Each piece is
// reserved in the database the moment it is added, and only while it is
// still free; a piece that another workstation changed meanwhile is refused
// and not added. The concrete picker says which pieces it lists, how it
// reserves one and what its form does with it.
class NVDialogPezzi : public NVDialogScelta
{
    Q_OBJECT

public:
    QPushButton* pulsanteAggiungiTutti;
    QPushButton* pulsanteOggi;
    QComboBox* comboStato;
    QLineEdit* editCodiceBarre;
    QLineEdit* editMisura;
    NVCampoData* dataDal;
    NVCampoData* dataAl;
    QCheckBox* checkNoData;
    QCheckBox* checkCampi;

public slots:
    void resRicerca();
    void settaOggi();
    void hideCampi(int stato);
    void visMagazzino();
    void visMagazzino(int stato);
    void addAll();
    void addSelection();

protected:
    // What sets one picker apart from the other, texts included.
    struct Documento {
        const char* nome;
        QString icona;
        QString titoloFinestra;
        QString titolo;
        const char* nomeEtichetta;
        QString titoloRicerca;
        // The one choice of "Visualizza", its `stato`, and the date column
        // filtered while it is chosen.
        QString voceStato;
        QString stato;
        QString colonnaData;
        QRect geometriaDal;
        QString articoloInUso;
        QString alcuniInUso;
        // The statement that reserves a piece for the document.
        QString (*prenota)(const QString& chiave);
    };

    NVDialogPezzi(QWidget* parent, const Documento& documento);

    // The conditions, after those of the search fields, that pick the
    // pieces this document can take in the chosen `stato`.
    virtual QStringList condizioniDocumento(const QString& stato) const = 0;
    // The form the picked pieces go to; its window tells whether the
    // purchase prices may show.
    virtual QWidget* modulo() const = 0;
    virtual void aggiungiAlModulo(int riga) = 0;
    // Called once the adding is done.
    virtual void moduloAggiornato() {}

    QString testo(int riga, int colonna) const;

private:
    void creaPulsantiLaterali();
    void creaRicerca();
    void creaFiltri();
    void collega();
    QString erroreFiltri();
    QString istruzioneRicerca() const;
    bool aggiungi(int riga);
    bool prezziAcquistoVisibili() const;

    const Documento documento;
};
