#pragma once

#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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
// look-ups, the e-mail rule, the messages and the form mode. A form derives
// from its Qt widget class first and from this second, and forwards its
// cercaCAP() and cercaProvincia() slots here.
class NVModuloIndirizzo
{
public:
    NVModuloIndirizzo(const NVModuloIndirizzo&) = delete;
    NVModuloIndirizzo& operator=(const NVModuloIndirizzo&) = delete;

    void setModo(int valore) { modo = valore; }
    bool isModo(int valore) const { return modo == valore; }

    // The program's escaper, for a plain value or for a LIKE pattern.
    static QString escapeStringa(const QString& testo, bool like);

protected:
    // `modulo` is the form itself, parent of every widget made here;
    // `parent` the main window, which the form calls back after a save.
    NVModuloIndirizzo(QWidget* modulo, QWidget* parent);
    ~NVModuloIndirizzo() = default;

    // Every row of the address forms is 24 pixels high; captions are 80
    // pixels wide unless stated.
    static QRect campo(int x, int y, int larghezza) { return QRect(x, y, larghezza, 24); }
    static QRect etichetta(int x, int y, int larghezza = 80) { return QRect(x, y, larghezza, 24); }

    QLineEdit* creaCampo(const char* nome, const QString& etichetta, const QRect& posEtichetta, const QRect& posCampo,
                         int massimo);
    QLabel* creaEtichetta(const QString& testo, const QRect& posto);
    // Postal code, its look-up button, town, province and its look-up button,
    // on one row.
    void creaRigaCitta(int y, int xCap, int xCitta, int larghezzaCitta, int xProvincia, int larghezzaProvincia,
                       int xPulsanteProvincia);
    QPushButton* creaPulsante(const char* nome, const QString& icona, const QString& testo, const QRect& posto);

    void lookupCAP();
    void lookupProvincia();

    // Shows the text in "Avviso" and answers true, for controllaDati().
    bool avvisa(const QString& testo);
    bool emailErrata();
    // Sets the edits from consecutive columns of the current row.
    static void riempi(const QList<QLineEdit*>& campi, const NVRisultato& riga, int primaColonna);
    // Empties the edits, proposes "Italia" as country and puts the focus on the name.
    void svuota(const QList<QLineEdit*>& campi);
    static QStringList testi(const QList<QLineEdit*>& campi);
    // Runs an update of the row that `verifica` selects. The server counts
    // only rows it changed, so a save with nothing changed is told apart from
    // a row another workstation deleted, which gets `inesistente`.
    bool aggiornaRiga(const QString& istruzione, const QString& verifica, const QString& inesistente);

    QWidget* modulo;
    NVFinestra* finestra;
    NVsql* sql;
    NVDialogProv* dialogProv;
    NVDialogCAP* dialogCAP;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QRegularExpression regEmail;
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
};
