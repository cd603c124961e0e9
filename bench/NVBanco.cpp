/*
 * Carries out sales and invoice saves on the real window at slots of the wall clock, and records
 * how long each took and what box refused it. A single-shot timer leads to one action, which sets
 * the next timer when it is done. The dialog handler and the running action share ultimoErrore:
 * the action clears it, the handler fills it, and the action stores it with its time. The handler
 * must therefore be installed before the counter starts. The recorded actions are summed up
 * afterwards by kind and stretch of time.
 */
#include "NVBanco.h"

#include "NVBench.h"
#include "NVConnessione.h"
#include "NVDialogScarica.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVScarico.h"

#include <QAction>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr qint64 passo = 100; // ms between two slots

// The text of the last box that said an action did not go through.
QString ultimoErrore;

// What happened to one kind of action in a stretch of time.
struct Conto {
    // Counts the failed actions too, so the mean and the longest time cover them as well.
    int fatte = 0;
    int fallite = 0;
    double massimo = 0;
    double totale = 0;
    std::map<QString, int> messaggi;

    double media() const { return fatte > 0 ? totale / fatte : 0; }

    void aggiungi(const NVBanco::Azione& a)
    {
        ++fatte;
        massimo = std::max(massimo, a.ms);
        totale += a.ms;
        if (a.errore.isEmpty())
            return;
        ++fallite;
        // Line breaks become spaces so that each message prints on one line; equal texts share one
        // count.
        ++messaggi[QString(a.errore).replace(QLatin1Char('\n'), QLatin1Char(' '))];
    }
};

void stampaMessaggi(const Conto& c)
{
    for (const auto& [testo, volte] : c.messaggi)
        std::printf("      %dx \"%s\"\n", volte, qPrintable(testo));
}

} // namespace

// The invoice form is looked up by object name among the window's children, so the window must be
// built before the counter and outlive it.
NVBanco::NVBanco(NVFinestra& finestra, const QStringList& pezzi, int fase)
    : finestra(finestra), fattura(finestra.findChild<NVFattura*>(QStringLiteral("moduloFattura"))), restanti(pezzi),
      fase(fase)
{
}

void NVBanco::avvia()
{
    attivo = true;
    prossima();
}

void NVBanco::ferma()
{
    // The pending timer still fires, but agisci then returns without setting another.
    attivo = false;
}

// Waits for the next slot of this workstation.
void NVBanco::prossima()
{
    const qint64 ora = QDateTime::currentMSecsSinceEpoch();
    // Numbers the first slot after now: with `fase` 50 and the clock at 1030, (1030 - 50) / 100 +
    // 1 = 10, which falls at 1050, a wait of 20 ms. Exactly on a slot the wait is a full 100 ms.
    turno = (ora - fase) / passo + 1;
    QTimer::singleShot(static_cast<int>(turno * passo + fase - ora), Qt::PreciseTimer, this, &NVBanco::agisci);
}

void NVBanco::agisci()
{
    // Running out of pieces ends the invoices as well, since no further timer is set.
    if (!attivo || restanti.isEmpty())
        return;
    Azione a;
    a.inizio = QDateTime::currentMSecsSinceEpoch();
    // The slot number comes from the clock, so two processes agree on it without talking. Slot 11
    // is an invoice with `fase` 0 and a sale with `fase` 50. An action begun at 1100 that takes
    // 130 ms is followed by slot 13, the same kind again.
    a.fattura = (turno + fase / 50) % 2 == 1;
    ultimoErrore.clear();
    QElapsedTimer t;
    t.start();
    if (a.fattura) {
        // Without this text a save that failed silently would leave errore empty and count as
        // done.
        if (!salvaFattura() && ultimoErrore.isEmpty())
            ultimoErrore = QStringLiteral("(the invoice was not saved, and no box said why)");
    } else {
        // The piece leaves the list before the outcome is known, so a failed sale is not tried
        // again with it.
        finestra.getNVScaricoP()->scaricaMerce(restanti.takeFirst(), true);
    }
    a.ms = NVBench::ms(t);
    a.errore = ultimoErrore;
    fatte.push_back(a);
    prossima();
}

// A new invoice with one custom row, saved; the section is given back at
// once, for the other workstations.
bool NVBanco::salvaFattura()
{
    finestra.addFattura();
    bool salvata = false;
    // isVisibleTo asks whether the form would show if the window did, so the test also works while
    // the window itself is hidden.
    if (ultimoErrore.isEmpty() && fattura->isVisibleTo(&finestra)) {
        // The cells filled next are in row 0, which must exist once this action has run.
        fattura->azioneRigheExtra->trigger();
        QTableWidget* righe = fattura->tabellaRighe;
        righe->item(0, 2)->setText(QStringLiteral("Riparazione"));
        righe->item(0, 4)->setText(QStringLiteral("12"));
        righe->item(0, 5)->setText(QStringLiteral("22"));
        salvata = fattura->addFattura();
    }
    finestra.menuPrincipale();
    return salvata && ultimoErrore.isEmpty();
}

bool NVBanco::prepara(const NVImpostazioni& imp)
{
    // INSERT IGNORE leaves rows with existing keys alone, so this can be run again on the same
    // database. The seq_1_to_N tables come from MariaDB's Sequence engine.
    NVConnessione conn;
    return conn.apri(imp) &&
           conn.invia("INSERT IGNORE INTO fornitori (fornitoreID, nome) SELECT seq, CONCAT('Fornitore ', seq) "
                      "FROM seq_1_to_50") &&
           conn.invia("INSERT IGNORE INTO clienti (clienteID, nome) SELECT seq, CONCAT('Cliente ', seq) "
                      "FROM seq_1_to_700") &&
           conn.invia("INSERT IGNORE INTO fatture (anno, numero) VALUES (YEAR(CURDATE()), 1)");
}

void NVBanco::rispondiAiDialoghi()
{
    NVModale::impostaGestore([](QDialog* d) {
        if (qobject_cast<NVDialogScarica*>(d))
            return int(QDialog::Accepted);
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            // A box that offers Yes counts as a question, and its text is not recorded as an
            // error.
            if (box->standardButtons() & QMessageBox::Yes)
                return int(QMessageBox::Yes);
            const QString testo = box->text();
            // Confirmations are known by their exact text: if the program's wording changes, these
            // two must follow, or every success counts as a failure.
            if (testo != QLatin1String("Articolo scaricato!") && testo != QLatin1String("Nuova fattura inserita"))
                ultimoErrore = testo;
        }
        return int(QMessageBox::Ok);
    });
}

QStringList NVBanco::pezzi(const NVImpostazioni& imp, int quanti, int resto)
{
    QStringList chiavi;
    MYSQL* m = NVBench::apri(imp);
    const QByteArray istruzione = "SELECT articoloID FROM articoli WHERE stato=0 AND bolla=0 AND bollaID=0 AND "
                                  "fatturaID=0 AND articoloID % 2 = " +
                                  QByteArray::number(resto) + " ORDER BY articoloID DESC LIMIT " +
                                  QByteArray::number(quanti);
    // A failed query gives an empty list, with which a counter stops at its first slot.
    if (mysql_real_query(m, istruzione.constData(), static_cast<unsigned long>(istruzione.size())) == 0) {
        MYSQL_RES* r = mysql_store_result(m);
        while (MYSQL_ROW riga = r ? mysql_fetch_row(r) : nullptr)
            chiavi << QString::fromLatin1(riga[0]);
        mysql_free_result(r);
    }
    mysql_close(m);
    return chiavi;
}

void NVBanco::stampa(const char* chi, const std::vector<Azione>& azioni, qint64 da, qint64 a)
{
    // An action belongs to the stretch in which it began, with its whole duration, even if it
    // ended after `a`.
    Conto vendite;
    Conto fatture;
    for (const Azione& azione : azioni)
        if (azione.inizio >= da && azione.inizio < a)
            (azione.fattura ? fatture : vendite).aggiungi(azione);
    // Each kind has every second slot, so one is due every 200 ms: a stretch of 10,000 ms gives 50
    // of each.
    std::printf(
        "    %s: %d sales (%d failed, mean %.0f ms, longest %.0f ms), %d invoice saves (%d failed, mean %.0f ms, "
        "longest %.0f ms); %lld of each due\n",
        chi, vendite.fatte, vendite.fallite, vendite.media(), vendite.massimo, fatture.fatte, fatture.fallite,
        fatture.media(), fatture.massimo, (a - da) / (2 * passo));
    stampaMessaggi(vendite);
    stampaMessaggi(fatture);
}
