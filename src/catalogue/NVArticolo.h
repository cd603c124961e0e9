#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class NVFinestra;
class NVsql;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

// The form of one stored piece: its article code, description, size, prices,
// VAT, discount and four option fields, corrected while the piece is in stock
// and on no saved document. Pieces are created only by goods loading, so the
// form has no insert mode. A piece in any other state is shown read-only.
// Purchase price and VAT are shown, read and written only once the
// purchase-price password has been given in this run.
class NVArticolo : public QWidget
{
    Q_OBJECT

public:
    explicit NVArticolo(QWidget* parent);

    // Loads the piece and its article type; false unless both are found
    // exactly once. The piece's own state decides whether it can be edited.
    bool visArticolo(const QString& chiave);
    void setArticoloID(const QString& chiave) { articoloID = chiave; }
    // Fills the option fields that the article type shows, choosing the
    // stored piece's options.
    void visOpzioni();
    void setModo(int valore) { modo = valore; }
    bool isModo(int valore) const { return modo == valore; }

    QGroupBox* gruppo;
    QPushButton* pulsante;

public slots:
    void addArticolo();

private:
    enum class Esito { Salvato, Invariato, Fallito };

    QLineEdit* creaCampo(const char* nome, const QString& didascalia, const QRect& etichetta, const QRect& campo,
                         QLabel** creata = nullptr);
    QComboBox* creaOpzione(const char* nome, const QString& didascalia, int y);
    void infoArticolo(const QString& chiave, const QString& fornitoreID, const QString& data);
    QString nomeFornitore(const QString& fornitoreID);
    bool leggiTipo(const QString& tipoID);
    void caricaOpzione(QComboBox* combo, int campo, const QString& scelta);
    bool controllaDati();
    bool cassaFerma(NVsql* lock);
    Esito salvaBloccato(NVsql* lock, QStringList colonne, QStringList valori);

    QLineEdit* campoArticolo;
    QLineEdit* campoDescrizione;
    QLineEdit* campoMisura;
    QLineEdit* campoPrezzoPub;
    QLineEdit* campoSconto;
    QLineEdit* campoIva;
    QLineEdit* campoPrezzo;
    QList<QComboBox*> combo;
    QLabel* labelIva;
    QLabel* labelPrezzo;
    QLabel* labelInfo;
    NVFinestra* finestra;
    NVsql* sql;
    QMessageBox* msgAvviso;
    QMessageBox* msgErrore;
    QString articoloID;
    int modo = 0;
    // Purchase price and VAT were read with the piece, so they may be saved.
    bool conAcquisto = false;
    // Why the save failed under the table lock, shown after it.
    QString errata;
};
