#pragma once

#include <QWidget>

class NVFinestra;
class NVsql;
class QGroupBox;
class QLineEdit;
class QMessageBox;
class QPushButton;

// Inserts (mode 0) and edits (mode 1) the rows of the four option lists
// (colours, soles, heels, seasons); the main window says which table. An edit
// rewrites the option's text in every piece that carries it.
class NVOption : public QWidget
{
    Q_OBJECT

public:
    explicit NVOption(QWidget* parent);

    void setTabella(const QString& nome) { nomeTabella = nome; }
    void setCampoID(const QString& nome) { campoID = nome; }
    void setOpzioneID(const QString& chiave) { opzioneID = chiave; }
    void setModo(int valore) { modo = valore; }
    bool isModo(int valore) const { return modo == valore; }
    bool visOpzione(const QString& chiave);
    void pulisciCampi();
    bool controllaDati();
    // "Colore inesistente!" and the like, for one of the four tables.
    static QString inesistente(const QString& tabella);

    QGroupBox* gruppo;
    QPushButton* pulsante;

public slots:
    void addOption();

private:
    enum class Esito { Salvato, Inesistente, Fallito };

    QLineEdit* creaCampo(const char* nome, const QString& etichetta, int y, int larghezza);
    QStringList valori() const;
    bool tabellaValida() const;
    bool inserisci();
    bool aggiorna();
    Esito salvaBloccato(NVsql* lock);
    void tornaAllElenco();

    QLineEdit* campoCodice;
    QLineEdit* campoDescrizione;
    QLineEdit* campoEtichetta;
    NVFinestra* finestra;
    NVsql* sql;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QMessageBox* msgErrore;
    QString opzioneID;
    QString nomeTabella;
    QString campoID;
    int modo = 0;
    // Why the save failed under the table lock, shown after it.
    QString errata;
};
