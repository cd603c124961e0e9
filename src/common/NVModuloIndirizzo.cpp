/*
 * Gives a form the fields, lookups and saving of one record with an address, kept in the table and
 * under the key column passed to the constructor. visRiga loads a stored row and hands its key and
 * version to scrittura, while pulisciCampi starts an empty record. salva checks the data and goes
 * by the mode to inserisci or aggiorna; inserisciRiga and aggiornaRiga both write through scrivi.
 * They share scrittura, which therefore has to follow the record on screen.
 */
#include "NVModuloIndirizzo.h"

#include "NVControlli.h"
#include "NVDialogCAP.h"
#include "NVDialogProv.h"
#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVRigaModulo.h"
#include "NVRisultato.h"
#include "NVSqlRecord.h"
#include "NVsql.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString tr(const char* testo)
{
    return QCoreApplication::translate("NVModuloIndirizzo", testo);
}

} // namespace

// The controls and dialogs are created on modulo, not on this object. The names in parentheses are
// the parameters, so scrittura gets its table and key column whatever the order of the members.
// finestra is null when parent is no NVFinestra.
NVModuloIndirizzo::NVModuloIndirizzo(QWidget* modulo, QWidget* parent, const QString& tabella,
                                     const QString& colonnaChiave)
    : modulo(modulo), finestra(qobject_cast<NVFinestra*>(parent)), regEmail(NVControlli::regEmail()), tabella(tabella),
      colonnaChiave(colonnaChiave), scrittura(tabella, colonnaChiave)
{
    sql = new NVsql(modulo);
    sql->setObjectName(QStringLiteral("sql"));
    dialogProv = new NVDialogProv(modulo);
    dialogCAP = new NVDialogCAP(modulo);
    msgInfo = NVModale::creaInfo(modulo);
    msgAvviso = NVModale::creaAvviso(modulo);
}

// The :: is needed because this method hides the global function of the same name. With like true
// the text is escaped for a LIKE pattern instead.
QString NVModuloIndirizzo::escapeStringa(const QString& testo, bool like)
{
    return like ? ::escapeLike(testo) : ::escapeStringa(testo);
}

QLabel* NVModuloIndirizzo::creaEtichetta(const QString& testo, const QRect& posto)
{
    auto* etichetta = new QLabel(testo, modulo);
    etichetta->setGeometry(posto);
    return etichetta;
}

// An empty etichetta creates no label and posEtichetta is then ignored. massimo also cuts text set
// by code, so a longer stored value is shown shortened.
QLineEdit* NVModuloIndirizzo::creaCampo(const char* nome, const QString& etichetta, const QRect& posEtichetta,
                                        const QRect& posCampo, int massimo)
{
    if (!etichetta.isEmpty())
        creaEtichetta(etichetta, posEtichetta);
    auto* campo = new QLineEdit(modulo);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(posCampo);
    campo->setMaxLength(massimo);
    return campo;
}

void NVModuloIndirizzo::creaGruppo(const QString& titolo)
{
    gruppo = new QGroupBox(titolo, modulo);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    gruppo->setGeometry(2, 0, 650, 420);
}

void NVModuloIndirizzo::creaRigheIndirizzo(const Disposizione& d)
{
    const int y = d.y;
    const int x = d.x;
    campoIndirizzo = creaCampo("campoIndirizzo", tr("Indirizzo"), etichetta(10, y), campo(x, y, d.larghezza), 255);
    creaRigaCitta(y + 30, x, x + 105, d.larghezzaCitta, d.xProvincia, d.larghezzaProvincia, d.xPulsanteProvincia);
    campoNazione = creaCampo("campoNazione", tr("Nazione"), etichetta(10, y + 60), campo(x, y + 60, d.larghezza), 255);
    campoNazione->setText(tr("Italia"));
    const int w = d.larghezzaTelefono;
    const int xFax = x + w + 10;
    // The fax field starts 30 after its label, so 40 leaves a gap of 10 past its end: with x = 100
    // and w = 120, xFax is 230, the field spans 260 to 380 and xCell is 390.
    const int xCell = xFax + w + 40;
    campoTel = creaCampo("campoTel", tr("Telefono"), etichetta(10, y + 90), campo(x, y + 90, w), 50);
    campoFax = creaCampo("campoFax", tr("Fax"), etichetta(xFax, y + 90), campo(xFax + 30, y + 90, w), 50);
    campoCell = creaCampo("campoCell", tr("Cellulare"), etichetta(xCell, y + 90), campo(xCell + 50, y + 90, w), 50);
}

QPushButton* NVModuloIndirizzo::creaPulsante(const char* nome, const QString& icona, const QString& testo,
                                             const QRect& posto)
{
    auto* p = new QPushButton(QIcon(icona), testo, modulo);
    p->setObjectName(QLatin1String(nome));
    p->setGeometry(posto);
    return p;
}

// The town and province labels are placed back from their fields, by 30 and 55. creaRigheIndirizzo
// passes xCitta = xCap + 105: with xCap = 100 the C.A.P. field ends at 142, its button spans 146
// to 170 and the town label starts at 175.
void NVModuloIndirizzo::creaRigaCitta(int y, int xCap, int xCitta, int larghezzaCitta, int xProvincia,
                                      int larghezzaProvincia, int xPulsanteProvincia)
{
    campoCap = creaCampo("campoCap", tr("C.A.P."), QRect(10, y, 80, 24), QRect(xCap, y, 42, 24), 5);
    pulsanteCAP = creaPulsante("pulsanteCAP", QStringLiteral("pic/cerca.png"), QString(), QRect(xCap + 46, y, 24, 24));
    campoCitta =
        creaCampo("campoCitta", tr("Città"), QRect(xCitta - 30, y, 80, 24), QRect(xCitta, y, larghezzaCitta, 24), 255);
    campoProvincia = creaCampo("campoProvincia", tr("Provincia"), QRect(xProvincia - 55, y, 80, 24),
                               QRect(xProvincia, y, larghezzaProvincia, 24), 2);
    pulsanteProvincia = creaPulsante("pulsanteProvincia", QStringLiteral("pic/cerca.png"), QString(),
                                     QRect(xPulsanteProvincia, y, 24, 24));
}

void NVModuloIndirizzo::lookupCAP()
{
    dialogCAP->visCAP();
    // Cancelling leaves the three fields as typed; accepting replaces them together, so that they
    // come from the same choice.
    if (NVModale::esegui(dialogCAP) != QDialog::Accepted)
        return;
    campoCap->setText(dialogCAP->getCAP());
    campoCitta->setText(dialogCAP->getCitta());
    campoProvincia->setText(dialogCAP->getProvincia());
}

void NVModuloIndirizzo::lookupProvincia()
{
    dialogProv->azzera();
    if (NVModale::esegui(dialogProv) == QDialog::Accepted)
        campoProvincia->setText(dialogProv->getSigla());
}

// The result is true so that a check can warn and report wrong data in one return: salva stops
// when controllaDati gives true.
bool NVModuloIndirizzo::avvisa(const QString& testo)
{
    NVModale::mostra(msgAvviso, testo);
    return true;
}

bool NVModuloIndirizzo::emailErrata()
{
    return !NVControlli::emailValida(regEmail, campoEmail->text());
}

// Field i takes column primaColonna + i, so the list must follow the order of the selected
// columns: with primaColonna 1, the first field reads column 1 and the ninth column 9.
void NVModuloIndirizzo::riempi(const QList<QLineEdit*>& campi, const NVRisultato& riga, int primaColonna)
{
    for (int i = 0; i < campi.size(); ++i)
        campi.at(i)->setText(riga.campo(primaColonna + i));
}

// A new row: a save of the one shown before that is still pending is
// settled on its own.
void NVModuloIndirizzo::pulisciCampi()
{
    scrittura.nuovoRecord();
    sql->regola(scrittura);
    campoNome->setFocus();
    for (QLineEdit* campo : campi())
        campo->clear();
    campoNazione->setText(tr("Italia"));
}

QStringList NVModuloIndirizzo::testi(const QList<QLineEdit*>& campi)
{
    QStringList valori;
    for (const QLineEdit* campo : campi)
        valori << campo->text();
    return valori;
}

// The names are paired with values by position, so a form that saves with this list must give its
// values in the same order.
QStringList NVModuloIndirizzo::colonneIndirizzo()
{
    return {QStringLiteral("nome"),  QStringLiteral("indirizzo"), QStringLiteral("cap"),
            QStringLiteral("citta"), QStringLiteral("provincia"), QStringLiteral("nazione"),
            QStringLiteral("tel"),   QStringLiteral("fax"),       QStringLiteral("cell")};
}

// Nothing is sent while the outcome of the record's earlier save, left
// without an answer, is unknown.
bool NVModuloIndirizzo::salva()
{
    if ((!isModo(0) && !isModo(1)) || controllaDati())
        return false;
    if (scrittura.inAttesa(sql->getImpostazioni())) {
        NVModale::mostra(msgAvviso, NVEsito::messaggioNonInviato());
        return false;
    }
    return isModo(0) ? inserisci() : aggiorna();
}

bool NVModuloIndirizzo::visRiga(const QString& chiave, const QList<QLineEdit*>& campi, int primaColonna,
                                NVRisultato* riga)
{
    NVRisultato r = sql->query(NVEsito::selezioneConVersione(tabella, colonnaChiave, chiave));
    // Exactly one row must come back; otherwise the fields and scrittura still belong to the
    // record shown before.
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    // The version is the last column of the selection. Without it a later edit could not tell that
    // the row was saved elsewhere meanwhile.
    scrittura.nuovoRecord(chiave, r.campo(r.numColonne() - 1));
    sql->regola(scrittura);
    campoNome->setFocus();
    riempi(campi, r, primaColonna);
    if (riga)
        *riga = std::move(r);
    return true;
}

// A return address's name may be empty, never its street.
NVScrittura::Descrizione NVModuloIndirizzo::descrizione() const
{
    const QString nome = campoNome->text();
    if (tabella == QLatin1String("indirizzi_reso"))
        return {tr("L'indirizzo per il reso «%1»").arg(nome.isEmpty() ? campoIndirizzo->text() : nome), false};
    if (tabella == QLatin1String("aziende"))
        return {tr("L'azienda «%1»").arg(nome), true};
    if (tabella == QLatin1String("fornitori"))
        return {tr("Il fornitore «%1»").arg(nome), false};
    // A table not named above is described as a customer, so a new one needs its own case.
    return {tr("Il cliente «%1»").arg(nome), false};
}

// A save whose answer was lost is looked up, also when it is tried again:
// never written twice (NVRigaModulo). `valori` is what the form holds. A new
// row found written by the earlier attempt takes the corrections as an
// edit.
NVScrittura::Verdetto NVModuloIndirizzo::scrivi(const QStringList& colonne, const QStringList& valori,
                                                const NuovaRiga& nuova)
{
    // Values beyond the named columns are left out here: with nine columns and eleven values, the
    // last two reach the database only through the INSERT in nuova.
    const NVScrittura::Verdetto v =
        sql->scrivi(scrittura, descrizione(),
                    {tabella, colonnaChiave, colonne, valori.mid(0, colonne.size()), nuova.istruzione, nuova.chiave});
    notaRipresa = NVScrittura::notaRipresa(v);
    // The key is read when the second callback runs, not when it is built, so it is the one the
    // save left in scrittura.
    NVRigaModulo::mostraDopo(
        v, [this] { mostraNuovo(); }, [this] { mostraSalvato(scrittura.chiave()); });
    return v;
}

void NVModuloIndirizzo::mostraSalvato(const QString& chiave)
{
    mostraRiga(chiave);
}

void NVModuloIndirizzo::mostraNuovo()
{
    setModo(0);
}

NVModuloIndirizzo::Inserimento NVModuloIndirizzo::inserisciRiga(const QStringList& colonne, const QStringList& valori,
                                                                const QString& inserito)
{
    // The stamp goes into the INSERT only: valori is passed on without it, because scrivi matches
    // it to colonne.
    return inserisciRiga(
        colonne, valori, inserito,
        {NVSqlRecord::inserisci(tabella, QStringLiteral("0"), valori + NVSqlRecord::timbro()), QString()});
}

// An INSERT that inserted nothing changed no row and failed in nothing.
NVModuloIndirizzo::Inserimento NVModuloIndirizzo::inserisciRiga(const QStringList& colonne, const QStringList& valori,
                                                                const QString& inserito, const NuovaRiga& nuova,
                                                                const QString& seguito)
{
    const NVScrittura::Verdetto v = scrivi(colonne, valori, nuova);
    if (v == NVScrittura::Verdetto::rifiutata && sql->isErrore(0))
        return Inserimento::nessunaRiga;
    if (!NVScrittura::isScritta(v))
        return Inserimento::nonSalvato;
    // The message is built before pulisciCampi resets scrittura, which it is taken from. A save
    // that failed returned above, so its typed data stay.
    NVModale::mostra(msgInfo, scrittura.messaggioInserimento(v, inserito, nuova.datiPlurali) + seguito);
    pulisciCampi();
    return Inserimento::salvato;
}

// A row that took no change is one another workstation deleted, or saved
// since the form loaded it: what was typed stays. The record is that row
// (modifica), so the form never inserts it.
bool NVModuloIndirizzo::aggiornaRiga(const QStringList& colonne, const QStringList& valori, const QString& chiave,
                                     const QString& inesistente)
{
    scrittura.modifica(chiave);
    const NVScrittura::Verdetto v = scrivi(colonne, valori, NuovaRiga());
    if (NVScrittura::isScritta(v))
        return true;
    // Only a refusal without a database error means that the row took no change. The error is
    // checked before rifiuto sends its own query through the same sql.
    if (v != NVScrittura::Verdetto::rifiutata || !sql->isErrore(0))
        return false;
    const NVRigaModulo::Rifiuto motivo = NVRigaModulo::rifiuto(
        [this](const QString& lettura) { return sql->query(lettura); }, tabella, colonnaChiave, chiave, inesistente);
    if (!motivo.testo.isEmpty())
        NVModale::mostra(motivo.informazione ? msgInfo : msgAvviso, motivo.testo);
    return false;
}
