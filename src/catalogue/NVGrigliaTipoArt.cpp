/*
 * Searches the article types, turns their flag columns into readable text and deletes a type that
 * no piece refers to. Columns are read by position, so setCampi has to supply the labels and
 * column numbers before the first search. A search checks the VAT text, builds the statement and
 * has elenca convert each record through riga, which calls testoMisure and testoCampi. A delete
 * asks for confirmation, looks for references, tests the goods-loading section, runs its statement
 * and then searches again.
 */
#include "NVGrigliaTipoArt.h"

#include "NVControlli.h"
#include "NVEscape.h"
#include "NVMisure.h"
#include "NVModale.h"
#include "NVNumero.h"
#include "NVPezzi.h"
#include "NVRicerca.h"
#include "NVsql.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString colonnaChiave = QStringLiteral("tipo_articoloID");

} // namespace

NVGrigliaTipoArt::NVGrigliaTipoArt(QWidget* parent)
    : NVGriglia(parent, tr("Ricerca tipologia "), tr("la tipologia selezionata"))
{
    campoDescrizione = campoRicerca("campoDescrizione", tr("Descrizione"), 8, 15, 78, 300, 32767);
    campoIva = campoRicerca("campoIva", tr("IVA (%)"), 8, 45, 78, 50, 32767);
    configuraTabella({QStringLiteral("ID"), QStringLiteral("Descrizione"), QStringLiteral("IVA"),
                      QStringLiteral("Sconto"), QStringLiteral("Misure"), QStringLiteral("Campi")},
                     {20, 140, 30, 50, 440, 250});
    // No print button and no context menu on this list.
    laterali.removeAll(pulsanteStampa);
    pulsanteStampa->hide();
    menu.clear();
    setContextMenuPolicy(Qt::PreventContextMenu);
}

// The order of both lists matters: entry i names the flag i columns after the first of its group.
// The last size label stands for the plain quantity, not for a size.
void NVGrigliaTipoArt::setCampi(const QStringList& etichette, const QStringList& campi, int iva, int primaOpzione)
{
    misure = etichette;
    opzioni = campi;
    numMisure = static_cast<int>(misure.size());
    numOpzioni = static_cast<int>(opzioni.size());
    colonnaIva = iva;
    colonnaOpzioni = primaOpzione;
}

QString NVGrigliaTipoArt::istruzioneRicerca(const QString& descrizione, const QString& iva)
{
    NVRicerca ricerca(QStringLiteral("tipi_articolo"));
    // The description matches on a part of the text, the VAT rate only as a whole, so searching
    // for 2 does not list the types at 20.
    ricerca.contiene(QStringLiteral("descrizione"), descrizione).uguale(QStringLiteral("iva"), iva);
    return ricerca.istruzione(QStringLiteral("descrizione"));
}

// The labels whose flag is set, or "Nessuna misura" for a plain quantity.
QString NVGrigliaTipoArt::testoMisure(const NVRisultato& r) const
{
    // The plain-quantity flag closes the size group. With 5 labels it lies 4 columns after the
    // first size flag, and the loop below reads only offsets 0 to 3.
    if (r.campo(NVMisure::primaColonnaMisureTipo + numMisure - 1) == QLatin1String("1"))
        return tr("Nessuna misura");
    QStringList scelte;
    for (int i = 0; i < numMisure - 1; ++i) {
        if (r.campo(NVMisure::primaColonnaMisureTipo + i) == QLatin1String("1"))
            scelte << misure.at(i);
    }
    return scelte.join(QStringLiteral(", "));
}

QString NVGrigliaTipoArt::testoCampi(const NVRisultato& r) const
{
    QStringList scelti;
    for (int j = 0; j < numOpzioni; ++j) {
        if (r.campo(colonnaOpzioni + j) == QLatin1String("1"))
            scelti << opzioni.at(j);
    }
    return scelti.isEmpty() ? tr("Nessun campo") : scelti.join(QStringLiteral(", "));
}

QStringList NVGrigliaTipoArt::riga(const NVRisultato& r) const
{
    // The default discount is read from the column right after the default VAT, so these two must
    // stay adjacent in the table.
    return {r.campo(0), r.campo(1), r.campo(colonnaIva), r.campo(colonnaIva + 1), testoMisure(r), testoCampi(r)};
}

// The rate is searched as typed: a text that is no whole rate from 0 to 100
// is refused, never read as another rate.
void NVGrigliaTipoArt::visTipoArt()
{
    if (!NVControlli::ivaValida(campoIva->text())) {
        tabella->setRowCount(0);
        NVModale::mostra(msgAvviso, NVNumero::messaggioIntero(tr("Valore IVA"), 0, 100));
        return;
    }
    elenca(
        istruzioneRicerca(campoDescrizione->text(), campoIva->text()), [this](const NVRisultato& r) { return riga(r); },
        tr("Nessuna tipologia di articoli trovata!"));
}

QList<NVGriglia::Riferimento> NVGrigliaTipoArt::riferimenti(const QString& chiave) const
{
    return {{NVPezzi::riferimenti(colonnaChiave, chiave),
             tr("Non posso cancellare la tipologia di articoli\npoichè sono presenti, in magazzino, articoli di "
                "questa tipologia.")}};
}

QString NVGrigliaTipoArt::istruzioneCancellazione(const QString& chiave)
{
    // Key and reference condition sit in one statement, so the database decides both together and
    // a type in use matches no row.
    return QStringLiteral("DELETE FROM tipi_articolo WHERE ") + colonnaChiave + QLatin1Char('=') + sqlValore(chiave) +
           QStringLiteral(" AND ") + NVPezzi::nessunRiferimento(colonnaChiave, chiave);
}

void NVGrigliaTipoArt::delTipoArt()
{
    const QString chiave = chiaveDaCancellare(tr("Nessuna tipologia di articoli selezionata."),
                                              tr("Vuoi veramente cancellare la tipologia di articoli?"));
    if (chiave.isEmpty() || cercaRiferimenti(riferimenti(chiave)) != Esito::Nessuno)
        return;
    // The section is tested only after the user has confirmed and no reference was found; a busy
    // section ends the delete with the list unchanged.
    if (!lockLiberi({QStringLiteral(".carico")})) {
        NVModale::mostra(msgAvviso, tr("Un'altro utente sta occupando la sezione tipologia articoli,\nnon posso "
                                       "cancellare la tipologia adesso. Riprova più tardi."));
        return;
    }
    if (!sql->esegui(istruzioneCancellazione(chiave)))
        return;
    // When no row was deleted, references are looked up again: one found now means a piece arrived
    // in the meantime, none means the type itself has gone.
    if (sql->getRighe() > 0)
        NVModale::mostra(msgInfo, tr("Tipologia cancellata!"));
    else if (cercaRiferimenti(riferimenti(chiave)) == Esito::Nessuno)
        NVModale::mostra(msgInfo, tr("Tipologia di articolo inesistente!"));
    // The list is read again even when nothing was deleted, so a type that has gone also leaves
    // the screen.
    visTipoArt();
}
