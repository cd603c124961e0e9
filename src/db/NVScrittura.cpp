#include "NVScrittura.h"

#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVSospese.h"

#include <QCoreApplication>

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
        else {
            avvisi << Avviso{v, messaggioAncoraIgnota(s.descrizione)};
            restano << s;
        }
    }
    altre = restano;
    return avvisi;
}

NVScrittura::Verdetto NVScrittura::scrivi(const NVImpostazioni& imp, const Descrizione& descrizione,
                                          const Scrittore& scrittore)
{
    const Verdetto prima = precedente(imp);
    if (prima != Verdetto::nonScritta)
        return prima;
    const NVEsito esito(tabella, colonnaChiave);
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
    return dopoInvio(imp, esito, invio, descrizione);
}

// The shown record's earlier write, left pending: found written, it is not
// sent again; found not written, the record is written anew.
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
    if (v == Verdetto::nonScritta)
        return v;
    scrittaCon(gettone, trovata);
    return Verdetto::giaScritta;
}

NVScrittura::Verdetto NVScrittura::dopoInvio(const NVImpostazioni& imp, const NVEsito& esito, const Invio& invio,
                                             const Descrizione& descrizione)
{
    const QString chiave = chiaveNota(chiaveRecord) ? chiaveRecord : invio.chiave;
    const Sospesa s{
        tabella,        colonnaChiave, esito.gettone(), invio.marcatore, chiaveNota(chiave) ? chiave : QString(),
        ultimaVersione, descrizione};
    QString trovata;
    const Verdetto v = verifica(imp, s, trovata);
    if (v == Verdetto::scritta)
        scrittaCon(s.gettone, trovata);
    else if (v == Verdetto::ignota)
        corrente = s;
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
}

NVScrittura::Verdetto NVScrittura::verifica(const NVImpostazioni& imp, const Sospesa& s, QString& trovata)
{
    const Verdetto v = esitoSulServer(imp, s, trovata);
    if (v == Verdetto::scritta || v == Verdetto::nonScritta)
        NVSospese::dimentica(s.gettone);
    return v;
}

// The session first, then the row: a session found gone had ended before
// the row was read, so what the row says is final. A write sent on no
// known session is never taken as not written.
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
    NVRisultato riga =
        conn.seleziona((QStringLiteral("SELECT ") + sqlIdentificatore(s.colonnaChiave) + QStringLiteral(" FROM ") +
                        sqlIdentificatore(s.tabella) + QStringLiteral(" WHERE ") + dove + QStringLiteral(" LIMIT 1"))
                           .toUtf8());
    if (!riga)
        return Verdetto::ignota;
    if (riga.prossima()) {
        trovata = riga.campo(0);
        return Verdetto::scritta;
    }
    return viva ? Verdetto::ignota : Verdetto::nonScritta;
}

QString NVScrittura::messaggio(Verdetto verdetto)
{
    switch (verdetto) {
    case Verdetto::nonScritta:
        return NVEsito::messaggioNonFatta();
    case Verdetto::ignota:
        return NVEsito::messaggioIgnoto();
    case Verdetto::scritta:
    case Verdetto::giaScritta:
    case Verdetto::rifiutata:
        break;
    }
    return QString();
}

bool NVScrittura::isScritta(Verdetto verdetto)
{
    return verdetto == Verdetto::scritta || verdetto == Verdetto::giaScritta;
}

QString NVScrittura::notaRipresa(Verdetto verdetto)
{
    return verdetto == Verdetto::giaScritta ? QStringLiteral("\n") + NVEsito::notaGiaFatta() : QString();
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
