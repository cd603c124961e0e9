#include "NVDialogBackup.h"

#include "NVAttesaCartella.h"
#include "NVBackup.h"
#include "NVErroreServer.h"
#include "NVModale.h"
#include "NVTempo.h"
#include "NVsql.h"

#include <QIcon>
#include <QLabel>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

#include <utility>

NVDialogBackup::NVDialogBackup(QWidget* parent) : QDialog(parent)
{
    sql = new NVsql(this);
    setWindowTitle(tr("Copia di sicurezza"));
    msgInfo = NVModale::creaInfo(this);
    msgAvviso = NVModale::creaAvviso(this);

    etichettaTitolo = new QLabel(tr("Copia di sicurezza dei dati"), this);
    etichettaTitolo->setObjectName(QStringLiteral("etichettaTitolo"));
    etichettaTitolo->setGeometry(10, 10, 200, 24);
    etichettaInCorso = new QLabel(tr("Copia in corso"), this);
    etichettaInCorso->setObjectName(QStringLiteral("etichettaInCorso"));
    etichettaInCorso->setGeometry(10, 40, 200, 24);
    etichettaInCorso->hide();
    barraAvanzamento = new QProgressBar(this);
    barraAvanzamento->setObjectName(QStringLiteral("barraAvanzamento"));
    barraAvanzamento->setGeometry(10, 60, 206, 20);
    barraAvanzamento->setValue(0);
    barraAvanzamento->hide();
    pulsanteCopia = new QPushButton(QIcon(QStringLiteral("pic/backup.png")), tr("Crea copia"), this);
    pulsanteCopia->setObjectName(QStringLiteral("pulsanteCopia"));
    pulsanteCopia->setGeometry(10, 220, 96, 30);
    pulsanteChiudi = new QPushButton(QIcon(QStringLiteral("pic/exit.png")), tr("Chiudi"), this);
    pulsanteChiudi->setObjectName(QStringLiteral("pulsanteChiudi"));
    pulsanteChiudi->setGeometry(120, 220, 96, 30);

    connect(pulsanteChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(pulsanteCopia, &QPushButton::clicked, this, &NVDialogBackup::faiBackup);

    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    resize(450, 260);
}

// Stops at the first read that fails: NVsql has said why, and the empty
// settings that would follow must not be taken for folders never chosen.
bool NVDialogBackup::leggiCartelle(Cartelle& cartelle)
{
    const QString tabella = QStringLiteral("pref_varie");
    for (const auto& [colonna, campo] : {std::pair{3, &cartelle.mysql}, std::pair{4, &cartelle.dati},
                                         std::pair{5, &cartelle.db}, std::pair{6, &cartelle.backup}}) {
        *campo = sql->getCampo(colonna, tabella);
        if (!sql->isErrore(0))
            return false;
    }
    return true;
}

void NVDialogBackup::faiBackup()
{
    etichettaInCorso->show();
    barraAvanzamento->show();
    barraAvanzamento->setValue(0);
    repaint();

    Cartelle cartelle;
    if (!leggiCartelle(cartelle)) {
        nascondiAvanzamento();
        return;
    }
    if (cartelle.backup.isEmpty()) {
        termina(tr("Devi specificare la cartella per le copie di sicurezza\n"
                   "in Impostazioni, Imposta programma!"),
                msgAvviso);
        return;
    }
    // The date is taken once: a backup that runs past midnight keeps its name.
    const QString nomeBackup = NVBackup::nome(NVTempo::oggi());
    bool salvato = false;
    const NVBackup::Esito esito = copie(cartelle, nomeBackup, salvato);
    const bool avviso = !esito.riuscito() && esito.guasto != NVBackup::Guasto::annullato;
    termina(resoconto(esito,
                      salvato ? cartelle.backup + QLatin1Char('/') + nomeBackup + QStringLiteral(".sql") : QString()),
            avviso ? msgAvviso : msgInfo);
}

// Looks for the dump tool, prepares the backup folder, runs the dump tool,
// copies its dump into the backup folder, then the server's files, while a busy
// window, over this one, says what is under way, follows the copy of the
// dump and offers to stop them. `salvato` tells whether the dump took its
// place before the outcome. A backup that does not succeed removes the
// folders it made and left empty (NVBackup::congeda).
NVBackup::Esito NVDialogBackup::copie(const Cartelle& cartelle, const QString& nomeBackup, bool& salvato)
{
    QProgressDialog attesa(tr("Copia del database in corso..."), tr("Annulla"), 0, 0, this);
    attesa.setObjectName(QStringLiteral("attesaCopia"));
    attesa.setWindowTitle(tr("Copia di sicurezza"));
    attesa.setWindowModality(Qt::WindowModal);
    attesa.setMinimumDuration(0);
    attesa.setAutoReset(false);
    attesa.setAutoClose(false);
    attesa.show();
    NVBackup::Sorveglianza s{sorveglianza(attesa), NVBackup::nuoveCartelle()};
    const NVBackup::Esito esito = passi(attesa, s, cartelle, nomeBackup, salvato);
    NVBackup::congeda(std::move(s.nuove), esito.riuscito());
    return esito;
}

// The steps of copie(), which keeps a record of the folders they make.
NVBackup::Esito NVDialogBackup::passi(QProgressDialog& attesa, const NVBackup::Sorveglianza& s,
                                      const Cartelle& cartelle, const QString& nomeBackup, bool& salvato)
{
    QString strumento;
    NVBackup::Esito esito = prepara(s, cartelle, strumento);
    if (!esito.riuscito())
        return esito;
    barraAvanzamento->setValue(10);
    esito = dump(attesa, s, strumento, cartelle.backup + QLatin1Char('/') + nomeBackup + QStringLiteral(".sql"));
    salvato = esito.riuscito();
    return salvato ? copiaFile(attesa, s, cartelle, nomeBackup) : esito;
}

// How the steps that touch a folder hear the busy window: its "Annulla", and
// its text while a folder does not answer a write.
NVCartella::Sorveglianza NVDialogBackup::sorveglianza(QProgressDialog& attesa) const
{
    return NVAttesaCartella::sorveglianza(
        attesa,
        tr("La cartella «%1» non risponde da più di %2 secondi: la copia attende che risponda.\n"
           "Premi Annulla per interrompere la copia di sicurezza."),
        varco, scrittore);
}

// The dump tool and the backup folder, first: a backup that has no tool or
// nowhere to go does not begin.
NVBackup::Esito NVDialogBackup::prepara(const NVBackup::Sorveglianza& s, const Cartelle& cartelle, QString& strumento)
{
    const NVBackup::Esito esito = NVBackup::cercaStrumento(cartelle.mysql, s, strumento);
    if (!esito.riuscito())
        return esito;
    return NVBackup::preparaCartella(cartelle.backup, s);
}

NVBackup::Esito NVDialogBackup::dump(QProgressDialog& attesa, const NVBackup::Sorveglianza& s, const QString& strumento,
                                     const QString& file)
{
    // Once the dump is made on this computer, the busy window follows its
    // copy into the backup folder.
    const auto copiati = [&attesa](qint64 fatti, qint64 totale) {
        if (attesa.maximum() == 0) {
            attesa.setLabelText(tr("Scrittura della copia nella cartella delle copie di sicurezza..."));
            attesa.setRange(0, 100);
        }
        attesa.setValue(totale > 0 ? static_cast<int>(fatti * 100 / totale) : 100);
    };
    return NVBackup::dump(strumento, sql->getImpostazioni(), file, QProcessEnvironment::systemEnvironment(),
                          NVBackup::silenzioPredefinito, s, copiati);
}

// What the user reads of a backup's outcome; `salvato` is the dump's file
// when it took its place before the outcome.
QString NVDialogBackup::resoconto(const NVBackup::Esito& esito, const QString& salvato)
{
    using Guasto = NVBackup::Guasto;
    const QString parziale = salvato.isEmpty()
                                 ? QString()
                                 : tr("La copia del database è salvata in «%1», ma i file del server non sono stati "
                                      "copiati (o solo in parte).")
                                       .arg(salvato);
    switch (esito.guasto) {
    case Guasto::nessuno:
        return tr("Copia di sicurezza dei dati completata!");
    case Guasto::introvabile:
    case Guasto::cartella:
        return messaggio(esito);
    case Guasto::annullato:
        return salvato.isEmpty() ? messaggio(esito) : messaggio(esito) + QLatin1Char('\n') + parziale;
    case Guasto::mancanti:
        return tr("Copia di sicurezza dei dati non riuscita!\n") +
               tr("La copia del database è salvata in «%1», ma questi file del server non sono stati copiati:\n")
                   .arg(salvato) +
               elencoMancati(esito.mancati);
    default:
        break;
    }
    return tr("Copia di sicurezza dei dati non riuscita!\n") +
           (salvato.isEmpty() ? QString() : parziale + QLatin1Char('\n')) + messaggio(esito);
}

// What the user reads of a failed step: never the tool's own text.
QString NVDialogBackup::messaggio(const NVBackup::Esito& esito)
{
    using Guasto = NVBackup::Guasto;
    switch (esito.guasto) {
    case Guasto::nessuno:
        return QString();
    case Guasto::introvabile:
        return tr("Programma mysqldump non trovato!\n"
                  "Controlla la cartella mysql in Impostazioni, Imposta programma.");
    case Guasto::cartella:
        return tr("Impossibile usare la cartella per le copie di sicurezza:\n") + esito.cartella;
    case Guasto::strumento:
        return tr("Impossibile avviare il programma mysqldump.\n"
                  "Controlla la cartella mysql in Impostazioni, Imposta programma.");
    case Guasto::password:
        return tr("La password dell'utente del database contiene un carattere che il programma mysqldump\n"
                  "non può ricevere. Chiedi all'amministratore del server di cambiarla.");
    case Guasto::scrittura:
        return tr("Impossibile scrivere la copia nella cartella «%1»:\n"
                  "controlla che il disco non sia pieno e che la cartella sia scrivibile.")
            .arg(esito.cartella);
    case Guasto::discoPieno:
        return tr("Il disco della cartella «%1» è pieno: la copia non è stata scritta.\n"
                  "Libera spazio o scegli un'altra cartella per le copie di sicurezza.")
            .arg(esito.cartella);
    case Guasto::temporaneo:
        return tr("Impossibile scrivere la copia nella cartella temporanea di questo computer:\n"
                  "controlla che il disco non sia pieno.");
    case Guasto::irraggiungibile:
        return NVsql::messaggioServerPerso();
    case Guasto::pieno:
        return NVsql::messaggioServerPieno();
    case Guasto::bloccato:
        return NVErroreServer::messaggioUtenteBloccato();
    case Guasto::occupato:
        return NVsql::messaggioArchivioOccupato();
    case Guasto::permessi:
        return tr("L'utente del database non ha i permessi per fare la copia.\n"
                  "Chiedi all'amministratore del server.");
    case Guasto::silenzio:
        return tr("Il server del database ha smesso di rispondere e la copia è stata interrotta.\n"
                  "Riprova tra qualche istante.");
    case Guasto::muta:
        return NVInDisparte::nonRisponde(esito.cartella);
    case Guasto::incerto:
        return tr("La cartella «%1» ha smesso di rispondere mentre la copia del database vi prendeva il suo nome:\n"
                  "non si sa se ci sia riuscita. Quando la cartella risponde di nuovo, rifai la copia.")
            .arg(esito.cartella);
    case Guasto::avvio:
        return tr("Il computer non ha potuto avviare la copia: chiudi qualche programma e riprova.");
    case Guasto::mancanti:
        return elencoMancati(esito.mancati);
    case Guasto::annullato:
        return tr("Copia di sicurezza annullata.");
    case Guasto::altro:
        break;
    }
    return tr("Il programma mysqldump non è riuscito a fare la copia:\n"
              "i dettagli sono nel registro del programma.");
}

// The server's files not copied, a line for each reason in each folder, in
// the order met: a few names of each, then how many more; a folder that
// could not be listed, as all its files.
QString NVDialogBackup::elencoMancati(const QList<NVBackup::Mancato>& mancati)
{
    constexpr int nomiMostrati = 3;
    QList<QPair<NVBackup::Motivo, QString>> gruppi;
    QList<QStringList> nomi;
    for (const NVBackup::Mancato& m : mancati) {
        const QPair<NVBackup::Motivo, QString> gruppo{m.motivo, m.cartella};
        if (!gruppi.contains(gruppo)) {
            gruppi.append(gruppo);
            nomi.append(QStringList());
        }
        nomi[gruppi.indexOf(gruppo)].append(m.nome.isEmpty() ? tr("tutti i file") : m.nome);
    }
    QStringList righe;
    for (int i = 0; i < gruppi.size(); ++i) {
        const QStringList& tutti = nomi.at(i);
        QString elenco = tutti.mid(0, nomiMostrati).join(QStringLiteral(", "));
        const int altri = int(tutti.size()) - nomiMostrati;
        if (altri == 1)
            elenco += tr(" e un altro");
        else if (altri > 1)
            elenco += tr(" e altri %1").arg(altri);
        righe << elenco + QStringLiteral(": ") + perche(gruppi.at(i).first, gruppi.at(i).second);
    }
    return righe.join(QLatin1Char('\n'));
}

QString NVDialogBackup::perche(NVBackup::Motivo motivo, const QString& cartella)
{
    using Motivo = NVBackup::Motivo;
    switch (motivo) {
    case Motivo::pieno:
        return tr("il disco della cartella «%1» è pieno.").arg(cartella);
    case Motivo::nomePreso:
        return tr("nella cartella «%1» il nome è già preso da una cartella o da un file di altro tipo.").arg(cartella);
    case Motivo::sostituirebbe:
        return tr("la cartella «%1» non permette di collocare un file senza rischiare di sostituirne un altro.")
            .arg(cartella);
    case Motivo::lettura:
        return tr("la lettura nella cartella «%1» non è riuscita.").arg(cartella);
    case Motivo::scrittura:
        break;
    }
    return tr("la scrittura nella cartella «%1» non è riuscita.").arg(cartella);
}

// The two passes over the server's folders, followed by this window's own
// bar, into the day's folder and the database's folder in it, each made by
// the pass that has files to put there: with none of the server's folders
// here, the dump stands alone. A file the first could not copy does not stop
// the second; the files neither could copy are told together.
NVBackup::Esito NVDialogBackup::copiaFile(QProgressDialog& attesa, const NVBackup::Sorveglianza& s,
                                          const Cartelle& cartelle, const QString& nomeBackup)
{
    using Guasto = NVBackup::Guasto;
    if (!cartelle.dati.isEmpty() || !cartelle.db.isEmpty()) {
        attesa.setLabelText(tr("Copia dei file del server nella cartella delle copie di sicurezza..."));
        attesa.setRange(0, 0);
    }
    const auto avanza = [this](int valore) { barraAvanzamento->setValue(valore); };
    const NVBackup::Esito dati = NVBackup::copiaCartella(cartelle.dati, cartelle.backup, nomeBackup, 50, avanza, s);
    if (!dati.riuscito() && dati.guasto != Guasto::mancanti)
        return dati;
    barraAvanzamento->setValue(0);
    NVBackup::Esito esito = NVBackup::copiaCartella(cartelle.db, cartelle.backup,
                                                    nomeBackup + QLatin1Char('/') + sql->getDbName(), 100, avanza, s);
    if (!esito.riuscito() && esito.guasto != Guasto::mancanti)
        return esito;
    esito.mancati = dati.mancati + esito.mancati;
    esito.guasto = esito.mancati.isEmpty() ? Guasto::nessuno : Guasto::mancanti;
    return esito;
}

void NVDialogBackup::termina(const QString& messaggio, QMessageBox* box)
{
    NVModale::mostra(box, messaggio);
    nascondiAvanzamento();
}

void NVDialogBackup::nascondiAvanzamento()
{
    barraAvanzamento->hide();
    etichettaInCorso->hide();
}
