/*
 * Lists and searches suppliers and deletes them under a lock. visFornitori fills the grid through
 * riga, which turns a row of `fornitori` into cells. A deletion passes from delFornitori, which
 * asks and checks, to eliminaFornitore, which takes the lock and reports, and to cancellaInsieme,
 * which runs the transaction. References to the supplier are looked for before the lock is taken
 * and tested again inside the DELETE itself.
 */
#include "NVGrigliaFor.h"

#include "NVEscape.h"
#include "NVIndirizzi.h"
#include "NVModale.h"
#include "NVsql.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

NVGrigliaFor::NVGrigliaFor(QWidget* parent)
    : NVGriglia(parent, tr("Ricerca fornitore "), tr("il fornitore selezionato"))
{
    msgErrore = NVModale::creaErrore(this);
    pulsanteIntestazioni =
        pulsanteLaterale("pulsanteIntestazioni", QStringLiteral("pic/intestazione.png"), tr("Stampa intest."));
    azioneMagazzino =
        new QAction(QIcon(QStringLiteral("pic/scarico.png")), tr("Mostra magazzino relativo al fornitore"), this);
    azioneMagazzino->setObjectName(QStringLiteral("azioneMagazzino"));
    // The null entry is prepended first so that it ends up second, right below the warehouse
    // action.
    menu.prepend(nullptr);
    menu.prepend(azioneMagazzino);
    creaRicercaAnagrafica();
    configuraTabellaAnagrafica({QStringLiteral("ID"), QStringLiteral("Nome"), QStringLiteral("Indirizzo"),
                                QStringLiteral("Nazione"), QStringLiteral("Tel."), QStringLiteral("Fax"),
                                QStringLiteral("Cell."), QStringLiteral("P. IVA/C.F."), QStringLiteral("Email"),
                                QStringLiteral("Sito web"), QStringLiteral("Banca"), QStringLiteral("ABI"),
                                QStringLiteral("CAB"), QStringLiteral("CIN"), QStringLiteral("CC")},
                               {20, 100, 200, 60, 85, 85, 85, 90, 90, 90, 110, 70, 70, 80, 80});
    // Search fields, the buttons beside the table, the box's buttons, then the table.
    QList<QWidget*> ordine(campiAnagrafica.cbegin(), campiAnagrafica.cend());
    ordine << pulsanteVisualizza << pulsanteCancella << pulsanteStampa << pulsanteIntestazioni << pulsanteAzzera
           << pulsanteCerca << tabella;
    ordinaTab(ordine);
}

// Reads fields by their position in `fornitori`, so it must follow the table's column order. Field
// 2, the name for labels, is not shown. The cells come out in the order of the grid's fifteen
// headings.
QStringList NVGrigliaFor::riga(const NVRisultato& r)
{
    QStringList celle{r.campo(0), r.campo(1),
                      NVIndirizzi::rigaIndirizzo(r.campo(3), r.campo(4), r.campo(5), r.campo(6))};
    for (int c = 7; c <= 10; ++c)
        celle << r.campo(c);
    celle << NVIndirizzi::codiceFiscale(r.campo(11), r.campo(12)) << r.campo(18) << r.campo(19);
    for (int c = 13; c <= 17; ++c)
        celle << r.campo(c);
    // Two cells beyond the fifteen headed ones: the street and the city line apart, which the
    // third cell holds joined.
    celle << r.campo(3) << NVIndirizzi::rigaCitta(r.campo(4), r.campo(5), r.campo(6));
    return celle;
}

void NVGrigliaFor::visFornitori()
{
    elencaAnagrafica(QStringLiteral("fornitori"), &NVGrigliaFor::riga, tr("Nessun fornitore trovato!"));
}

// Pairs each query that would find a use of the supplier with the message refusing the deletion.
// The tables must stay the same as in istruzioneCancellazione, or a refusal there would have no
// explanation here.
QList<NVGriglia::Riferimento> NVGrigliaFor::riferimenti(const QString& chiave) const
{
    const QString condizione = QStringLiteral(" WHERE fornitoreID=") + sqlValore(chiave);
    return {{QStringLiteral("SELECT fornitoreID FROM bolle") + condizione,
             tr("Non posso cancellare il fornitore poichè\nsono presenti documenti di trasporto a suo nome.")},
            {QStringLiteral("SELECT fornitoreID FROM scadenze") + condizione,
             tr("Non posso cancellare il fornitore poichè\nsono presenti scadenze a suo nome.")},
            {QStringLiteral("SELECT fornitoreID FROM articoli") + condizione,
             tr("Non posso cancellare il fornitore poichè\nsono presenti, in magazzino, articoli da esso forniti.")}};
}

// Goes from the cheapest check to the deletion, and stops at the first obstacle. An empty key
// means there is nothing to delete.
void NVGrigliaFor::delFornitori()
{
    const QString chiave =
        chiaveDaCancellare(tr("Nessun fornitore selezionato."), tr("Vuoi veramente cancellare il fornitore?"));
    if (chiave.isEmpty())
        return;
    if (!lockLiberi({QStringLiteral(".carico"), QStringLiteral(".scadenze"), QStringLiteral(".articoli")})) {
        NVModale::mostra(msgAvviso, tr("Un'altro utente sta occupando la sezione fornitori,\n"
                                       "non posso cancellare il fornitore adesso. Riprova più tardi."));
        return;
    }
    // Whatever the outcome other than Nessuno, the supplier stays.
    if (cercaRiferimenti(riferimenti(chiave)) != Esito::Nessuno)
        return;
    eliminaFornitore(chiave);
    visFornitori();
}

// Adds one NOT EXISTS for each of the three tables, so a reference stored after the earlier check
// still keeps the supplier. In that case the statement succeeds with zero rows.
QString NVGrigliaFor::istruzioneCancellazione(const QString& chiave)
{
    const QString k = sqlValore(chiave);
    QString istruzione = QStringLiteral("DELETE FROM fornitori WHERE fornitoreID=") + k;
    for (const char* tabella : {"bolle", "scadenze", "articoli"})
        istruzione += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + QLatin1String(tabella) +
                      QStringLiteral(" WHERE fornitoreID=") + k + QLatin1Char(')');
    return istruzione;
}

// Holding ".articoli" keeps goods loading out while the supplier goes; the
// lock connection is closed, and the lock freed, before any message.
void NVGrigliaFor::eliminaFornitore(const QString& chiave)
{
    // These starting values cover the early failures: with no connection, a failed connection or a
    // section not obtained, `preso` stays false and the supplier is reported as occupied.
    NVsql* lock = connessioneLock();
    bool preso = false;
    Cancellazione esito = Cancellazione::Errore;
    QString errata;
    if (lock && lock->connetti()) {
        preso = lock->prendiSezione(QStringLiteral(".articoli"));
        if (preso)
            esito = cancellaInsieme(lock, chiave, &errata);
        lock->disconnetti();
    }
    // The last case is Nessuna, where no supplier row went. The references are searched again, and
    // only if none is found is the supplier reported as missing.
    if (!preso)
        NVModale::mostra(msgInfo, tr("Non posso cancellere il fornitore poichè occupato da un'altro utente!"));
    else if (esito == Cancellazione::Fatta)
        NVModale::mostra(msgInfo, tr("Fornitore cancellato!"));
    else if (esito == Cancellazione::Errore)
        NVModale::mostra(msgErrore, errata);
    else if (cercaRiferimenti(riferimenti(chiave)) == Esito::Nessuno)
        NVModale::mostra(msgInfo, tr("Fornitore inesistente!"));
}

// The supplier and its return addresses go in one transaction, silently, so
// that no message waits while it is open.
NVGrigliaFor::Cancellazione NVGrigliaFor::cancellaInsieme(NVsql* connessione, const QString& chiave, QString* errata)
{
    // Runs one step on the lock's own connection, since a transaction belongs to the connection
    // that started it. A failed step rolls back everything done so far.
    auto esegui = [&](const QString& istruzione) {
        connessione->rawEseguiConn(istruzione.toUtf8().toStdString(), false);
        // True when the error code is 0, that is, when the statement succeeded. The error text is
        // taken before the ROLLBACK, which is itself a statement and could replace it.
        if (connessione->isErrore(0))
            return true;
        *errata = connessione->messaggioErrore();
        connessione->rawEseguiConn("ROLLBACK", false);
        return false;
    };
    if (!esegui(QStringLiteral("START TRANSACTION")) || !esegui(istruzioneCancellazione(chiave)))
        return Cancellazione::Errore;
    // The count is that of the supplier's DELETE, so it must be read before another statement
    // runs. With zero rows the return addresses are left alone, as the supplier may still be
    // there.
    if (connessione->getRighe() == 0) {
        connessione->rawEseguiConn("ROLLBACK", false);
        return Cancellazione::Nessuna;
    }
    if (!esegui(QStringLiteral("DELETE FROM indirizzi_reso WHERE fornitoreID=") + sqlValore(chiave)) ||
        !esegui(QStringLiteral("COMMIT")))
        return Cancellazione::Errore;
    return Cancellazione::Fatta;
}
