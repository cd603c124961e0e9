#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class NVsql;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTableWidget;

// What the pickers of the document forms share: the list of what can go on
// the document under a title with the name of its customer or supplier, the
// search box below the list and the side buttons. Each picker builds the
// pieces in its own order, which is also its tab order.
class NVDialogScelta : public QDialog
{
    Q_OBJECT

public:
    // Shows the customer's or supplier's name, in bold, after the title.
    void mostraNome(const QString& nome);

    QLabel* labelTitolo = nullptr;
    QLabel* labelNome = nullptr;
    QTableWidget* tabella = nullptr;
    QGroupBox* gruppoRicerca = nullptr;
    QLineEdit* editArticolo = nullptr;
    QLineEdit* editDescrizione = nullptr;
    QLineEdit* editPrezzo = nullptr;
    QPushButton* pulsanteInvio = nullptr;
    QPushButton* pulsanteAzzera = nullptr;
    QPushButton* pulsanteCerca = nullptr;
    QPushButton* pulsanteAggiungiSelezionato = nullptr;
    QPushButton* pulsanteChiudi = nullptr;

protected:
    static constexpr int larghezza = 775;

    NVDialogScelta(QWidget* parent, const char* nome);

    // The title over the list and, right after it, the label of the name.
    void creaIntestazione(const QString& titolo, const char* nomeEtichetta);
    void creaTabella(const QStringList& titoli, const QList<int>& larghezze);
    void creaGruppo(const QString& titolo);
    QLineEdit* campoRicerca(const char* nome, const QString& etichetta, const QRect& geometriaEtichetta,
                            const QRect& geometria, int massimo);
    // The hidden default button, then "Azzera" and "Cerca".
    void creaPulsantiRicerca();
    // A button that Return never presses.
    static QPushButton* creaPulsante(QWidget* parent, const char* nome, const QString& icona, const QString& testo,
                                     const QRect& geometria);
    QPushButton* pulsanteLaterale(const char* nome, const QString& icona, const QString& testo, int y);
    void creaChiudi();
    void impostaFinestra(const QString& titolo);

    QMessageBox* msgInfo;
    NVsql* sql;
};
