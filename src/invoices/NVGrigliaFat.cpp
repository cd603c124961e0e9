/*
 * Lists the saved invoices that match the search fields and deletes the newest one. A search
 * reloads the customers, checks the typed number, builds one SELECT from the filled fields and
 * turns each answer row into the table's columns. A deletion uses a separate connection: it takes
 * the section first, then runs a transaction that checks the key and deletes, and it disconnects
 * before the outcome is shown. After a success the search runs again, so the table follows the
 * database.
 */
#include "NVGrigliaFat.h"

#include "NVEscape.h"
#include "NVModale.h"
#include "NVNumero.h"
#include "NVPezzi.h"
#include "NVTabella.h"
#include "NVTransazione.h"
#include "NVsql.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

NVGrigliaFat::NVGrigliaFat(QWidget* parent) : NVGriglia(parent, tr("Ricerca Fattura "), tr("la fattura selezionata"))
{
    sqlLock = new NVsql(this);
    sqlLock->setObjectName(QStringLiteral("sqlLock"));
    msgErrore = NVModale::creaErrore(this);
    auto* intestatario = new QLabel(tr("Intestatario"), gruppoRicerca);
    intestatario->setGeometry(6, 15, 80, 24);
    comboClienti = new QComboBox(gruppoRicerca);
    comboClienti->setObjectName(QStringLiteral("comboClienti"));
    comboClienti->setGeometry(85, 15, 240, 24);
    editNumero = campoRicerca("editNumero", tr("Numero"), 332, 15, 377, 70, 32767);
    editTipologia = campoRicerca("editTipologia", tr("Tipologia merce"), 452, 15, 535, 160, 255);
    editScontrino = campoRicerca("editScontrino", tr("Scontrino num."), 6, 45, 85, 240, 255);
    // The column order must match the list that visFatture builds for each row. The date has to
    // stay in column 2, since the next statement sets its format by index.
    configuraTabella({QStringLiteral("ID"), QStringLiteral("Numero"), QStringLiteral("Del"),
                      QStringLiteral("Intestatario"), QStringLiteral("Tipologia merce"),
                      QStringLiteral("Scontrino numero"), QStringLiteral("Note")},
                     {20, 70, 90, 240, 180, 160, 250});
    NVTabella::adatta(tabella, {{2, NVTabella::date(QStringLiteral("dd-MMM-yyyy"))}});
    // activated is emitted for the user's choice alone, not when code refills the combo, so the
    // reload inside visFatture does not start another search.
    connect(comboClienti, &QComboBox::activated, this, qOverload<int>(&NVGrigliaFat::visFatture));
}

void NVGrigliaFat::ridimensiona(int w, int h)
{
    NVGriglia::ridimensiona(w, h);
    pulsanteStampa->setGeometry(704, h - 163, 96, 48);
}

bool NVGrigliaFat::caricaClienti(const QString& id)
{
    return caricaScelta(comboClienti, tr("TUTTI I CLIENTI"),
                        QStringLiteral("SELECT clienteID,nome FROM clienti ORDER BY nome"), id);
}

QString NVGrigliaFat::istruzioneRicerca() const
{
    QStringList condizioni;
    const QString cliente = comboClienti->currentData().toString();
    // The entry "0" means every customer and adds no condition.
    if (cliente != QLatin1String("0"))
        condizioni << QStringLiteral("fatture.clienteID=") + sqlValore(cliente);
    if (!editNumero->text().isEmpty())
        condizioni << QStringLiteral("numero=") + sqlValore(editNumero->text());
    if (!editTipologia->text().isEmpty())
        condizioni << QStringLiteral("tipologia LIKE '%") + escapeLike(editTipologia->text()) + QStringLiteral("%'");
    if (!editScontrino->text().isEmpty())
        condizioni << QStringLiteral("scontrino LIKE '%") + escapeLike(editScontrino->text()) + QStringLiteral("%'");
    // The join is added whatever the filters, so WHERE is never empty and each invoice meets its
    // own customer alone; one without a matching customer is not listed. Customer 7 with goods
    // type "seta" gives fatture.clienteID='7' AND tipologia LIKE '%seta%' AND
    // fatture.clienteID=clienti.clienteID.
    condizioni << QStringLiteral("fatture.clienteID=clienti.clienteID");
    return QStringLiteral("SELECT fatture.fatturaID,fatture.clienteID,fatture.tipologia,fatture.data_fattura,"
                          "fatture.scontrino,fatture.note,fatture.numero,clienti.nome FROM fatture,clienti WHERE ") +
           condizioni.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY fatture.fatturaID DESC");
}

void NVGrigliaFat::visFatture()
{
    // The chosen key is read before the combo is refilled and handed back, so that the reload can
    // keep the user's choice.
    caricaClienti(comboClienti->currentData().toString());
    // The number is searched as typed: a text that is no invoice number is
    // refused, never read as another number.
    if (!editNumero->text().isEmpty() && !NVNumero::leggi(editNumero->text(), 0, 1, 1999999999)) {
        // The rows of the previous search go away, so they cannot pass for the result of the
        // refused number.
        tabella->setRowCount(0);
        NVModale::mostra(msgAvviso, NVNumero::messaggioIntero(tr("Numero fattura"), 1, 1999999999));
        return;
    }
    elenca(
        istruzioneRicerca(),
        [](const NVRisultato& r) {
            // The indexes follow the SELECT in istruzioneRicerca, not the table: 6 is the number,
            // 7 the customer's name, and 1, the customer's key, is not shown. A date that cannot
            // be read leaves its cell empty.
            const QDate data = QDate::fromString(r.campo(3), QStringLiteral("yyyy-MM-dd"));
            return QStringList{r.campo(0),
                               r.campo(6),
                               data.isValid() ? QLocale().toString(data, QStringLiteral("dd-MMM-yyyy")) : QString(),
                               r.campo(7),
                               r.campo(2),
                               r.campo(4),
                               r.campo(5)};
        },
        tr("Nessuna fattura trovata!"));
}

void NVGrigliaFat::visFatture(int indice)
{
    Q_UNUSED(indice)
    visFatture();
}

// "Azzera": every customer again, the filters empty, the full list.
void NVGrigliaFat::resRicerca()
{
    caricaClienti(QStringLiteral("0"));
    NVGriglia::resRicerca();
}

// Under ".fatture" no invoice form is open anywhere; the newest key is
// checked again inside the transaction that unlinks the pieces and removes
// the extra rows and the invoice, so either all of it happens or nothing.
void NVGrigliaFat::delFatture()
{
    const QString chiave =
        chiaveDaCancellare(tr("Nessuna fattura selezionata."), tr("Vuoi veramente cancellare la fattura?"));
    if (chiave.isEmpty() || !sqlLock->connetti())
        return;
    if (!sqlLock->prendiSezione(QStringLiteral(".fatture"))) {
        // Asked before disconnetti, while the connection still stands as the refused request left
        // it.
        const bool occupata = sqlLock->isErrore(0);
        sqlLock->disconnetti();
        if (occupata)
            NVModale::mostra(msgAvviso, tr("La sezione fatture è occupata da un'altro utente.\nRiprova più tardi."));
        return;
    }
    QString errore;
    const Esito esito = elimina(chiave, &errore);
    sqlLock->disconnetti();
    if (esito == Esito::Errore) {
        NVModale::mostra(msgErrore, errore);
    } else if (esito == Esito::NonUltima) {
        NVModale::mostra(msgAvviso, tr("Non posso cancellare la fattura\npoichè posso cancellare solo l'ultima "
                                       "inserita."));
    } else {
        NVModale::mostra(msgInfo, tr("Fattura eliminata ed articoli\nad essa associati ripristinati!"));
        visFatture();
    }
}

NVGrigliaFat::Esito NVGrigliaFat::elimina(const QString& chiave, QString* errore)
{
    NVTransazione t(sqlLock, QStringLiteral("LOCK TABLES fatture WRITE, fatture_elementi_extra WRITE, articoli WRITE"));
    NVRisultato ultima = t.query(QStringLiteral("SELECT MAX(fatturaID) FROM fatture"));
    // With no invoices MAX gives NULL, which cannot match the non-empty key, so nothing is
    // deleted.
    const bool eUltima = t.ok() && ultima.primoCampo() == chiave;
    if (eUltima) {
        t.esegui(NVPezzi::cancellaFattura(chiave));
        t.esegui(QStringLiteral("DELETE FROM fatture_elementi_extra WHERE fatturaID=") + sqlValore(chiave));
        t.eseguiUna(QStringLiteral("DELETE FROM fatture WHERE fatturaID=") + sqlValore(chiave),
                    tr("Fattura inesistente!"));
    }
    // Tested before eUltima, which is also false when the SELECT fails: a database error must not
    // be reported as "not the newest".
    if (!t.chiudi()) {
        *errore = t.getErrore();
        return Esito::Errore;
    }
    return eUltima ? Esito::Fatta : Esito::NonUltima;
}
