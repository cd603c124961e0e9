#pragma once

#include "NVScrittura.h"

#include <QWidget>
#include <functional>

class NVFinestra;
class NVsql;
class QGroupBox;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTextEdit;

// Enters a new billable service (mode 0) or changes the one opened from the
// services grid (mode 1), in `servizi`.
class NVServizio : public QWidget
{
    Q_OBJECT

public:
    explicit NVServizio(QWidget* parent);

    bool visServizio(const QString& chiave);
    // The captions of a new service and of one loaded.
    void preparaInserimento();
    void preparaModifica();
    void pulisciCampi();
    bool controllaDati();
    void setModo(int valore) { modo = valore; }
    bool isModo(int valore) const { return modo == valore; }
    void setServizioID(const QString& chiave) { servizioID = chiave; }

    QGroupBox* gruppo;
    QPushButton* pulsante;

public slots:
    void addServizio();

private:
    QLineEdit* creaCampo(const char* nome, const QString& etichetta, int y, int larghezza);
    QStringList valori() const;
    bool inserisci();
    bool aggiorna();
    void nonAggiornato();
    void mostraNuovo();
    void mostraSalvato(const QString& chiave);
    // Saves the service shown, new or loaded, as the form holds it.
    NVScrittura::Verdetto scrivi();
    // "Il servizio «Risuolatura»", as typed.
    NVScrittura::Descrizione descrizione() const;
    bool avvisa(const QString& testo);

    QLineEdit* campoArticolo;
    QLineEdit* campoDescrizione;
    QLineEdit* campoPrezzo;
    QLineEdit* campoIva;
    QTextEdit* campoNote;
    NVFinestra* finestra;
    NVsql* sql;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    QString servizioID;
    // The saves of the service shown, whose answer may be lost.
    NVScrittura scrittura{QStringLiteral("servizi"), QStringLiteral("servizioID")};
    int modo = 0;
};
