#pragma once

#include "NVBackup.h"

#include <QDialog>

class NVsql;
class QLabel;
class QMessageBox;
class QProgressDialog;
class QProgressBar;
class QPushButton;

// "Copia di sicurezza": a dump of the database by the MySQL dump tool into
// the backup folder of the preferences, and, when the server's folders are
// here, copies of their plain files into a dated folder beside it. The dump
// locks nothing and is made on this computer before it is copied into the
// backup folder: the other workstations go on selling and saving while it
// runs, however slow that folder. The window stays alive meanwhile, with a
// busy window over it that can stop the backup at any step: every step that
// touches a folder, from the look for the dump tool and the preparation of
// the backup folder to the last copy, runs in a thread of its own, so that a
// folder that stalls holds neither the window nor the stop, and a folder that
// does not answer is told by name.
class NVDialogBackup : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogBackup(QWidget* parent);

    // How the copy writes into the backup folder (NVBackup::Scrittore); the
    // plain writes unless a test gives another.
    void impostaScrittore(const NVBackup::Scrittore& nuovo) { scrittore = nuovo; }
    // What runs before each call on a folder (NVBackup::Varco); nothing
    // unless a test gives it.
    void impostaVarco(const NVBackup::Varco& nuovo) { varco = nuovo; }

public slots:
    void faiBackup();

private:
    struct Cartelle {
        QString mysql;
        QString dati;
        QString db;
        QString backup;
    };

    bool leggiCartelle(Cartelle& cartelle);
    NVBackup::Esito copie(const Cartelle& cartelle, const QString& nomeBackup, bool& salvato);
    NVBackup::Esito passi(QProgressDialog& attesa, const NVBackup::Sorveglianza& s, const Cartelle& cartelle,
                          const QString& nomeBackup, bool& salvato);
    NVCartella::Sorveglianza sorveglianza(QProgressDialog& attesa) const;
    NVBackup::Esito prepara(const NVBackup::Sorveglianza& s, const Cartelle& cartelle, QString& strumento);
    NVBackup::Esito dump(QProgressDialog& attesa, const NVBackup::Sorveglianza& s, const QString& strumento,
                         const QString& file);
    static QString resoconto(const NVBackup::Esito& esito, const QString& salvato);
    static QString messaggio(const NVBackup::Esito& esito);
    static QString elencoMancati(const QList<NVBackup::Mancato>& mancati);
    static QString perche(NVBackup::Motivo motivo, const QString& cartella);
    NVBackup::Esito copiaFile(QProgressDialog& attesa, const NVBackup::Sorveglianza& s, const Cartelle& cartelle,
                              const QString& nomeBackup);
    void termina(const QString& messaggio, QMessageBox* box);
    void nascondiAvanzamento();

    QPushButton* pulsanteCopia;
    QPushButton* pulsanteChiudi;
    QMessageBox* msgInfo;
    QMessageBox* msgAvviso;
    NVsql* sql;
    QLabel* etichettaTitolo;
    QLabel* etichettaInCorso;
    QProgressBar* barraAvanzamento;
    NVBackup::Scrittore scrittore;
    NVBackup::Varco varco;
};
