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
// the backup folder of the preferences, and copies of the server's plain
// files into a dated folder beside it. The dump locks nothing and is made on
// this computer before it is copied into the backup folder: the other
// workstations go on selling and saving while it runs, however slow that
// folder. The window stays alive meanwhile, with a busy window over it that
// can stop the dump and the copies; they run in threads of their own, so
// that a backup folder whose writes hang holds neither the window nor the
// stop.
class NVDialogBackup : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogBackup(QWidget* parent);

    // How the copy writes into the backup folder (NVBackup::Scrittore); the
    // plain writes unless a test gives another.
    void impostaScrittore(const NVBackup::Scrittore& nuovo) { scrittore = nuovo; }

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
    // Refuses, with its message, a backup that has nowhere to go or no tool.
    bool controlla(const Cartelle& cartelle, const QString& nomeBackup, QString& strumento);
    NVBackup::Esito copie(const QString& strumento, const Cartelle& cartelle, const QString& nomeBackup);
    NVBackup::Esito dump(QProgressDialog& attesa, const QString& strumento, const QString& file);
    static QString messaggio(NVBackup::Guasto guasto);
    bool copiaFile(QProgressDialog& attesa, const Cartelle& cartelle, const QString& nomeBackup);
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
};
