/*
 * Shows one stocked piece in an edit form and writes the changes back. visArticolo reads the piece
 * and enables the form only if it may still change, then leggiTipo enables the option boxes its
 * article type shows. visOpzioni fills just the enabled boxes, so it has to run after them. Saving
 * goes through addArticolo, which checks the fields, probes the till lock, then does the update on
 * the window's lock connection. conAcquisto, set on loading, decides throughout whether purchase
 * price and IVA are read, checked and written.
 */
#include "NVArticolo.h"

#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVMisure.h"
#include "NVModale.h"
#include "NVModificaMassa.h"
#include "NVPezzi.h"
#include "NVRigaCarico.h"
#include "NVsql.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

// With a parent that is not an NVFinestra the cast leaves `finestra` null: the form then hides the
// purchase fields and addArticolo does nothing.
NVArticolo::NVArticolo(QWidget* parent) : QWidget(parent), finestra(qobject_cast<NVFinestra*>(parent))
{
    sql = new NVsql(this);
    sql->setObjectName(QStringLiteral("sql"));
    msgAvviso = NVModale::creaAvviso(this);
    msgErrore = NVModale::creaErrore(this);
    // The frame is a sibling of the fields, not their parent. Qt stacks later siblings on top, so
    // it is created before them; created last, it would lie over them and take their clicks.
    gruppo = new QGroupBox(tr("Visualizza articolo "), this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    gruppo->setGeometry(2, 0, 650, 420);
    // Creation order is the focus order.
    campoArticolo = creaCampo("campoArticolo", tr("Art."), {10, 20, 70, 24}, {80, 20, 550, 24});
    campoArticolo->setMaxLength(255);
    campoDescrizione = creaCampo("campoDescrizione", tr("Descrizione"), {10, 50, 70, 24}, {80, 50, 550, 24});
    campoDescrizione->setMaxLength(255);
    campoMisura = creaCampo("campoMisura", tr("Misura"), {10, 80, 70, 24}, {80, 80, 60, 24});
    campoMisura->setMaxLength(5);
    campoPrezzoPub = creaCampo("campoPrezzoPub", tr("Prezzo al pubblico"), {10, 230, 96, 24}, {106, 230, 114, 24});
    campoPrezzoPub->setMaxLength(255);
    campoSconto = creaCampo("campoSconto", tr("Sconto (%)"), {230, 230, 60, 24}, {290, 230, 40, 24});
    // The labels of IVA and purchase price are kept because visArticolo hides them together with
    // their fields.
    campoIva = creaCampo("campoIva", tr("IVA (%)"), {340, 230, 40, 24}, {380, 230, 40, 24}, &labelIva);
    campoPrezzo = creaCampo("campoPrezzo", tr("Prezzo"), {430, 230, 40, 24}, {470, 230, 120, 24}, &labelPrezzo);
    campoPrezzo->setMaxLength(255);
    // The order must match NVMisure::campiOpzione(): box k is paired with entry k when enabling,
    // filling and saving, and there must be at least numOpzioni boxes.
    combo << creaOpzione("comboColore", tr("Colore"), 110) << creaOpzione("comboFondo", tr("Fondo"), 140)
          << creaOpzione("comboTacco", tr("Tacco"), 170) << creaOpzione("comboStagione", tr("Stagione"), 200);
    auto* titolo = new QLabel(tr("<b>Informazioni articolo:</b>"), this);
    titolo->setGeometry(5, 260, 120, 24);
    labelInfo = new QLabel(QStringLiteral("xxx"), this);
    labelInfo->setObjectName(QStringLiteral("labelInfo"));
    labelInfo->setTextFormat(Qt::RichText);
    labelInfo->setGeometry(10, 285, 520, 100);
    pulsante = new QPushButton(QIcon(QStringLiteral("pic/floppy.png")), tr("Salva modifiche"), this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    pulsante->setGeometry(543, 393, 106, 24);
    connect(pulsante, &QPushButton::clicked, this, &NVArticolo::addArticolo);
    setGeometry(0, 61, 680, 440);
    hide();
}

// `creata`, when given, receives the label, for callers that need to reach it later. Label and
// field both belong to the form, which deletes them.
QLineEdit* NVArticolo::creaCampo(const char* nome, const QString& didascalia, const QRect& etichetta,
                                 const QRect& campo, QLabel** creata)
{
    auto* label = new QLabel(didascalia, this);
    label->setGeometry(etichetta);
    if (creata)
        *creata = label;
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(nome));
    edit->setGeometry(campo);
    return edit;
}

QComboBox* NVArticolo::creaOpzione(const char* nome, const QString& didascalia, int y)
{
    auto* label = new QLabel(didascalia, this);
    label->setGeometry(10, y, 70, 24);
    auto* scelta = new QComboBox(this);
    scelta->setObjectName(QLatin1String(nome));
    scelta->setGeometry(80, y, 120, 24);
    return scelta;
}

// --- loading --------------------------------------------------------------------

bool NVArticolo::visArticolo(const QString& chiave)
{
    // Decided again at each load, then kept: a save follows what this load showed, even if the
    // password state has changed since.
    conAcquisto = finestra && finestra->passwordChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{labelPrezzo, campoPrezzo, labelIva, campoIva})
        w->setVisible(conAcquisto);
    // Cleared even when the fields are hidden, so the figures of the piece shown before do not
    // linger in them.
    campoPrezzo->clear();
    campoIva->clear();
    NVRisultato r = sql->query(
        QStringLiteral("SELECT fornitoreID,tipo_articoloID,codice,descrizione,misura,prezzo_pub,sconto,data,stato,"
                       "fatturaID,bollaID") +
        (conAcquisto ? QStringLiteral(",prezzo,iva") : QString()) + QStringLiteral(" FROM articoli WHERE articoloID=") +
        sqlValore(chiave));
    // The key must match exactly one piece; otherwise it returns before any of the values below
    // are filled in.
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    // Only a piece in stock and on no saved document can change.
    setEnabled(r.campo(8) == QString::number(NVPezzi::inMagazzino) && r.campo(9) == NVPezzi::nessuno &&
               r.campo(10) == NVPezzi::nessuno);
    campoArticolo->setFocus();
    campoArticolo->setText(r.campo(2));
    campoDescrizione->setText(r.campo(3));
    campoMisura->setText(r.campo(4));
    campoPrezzoPub->setText(r.campo(5));
    campoSconto->setText(r.campo(6));
    // Columns 11 and 12 are in the SELECT only when conAcquisto is set, so they must not be read
    // otherwise.
    if (conAcquisto) {
        campoPrezzo->setText(r.campo(11));
        campoIva->setText(r.campo(12));
    }
    infoArticolo(chiave, r.campo(0), r.campo(7));
    // A type that cannot be read makes the whole load report false, although the fields are filled
    // by then.
    return leggiTipo(r.campo(1));
}

// The option fields that the piece's article type shows are enabled.
bool NVArticolo::leggiTipo(const QString& tipoID)
{
    // The flag columns are selected in campiOpzione() order, so result column k answers for box k.
    QStringList flag;
    for (const NVMisure::Opzione& o : NVMisure::campiOpzione())
        flag << o.colonnaFlag;
    NVRisultato r = sql->query(QStringLiteral("SELECT ") + flag.join(QLatin1Char(',')) +
                               QStringLiteral(" FROM tipi_articolo WHERE tipo_articoloID=") + sqlValore(tipoID));
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    // Inside a disabled form a box still reports itself disabled whatever is set here, which is
    // how visOpzioni also leaves a read-only form's boxes empty.
    for (int k = 0; k < NVMisure::numOpzioni; ++k)
        combo.at(k)->setEnabled(r.campo(k) != NVMisure::flagSpento);
    return true;
}

void NVArticolo::infoArticolo(const QString& chiave, const QString& fornitoreID, const QString& data)
{
    // "2024-03-05" is shown as "martedì, 05 mar 2024"; a missing or malformed date leaves the day
    // blank.
    const QDate caricato = QDate::fromString(data, QStringLiteral("yyyy-MM-dd"));
    const QString giorno =
        caricato.isValid()
            ? QLocale(QLocale::Italian, QLocale::Italy).toString(caricato, QStringLiteral("dddd, dd MMM yyyy"))
            : QString();
    // The key is padded to ten digits, so 123 reads 0000000123, and a longer one is left whole.
    // The label is rich text, so values from the database are escaped lest they be taken for
    // markup.
    labelInfo->setText(tr("- Codice a barre articolo:<br>&nbsp;&nbsp;&nbsp;<b>") +
                       chiave.rightJustified(10, QLatin1Char('0')).toHtmlEscaped() +
                       tr("</b><br><br>- Fornitore:<br>&nbsp;&nbsp;&nbsp;<b>") +
                       nomeFornitore(fornitoreID).toHtmlEscaped() +
                       tr("</b><br><br>L'articolo risulta caricato in magazzino <b>") + giorno + tr("</b>"));
}

// The supplier's name; "SCONOSCIUTO" when no single supplier has the key,
// empty when it cannot be read.
QString NVArticolo::nomeFornitore(const QString& fornitoreID)
{
    NVRisultato r =
        sql->query(QStringLiteral("SELECT nome FROM fornitori WHERE fornitoreID=") + sqlValore(fornitoreID));
    if (!r)
        return QString();
    if (r.numRighe() != 1 || !r.prossima())
        return tr("SCONOSCIUTO");
    return r.campo(0);
}

void NVArticolo::visOpzioni()
{
    // Starts with every option at "none", which stands if the piece cannot be read.
    QStringList scelte(NVMisure::numOpzioni, NVPezzi::nessuno);
    QStringList colonne;
    for (const NVMisure::Opzione& o : NVMisure::campiOpzione())
        colonne << o.campoID;
    NVRisultato r = sql->query(QStringLiteral("SELECT ") + colonne.join(QLatin1Char(',')) +
                               QStringLiteral(" FROM articoli WHERE articoloID=") + sqlValore(articoloID));
    if (r && r.prossima())
        for (int k = 0; k < NVMisure::numOpzioni; ++k)
            scelte[k] = r.campo(k);
    for (int k = 0; k < NVMisure::numOpzioni; ++k) {
        combo.at(k)->clear();
        // A field the type hides, or a read-only form, stays empty.
        if (combo.at(k)->isEnabled())
            caricaOpzione(combo.at(k), k, scelte.at(k));
    }
}

// The empty choice (key "0"), then the options by description; the piece's
// option is chosen, the empty one when it no longer exists.
void NVArticolo::caricaOpzione(QComboBox* scelta, int campo, const QString& chiave)
{
    const NVMisure::Opzione& o = NVMisure::campiOpzione().at(campo);
    // The first item added to an empty box becomes the current one, so the empty choice stays
    // selected unless the loop finds the piece's key.
    scelta->addItem(QString(), NVPezzi::nessuno);
    NVRisultato r = sql->query(QStringLiteral("SELECT ") + o.campoID + QStringLiteral(",descrizione FROM ") +
                               o.tabella + QStringLiteral(" ORDER BY descrizione"));
    while (r && r.prossima()) {
        // The description is what the user sees; the key goes along as item data, which
        // salvaBloccato reads back.
        scelta->addItem(r.campo(1), r.campo(0));
        if (r.campo(0) == chiave)
            scelta->setCurrentIndex(scelta->count() - 1);
    }
}

// --- saving ---------------------------------------------------------------------

// True, after telling the user, when a field is refused.
bool NVArticolo::controllaDati()
{
    // Returns true so that each check can report and leave in one statement; the user sees only
    // the first problem found.
    const auto rifiuta = [this](const QString& messaggio) {
        NVModale::mostra(msgAvviso, messaggio);
        return true;
    };
    if (campoArticolo->text().isEmpty())
        return rifiuta(tr("Il campo articolo non può essere vuoto"));
    if (campoDescrizione->text().isEmpty())
        return rifiuta(tr("Devi inserire la descrizione dell'articolo"));
    if (conAcquisto && campoIva->text().isEmpty())
        return rifiuta(tr("Devi inserire il valore dell'IVA"));
    if (conAcquisto && campoPrezzo->text().isEmpty())
        return rifiuta(tr("Devi inserire il prezzo"));
    if (campoPrezzoPub->text().isEmpty())
        return rifiuta(tr("Devi inserire il prezzo al pubblico"));
    if (conAcquisto && !NVModificaMassa::prezzo(campoPrezzo->text()))
        return rifiuta(NVModificaMassa::errorePrezzo(tr("Prezzo d'acquisto"), campoPrezzo->text()) +
                       tr("\nCorreggere prezzo d'acquisto!"));
    if (!NVModificaMassa::prezzo(campoPrezzoPub->text()))
        return rifiuta(NVModificaMassa::errorePrezzo(tr("Prezzo al pubblico"), campoPrezzoPub->text()) +
                       tr("\nCorreggere prezzo al pubblico!"));
    // The discount may be left empty; only a typed one has to be valid.
    if (!campoSconto->text().isEmpty() && !NVModificaMassa::sconto(campoSconto->text()))
        return rifiuta(NVModificaMassa::erroreSconto(tr("Sconto (%)"), campoSconto->text()));
    if (conAcquisto && !NVModificaMassa::iva(campoIva->text()))
        return rifiuta(NVModificaMassa::erroreIva(tr("IVA (%)"), campoIva->text()));
    return false;
}

void NVArticolo::addArticolo()
{
    // controllaDati comes last because it opens message boxes. Past this line the parsed values
    // below can be dereferenced, since it has refused whatever does not parse.
    if (!isModo(1) || !finestra || controllaDati())
        return;
    // Numbers are written with a point, whichever separator was typed.
    const QString pub = *NVModificaMassa::prezzo(campoPrezzoPub->text());
    // An empty discount passes the checks without being parsed, so it is handled apart instead of
    // dereferencing a parse of empty text.
    const QString sconto = campoSconto->text().isEmpty() ? QString() : *NVModificaMassa::sconto(campoSconto->text());
    // The two lists run in parallel, value i for column i, and must grow together. The public
    // price is written to both prezzo_pub and prezzo_lis.
    QStringList colonne{QStringLiteral("codice"), QStringLiteral("descrizione"), QStringLiteral("misura"),
                        QStringLiteral("sconto"), QStringLiteral("prezzo_pub"),  QStringLiteral("prezzo_lis")};
    QStringList valori{campoArticolo->text(), campoDescrizione->text(), campoMisura->text(), sconto, pub, pub};
    // Without the password the purchase columns are left out of the lists, rather than written
    // from fields that were cleared.
    if (conAcquisto) {
        colonne << QStringLiteral("prezzo") << QStringLiteral("iva");
        valori << *NVModificaMassa::prezzo(campoPrezzo->text()) << *NVModificaMassa::iva(campoIva->text());
    }
    NVsql* lock = finestra->sqlLock;
    // cassaFerma closes the connection it used, so the same object is connected again for the
    // save.
    if (!cassaFerma(lock) || !lock->connetti())
        return;
    const Esito esito = salvaBloccato(lock, colonne, valori);
    // Disconnected before any message box opens, so the connection is not held while the user
    // reads.
    lock->disconnetti();
    if (esito == Esito::Fallito) {
        NVModale::mostra(msgErrore, errata);
        return;
    }
    NVModale::mostra(msgAvviso, esito == Esito::Salvato
                                    ? tr("Articolo modificato e salvato!")
                                    : tr("L'articolo non è stato modificato poichè\nè in uso da un'altro utente,\n"
                                         "oppure non è stato modificato nulla nell'articolo!"));
    // Reached whether the piece was changed or not; after a failure the form stays as the user
    // left it.
    finestra->scaricoMerce();
}

// A counter sale running on any workstation holds the till lock: taken and
// given back here at once (closing the probe's connection frees it).
bool NVArticolo::cassaFerma(NVsql* lock)
{
    if (!lock->connetti())
        return false;
    // Three outcomes: taken, refused because a till holds it, or failed with an error. Only the
    // second shows the busy message here, and only the first lets the save go on.
    const bool libera = lock->prendiSezione(QStringLiteral(".venditacassa"));
    // A failed request has been reported already; only a real answer is "busy".
    const bool risposta = lock->isErrore(0);
    lock->disconnetti();
    if (!libera && risposta)
        NVModale::mostra(msgAvviso, tr("Un'altro utente sta usando gli articoli,\nnon posso modificare l'articolo "
                                       "adesso. Riprova più tardi."));
    return libera;
}

// Under the lock that goods loading and the option form share: the chosen
// options' descriptions, then the one conditional UPDATE. Nothing is shown
// while the tables are locked.
NVArticolo::Esito NVArticolo::salvaBloccato(NVsql* lock, QStringList colonne, QStringList valori)
{
    // The error text is copied to `errata` at once, before fallito sends another statement on the
    // same connection; addArticolo shows it after disconnecting.
    const auto riuscita = [&] {
        if (lock->isErrore(0))
            return true;
        errata = lock->messaggioErrore();
        return false;
    };
    // Every failure leaves through here so that the tables are released; UNLOCK TABLES does no
    // harm when the locking itself failed.
    const auto fallito = [&] {
        lock->rawEseguiConn("UNLOCK TABLES", false);
        return Esito::Fallito;
    };
    lock->rawEseguiConn(NVCaricoSql::bloccaTabelle(), false);
    if (!riuscita())
        return fallito();
    for (int k = 0; k < NVMisure::numOpzioni; ++k) {
        const NVMisure::Opzione& o = NVMisure::campiOpzione().at(k);
        // A disabled box counts as "none", so an option the type does not show is saved with key
        // "0" and empty text.
        QString chiave = combo.at(k)->isEnabled() ? combo.at(k)->currentData().toString() : NVPezzi::nessuno;
        QString testo;
        if (!chiave.isEmpty() && chiave != NVPezzi::nessuno) {
            const QString lettura = NVCaricoSql::leggiOpzione(k, chiave);
            // Read over the locking connection, because table locks belong to the session that
            // took them and another connection could be left waiting.
            NVRisultato r = lock->rawQueryConn(lettura);
            if (!riuscita())
                return fallito();
            // An option deleted since the form was filled is written as none.
            if (r.prossima())
                testo = r.campo(0);
            else
                chiave = NVPezzi::nessuno;
        }
        // The piece stores both the option's description and its key, so the two are always
        // written as a pair; a missing key becomes "0".
        colonne << o.colonnaTesto << o.campoID;
        valori << testo << (chiave.isEmpty() ? NVPezzi::nessuno : chiave);
    }
    const QString modifica = NVPezzi::modifica(articoloID, colonne, valori);
    lock->rawEseguiConn(modifica, false);
    if (!riuscita())
        return fallito();
    // Read before UNLOCK TABLES, the next statement on this connection. Zero rows is not an error:
    // it gives Invariato, which addArticolo explains as a piece in use or nothing changed.
    const bool cambiato = lock->getRighe() != 0;
    lock->rawEseguiConn("UNLOCK TABLES", false);
    return cambiato ? Esito::Salvato : Esito::Invariato;
}
