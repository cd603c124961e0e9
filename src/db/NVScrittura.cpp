#include "NVScrittura.h"

#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVSospese.h"

#include <QCoreApplication>
#include <QCryptographicHash>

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

NVScrittura::NVScrittura(const QString& tabella, const QString& colonnaChiave)
    : tabella(tabella), colonnaChiave(colonnaChiave)
{
}

NVScrittura::~NVScrittura()
{
    NVSospese::consegna(sospese());
}

void NVScrittura::nuovoRecord(const QString& chiave, const QString& versione)
{
    if (corrente)
        altre << *corrente;
    corrente.reset();
    chiaveRecord = chiave;
    ultimaVersione = versione;
    scritta.clear();
    ripresa = false;
}

void NVScrittura::modifica(const QString& chiave)
{
    if (chiave != chiaveRecord)
        nuovoRecord(chiave);
}

QList<NVScrittura::Avviso> NVScrittura::regola(const NVImpostazioni& imp)
{
    QList<Avviso> avvisi;
    QList<Sospesa> restano;
    for (const Sospesa& s : std::as_const(altre)) {
        QString trovata;
        const Verdetto v = verifica(imp, s, trovata);
        if (v == Verdetto::scritta)
            avvisi << Avviso{v, messaggioSalvata(s.descrizione)};
        else if (v == Verdetto::nonScritta)
            avvisi << Avviso{v, messaggioNonSalvata(s.descrizione)};
        else if (v == Verdetto::cambiata)
            avvisi << Avviso{v, messaggioCambiata(s.descrizione)};
        else {
            avvisi << Avviso{v, messaggioAncoraIgnota(s.descrizione)};
            restano << s;
        }
    }
    altre = restano;
    return avvisi;
}

NVScrittura::Verdetto NVScrittura::scrivi(const NVImpostazioni& imp, const Descrizione& descrizione,
                                          const Scrittore& scrittore, const QByteArray& contenuto)
{
    const QByteArray inviato = contenutoSospeso;
    const Verdetto prima = precedente(imp);
    if (prima == Verdetto::ignota || prima == Verdetto::cambiata)
        return prima;
    if (prima == Verdetto::giaScritta && contenuto == inviato)
        return prima;
    const Verdetto v = invia(imp, descrizione, scrittore, contenuto);
    return prima == Verdetto::giaScritta && v == Verdetto::scritta ? Verdetto::corretta : v;
}

// A new token, for the row the record now is: a new one, or the key and
// version known (loaded, or found written by an earlier attempt).
NVScrittura::Verdetto NVScrittura::invia(const NVImpostazioni& imp, const Descrizione& descrizione,
                                         const Scrittore& scrittore, const QByteArray& contenuto)
{
    NVEsito esito(tabella, colonnaChiave);
    esito.setRiga(chiaveNota(chiaveRecord) ? chiaveRecord : QString(), ultimaVersione, ripresa);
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
    return dopoInvio(imp, esito, invio, descrizione, contenuto);
}

// The shown record's earlier write, left pending: found written, the record
// is that row, as that write left it; found not written, the record is as it
// was before it.
NVScrittura::Verdetto NVScrittura::precedente(const NVImpostazioni& imp)
{
    if (!corrente)
        return Verdetto::nonScritta;
    QString trovata;
    const Verdetto v = verifica(imp, *corrente, trovata);
    if (v == Verdetto::ignota)
        return v;
    const QString gettone = corrente->gettone;
    corrente.reset();
    contenutoSospeso.clear();
    if (v != Verdetto::scritta)
        return v;
    scrittaCon(gettone, trovata);
    chiaveRecord = scritta;
    ripresa = true;
    return Verdetto::giaScritta;
}

NVScrittura::Verdetto NVScrittura::dopoInvio(const NVImpostazioni& imp, const NVEsito& esito, const Invio& invio,
                                             const Descrizione& descrizione, const QByteArray& contenuto)
{
    const QString chiave = esito.isNuova() ? invio.chiave : esito.chiave();
    Sospesa s{
        tabella,          colonnaChiave, esito.gettone(), invio.marcatore, chiaveNota(chiave) ? chiave : QString(),
        esito.versione(), descrizione};
    s.nuovo = esito.isNuova();
    QString trovata;
    const Verdetto v = verifica(imp, s, trovata);
    if (v == Verdetto::scritta)
        scrittaCon(s.gettone, trovata);
    else if (v == Verdetto::ignota) {
        corrente = s;
        contenutoSospeso = contenuto;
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

void NVScrittura::scrittaCon(const QString& gettone, const QString& chiave)
{
    ultimaVersione = gettone;
    scritta = chiaveNota(chiave) ? chiave : chiaveRecord;
    ripresa = false;
}

NVScrittura::Verdetto NVScrittura::verifica(const NVImpostazioni& imp, const Sospesa& s, QString& trovata)
{
    const Verdetto v = esitoSulServer(imp, s, trovata);
    if (v != Verdetto::ignota)
        NVSospese::dimentica(s.gettone);
    return v;
}

// The session first, then the rows: a session found gone had ended before
// the rows were read, so what they say is final. A write sent on no known
// session is never taken as not written.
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
    QString dove = NVEsito::colonna() + QLatin1Char('=') + sqlValore(s.gettone);
    if (!s.chiave.isEmpty())
        dove += QStringLiteral(" AND ") + sqlIdentificatore(s.colonnaChiave) + QLatin1Char('=') + sqlValore(s.chiave);
    NVRisultato riga = conn.seleziona(selezione(s, sqlIdentificatore(s.colonnaChiave), dove));
    if (!riga)
        return Verdetto::ignota;
    if (riga.prossima()) {
        trovata = riga.campo(0);
        return Verdetto::scritta;
    }
    if (viva)
        return Verdetto::ignota;
    return s.chiave.isEmpty() ? Verdetto::nonScritta : statoRiga(conn, s);
}

// Not written while the row is as the write found it: absent for a new row,
// carrying the version it was sent over for an edit. Changed since (also
// deleted, for an edit), it no longer tells.
NVScrittura::Verdetto NVScrittura::statoRiga(NVConnessione& conn, const Sospesa& s)
{
    NVRisultato riga = conn.seleziona(
        selezione(s, NVEsito::colonna(), sqlIdentificatore(s.colonnaChiave) + QLatin1Char('=') + sqlValore(s.chiave)));
    if (!riga)
        return Verdetto::ignota;
    const bool presente = riga.prossima();
    const bool comeTrovata = s.nuovo ? !presente : presente && riga.campo(0) == s.versione;
    return comeTrovata ? Verdetto::nonScritta : Verdetto::cambiata;
}

QByteArray NVScrittura::selezione(const Sospesa& s, const QString& colonna, const QString& dove)
{
    return (QStringLiteral("SELECT ") + colonna + QStringLiteral(" FROM ") + sqlIdentificatore(s.tabella) +
            QStringLiteral(" WHERE ") + dove + QStringLiteral(" LIMIT 1"))
        .toUtf8();
}

QString NVScrittura::messaggio(Verdetto verdetto, const Descrizione& descrizione)
{
    switch (verdetto) {
    case Verdetto::nonScritta:
        return NVEsito::messaggioNonFatta();
    case Verdetto::cambiata:
        return messaggioCambiata(descrizione);
    case Verdetto::ignota:
        return NVEsito::messaggioIgnoto();
    case Verdetto::scritta:
    case Verdetto::giaScritta:
    case Verdetto::corretta:
    case Verdetto::rifiutata:
        break;
    }
    return QString();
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

QString NVScrittura::messaggioCambiata(const Descrizione& descrizione)
{
    return concordato(descrizione,
                      "%1 è stata modificata da un altro salvataggio dopo quello rimasto senza risposta: se "
                      "quest'ultimo sia avvenuto non si può più sapere.\nPrima di salvarla di nuovo, controlla "
                      "com'è salvata ora.",
                      "%1 è stato modificato da un altro salvataggio dopo quello rimasto senza risposta: se "
                      "quest'ultimo sia avvenuto non si può più sapere.\nPrima di salvarlo di nuovo, controlla "
                      "com'è salvato ora.");
}
