/*
 * Inserts and edits the options of four similar tables through one form. The table, key column,
 * option key and mode are set from outside before addOption runs, and the mode decides between a
 * plain insert and a locked update. The insert uses the form's own connection and leaves the form
 * empty for the next option. The update uses the main window's lock connection, where
 * salvaBloccato changes the option and the text copied into the pieces in one transaction, and on
 * success the matching list is shown again.
 */
#include "NVOption.h"

#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVMisure.h"
#include "NVModale.h"
#include "NVPezzi.h"
#include "NVSqlRecord.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every write of an option text or of its copies in the pieces runs under
// this lock, so goods loading and the single-piece form never interleave.
const char* const bloccoOpzioni = "LOCK TABLES articoli WRITE, colori WRITE, fondi WRITE, tacchi WRITE, stagioni WRITE";

} // namespace

// The cast gives null when the parent is not the main window; edits then end without saving, while
// inserts still work.
NVOption::NVOption(QWidget* parent) : QWidget(parent), finestra(qobject_cast<NVFinestra*>(parent))
{
    sql = new NVsql(this);
    sql->setObjectName(QStringLiteral("sql"));
    msgInfo = NVModale::creaInfo(this);
    msgAvviso = NVModale::creaAvviso(this);
    msgErrore = NVModale::creaErrore(this);
    gruppo = new QGroupBox(this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    gruppo->setGeometry(2, 0, 650, 420);
    campoCodice = creaCampo("campoCodice", tr("Codice"), 20, 200);
    campoDescrizione = creaCampo("campoDescrizione", tr("Descrizione"), 50, 550);
    campoEtichetta = creaCampo("campoEtichetta", tr("Etichetta"), 80, 200);
    pulsante = new QPushButton(this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    pulsante->setGeometry(543, 393, 106, 24);
    connect(pulsante, &QPushButton::clicked, this, &NVOption::addOption);
    setGeometry(0, 61, 680, 440);
    hide();
}

QLineEdit* NVOption::creaCampo(const char* nome, const QString& etichetta, int y, int larghezza)
{
    auto* label = new QLabel(etichetta, this);
    label->setGeometry(10, y, 80, 24);
    auto* campo = new QLineEdit(this);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(80, y, larghezza, 24);
    campo->setMaxLength(255);
    return campo;
}

// The table and key column come from the main window; only the four option
// tables are ever named in a statement.
bool NVOption::tabellaValida() const
{
    const int k = NVMisure::indiceTabella(nomeTabella);
    return k >= 0 && NVMisure::campiOpzione().at(k).campoID == campoID;
}

bool NVOption::visOpzione(const QString& chiave)
{
    if (!tabellaValida())
        return false;
    NVRisultato r = sql->query(NVSqlRecord::leggi(nomeTabella, campoID, chiave));
    // Anything but exactly one row leaves the fields as they were and tells the caller that the
    // option could not be loaded.
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    campoCodice->setFocus();
    campoCodice->setText(r.campo(1));
    campoDescrizione->setText(r.campo(2));
    campoEtichetta->setText(r.campo(3));
    return true;
}

void NVOption::pulisciCampi()
{
    campoCodice->setFocus();
    campoCodice->clear();
    campoDescrizione->clear();
    campoEtichetta->clear();
}

// Returns true when the data is refused, not when it is good; only the description is mandatory.
bool NVOption::controllaDati()
{
    if (!campoDescrizione->text().isEmpty())
        return false;
    NVModale::mostra(msgAvviso, tr("Devi inserire la descrizione"));
    return true;
}

// Code, description, label and the default flag, always '0'.
QStringList NVOption::valori() const
{
    return {campoCodice->text(), campoDescrizione->text(), campoEtichetta->text(), QStringLiteral("0")};
}

void NVOption::addOption()
{
    if ((!isModo(0) && !isModo(1)) || controllaDati())
        return;
    if (isModo(0))
        inserisci();
    else if (aggiorna())
        tornaAllElenco();
}

bool NVOption::inserisci()
{
    // An insert needs no key column, so only the table name is checked here. The stamp values
    // follow the four form values, whereas an update writes just the four columns named in
    // salvaBloccato.
    if (NVMisure::indiceTabella(nomeTabella) < 0 ||
        !sql->esegui(NVSqlRecord::inserisci(nomeTabella, QStringLiteral("0"), valori() + NVSqlRecord::timbro())))
        return false;
    NVModale::mostra(msgInfo, tr("Nuova opzione inserita"));
    pulisciCampi();
    return true;
}

// The option and the copies of its text in the pieces change together or
// not at all; the tables are unlocked and the lock connection closed before
// any message.
bool NVOption::aggiorna()
{
    NVsql* lock = finestra ? finestra->sqlLock : nullptr;
    if (!tabellaValida() || !lock || !lock->connetti())
        return false;
    // The outcome is kept in a variable because its message may be shown only after the connection
    // is closed; errata carries the error text across.
    const Esito esito = salvaBloccato(lock);
    lock->disconnetti();
    switch (esito) {
    case Esito::Salvato:
        NVModale::mostra(msgAvviso, tr("Opzione modificata, salvata ed articoli aggiornati!"));
        return true;
    case Esito::Inesistente:
        NVModale::mostra(msgInfo, inesistente(nomeTabella));
        return false;
    case Esito::Fallito:
        NVModale::mostra(msgErrore, errata);
        return false;
    }
    return false;
}

NVOption::Esito NVOption::salvaBloccato(NVsql* lock)
{
    // The index is valid here because aggiorna has already called tabellaValida; at() must not be
    // given a negative one.
    const NVMisure::Opzione& opzione = NVMisure::campiOpzione().at(NVMisure::indiceTabella(nomeTabella));
    // The names must stay in the order of valori(), which supplies the value for each position.
    static const QStringList colonne{QStringLiteral("codice"), QStringLiteral("descrizione"),
                                     QStringLiteral("etichetta"), QStringLiteral("deflt")};
    // Copies the error text at once, because the ROLLBACK sent by annulla uses the same connection
    // and would otherwise come before the text is read.
    auto riuscita = [&] {
        if (lock->isErrore(0))
            return true;
        errata = lock->messaggioErrore();
        return false;
    };
    auto esegui = [&](const QString& istruzione) {
        lock->rawEseguiConn(istruzione, false);
        return riuscita();
    };
    // ROLLBACK has to come first: in MySQL, UNLOCK TABLES commits the open transaction, which
    // would keep a half-done change.
    auto annulla = [&](Esito esito) {
        lock->rawEseguiConn("ROLLBACK; UNLOCK TABLES", false);
        return esito;
    };
    // Autocommit is switched off before the tables are locked, so both updates below belong to one
    // transaction. START TRANSACTION would not do, since MySQL releases table locks when it runs.
    if (!esegui(QStringLiteral("SET autocommit=0")) || !esegui(QLatin1String(bloccoOpzioni)))
        return annulla(Esito::Fallito);
    if (!esegui(NVSqlRecord::aggiorna(nomeTabella, colonne, valori(), campoID, opzioneID)))
        return annulla(Esito::Fallito);
    // Nothing changed: the values were already stored, or the option has gone.
    if (lock->getRighe() == 0) {
        // The read runs under the same lock, so its answer cannot change before the pieces are
        // updated.
        const QString lettura = NVSqlRecord::leggi(nomeTabella, campoID, opzioneID);
        NVRisultato r = lock->rawQueryConn(lettura);
        if (!riuscita())
            return annulla(Esito::Fallito);
        if (r.numRighe() == 0)
            return annulla(Esito::Inesistente);
    }
    // This also runs when the option row was unchanged but still exists, so the pieces receive the
    // current description again. COMMIT precedes UNLOCK TABLES so that others see the tables only
    // after the whole change is stored.
    if (!esegui(NVPezzi::testoOpzione(opzione.colonnaTesto, campoID, opzioneID, campoDescrizione->text())) ||
        !esegui(QStringLiteral("COMMIT; UNLOCK TABLES")))
        return annulla(Esito::Fallito);
    return Esito::Salvato;
}

// The not-found text of the table being edited.
QString NVOption::inesistente(const QString& tabella)
{
    const int k = NVMisure::indiceTabella(tabella);
    const QString testi[] = {tr("Colore inesistente!"), tr("Fondo inesistente!"), tr("Tacco inesistente!"),
                             tr("Stagione inesistente!")};
    // The texts follow the table order of NVMisure; an unknown table gives an empty string.
    return k >= 0 ? testi[k] : QString();
}

void NVOption::tornaAllElenco()
{
    if (!finestra)
        return;
    // The same index order selects the list to reopen: 0 colours, 1 soles, 2 heels, 3 seasons.
    const int k = NVMisure::indiceTabella(nomeTabella);
    if (k == 0)
        finestra->visColori();
    else if (k == 1)
        finestra->visFondi();
    else if (k == 2)
        finestra->visTacchi();
    else if (k == 3)
        finestra->visStagioni();
}
