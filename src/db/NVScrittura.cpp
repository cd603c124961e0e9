#include "NVScrittura.h"

#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVSospese.h"
#include "NVTempo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <algorithm>

namespace {

QString tradotto(const char* testo)
{
    return QCoreApplication::translate("NVScrittura", testo);
}

// "salvata" or "salvato", as the record's name wants it.
QString concordato(const NVScrittura::Descrizione& d, const char* femminile, const char* maschile)
{
    return tradotto(d.femminile ? femminile : maschile).arg(d.testo);
}

bool chiaveNota(const QString& chiave)
{
    return !chiave.isEmpty() && chiave != QLatin1String("0");
}

// A piece's writes (a sale, a load) are told by their record alone.
bool dettaDalRecord(const QString& tabella)
{
    return tabella == QLatin1String("articoli");
}

} // namespace

NVScrittura::Invio NVScrittura::Invio::eseguita(const QString& chiave)
{
    return {Stato::eseguita, QByteArray(), chiave};
}

NVScrittura::Invio NVScrittura::Invio::rifiutata()
{
    return {Stato::rifiutata, QByteArray(), QString()};
}

NVScrittura::Invio NVScrittura::Invio::ignota(const QByteArray& marcatore, const QString& chiave)
{
    return {Stato::ignota, marcatore, chiave};
}

NVScrittura::NVScrittura(const QString& tabella, const QString& colonnaChiave, NVEsito::Registro registro)
    : tabella(tabella), colonnaChiave(colonnaChiave), registro(registro)
{
}

NVScrittura::~NVScrittura()
{
    NVSospese::consegna(sospeseElencate());
}

void NVScrittura::nuovoRecord(const QString& chiave, const QString& versione)
{
    if (corrente) {
        altre << *corrente;
        if (!chiaveNota(chiaveRecord) && !inviatoSospeso.contenuto.isEmpty())
            nuove << Nuova{corrente->gettone, inviatoSospeso};
    }
    corrente.reset();
    inviatoSospeso = Inviato();
    chiaveRecord = chiave;
    ultimaVersione = versione;
    scritta.clear();
    ripresa = false;
    ripresaNuova = false;
    rigaCancellata.clear();
    correzioniDopo = false;
    reinserita = false;
}

void NVScrittura::modifica(const QString& chiave)
{
    if (chiave != chiaveRecord)
        nuovoRecord(chiave);
}

QList<NVScrittura::Avviso> NVScrittura::regola(const NVImpostazioni& imp, const QByteArray& contenuto)
{
    riconosci(contenuto);
    QList<Avviso> avvisi;
    QList<Sospesa> restano;
    for (const Sospesa& s : std::as_const(altre)) {
        const Verdetto v = verificaOra(imp, s);
        if (v != Verdetto::ignota) {
            dimenticaNuova(s.gettone);
            avvisi << Avviso{v, messaggioAltra(v, s)};
            continue;
        }
        avvisi << Avviso{v, messaggioAncoraIgnota(s.descrizione)};
        restano << s;
    }
    altre = restano;
    return avvisi;
}

// Told saved, the user knows the record is there: typing it again is
// meant as another one. Told not saved (or no longer knowable), it is new
// anyway. Only a write still pending is taken back (riconosci): one told
// has left `altre`, and what it sent goes with it.
void NVScrittura::dimenticaNuova(const QString& gettone)
{
    nuove.removeIf([&gettone](const Nuova& n) { return n.gettone == gettone; });
}

// Taken back still pending: its look-up, at the save, says what the record
// is, as for a save of the same record repeated on its form.
void NVScrittura::riconosci(const QByteArray& contenuto)
{
    if (corrente || ripresa || chiaveNota(chiaveRecord) || contenuto.isEmpty())
        return;
    for (int i = 0; i < nuove.size(); ++i) {
        if (nuove.at(i).inviato.contenuto != contenuto)
            continue;
        const Nuova n = nuove.takeAt(i);
        const auto s =
            std::find_if(altre.cbegin(), altre.cend(), [&n](const Sospesa& a) { return a.gettone == n.gettone; });
        if (s == altre.cend())
            return;
        corrente = *s;
        altre.erase(s);
        inviatoSospeso = n.inviato;
        return;
    }
}

void NVScrittura::riprendi(const Sospesa& s, const QString& chiave, const Inviato& inviato)
{
    ripresaNuova = !chiaveNota(chiaveRecord);
    scrittaCon(s.gettone, chiave);
    chiaveRecord = scritta;
    ripresa = true;
    inviatoRipreso = inviato;
    descrizioneRipresa = s.descrizione;
}

NVScrittura::Verdetto NVScrittura::scrivi(const NVImpostazioni& imp, const Descrizione& descrizione,
                                          const Scrittore& scrittore, const QByteArray& contenuto,
                                          const QString& condizione)
{
    const Inviato inviato{contenuto, condizione};
    reinserita = false;
    riconosci(contenuto);
    const Verdetto prima = precedente(imp);
    if (prima == Verdetto::ignota)
        return Verdetto::inAttesa;
    if (prima == Verdetto::scaduta)
        return prima;
    if (!ripresa)
        return invia(imp, descrizione, scrittore, inviato);
    if (contenuto.isEmpty()) {
        // The same write again: not sent when it has just been found done; a
        // write found done earlier (a sale told then) is no reason not to
        // send this one.
        ripresa = false;
        return prima == Verdetto::giaScritta ? prima : invia(imp, descrizione, scrittore, inviato);
    }
    const Verdetto v = sopraRipresa(imp, descrizione, scrittore, inviato);
    // Told done as it was sent: from now on the record is that row.
    if (v == Verdetto::giaScritta)
        ripresa = false;
    return v == Verdetto::cancellataDopo ? dopoCancellata(imp, descrizione, scrittore, inviato) : v;
}

// The row the earlier write had written is gone (deleted from any
// workstation, this one too): the record is a new one again, as the form
// holds it. A new row's write saved again exactly as it was sent, on its
// form or typed again, is inserted now: that is what the user asked, twice.
// Corrections, or an edit of a row deleted since, are not written: the
// deletion may have been meant, so the user decides, told what happened,
// and the form keeps what it holds for a save that inserts it.
NVScrittura::Verdetto NVScrittura::dopoCancellata(const NVImpostazioni& imp, const Descrizione& descrizione,
                                                  const Scrittore& scrittore, const Inviato& inviato)
{
    const bool correzioni = inviato.contenuto != inviatoRipreso.contenuto;
    const bool daInserire = ripresaNuova && !correzioni;
    const QString chiave = chiaveRecord;
    nuovoRecord();
    rigaCancellata = chiave;
    correzioniDopo = correzioni;
    if (!daInserire)
        return Verdetto::cancellataDopo;
    const Verdetto nuova = invia(imp, descrizione, scrittore, inviato);
    reinserita = nuova == Verdetto::scritta;
    return nuova;
}

// The shown record is the row an earlier write found done wrote: the same
// content is not sent again, a correction is written over the row only
// while it is as that write left it (its UPDATE checks it again).
NVScrittura::Verdetto NVScrittura::sopraRipresa(const NVImpostazioni& imp, const Descrizione& descrizione,
                                                const Scrittore& scrittore, const Inviato& inviato)
{
    correzioniDopo = inviato.contenuto != inviatoRipreso.contenuto;
    const Verdetto stato = statoRipresa(imp);
    if (stato != Verdetto::giaScritta || !correzioniDopo)
        return stato;
    const Verdetto v = invia(imp, descrizione, scrittore, inviato);
    if (v == Verdetto::scritta)
        return Verdetto::corretta;
    if (v != Verdetto::rifiutata)
        return v;
    // Refused: by a change another save made meanwhile, or for the
    // callback's own reason.
    const Verdetto dopo = statoRipresa(imp);
    return dopo == Verdetto::giaScritta ? Verdetto::correzioneRifiutata : dopo;
}

// A new token, for the row the record now is: a new one, or the key and
// version known (loaded, or found written by an earlier attempt).
NVScrittura::Verdetto NVScrittura::invia(const NVImpostazioni& imp, const Descrizione& descrizione,
                                         const Scrittore& scrittore, const Inviato& inviato)
{
    NVEsito esito(tabella, colonnaChiave, registro);
    esito.setRiga(chiaveNota(chiaveRecord) ? chiaveRecord : QString(), ultimaVersione, ripresa,
                  inviatoRipreso.condizione);
    const Invio invio = scrittore(esito);
    switch (invio.stato) {
    case Invio::Stato::eseguita:
        scrittaCon(esito.gettone(), invio.chiave);
        return Verdetto::scritta;
    case Invio::Stato::rifiutata:
        return Verdetto::rifiutata;
    case Invio::Stato::ignota:
        break;
    }
    return dopoInvio(imp, esito, invio, descrizione, inviato);
}

bool NVScrittura::inAttesa(const NVImpostazioni& imp, const QByteArray& contenuto)
{
    riconosci(contenuto);
    QString trovata;
    return corrente && esitoSulServer(imp, *corrente, trovata) == Verdetto::ignota;
}

// The shown record's earlier write, left pending: found written, the record
// is the row it wrote, as that write left it; found not written, the record
// is as it was before it.
NVScrittura::Verdetto NVScrittura::precedente(const NVImpostazioni& imp)
{
    if (!corrente)
        return Verdetto::nonScritta;
    QString trovata;
    const Verdetto v = verifica(imp, *corrente, trovata);
    if (v == Verdetto::ignota)
        return v;
    const Sospesa s = *corrente;
    const Inviato inviato = inviatoSospeso;
    corrente.reset();
    inviatoSospeso = Inviato();
    if (v != Verdetto::scritta)
        return v;
    riprendi(s, trovata, inviato);
    return Verdetto::giaScritta;
}

// giaScritta while the row carries the token of the write found done and
// holds what it sent (or when it cannot be read: the correction's own
// condition then decides), modificataDopo when anyone changed it since,
// cancellataDopo when it is gone.
NVScrittura::Verdetto NVScrittura::statoRipresa(const NVImpostazioni& imp) const
{
    return statoRiga(imp, tabella, colonnaChiave, chiaveRecord, ultimaVersione, inviatoRipreso.condizione);
}

// giaScritta while the row `chiave` carries `versione` and holds what the
// write sent (`contenuto`, when known) or when it cannot be read,
// modificataDopo when anyone changed it since, cancellataDopo when it is
// gone.
NVScrittura::Verdetto NVScrittura::statoRiga(const NVImpostazioni& imp, const QString& tabella,
                                             const QString& colonnaChiave, const QString& chiave,
                                             const QString& versione, const QString& contenuto)
{
    NVConnessione conn;
    if (!conn.apriNellAzione(imp))
        return Verdetto::giaScritta;
    NVRisultato riga = conn.seleziona(NVEsito::selezioneVersione(tabella, colonnaChiave, chiave, contenuto).toUtf8());
    if (!riga)
        return Verdetto::giaScritta;
    if (!riga.prossima())
        return Verdetto::cancellataDopo;
    const bool comeLasciata = riga.campo(0) == versione && riga.campo(1) == QLatin1String("1");
    return comeLasciata ? Verdetto::giaScritta : Verdetto::modificataDopo;
}

NVScrittura::Verdetto NVScrittura::dopoInvio(const NVImpostazioni& imp, const NVEsito& esito, const Invio& invio,
                                             const Descrizione& descrizione, const Inviato& inviato)
{
    const QString chiave = esito.isNuova() ? invio.chiave : esito.chiave();
    const Sospesa s{
        tabella,     colonnaChiave,     esito.gettone(), invio.marcatore, chiaveNota(chiave) ? chiave : QString(),
        descrizione, NVTempo::adesso(), esito.registro()};
    QString trovata;
    const Verdetto v = verifica(imp, s, trovata);
    if (v == Verdetto::scritta)
        scrittaCon(s.gettone, trovata);
    else if (v == Verdetto::ignota) {
        corrente = s;
        inviatoSospeso = inviato;
    }
    return v;
}

QList<NVScrittura::Sospesa> NVScrittura::sospese() const
{
    QList<Sospesa> tutte = altre;
    if (corrente)
        tutte.prepend(*corrente);
    return tutte;
}

QList<NVScrittura::Sospesa> NVScrittura::sospeseElencate() const
{
    return elencata ? sospese() : QList<Sospesa>();
}

// A written row's token is its version from now on; the record is no
// longer the one an earlier write found done left.
void NVScrittura::scrittaCon(const QString& gettone, const QString& chiave)
{
    ultimaVersione = gettone;
    scritta = chiaveNota(chiave) ? chiave : chiaveRecord;
    ripresa = false;
    rigaCancellata.clear();
}

NVScrittura::Verdetto NVScrittura::verifica(const NVImpostazioni& imp, const Sospesa& s, QString& trovata)
{
    const Verdetto v = esitoSulServer(imp, s, trovata);
    if (v != Verdetto::ignota)
        NVSospese::dimentica(s.gettone);
    return v;
}

NVScrittura::Verdetto NVScrittura::verificaOra(const NVImpostazioni& imp, const Sospesa& s, QString* chiave)
{
    QString trovata;
    const Verdetto v = verifica(imp, s, trovata);
    if (chiave)
        *chiave = trovata;
    if (v != Verdetto::scritta || dettaDalRecord(s.tabella) || !chiaveNota(trovata))
        return v;
    const Verdetto riga = statoRiga(imp, s.tabella, s.colonnaChiave, trovata, s.gettone);
    return riga == Verdetto::giaScritta ? Verdetto::scritta : riga;
}

QString NVScrittura::messaggioAltra(Verdetto verdetto, const Sospesa& s)
{
    switch (verdetto) {
    case Verdetto::scritta:
        return messaggioSalvata(s.descrizione);
    case Verdetto::modificataDopo:
        return messaggioSalvataModificata(s.descrizione);
    case Verdetto::cancellataDopo:
        return messaggioSalvataCancellata(s.descrizione);
    case Verdetto::nonScritta:
        return messaggioNonSalvata(s.descrizione);
    case Verdetto::scaduta:
        return s.inviata.isValid() ? NVSospese::messaggioScaduta(s) : NVSospese::messaggioSenzaTraccia(s);
    default:
        return QString();
    }
}

// The session first, then the record: a session found gone had ended
// before the record was read, so what the read finds is final. A write sent
// on no known session is never taken as not written.
NVScrittura::Verdetto NVScrittura::esitoSulServer(const NVImpostazioni& imp, const Sospesa& s, QString& trovata)
{
    NVConnessione conn;
    if (!conn.apriNellAzione(imp))
        return Verdetto::ignota;
    const QString marcatore = QString::fromLatin1(s.marcatore);
    NVRisultato sessione = conn.seleziona(("SELECT IS_USED_LOCK(" + sqlValore(marcatore) + ") IS NOT NULL").toUtf8());
    if (!sessione || !sessione.prossima())
        return Verdetto::ignota;
    const bool viva = s.marcatore.isEmpty() || sessione.campo(0) != QLatin1String("0");
    NVRisultato registro = conn.seleziona(NVEsito::letturaRegistro(s.gettone, s.registro).toUtf8());
    if (!registro)
        return Verdetto::ignota;
    if (registro.prossima()) {
        trovata = registro.campo(0);
        return Verdetto::scritta;
    }
    if (viva)
        return Verdetto::ignota;
    return troppoVecchia(s) ? Verdetto::scaduta : Verdetto::nonScritta;
}

// Its record may have been removed (a day's margin for the clocks of the
// workstation and of the server), or never made (an earlier version).
bool NVScrittura::troppoVecchia(const Sospesa& s)
{
    return !s.inviata.isValid() || s.inviata < NVTempo::adesso().addDays(1 - NVEsito::giorniRegistro);
}

QString NVScrittura::messaggio(Verdetto verdetto, const Descrizione& descrizione) const
{
    switch (verdetto) {
    case Verdetto::nonScritta:
        return NVEsito::messaggioNonFatta();
    case Verdetto::ignota:
        return NVEsito::messaggioIgnoto();
    case Verdetto::inAttesa:
        return NVEsito::messaggioNonInviato();
    case Verdetto::scaduta:
        return NVSospese::messaggioScaduta(
            {tabella, colonnaChiave, QString(), QByteArray(), chiaveRecord, descrizione, QDateTime(), registro});
    case Verdetto::modificataDopo:
        return messaggioModificataDopo(descrizioneRipresa, correzioniDopo);
    case Verdetto::cancellataDopo:
        return messaggioCancellataDopo(descrizioneRipresa, correzioniDopo);
    case Verdetto::scritta:
    case Verdetto::giaScritta:
    case Verdetto::corretta:
    case Verdetto::correzioneRifiutata:
    case Verdetto::rifiutata:
        break;
    }
    return QString();
}

QString NVScrittura::messaggioInserimento(Verdetto verdetto, const QString& inserito, bool datiPlurali) const
{
    if (reinserita && verdetto == Verdetto::scritta)
        return inserito + QLatin1Char('\n') +
               tradotto(datiPlurali ? "Il salvataggio precedente, rimasto senza risposta, era avvenuto, ma poi sono "
                                      "stati cancellati: ora sono stati inseriti di nuovo."
                        : descrizioneRipresa.femminile
                            ? "Il salvataggio precedente, rimasto senza risposta, era avvenuto, ma poi è stata "
                              "cancellata: ora è stata inserita di nuovo."
                            : "Il salvataggio precedente, rimasto senza risposta, era avvenuto, ma poi è stato "
                              "cancellato: ora è stato inserito di nuovo.");
    if (verdetto != Verdetto::giaScritta && verdetto != Verdetto::corretta)
        return inserito;
    return concordato(descrizioneRipresa, "%1 era già stata inserita.", "%1 era già stato inserito.") +
           notaRipresa(verdetto);
}

QString NVScrittura::messaggioCorrezione(const QString& motivo) const
{
    return messaggioCorrezioneRifiutata(descrizioneRipresa, motivo);
}

QByteArray NVScrittura::impronta(const QStringList& campi)
{
    QByteArray testo;
    for (const QString& c : campi)
        testo += QByteArray::number(c.size()) + ':' + c.toUtf8();
    return QCryptographicHash::hash(testo, QCryptographicHash::Sha256);
}

bool NVScrittura::isScritta(Verdetto verdetto)
{
    return verdetto == Verdetto::scritta || verdetto == Verdetto::giaScritta || verdetto == Verdetto::corretta;
}

bool NVScrittura::isTrovata(Verdetto verdetto)
{
    return verdetto == Verdetto::scritta || verdetto == Verdetto::modificataDopo ||
           verdetto == Verdetto::cancellataDopo;
}

bool NVScrittura::isDopoRipresa(Verdetto verdetto)
{
    return verdetto == Verdetto::modificataDopo || verdetto == Verdetto::cancellataDopo ||
           verdetto == Verdetto::correzioneRifiutata;
}

QString NVScrittura::notaRipresa(Verdetto verdetto)
{
    if (verdetto == Verdetto::giaScritta)
        return QStringLiteral("\n") + NVEsito::notaGiaFatta();
    if (verdetto == Verdetto::corretta)
        return QStringLiteral("\n") + NVEsito::notaCorretta();
    return QString();
}

QString NVScrittura::messaggioSalvata(const Descrizione& descrizione)
{
    return concordato(descrizione, "%1 risulta salvata.", "%1 risulta salvato.");
}

QString NVScrittura::messaggioSalvataModificata(const Descrizione& descrizione)
{
    return concordato(descrizione, "%1 risulta salvata, ma poi è stata modificata: è salvata com'è stata lasciata.",
                      "%1 risulta salvato, ma poi è stato modificato: è salvato com'è stato lasciato.");
}

QString NVScrittura::messaggioSalvataCancellata(const Descrizione& descrizione)
{
    return concordato(descrizione,
                      "%1 risulta salvata, ma poi è stata cancellata.\nSe serve ancora, va inserita di nuovo.",
                      "%1 risulta salvato, ma poi è stato cancellato.\nSe serve ancora, va inserito di nuovo.");
}

QString NVScrittura::messaggioNonSalvata(const Descrizione& descrizione)
{
    return concordato(descrizione,
                      "%1 non risulta salvata: il salvataggio rimasto senza risposta non è avvenuto e nulla è "
                      "stato scritto.\nSe servono, i suoi dati vanno inseriti di nuovo.",
                      "%1 non risulta salvato: il salvataggio rimasto senza risposta non è avvenuto e nulla è "
                      "stato scritto.\nSe servono, i suoi dati vanno inseriti di nuovo.");
}

QString NVScrittura::messaggioAncoraIgnota(const Descrizione& descrizione)
{
    return concordato(descrizione,
                      "%1: non si sa ancora se è stata salvata, il server non ha ancora risposto.\nIl programma lo "
                      "controlla di nuovo alla prossima operazione di questo modulo.",
                      "%1: non si sa ancora se è stato salvato, il server non ha ancora risposto.\nIl programma lo "
                      "controlla di nuovo alla prossima operazione di questo modulo.");
}

QString NVScrittura::messaggioModificataDopo(const Descrizione& descrizione, bool correzioni)
{
    if (!correzioni)
        return concordato(descrizione,
                          "%1 era stata salvata dal salvataggio rimasto senza risposta, ma poi è stata modificata.\nIl "
                          "modulo ora la mostra com'è salvata.",
                          "%1 era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato modificato.\nIl "
                          "modulo ora lo mostra com'è salvato.");
    return concordato(descrizione,
                      "%1 era stata salvata dal salvataggio rimasto senza risposta, ma poi è stata modificata: le "
                      "correzioni fatte dopo non sono state salvate, per non cancellare quelle modifiche.\nIl modulo "
                      "ora la mostra com'è salvata.",
                      "%1 era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato modificato: le "
                      "correzioni fatte dopo non sono state salvate, per non cancellare quelle modifiche.\nIl modulo "
                      "ora lo mostra com'è salvato.");
}

QString NVScrittura::messaggioCancellataDopo(const Descrizione& descrizione, bool correzioni)
{
    if (correzioni)
        return concordato(descrizione,
                          "%1 era stata salvata dal salvataggio rimasto senza risposta, ma poi è stata cancellata: le "
                          "correzioni fatte dopo non sono state salvate e nulla è stato scritto.\nIl modulo la mostra "
                          "ancora, con le correzioni: se serve ancora, salvala e sarà inserita di nuovo.",
                          "%1 era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato cancellato: le "
                          "correzioni fatte dopo non sono state salvate e nulla è stato scritto.\nIl modulo lo mostra "
                          "ancora, con le correzioni: se serve ancora, salvalo e sarà inserito di nuovo.");
    return concordato(descrizione,
                      "%1 era stata salvata dal salvataggio rimasto senza risposta, ma poi è stata cancellata: nulla "
                      "è stato scritto.\nIl modulo la mostra ancora: se serve ancora, salvala e sarà inserita di "
                      "nuovo.",
                      "%1 era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato cancellato: nulla "
                      "è stato scritto.\nIl modulo lo mostra ancora: se serve ancora, salvalo e sarà inserito di "
                      "nuovo.");
}

QString NVScrittura::messaggioCorrezioneRifiutata(const Descrizione& descrizione, const QString& motivo)
{
    const char* testo = descrizione.femminile
                            ? "%1 è salvata com'era al primo salvataggio, rimasto senza risposta; le correzioni fatte "
                              "dopo non sono state salvate:\n%2\nIl modulo ora la mostra com'è salvata."
                            : "%1 è salvato com'era al primo salvataggio, rimasto senza risposta; le correzioni fatte "
                              "dopo non sono state salvate:\n%2\nIl modulo ora lo mostra com'è salvato.";
    return tradotto(testo).arg(descrizione.testo, motivo);
}
