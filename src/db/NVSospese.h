#pragma once

#include "NVImpostazioni.h"
#include "NVScrittura.h"

#include <QList>
#include <QString>

class NVTitolareSospese;

// Every write of the program whose answer was lost and whose outcome is not
// known yet, wherever it was sent from: those of the forms open (each
// NVScrittura and its copies) and those a form handed over when it went
// (~NVScrittura), so that none goes with its form; not a picker's
// reservations, which their form settles (NVScrittura::nonElencare). A write is forgotten once
// its outcome is found (NVScrittura::verifica), whoever looked it up.
//
// At exit every one of them is looked up, within a bound for them all, and
// told by name, as its record stands now (NVScrittura::verificaOra: saved,
// then changed or deleted since); one still unknown is told with where to check it, and kept
// in a file beside config.cfg (NVSospeseConservate) for the next start,
// which looks it up again and tells it. Nothing here shows a box: the
// window shows the text these return.
class NVSospese
{
public:
    // The bound of all the look-ups at exit, and at start, in milliseconds:
    // a write not looked up by then stays unknown. One look-up started in
    // time still has its connection's own bounds.
    static constexpr int millisecondiRicerca = 4000;

    // A form's writes that it no longer holds (it is gone, or assigned over).
    static void consegna(const QList<NVScrittura::Sospesa>& sospese);
    // The write of `gettone` is settled: its outcome is known, or kept for
    // the next start.
    static void dimentica(const QString& gettone);
    // Every write still pending, each once.
    static QList<NVScrittura::Sospesa> tutte();

    // At exit: looks up every write pending, keeps those still unknown for
    // the next start, and returns what the user is told of them all, and
    // `altre`, what he is told of the writes their forms settled (a
    // picker's reservations); empty when there is nothing to tell.
    static QString regolaAllUscita(const NVImpostazioni& imp, const QStringList& altre = QStringList());
    // At start: looks up the writes an earlier run kept for this database,
    // takes out those now known, and returns what the user is told; empty
    // when none was kept.
    static QString regolaAllAvvio(const NVImpostazioni& imp);

    // What the user reads of a write still unknown, at exit or at start:
    // the record by name, and where to look for it.
    static QString messaggioIgnota(const NVScrittura::Sospesa& s);
    // What he reads of one that can no longer be looked up (it is older
    // than its record is kept, NVEsito::giorniRegistro): by name, and where
    // to look for it.
    static QString messaggioScaduta(const NVScrittura::Sospesa& s);
    // What he reads of one an earlier version of the program kept (it has
    // no send time): that version left no record of it to look up.
    static QString messaggioSenzaTraccia(const NVScrittura::Sospesa& s);

private:
    friend class NVTitolareSospese;
    static void iscrivi(const NVScrittura* titolare);
    static void cancella(const NVScrittura* titolare);
};
