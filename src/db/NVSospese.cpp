/*
 * Gathers the writes whose outcome is unknown from two sources, the live holders and the list of
 * handed-over writes, behind one mutex. The holders enter and leave through iscrivi() and
 * cancella(), and consegna() takes what a holder gives up. dimentica() marks a token as settled
 * for the rest of the run, and tutte() filters by those marks. The exit and start routines both
 * pass a list through cerca(), which looks each write up within one time bound and builds the
 * texts; exit stores the unknown ones in the kept file, start takes the settled ones out of it.
 */
#include "NVSospese.h"

#include "NVSospeseConservate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSet>
#include <QStringList>

namespace {

// Every access to the three containers holds `uso`. The holders are plain pointers, not owned, so
// each must be removed with cancella() before its object is destroyed, or tutte() would call
// through a dangling pointer.
struct Stato {
    QMutex uso;
    QSet<const NVScrittura*> titolari;
    QList<NVScrittura::Sospesa> consegnate;
    // Tokens stay here until the program ends: a holder or a copy of it may still list a write
    // after another one learned its outcome.
    QSet<QString> dimenticate;
};

// Never destroyed: a form that outlives the end of main still finds it.
Stato& stato()
{
    static Stato* s = new Stato;
    return *s;
}

QString tradotto(const char* testo)
{
    return QCoreApplication::translate("NVSospese", testo);
}

// Where the user finds the record of a write of `tabella`.
QString dove(const QString& tabella)
{
    // Each place carries its own article because it follows "apri" in the messages, as %2.
    static const QList<std::pair<const char*, const char*>> luoghi{
        {"scadenze", "l'elenco delle scadenze (Visualizza → Scadenze)"},
        {"fatture", "l'elenco delle fatture (Visualizza → Fatture)"},
        {"bolle", "l'elenco dei D.D.T. (Visualizza → D.D.T.)"},
        {"clienti", "l'elenco dei clienti (Visualizza → Clienti)"},
        {"fornitori", "l'elenco dei fornitori (Visualizza → Fornitori)"},
        {"indirizzi_reso", "la scheda del fornitore (Visualizza → Fornitori)"},
        {"aziende", "i dati della tua azienda (Visualizza → Dati tua azienda)"},
        {"servizi", "l'elenco dei servizi (Servizi → Visualizza servizi)"},
        {"articoli", "il magazzino (Magazzino → Magazzino, o Articoli venduti per una vendita)"}};
    for (const auto& [nome, luogo] : luoghi) {
        if (tabella == QLatin1String(nome))
            return tradotto(luogo);
    }
    return tradotto("il suo elenco");
}

// What the look-ups of `sospese` found: what the user reads of each, the
// tokens of those now known, and those still unknown.
struct Ricerca {
    QStringList testi;
    QStringList note;
    QList<NVScrittura::Sospesa> ignote;
};

// Each in turn while the bound lasts; those it leaves are still unknown.
Ricerca cerca(const NVImpostazioni& imp, const QList<NVScrittura::Sospesa>& sospese)
{
    // One deadline is shared by the whole list. It is tested only before a look-up starts and does
    // not interrupt one: if the first takes 4500 ms, the second is not tried and counts as ignota.
    const QDeadlineTimer fine(NVSospese::millisecondiRicerca);
    Ricerca r;
    for (const NVScrittura::Sospesa& s : sospese) {
        const NVScrittura::Verdetto v =
            fine.hasExpired() ? NVScrittura::Verdetto::ignota : NVScrittura::verificaOra(imp, s);
        if (v == NVScrittura::Verdetto::ignota) {
            r.testi << NVSospese::messaggioIgnota(s);
            r.ignote << s;
            continue;
        }
        // Everything except ignota ends here, scaduta included: a write that can no longer be read
        // is told once and its token counts as settled.
        r.testi << NVScrittura::messaggioAltra(v, s);
        r.note << s.gettone;
    }
    return r;
}

} // namespace

void NVSospese::iscrivi(const NVScrittura* titolare)
{
    Stato& s = stato();
    const QMutexLocker blocco(&s.uso);
    s.titolari.insert(titolare);
}

void NVSospese::cancella(const NVScrittura* titolare)
{
    Stato& s = stato();
    const QMutexLocker blocco(&s.uso);
    s.titolari.remove(titolare);
}

void NVSospese::consegna(const QList<NVScrittura::Sospesa>& sospese)
{
    Stato& s = stato();
    const QMutexLocker blocco(&s.uso);
    for (const NVScrittura::Sospesa& sospesa : sospese) {
        // A form may go after its write was settled elsewhere; without this test the write would
        // come back into the list.
        if (!s.dimenticate.contains(sospesa.gettone))
            s.consegnate << sospesa;
    }
}

void NVSospese::dimentica(const QString& gettone)
{
    Stato& s = stato();
    const QMutexLocker blocco(&s.uso);
    s.dimenticate.insert(gettone);
    s.consegnate.removeIf([&](const NVScrittura::Sospesa& c) { return c.gettone == gettone; });
}

// Returns copies and releases the lock on return, so the slow look-ups run without it and
// dimentica() can be called meanwhile.
QList<NVScrittura::Sospesa> NVSospese::tutte()
{
    Stato& s = stato();
    const QMutexLocker blocco(&s.uso);
    QList<NVScrittura::Sospesa> tutte = s.consegnate;
    // Runs under the lock, which is not recursive: sospeseElencate() must not call back into this
    // class.
    for (const NVScrittura* t : std::as_const(s.titolari))
        tutte << t->sospeseElencate();
    // Starting from the forgotten tokens lets one pass drop both settled writes and repeats. With
    // A handed over, a holder listing A and B, and B forgotten, only the handed-over A remains.
    QSet<QString> viste = s.dimenticate;
    tutte.removeIf([&](const NVScrittura::Sospesa& x) {
        const bool vista = viste.contains(x.gettone);
        viste.insert(x.gettone);
        return vista;
    });
    return tutte;
}

// Those still unknown now belong to the file: this run tells them no more.
QString NVSospese::regolaAllUscita(const NVImpostazioni& imp, const QStringList& altre)
{
    const QList<NVScrittura::Sospesa> sospese = tutte();
    if (sospese.isEmpty() && altre.isEmpty())
        return QString();
    const Ricerca r = cerca(imp, sospese);
    QString testo = tradotto("Prima dell'uscita il programma ha controllato i salvataggi rimasti senza risposta "
                             "del server.\n\n") +
                    (r.testi + altre).join(QStringLiteral("\n\n"));
    if (!NVSospeseConservate::aggiungi(imp, r.ignote))
        testo += tradotto("\n\nNon è stato possibile annotare per il prossimo avvio quelli di cui non si sa ancora "
                          "l'esito: vanno controllati come indicato.");
    for (const NVScrittura::Sospesa& s : r.ignote)
        dimentica(s.gettone);
    return testo;
}

QString NVSospese::regolaAllAvvio(const NVImpostazioni& imp)
{
    const QList<NVScrittura::Sospesa> conservate = NVSospeseConservate::leggi(imp);
    if (conservate.isEmpty())
        return QString();
    const Ricerca r = cerca(imp, conservate);
    // Only settled tokens leave the file, so a write still unknown is looked up again at the next
    // start.
    NVSospeseConservate::togli(r.note);
    return tradotto("All'ultima uscita dal programma alcuni salvataggi erano rimasti senza risposta del server. "
                    "Ecco cosa risulta ora.\n\n") +
           r.testi.join(QStringLiteral("\n\n"));
}

QString NVSospese::messaggioScaduta(const NVScrittura::Sospesa& s)
{
    // Two whole sentences, since the participle agrees with the record's gender.
    const char* testo =
        s.descrizione.femminile
            ? "%1: non si può più sapere se è stata salvata, il salvataggio rimasto senza risposta è troppo "
              "vecchio.\nPer saperlo apri %2 e guarda se c'è, con i dati che avevi scritto."
            : "%1: non si può più sapere se è stato salvato, il salvataggio rimasto senza risposta è troppo "
              "vecchio.\nPer saperlo apri %2 e guarda se c'è, con i dati che avevi scritto.";
    // Both arguments go in a single arg() call, so a "%2" inside the record's description is not
    // replaced in turn.
    return tradotto(testo).arg(s.descrizione.testo, dove(s.tabella));
}

QString NVSospese::messaggioSenzaTraccia(const NVScrittura::Sospesa& s)
{
    const char* testo =
        s.descrizione.femminile
            ? "%1: non si può sapere se è stata salvata, il salvataggio rimasto senza risposta era stato lasciato da "
              "una versione precedente del programma, che non ne teneva traccia.\nPer saperlo apri %2 e guarda se "
              "c'è, con i dati che avevi scritto."
            : "%1: non si può sapere se è stato salvato, il salvataggio rimasto senza risposta era stato lasciato da "
              "una versione precedente del programma, che non ne teneva traccia.\nPer saperlo apri %2 e guarda se "
              "c'è, con i dati che avevi scritto.";
    return tradotto(testo).arg(s.descrizione.testo, dove(s.tabella));
}

QString NVSospese::messaggioIgnota(const NVScrittura::Sospesa& s)
{
    const char* testo =
        s.descrizione.femminile
            ? "%1: non si sa ancora se è stata salvata, il server non ha risposto in tempo.\nPer saperlo apri %2 e "
              "guarda se c'è, con i dati che avevi scritto. Il programma lo controlla di nuovo al prossimo avvio."
            : "%1: non si sa ancora se è stato salvato, il server non ha risposto in tempo.\nPer saperlo apri %2 e "
              "guarda se c'è, con i dati che avevi scritto. Il programma lo controlla di nuovo al prossimo avvio.";
    return tradotto(testo).arg(s.descrizione.testo, dove(s.tabella));
}
