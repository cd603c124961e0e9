/*
 * Fills the customer list and deletes customers that nothing refers to. visClienti() has each
 * result row turned into table cells by riga(). A deletion passes through the user's confirmation,
 * the reference queries and the lock check before eliminaCliente() runs the statement, which tests
 * the references once more; the list is then read again.
 */
#include "NVGrigliaCli.h"

#include "NVEscape.h"
#include "NVIndirizzi.h"
#include "NVModale.h"
#include "NVsql.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

NVGrigliaCli::NVGrigliaCli(QWidget* parent) : NVGriglia(parent, tr("Ricerca cliente "), tr("il cliente selezionato"))
{
    pulsanteIntestazioni =
        pulsanteLaterale("pulsanteIntestazioni", QStringLiteral("pic/intestazione.png"), tr("Stampa intest."));
    creaRicercaAnagrafica();
    configuraTabellaAnagrafica({QStringLiteral("ID"), QStringLiteral("Nome"), QStringLiteral("Indirizzo"),
                                QStringLiteral("Nazione"), QStringLiteral("Tel."), QStringLiteral("Fax"),
                                QStringLiteral("Cell."), QStringLiteral("P. IVA/C.F."), QStringLiteral("Email"),
                                QStringLiteral("Sito web"), QStringLiteral("Note")},
                               {20, 100, 200, 60, 85, 85, 85, 90, 90, 90, 200});
}

QStringList NVGrigliaCli::riga(const NVRisultato& r)
{
    // Returns 13 values for 11 headings. The address is joined from result columns 2 to 5 for the
    // table, while the last two values, at 11 and 12, give the street and the city line separately
    // and have no heading.
    return {r.campo(0),
            r.campo(1),
            NVIndirizzi::rigaIndirizzo(r.campo(2), r.campo(3), r.campo(4), r.campo(5)),
            r.campo(6),
            r.campo(7),
            r.campo(8),
            r.campo(9),
            NVIndirizzi::codiceFiscale(r.campo(10), r.campo(11)),
            r.campo(12),
            r.campo(13),
            r.campo(14),
            r.campo(2),
            NVIndirizzi::rigaCitta(r.campo(3), r.campo(4), r.campo(5))};
}

void NVGrigliaCli::visClienti()
{
    elencaAnagrafica(QStringLiteral("clienti"), &NVGrigliaCli::riga, tr("Nessun cliente trovato!"));
}

QList<NVGriglia::Riferimento> NVGrigliaCli::riferimenti(const QString& chiave) const
{
    // Each entry pairs a query with the refusal to show if it finds a row: first invoices, then
    // stock items sold to the customer.
    return {{QStringLiteral("SELECT clienteID FROM fatture WHERE clienteID=") + sqlValore(chiave),
             tr("Non posso cancellare il cliente poichè\nsono presenti fatture di cui il cliente è intestatario.")},
            {QStringLiteral("SELECT clienteID FROM articoli WHERE clienteID=") + sqlValore(chiave),
             tr("Non posso cancellare il cliente poichè\nsono presenti, in magazzino, articoli da lui acquistati.")}};
}

void NVGrigliaCli::delClienti()
{
    const QString chiave =
        chiaveDaCancellare(tr("Nessun cliente selezionato."), tr("Vuoi veramente cancellare il cliente?"));
    // An empty key means there is nothing to delete. Any outcome other than Nessuno stops here
    // too, so the deletion goes on only when the absence of references is established.
    if (chiave.isEmpty() || cercaRiferimenti(riferimenti(chiave)) != Esito::Nessuno)
        return;
    if (!lockLiberi({QStringLiteral(".fatture"), QStringLiteral(".venditacassa")})) {
        NVModale::mostra(msgAvviso, tr("Un'altro utente sta occupando questo cliente,\n"
                                       "non posso cancellare il cliente adesso. Riprova più tardi."));
        return;
    }
    eliminaCliente(chiave);
    // Runs whatever the outcome of the delete, so the list also catches up with a customer already
    // removed elsewhere.
    visClienti();
}

// The delete itself repeats the reference checks, so an invoice or a sale
// recorded by another workstation after the checks still keeps the customer.
QString NVGrigliaCli::istruzioneCancellazione(const QString& chiave)
{
    const QString k = sqlValore(chiave);
    return QStringLiteral("DELETE FROM clienti WHERE clienteID=") + k +
           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM fatture WHERE clienteID=") + k +
           QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM articoli WHERE clienteID=") + k + QLatin1Char(')');
}

void NVGrigliaCli::eliminaCliente(const QString& chiave)
{
    if (!sql->esegui(istruzioneCancellazione(chiave)))
        return;
    // No deleted row has two possible causes: a reference recorded since the first check, or a
    // customer already gone. Repeating the reference queries tells them apart, and only when they
    // find nothing is the customer reported as nonexistent.
    if (sql->getRighe() > 0)
        NVModale::mostra(msgInfo, tr("Cliente cancellato!"));
    else if (cercaRiferimenti(riferimenti(chiave)) == Esito::Nessuno)
        NVModale::mostra(msgInfo, tr("Cliente inesistente!"));
}
