#pragma once

#include "NVScrittura.h"
#include <QRect>
#include <QRegularExpression>

#include <QString>
#include <QStringList>
#include <functional>

class NVDialogCAP;
class NVDialogProv;
class NVFinestra;
class NVRisultato;
class NVsql;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QRect;
class QWidget;

// What the address forms (own company, customer, supplier, return address)
// have in common: the address edits with their postal-code and province
// look-ups, the e-mail rule, the messages, the form mode and the reading,
// inserting and updating of the form's one row. A form derives from its Qt
// widget class first and from this second, and forwards its cercaCAP() and
// cercaProvincia() slots here.
class NVModuloIndirizzo
{
public:
    NVModuloIndirizzo(const NVModuloIndirizzo&) = delete;
    NVModuloIndirizzo& operator=(const NVModuloIndirizzo&) = delete;

    void setModo(int valore) { modo = valore; }
    bool isModo(int valore) const { return modo == valore; }
    // Empties the edits of campi(), proposes "Italia" as country and puts
    // the focus on the name.
    virtual void pulisciCampi();
    // Shows the first fault in "Avviso" and answers true.
    virtual bool controllaDati() = 0;

    // The program's escaper, for a plain value or for a LIKE pattern.
    static QString escapeStringa(const QString& testo, bool like);

protected:
    // `modulo` is the form itself, parent of every widget made here;
    // `parent` the main window, which the form calls back after a save.
    // The form writes one row of `tabella`, whose key column is `colonnaChiave`.
    NVModuloIndirizzo(QWidget* modulo, QWidget* parent, const QString& tabella, const QString& colonnaChiave);
    virtual ~NVModuloIndirizzo() = default;

    // Where the rows from the street address down to the phones go: the
    // address row's `y`, the left edge `x` and `larghezza` of the address and
    // country edits, the town's width, the province's place and width, its
    // button's place, and the width of each of the three phone edits.
    struct Disposizione {
        int y;
        int x;
        int larghezza;
        int larghezzaCitta;
        int xProvincia;
        int larghezzaProvincia;
        int xPulsanteProvincia;
        int larghezzaTelefono;
    };

    // The edits the form reads and writes in the order of its columns.
    virtual QList<QLineEdit*> campi() const = 0;
    // Writes a new row (mode 0) or the one shown (mode 1); true when saved.
    virtual bool inserisci() = 0;
    virtual bool aggiorna() = 0;
    // Shows the stored row `chiave` again, as it is now.
    virtual bool mostraRiga(const QString& chiave) = 0;
    // A save found done after its answer was lost, whose row another save
    // changed since or whose corrections were refused: the form shows the
    // row `chiave` as stored, as an edit of it (mostraRiga for a form that
    // only edits). One whose row another save deleted: the form keeps what
    // it holds, unsaved, as a new record that its next save inserts.
    virtual void mostraSalvato(const QString& chiave);
    virtual void mostraNuovo();

    // Every row of the address forms is 24 pixels high; captions are 80
    // pixels wide unless stated.
    static QRect campo(int x, int y, int larghezza) { return QRect(x, y, larghezza, 24); }
    static QRect etichetta(int x, int y, int larghezza = 80) { return QRect(x, y, larghezza, 24); }

    QLineEdit* creaCampo(const char* nome, const QString& etichetta, const QRect& posEtichetta, const QRect& posCampo,
                         int massimo);
    QLabel* creaEtichetta(const QString& testo, const QRect& posto);
    // The frame around the form, titled `titolo`.
    void creaGruppo(const QString& titolo);
    // Address; postal code with its look-up button, town, province with its
    // look-up button; country, "Italia" proposed; phone, fax and mobile: one
    // row each, 30 pixels apart.
    void creaRigheIndirizzo(const Disposizione& d);
    QPushButton* creaPulsante(const char* nome, const QString& icona, const QString& testo, const QRect& posto);

    void lookupCAP();
    void lookupProvincia();

    // Shows the text in "Avviso" and answers true, for controllaDati().
    bool avvisa(const QString& testo);
    bool emailErrata();
    // Sets the edits from consecutive columns of the current row.
    static void riempi(const QList<QLineEdit*>& campi, const NVRisultato& riga, int primaColonna);
    static QStringList testi(const QList<QLineEdit*>& campi);
    // The columns of nome, indirizzo, cap, citta, provincia, nazione, tel,
    // fax and cell, in this order.
    static QStringList colonneIndirizzo();
    // In insert or edit mode, once controllaDati() found no fault, inserts
    // or updates the row; true when it was saved.
    bool salva();
    // Reads the row whose key is `chiave`; when it is the only one, puts the
    // focus on the name and fills `campi` from column `primaColonna` on. The
    // row stays current in `riga` when given.
    bool visRiga(const QString& chiave, const QList<QLineEdit*>& campi, int primaColonna, NVRisultato* riga = nullptr);
    // A new row's INSERT of the form's values and the key it gives the row
    // (NVRigaModulo::Riga): empty, the server chooses it. `datiPlurali`: the
    // form's message of an insert speaks of the record's data
    // (NVScrittura::messaggioInserimento).
    struct NuovaRiga {
        QString istruzione;
        QString chiave;
        bool datiPlurali = false;
    };
    // What came of it: saved (also found saved by an earlier attempt whose
    // answer was lost); nothing inserted, as its own condition or key
    // allowed (nothing written, recorded or left pending: the form tells
    // why); not saved, or not known yet (told already).
    enum class Inserimento { salvato, nessunaRiga, nonSalvato };
    // Inserts a new row of `valori` (`nuova`; by default "INSERT INTO
    // <tabella> VALUES ('0', <valori>, <creation stamp>)", under a key the
    // server chooses), then shows `inserito` (or that an earlier attempt
    // had inserted it, NVScrittura::messaggioInserimento) followed by
    // `seguito`, and empties the form. `colonne` names the values, for a row
    // found written by an earlier attempt.
    Inserimento inserisciRiga(const QStringList& colonne, const QStringList& valori, const QString& inserito);
    Inserimento inserisciRiga(const QStringList& colonne, const QStringList& valori, const QString& inserito,
                              const NuovaRiga& nuova, const QString& seguito = QString());
    // Saves the row shown, new (inserted by `nuova`) or loaded, with
    // `valori` in `colonne` (NVRigaModulo); a record found saved and changed
    // or deleted since, or whose corrections were refused, is shown as
    // stored.
    NVScrittura::Verdetto scrivi(const QStringList& colonne, const QStringList& valori, const NuovaRiga& nuova);
    // "Il cliente «Rossi»", as typed, for what is told of a save of it
    // settled later.
    NVScrittura::Descrizione descrizione() const;
    // Writes `valori` into `colonne` of the row whose key is `chiave`, over
    // the version the form loaded. A row another workstation deleted gets
    // `inesistente`; one it saved since gets NVEsito::messaggioDatiModificatiAltrove()
    // and what was typed stays.
    bool aggiornaRiga(const QStringList& colonne, const QStringList& valori, const QString& chiave,
                      const QString& inesistente);

    QWidget* modulo;
    NVFinestra* finestra;
    NVsql* sql;
    NVDialogProv* dialogProv;
    NVDialogCAP* dialogCAP;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QRegularExpression regEmail;
    const QString tabella;
    const QString colonnaChiave;
    // The saves of the row shown, whose answer may be lost; the note that a
    // retry found the earlier save done ("" otherwise), for the form's
    // message of a saved edit.
    NVScrittura scrittura;
    QString notaRipresa;
    int modo = 0;

public:
    QGroupBox* gruppo = nullptr;
    QPushButton* pulsante = nullptr;

protected:
    QPushButton* pulsanteProvincia = nullptr;
    QPushButton* pulsanteCAP = nullptr;
    QLineEdit* campoNome = nullptr;
    QLineEdit* campoIndirizzo = nullptr;
    QLineEdit* campoCap = nullptr;
    QLineEdit* campoCitta = nullptr;
    QLineEdit* campoProvincia = nullptr;
    QLineEdit* campoNazione = nullptr;
    QLineEdit* campoTel = nullptr;
    QLineEdit* campoFax = nullptr;
    QLineEdit* campoCell = nullptr;
    QLineEdit* campoEmail = nullptr;

private:
    // Postal code, its look-up button, town, province and its look-up button,
    // on one row.
    void creaRigaCitta(int y, int xCap, int xCitta, int larghezzaCitta, int xProvincia, int larghezzaProvincia,
                       int xPulsanteProvincia);
};
