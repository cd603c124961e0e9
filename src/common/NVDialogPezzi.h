#pragma once

#include "NVCampoData.h"
#include "NVDialogScelta.h"
#include "NVScrittura.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class NVModuloDocumento;
class QCheckBox;
class QComboBox;

// Picks pieces onto the invoice or D.D.T. being written. Each piece is
// reserved in the database the moment it is added, and only while it is
// still free; a piece that another workstation changed meanwhile is refused
// and not added. A piece already on the form is never listed, so it is
// never on it twice. A reservation whose answer was lost is settled on its own
// (regolaPrenotazioni): never left reserved for no document. One still
// unknown when the picker goes is not looked up again: whatever became of
// it, the document's form, opened again, puts the pieces back in line with
// the saved documents, and a piece no document holds returns to the stock
// (at the next start too). The concrete
// picker says which pieces it lists, how it reserves one and what its form
// does with it.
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

    // The reservations whose answer was lost, looked up: one found made is
    // kept for the form, its row added, at the form's next action
    // (`chiusura` false), and given back when the form is left or cleared
    // (true); one found not made is forgotten; one still unknown waits for
    // the next call, and is given back then if the form was left meanwhile.
    // The user is told at once at the form's action; when the form is left,
    // what he is told is returned (the exit tells it: each reservation as
    // what it is, never as a saved record).
    QStringList regolaPrenotazioni(bool chiusura);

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
        // The statement that reserves a piece for the document (`marca`: one
        // more assignment, the token of its outcome), and the one that
        // gives it back.
        QString (*prenota)(const QString& chiave, const QString& marca);
        QString (*libera)(const QString& chiave);
    };

    NVDialogPezzi(QWidget* parent, const Documento& documento);

    // The conditions, after those of the search fields, that pick the
    // pieces this document can take in the chosen `stato`.
    virtual QStringList condizioniDocumento(const QString& stato) const = 0;
    // The form the picked pieces go to; its window tells whether the
    // purchase prices may show.
    virtual NVModuloDocumento* modulo() const = 0;
    // `celle`: the texts of a row of the list, in its column order.
    virtual void aggiungiAlModulo(const QStringList& celle) = 0;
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
    enum class Aggiunta { fatta, inUso, fallita };
    Aggiunta aggiungi(int riga);
    QStringList celle(int riga) const;
    bool prezziAcquistoVisibili() const;

    // A reservation whose answer was lost, with the row it adds to the form.
    struct Prenotazione {
        QString chiave;
        QStringList celle;
        NVScrittura scrittura;
        // The form was left or cleared since: found made, it is given back.
        bool abbandonata = false;
        // Found made, with this token: to be given back.
        QString gettone;
    };
    // True when the reservation is settled (and told in `avvisi`);
    // `aggiunta` set when its row was added to the form.
    bool regola(Prenotazione& p, QStringList& avvisi, bool& aggiunta);
    bool restituita(const Prenotazione& p, QStringList& avvisi);

    const Documento documento;
    QList<Prenotazione> sospese;
};
