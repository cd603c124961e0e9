/*
 * Lists the rows of one option table at a time, filtered by code, description and label, and
 * deletes a row that no piece refers to. The table name and its key column are set separately and
 * must form a matching pair, because searching and deleting both check them against NVMisure
 * before building a statement. A search turns the three texts into one statement and hands it to
 * elenca with a function that reads a row. A delete goes through confirmation, a reference check
 * and a lock test, then runs its statement and searches again.
 */
#include "NVGrigliaOpt.h"

#include "NVEscape.h"
#include "NVMisure.h"
#include "NVModale.h"
#include "NVOption.h"
#include "NVPezzi.h"
#include "NVRicerca.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The search box's title for each option table.
QString titoloRicerca(const QString& tabella)
{
    const QString titoli[] = {QObject::tr("Ricerca colore "), QObject::tr("Ricerca fondo "),
                              QObject::tr("Ricerca tacco "), QObject::tr("Ricerca stagione ")};
    // The titles must keep the table order of NVMisure::indiceTabella; an unknown name gives a
    // negative index and falls back to the first title.
    const int k = NVMisure::indiceTabella(tabella);
    return k >= 0 ? titoli[k] : titoli[0];
}

} // namespace

NVGrigliaOpt::NVGrigliaOpt(QWidget* parent) : NVGriglia(parent, tr("Ricerca colore "), tr("l'opzione selezionata"))
{
    // The fields start clear of the longest caption.
    campoCodice = campoRicerca("campoCodice", tr("Codice"), 8, 15, 78, 200, 255);
    campoDescrizione = campoRicerca("campoDescrizione", tr("Descrizione"), 8, 45, 78, 400, 255);
    campoEtichetta = campoRicerca("campoEtichetta", tr("Etichetta"), 8, 75, 78, 200, 255);
    configuraTabella({QStringLiteral("ID"), QStringLiteral("Codice"), QStringLiteral("Descrizione"),
                      QStringLiteral("Etichetta"), QStringLiteral("Default")},
                     {20, 150, 320, 160, 80});
    // Printing the option lists is not offered; the list has no context menu.
    pulsanteStampa->setEnabled(false);
    menu.clear();
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void NVGrigliaOpt::setTabella(const QString& nome)
{
    nomeTabella = nome;
    gruppoRicerca->setTitle(titoloRicerca(nome));
}

// Only the four option tables, each with its own key column, reach a statement.
bool NVGrigliaOpt::tabellaValida() const
{
    const int k = NVMisure::indiceTabella(nomeTabella);
    // The index proves the table is known; the comparison then refuses the key column of another
    // table, for instance table index 1 paired with the key of index 2.
    return k >= 0 && NVMisure::campiOpzione().at(k).campoID == campoID;
}

QString NVGrigliaOpt::istruzioneRicerca(const QString& tabella, const QStringList& testi)
{
    NVRicerca ricerca(tabella);
    ricerca.contiene(QStringLiteral("codice"), testi.value(0))
        .contiene(QStringLiteral("descrizione"), testi.value(1))
        .contiene(QStringLiteral("etichetta"), testi.value(2));
    return ricerca.istruzione(QStringLiteral("descrizione"));
}

void NVGrigliaOpt::visOption()
{
    // An unknown pair empties the list, so rows of the previous table do not stay under the new
    // title.
    if (!tabellaValida()) {
        tabella->setRowCount(0);
        return;
    }
    elenca(
        istruzioneRicerca(nomeTabella, {campoCodice->text(), campoDescrizione->text(), campoEtichetta->text()}),
        [](const NVRisultato& r) {
            return QStringList{r.campo(0), r.campo(1), r.campo(2), r.campo(3), r.campo(4)};
        },
        tr("Nessuna opzione trovata!"));
}

QList<NVGriglia::Riferimento> NVGrigliaOpt::riferimenti(const QString& chiave) const
{
    return {{NVPezzi::riferimenti(campoID, chiave),
             tr("Non posso cancellare l'opzione poichè\nsono presenti, in magazzino, articoli con questa opzione "
                "attiva.")}};
}

QString NVGrigliaOpt::istruzioneCancellazione(const QString& tabella, const QString& campoID, const QString& chiave)
{
    return QStringLiteral("DELETE FROM ") + tabella + QStringLiteral(" WHERE ") + campoID + QLatin1Char('=') +
           sqlValore(chiave) + QStringLiteral(" AND ") + NVPezzi::nessunRiferimento(campoID, chiave);
}

void NVGrigliaOpt::delOption()
{
    const QString chiave =
        chiaveDaCancellare(tr("Nessun elemento selezionato."), tr("Vuoi veramente cancellare l'opzione?"));
    if (chiave.isEmpty() || !tabellaValida() || cercaRiferimenti(riferimenti(chiave)) != Esito::Nessuno)
        return;
    if (!lockLiberi({QStringLiteral(".carico")})) {
        NVModale::mostra(msgAvviso, tr("Un'altro utente sta occupando la sezione opzioni articoli,\nnon posso "
                                       "cancellare l'opzione adesso. Riprova più tardi."));
        return;
    }
    if (!sql->esegui(istruzioneCancellazione(nomeTabella, campoID, chiave)))
        return;
    // No deleted row means either that a piece has taken the option since the first check or that
    // the row has gone. The second reference check tells the two apart, and the not-found text
    // appears only when it finds nothing.
    if (sql->getRighe() > 0)
        NVModale::mostra(msgInfo, tr("Opzione cancellata!"));
    else if (cercaRiferimenti(riferimenti(chiave)) == Esito::Nessuno)
        NVModale::mostra(msgInfo, NVOption::inesistente(nomeTabella));
    visOption();
}
