#include "FintoModale.h"
#include "NVAzienda.h"
#include "NVBolla.h"
#include "NVCliente.h"
#include "NVConnessione.h"
#include "NVDialogBCode.h"
#include "NVDialogBolla.h"
#include "NVDialogFattura.h"
#include "NVDialogIndirReso.h"
#include "NVEsito.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVFornitore.h"
#include "NVGrigliaBol.h"
#include "NVGrigliaCli.h"
#include "NVGrigliaFat.h"
#include "NVGrigliaSca.h"
#include "NVPostazione.h"
#include "NVProxy.h"
#include "NVRiserva.h"
#include "NVScadenza.h"
#include "NVScrittura.h"
#include "NVServerPrivato.h"
#include "NVServizio.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <utility>

// A write whose answer never comes back: the sale's UPDATE, the COMMIT of a
// new deadline, invoice, customer or return address or of the company's
// first save, a deadline edit's one-shot UPDATE. The
// user is told what the server did, at once when it answers, else that it is
// not known yet; a retry finds the earlier write and never writes twice. An
// edited document that another workstation saved meanwhile is not
// overwritten.

namespace {

const QDateTime ora(QDate(2026, 12, 14), QTime(10, 0, 0));

enum Azione { Vendita, NuovaScadenza, ModificaScadenza, NuovaFattura, NuovoCliente, NuovoIndirizzo, PrimaAzienda };
// The answer alone is lost; the link goes silent as the statement passes;
// the server stops as it passes.
enum Guasto { RispostaPersa, Silenzio, Arresto };

struct Caso {
    const char* frammento;
    QByteArray conteggio;  // rows the action writes: 0 before, 1 once written
    QByteArray registrato; // those of them whose token is in the table of records
    QString ripreso;       // what a retry reads that found it written
    QString ignoto;
};

const QString nota = "\nIl salvataggio precedente, rimasto senza risposta, era già avvenuto: non è stato ripetuto.";
const QString ignoto = "Il server del database ha ricevuto il salvataggio ma non ha risposto: non si sa ancora se è "
                       "stato eseguito.\nQuando il server risponde di nuovo, salva ancora: il programma controlla se "
                       "il salvataggio precedente è avvenuto e in quel caso non lo ripete.";
const QString venditaIgnota = "Il server del database ha ricevuto la vendita ma non ha risposto: non si sa ancora se "
                              "l'articolo è stato scaricato.\nQuando il server risponde di nuovo, cerca l'articolo "
                              "in magazzino o ripeti la vendita: se era già stato scaricato non verrà scaricato di "
                              "nuovo.";

Caso caso(Azione a)
{
    switch (a) {
    case Vendita:
        return {"UPDATE articoli SET clienteID", "SELECT COUNT(*) FROM articoli WHERE articoloID=1 AND stato='1'",
                "SELECT COUNT(*) FROM articoli a JOIN esiti e ON e.gettone=a.esito WHERE a.articoloID=1 AND "
                "a.stato='1'",
                "L'articolo è stato scaricato dalla vendita precedente di questa postazione, rimasta senza "
                "risposta.\nNon viene scaricato di nuovo.",
                venditaIgnota};
    case NuovaScadenza:
        return {"COMMIT", "SELECT COUNT(*) FROM scadenze WHERE descrizione='Affitto'",
                "SELECT COUNT(*) FROM scadenze s JOIN esiti e ON e.gettone=s.esito WHERE s.descrizione='Affitto'",
                "La scadenza «Affitto» del 14/12/2026 era già stata inserita." + nota, ignoto};
    case ModificaScadenza:
        return {"UPDATE scadenze", "SELECT COUNT(*) FROM scadenze WHERE descrizione='Affitto di marzo'",
                "SELECT COUNT(*) FROM scadenze s JOIN esiti e ON e.gettone=s.esito WHERE s.descrizione='Affitto di "
                "marzo'",
                "Scadenza modificata e salvata!" + nota, ignoto};
    case NuovaFattura:
        return {"COMMIT", "SELECT COUNT(*)-1 FROM fatture",
                "SELECT COUNT(*) FROM fatture f JOIN esiti_blocchi e ON e.gettone=f.esito",
                "La fattura n. 6 del 14/12/2026 era già stata inserita." + nota, ignoto};
    case NuovoCliente:
        return {"COMMIT", "SELECT COUNT(*) FROM clienti WHERE nome='Bianchi'",
                "SELECT COUNT(*) FROM clienti c JOIN esiti e ON e.gettone=c.esito WHERE c.nome='Bianchi'",
                "Il cliente «Bianchi» era già stato inserito." + nota, ignoto};
    case NuovoIndirizzo:
        return {"COMMIT", "SELECT COUNT(*) FROM indirizzi_reso WHERE indirizzo='Via Po 1'",
                "SELECT COUNT(*) FROM indirizzi_reso r JOIN esiti e ON e.gettone=r.esito AND e.chiave=r.indir_resoID "
                "WHERE r.indirizzo='Via Po 1'",
                "L'indirizzo per il reso «Via Po 1» era già stato inserito." + nota, ignoto};
    case PrimaAzienda:
        return {"COMMIT", "SELECT COUNT(*) FROM aziende",
                "SELECT COUNT(*) FROM aziende a JOIN esiti e ON e.gettone=a.esito AND e.chiave='1' WHERE "
                "a.aziendaID=1",
                "L'azienda «Calzature Bianchi» era già stata inserita." + nota +
                    "\nAdesso è possibile usare il programma.",
                ignoto};
    }
    return {};
}

struct Postazione : NVPostazione {
    NVScadenza* scadenza = finestra.findChild<NVScadenza*>("moduloScadenza");
    NVCliente* cliente = finestra.findChild<NVCliente*>("moduloCliente");
    NVFornitore* fornitore = finestra.findChild<NVFornitore*>("moduloFornitore");
    NVServizio* servizio = finestra.findChild<NVServizio*>("moduloServizio");
    NVGrigliaSca* grigliaSca = finestra.findChild<NVGrigliaSca*>("grigliaSca");
    NVGrigliaCli* grigliaCli = finestra.findChild<NVGrigliaCli*>("grigliaCli");

    using NVPostazione::NVPostazione;

    void nuovaScadenza()
    {
        finestra.addScadenza();
        NVTest::campo(scadenza, "campoDescrizione")->setText("Affitto");
        NVTest::campo(scadenza, "campoSomma")->setText("500");
    }

    // Deadline 1, stored, open on its form.
    void apriScadenza()
    {
        nuovaScadenza();
        NVTest::clicca(scadenza, "pulsante");
        finestra.visScadenze();
        NVTest::vaiACella(grigliaSca->tabella, "1", 1);
        finestra.editScadenza();
        QVERIFY(scadenza->isVisible());
    }

    void prepara(Azione a)
    {
        switch (a) {
        case Vendita:
            break;
        case NuovaScadenza:
            nuovaScadenza();
            break;
        case ModificaScadenza:
            apriScadenza();
            NVTest::campo(scadenza, "campoDescrizione")->setText("Affitto di marzo");
            break;
        case NuovaFattura:
            preparaFattura();
            break;
        case NuovoCliente:
            finestra.addCliente();
            NVTest::campo(cliente, "campoNome")->setText("Bianchi");
            NVTest::campo(cliente, "campoPiva")->setText("12345678901");
            break;
        case NuovoIndirizzo:
            preparaIndirizzo("", "Via Po 1");
            break;
        case PrimaAzienda:
            preparaAzienda("Calzature Bianchi");
            break;
        }
    }

    // The action; `dialogo`: the sale reaches its dialog.
    void esegui(Azione a, bool dialogo)
    {
        switch (a) {
        case Vendita:
            modale.rispondi([](QDialog* d) {
                qobject_cast<NVDialogBCode*>(d)->setCodice("1");
                return int(QDialog::Accepted);
            });
            if (dialogo)
                modale.rispondi(QDialog::Accepted);
            finestra.cassaRapida();
            break;
        case NuovaScadenza:
        case ModificaScadenza:
            NVTest::clicca(scadenza, "pulsante");
            break;
        case NuovaFattura:
            modale.rispondi(QMessageBox::Yes);
            fattura->pulsante->click();
            break;
        case NuovoCliente:
            cliente->pulsante->click();
            break;
        case NuovoIndirizzo:
            indirizzo->pulsante->click();
            break;
        case PrimaAzienda:
            azienda->pulsante->click();
            break;
        }
    }
};

// The box that showed `testo`, of no title and no icon when none did.
FintoModale::Box boxDi(const FintoModale& modale, const QString& testo)
{
    for (const FintoModale::Box& b : modale.visti())
        if (b.testo == testo)
            return b;
    return {};
}

// A record typed on a form cleared for a new one: the first, whose save's
// answer is lost, and the second, typed after it (the company, a single
// row, has none).
enum Modulo {
    ModuloScadenza,
    ModuloCliente,
    ModuloFornitore,
    ModuloServizio,
    ModuloFattura,
    ModuloBolla,
    ModuloAzienda,
    ModuloIndirizzo
};

struct Altro {
    QByteArray conteggio; // the rows of the first record and of the second, "a|b"
    QString salvato;      // what the user is told of the first once settled
    QString inserito;     // and of the second's save
    QString cancellato;   // what he is told of the first, its row deleted before it is settled (no document)
};

Altro altro(Modulo m)
{
    switch (m) {
    case ModuloScadenza:
        return {"SELECT SUM(descrizione='Bolletta luce'), SUM(descrizione='Assicurazione negozio') FROM scadenze",
                "La scadenza «Bolletta luce» del 14/12/2026 risulta salvata.", "Nuova scadenza inserita",
                "La scadenza «Bolletta luce» del 14/12/2026 risulta salvata, ma poi è stata cancellata.\nSe serve "
                "ancora, va inserita di nuovo."};
    case ModuloCliente:
        return {"SELECT SUM(nome='Bianchi'), SUM(nome='Neri') FROM clienti", "Il cliente «Bianchi» risulta salvato.",
                "Nuovo cliente inserito",
                "Il cliente «Bianchi» risulta salvato, ma poi è stato cancellato.\nSe serve ancora, va inserito di "
                "nuovo."};
    case ModuloFornitore:
        return {"SELECT SUM(nome='Gialli'), SUM(nome='Blu') FROM fornitori", "Il fornitore «Gialli» risulta salvato.",
                "Nuovo fornitore inserito",
                "Il fornitore «Gialli» risulta salvato, ma poi è stato cancellato.\nSe serve ancora, va inserito di "
                "nuovo."};
    case ModuloServizio:
        return {"SELECT SUM(articolo='R1'), SUM(articolo='R2') FROM servizi", "Il servizio «R1» risulta salvato.",
                "Nuovo servizio inserito",
                "Il servizio «R1» risulta salvato, ma poi è stato cancellato.\nSe serve ancora, va inserito di "
                "nuovo."};
    case ModuloFattura:
        return {"SELECT SUM(numero=6), SUM(numero=7) FROM fatture", "La fattura n. 6 del 14/12/2026 risulta salvata.",
                "Nuova fattura inserita", QString()};
    case ModuloBolla:
        return {"SELECT SUM(numero=5), SUM(numero=6) FROM bolle", "Il D.D.T. n. 5 del 14/12/2026 risulta salvato.",
                "Nuovo D.D.T. inserito", QString()};
    case ModuloIndirizzo:
        return {"SELECT SUM(indirizzo='Via Po 1'), SUM(indirizzo='Via Roma 2') FROM indirizzi_reso",
                "L'indirizzo per il reso «Magazzino» risulta salvato.", "Indirizzo per il reso inserito",
                "L'indirizzo per il reso «Magazzino» risulta salvato, ma poi è stato cancellato.\nSe serve ancora, va "
                "inserito di nuovo."};
    case ModuloAzienda:
        break;
    }
    return {};
}

// The first record a form gets (Sportello::nuovo(m, 0)), as the user is
// told of it, and its rows.
struct Scheda {
    QString descrizione;
    bool femminile = false;
    QString inserito; // the form's message of a row it inserts, whole
    QByteArray conteggio;

    // Another workstation deletes it.
    QByteArray cancellazione() const { return "DELETE" + conteggio.mid(QByteArray("SELECT COUNT(*)").size()); }
};

// The shop's database reached through the proxy, the pieces' reservations
// of earlier tests forgotten; without the company when the test saves its
// first (a start that finds none asks for it).
bool apriNegozio(NVTestDb& db, const NVProxy& proxy, bool senzaAzienda = false)
{
    if (!db.negozioAttraverso(proxy.porta()) || (senzaAzienda && !db.esegui("DELETE FROM aziende")))
        return false;
    NVRiserva::svuota();
    return true;
}

Scheda scheda(Modulo m)
{
    switch (m) {
    case ModuloScadenza:
        return {"La scadenza «Bolletta luce» del 14/12/2026", true, "Nuova scadenza inserita",
                "SELECT COUNT(*) FROM scadenze WHERE descrizione='Bolletta luce'"};
    case ModuloCliente:
        return {"Il cliente «Bianchi»", false, "Nuovo cliente inserito",
                "SELECT COUNT(*) FROM clienti WHERE nome='Bianchi'"};
    case ModuloFornitore:
        return {"Il fornitore «Gialli»", false, "Nuovo fornitore inserito",
                "SELECT COUNT(*) FROM fornitori WHERE nome='Gialli'"};
    case ModuloServizio:
        return {"Il servizio «R1»", false, "Nuovo servizio inserito",
                "SELECT COUNT(*) FROM servizi WHERE articolo='R1'"};
    case ModuloFattura:
        return {"La fattura n. 6 del 14/12/2026", true, "Nuova fattura inserita",
                "SELECT COUNT(*) FROM fatture WHERE numero=6"};
    case ModuloBolla:
        return {"Il D.D.T. n. 5 del 14/12/2026", false, "Nuovo D.D.T. inserito",
                "SELECT COUNT(*) FROM bolle WHERE numero=5"};
    case ModuloAzienda:
        return {"L'azienda «Calzature Bianchi»", true,
                "I dati della tua azienda\nsono stati inseriti correttamente!\nAdesso è possibile usare il "
                "programma.",
                "SELECT COUNT(*) FROM aziende"};
    case ModuloIndirizzo:
        break;
    }
    return {"L'indirizzo per il reso «Magazzino»", false, "Indirizzo per il reso inserito",
            "SELECT COUNT(*) FROM indirizzi_reso WHERE indirizzo='Via Po 1'"};
}

// "salvata" or "salvato", "inserita" or "inserito"…, as the record wants.
QString concorda(const Scheda& s, const QString& testo)
{
    static const QRegularExpression femminile("\\b(stat|salvat|inserit|cancellat)a\\b");
    return s.femminile ? testo : QString(testo).replace(femminile, "\\1o");
}

QString salvata(const Scheda& s)
{
    return s.descrizione + concorda(s, " risulta salvata.");
}

QString nonSalvata(const Scheda& s)
{
    return s.descrizione + concorda(s, " non risulta salvata") +
           ": il salvataggio rimasto senza risposta non è avvenuto e nulla è stato scritto.\nSe servono, i suoi dati "
           "vanno inseriti di nuovo.";
}

QString ancoraIgnota(const Scheda& s)
{
    return s.descrizione + concorda(s, ": non si sa ancora se è stata salvata") +
           ", il server non ha ancora risposto.\nIl programma lo controlla di nuovo alla prossima operazione di "
           "questo modulo.";
}

// Found inserted by the earlier save, whose answer was lost.
QString giaInserita(const Scheda& s)
{
    return s.descrizione + concorda(s, " era già stata inserita.");
}

// Inserted now, its earlier row, written by the save whose answer was
// lost, having been deleted before the user was told: who deleted it is not
// known, so the box does not say.
QString reinserita(const Scheda& s)
{
    return s.inserito + concorda(s, "\nIl salvataggio precedente, rimasto senza risposta, era avvenuto, ma poi è "
                                    "stata cancellata: ora è stata inserita di nuovo.");
}

// The texts of the message boxes shown, the dialogs left out.
QStringList messaggi(const FintoModale& modale)
{
    QStringList testi;
    for (const FintoModale::Box& b : modale.visti())
        if (!b.testo.isEmpty())
            testi << b.testo;
    return testi;
}

struct Sportello : Postazione {
    using Postazione::Postazione;

    // A new record on the form, the first (0) or the second (1).
    void nuovo(Modulo m, int quale)
    {
        const bool primo = quale == 0;
        switch (m) {
        case ModuloScadenza:
        case ModuloCliente:
        case ModuloFornitore:
        case ModuloServizio:
            apri(m);
            compila(m, quale);
            break;
        case ModuloFattura:
            preparaFattura();
            break;
        case ModuloBolla:
            finestra.addBolla();
            bolla->comboFornitori->setCurrentIndex(0);
            NVTest::prendiPezzi<NVDialogBolla>(modale, bolla->pulsanteAggiungi, {primo ? "3" : "1"});
            bolla->editCausale->setText("Reso");
            bolla->editAspetto->setText("Scatola");
            bolla->editColli->setText("1");
            break;
        case ModuloIndirizzo:
            // Clearing the dialog for the second tells what became of the
            // first, in a box of its own, before the dialog opens.
            if (!primo)
                modale.rispondi(QMessageBox::Ok);
            preparaIndirizzo(primo ? "Magazzino" : "", primo ? "Via Po 1" : "Via Roma 2");
            break;
        case ModuloAzienda:
            preparaAzienda("Calzature Bianchi");
            break;
        }
    }

    // The form cleared for a new record by its command (the return
    // address's dialog opened from its supplier's form and closed).
    void apri(Modulo m)
    {
        switch (m) {
        case ModuloScadenza:
            finestra.addScadenza();
            break;
        case ModuloCliente:
            finestra.addCliente();
            break;
        case ModuloFornitore:
            finestra.addFornitore();
            break;
        case ModuloServizio:
            finestra.addServizio();
            break;
        case ModuloFattura:
            finestra.addFattura();
            break;
        case ModuloBolla:
            finestra.addBolla();
            break;
        case ModuloIndirizzo:
            modale.rispondi(QDialog::Rejected);
            NVTest::clicca(fornitore, "pulsanteAggiungiIndirizzo");
            break;
        case ModuloAzienda:
            break;
        }
    }

    // The first (0) or the second (1) record typed on its form, cleared
    // for it (a deadline, a customer, a supplier, a service, a return
    // address).
    void compila(Modulo m, int quale)
    {
        const bool primo = quale == 0;
        switch (m) {
        case ModuloScadenza:
            NVTest::campo(scadenza, "campoDescrizione")->setText(primo ? "Bolletta luce" : "Assicurazione negozio");
            NVTest::campo(scadenza, "campoSomma")->setText(primo ? "80" : "300");
            break;
        case ModuloCliente:
            NVTest::campo(cliente, "campoNome")->setText(primo ? "Bianchi" : "Neri");
            NVTest::campo(cliente, "campoPiva")->setText(primo ? "12345678901" : "12345678902");
            break;
        case ModuloFornitore:
            NVTest::campo(fornitore, "campoNome")->setText(primo ? "Gialli" : "Blu");
            NVTest::campo(fornitore, "campoPiva")->setText(primo ? "12345678903" : "12345678904");
            break;
        case ModuloServizio:
            NVTest::campo(servizio, "campoArticolo")->setText(primo ? "R1" : "R2");
            NVTest::campo(servizio, "campoDescrizione")->setText(primo ? "Risuolatura" : "Lucidatura");
            NVTest::campo(servizio, "campoPrezzo")->setText("10");
            NVTest::campo(servizio, "campoIva")->setText("22");
            break;
        case ModuloIndirizzo:
            NVTest::campo(indirizzo, "campoNome")->setText(primo ? "Magazzino" : "");
            NVTest::campo(indirizzo, "campoIndirizzo")->setText(primo ? "Via Po 1" : "Via Roma 2");
            break;
        case ModuloFattura:
        case ModuloBolla:
        case ModuloAzienda:
            break;
        }
    }

    // The first new record on the form, saved while the answer to its
    // COMMIT is lost on the way back.
    void salvaSenzaRisposta(Modulo m, NVProxy& proxy)
    {
        nuovo(m, 0);
        proxy.perdiRisposta("COMMIT");
        modale.svuota();
        modale.attendiErrore();
        salva(m);
    }

    // The field of a record opened for an edit on its form (the record 1 of
    // the shop), and the column of its table that the field writes.
    struct Modifica {
        QLineEdit* campo = nullptr;
        QByteArray tabella = "scadenze";
        QByteArray colonna = "descrizione";
        QByteArray chiave = "scadenzaID";
    };
    void apriInModifica(Modulo m, NVTestDb& db, Modifica& aperta)
    {
        switch (m) {
        case ModuloFattura: {
            finestra.visFatture();
            NVTest::vaiACella(finestra.findChild<NVGrigliaFat*>("grigliaFat")->tabella, "1", 1);
            finestra.editFattura();
            QVERIFY(fattura->isVisible());
            fattura->azioneRigheExtra->trigger();
            QTableWidget* righe = fattura->tabellaRighe;
            QCOMPARE(righe->rowCount(), 1);
            righe->item(0, 2)->setText("Riparazione");
            righe->item(0, 4)->setText("12");
            righe->item(0, 5)->setText("22");
            aperta = {fattura->findChild<QLineEdit*>("editNote"), "fatture", "note", "fatturaID"};
            break;
        }
        case ModuloCliente:
            cliente->setModo(1);
            cliente->setClienteID("1");
            QVERIFY(cliente->visCliente("1"));
            cliente->show();
            NVTest::campo(cliente, "campoPiva")->setText("12345678901");
            aperta = {NVTest::campo(cliente, "campoNome"), "clienti", "nome", "clienteID"};
            break;
        case ModuloServizio:
            QVERIFY(db.esegui("INSERT INTO servizi (servizioID, articolo, descrizione, prezzo, iva) VALUES "
                              "(1, 'R1', 'Risuolatura', 10, 22)"));
            servizio->setModo(1);
            servizio->setServizioID("1");
            QVERIFY(servizio->visServizio("1"));
            servizio->show();
            aperta = {NVTest::campo(servizio, "campoDescrizione"), "servizi", "descrizione", "servizioID"};
            break;
        case ModuloFornitore:
            fornitore->setModo(1);
            fornitore->setFornitoreID("1");
            QVERIFY(fornitore->visFornitore("1"));
            fornitore->show();
            NVTest::campo(fornitore, "campoPiva")->setText("12345678901");
            aperta = {NVTest::campo(fornitore, "campoNome"), "fornitori", "nome", "fornitoreID"};
            break;
        case ModuloAzienda:
            finestra.visAzienda();
            NVTest::campo(azienda, "campoPiva")->setText("12345678901");
            aperta = {NVTest::campo(azienda, "campoNome"), "aziende", "nome", "aziendaID"};
            break;
        case ModuloIndirizzo:
            QVERIFY(db.esegui("INSERT INTO indirizzi_reso (indir_resoID, fornitoreID, indirizzo) VALUES "
                              "(1, 1, 'Via Po 1')"));
            indirizzo->setModo(1);
            indirizzo->setFornitoreID("1");
            indirizzo->setIndirResoID("1");
            QVERIFY(indirizzo->visIndirReso("1"));
            indirizzo->show();
            aperta = {NVTest::campo(indirizzo, "campoIndirizzo"), "indirizzi_reso", "indirizzo", "indir_resoID"};
            break;
        default:
            apriScadenza();
            aperta.campo = NVTest::campo(scadenza, "campoDescrizione");
        }
    }

    // The customer `chiave` deleted from this workstation's customer list.
    void cancellaCliente(const QString& chiave)
    {
        finestra.visClienti();
        NVTest::scegliRiga(grigliaCli->tabella, chiave);
        modale.rispondi(QMessageBox::Yes);
        grigliaCli->pulsanteCancella->click();
    }

    // One field of the first record typed otherwise: the deadline's amount
    // (90), the service's description ("Risuolatura tacco"), the D.D.T.'s
    // reason ("Reso difettoso"), the town of the others ("Milano").
    void cambiaUnCampo(Modulo m)
    {
        switch (m) {
        case ModuloScadenza:
            NVTest::campo(scadenza, "campoSomma")->setText("90");
            break;
        case ModuloBolla:
            bolla->editCausale->setText("Reso difettoso");
            break;
        case ModuloServizio:
            NVTest::campo(servizio, "campoDescrizione")->setText("Risuolatura tacco");
            break;
        default: {
            QWidget* modulo = m == ModuloCliente     ? static_cast<QWidget*>(cliente)
                              : m == ModuloFornitore ? static_cast<QWidget*>(fornitore)
                              : m == ModuloAzienda   ? static_cast<QWidget*>(azienda)
                                                     : static_cast<QWidget*>(indirizzo);
            NVTest::campo(modulo, "campoCitta")->setText("Milano");
        }
        }
    }

    // What an address form or the D.D.T.'s shows: "mode|button|name|town|VAT
    // number", "mode|button|number|reason|pieces".
    QString mostrato(Modulo m) const
    {
        if (m == ModuloBolla)
            return QStringLiteral("%1|%2|%3|%4|%5")
                .arg(bolla->isModo(1))
                .arg(bolla->pulsante->text(), bolla->editNumero->text(), bolla->editCausale->text(),
                     NVTest::colonna(bolla->tabellaRighe, 0).join(','));
        if (m == ModuloCliente)
            return mostrato(cliente, cliente);
        return m == ModuloFornitore ? mostrato(fornitore, fornitore) : mostrato(azienda, azienda);
    }
    static QString mostrato(QWidget* modulo, const NVModuloIndirizzo* indirizzo)
    {
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(indirizzo->isModo(1))
            .arg(indirizzo->pulsante->text(), NVTest::campo(modulo, "campoNome")->text(),
                 NVTest::campo(modulo, "campoCitta")->text(), NVTest::campo(modulo, "campoPiva")->text());
    }

    void salva(Modulo m)
    {
        switch (m) {
        case ModuloScadenza:
            NVTest::clicca(scadenza, "pulsante");
            break;
        case ModuloCliente:
            cliente->pulsante->click();
            break;
        case ModuloFornitore:
            fornitore->pulsante->click();
            break;
        case ModuloServizio:
            servizio->pulsante->click();
            break;
        case ModuloFattura:
            modale.rispondi(QMessageBox::Yes);
            fattura->pulsante->click();
            break;
        case ModuloBolla:
            modale.rispondi(QMessageBox::Yes);
            bolla->pulsante->click();
            break;
        case ModuloAzienda:
            azienda->pulsante->click();
            break;
        case ModuloIndirizzo:
            indirizzo->pulsante->click();
            break;
        }
    }
};

// A record saved while the answer is lost (the write done or not), then
// corrected on its form and saved again.
enum Correzione {
    CorrettaNuovaScadenza,
    CorrettaScadenza,
    CorrettoNuovoCliente,
    CorrettoNuovoServizio,
    CorrettoNuovoIndirizzo,
    CorrettaPrimaAzienda,
    CorrettaNuovaFattura,
    FatturaPrezzoPoiPezzi,
    FatturaPezzoPoiPrezzo,
    CorrettoNuovoDdt,
    BollaCausalePoiPezzi,
    BollaPezzoPoiCausale
};

const QString notaCorretta = "\nIl salvataggio precedente, rimasto senza risposta, era già avvenuto: ora sono state "
                             "salvate anche le correzioni fatte dopo.";

struct Correttore : Sportello {
    NVTestDb& db;
    NVGrigliaFat* grigliaFat = finestra.findChild<NVGrigliaFat*>("grigliaFat");
    NVGrigliaBol* grigliaBol = finestra.findChild<NVGrigliaBol*>("grigliaBol");

    Correttore(FintoModale& m, NVTestDb& d) : Sportello(m), db(d) {}

    int rigaDi(const QString& descrizione) const { return NVTest::riga(fattura->tabellaRighe, descrizione, 2); }

    void prezzo(const QString& valore) { fattura->tabellaRighe->item(rigaDi("Riparazione"), 4)->setText(valore); }

    void togliPezzo(const QString& descrizione)
    {
        fattura->tabellaRighe->setCurrentCell(rigaDi(descrizione), 0);
        fattura->clearRiga();
    }

    // Invoice 1 as stored: piece 2 (Zaino) and the custom row at 12.
    void apriFattura()
    {
        QVERIFY(db.esegui("UPDATE articoli SET fatturaID=1, fatturato='1' WHERE articoloID=2"));
        QVERIFY(db.esegui("UPDATE articoli SET data_sr='2026-12-14' WHERE articoloID=4"));
        QVERIFY(db.esegui("INSERT INTO fatture_elementi_extra (fatturaID, clienteID, articolo, descrizione, prezzo, "
                          "iva) VALUES (1, 1, 'R', 'Riparazione', 12, 22)"));
        finestra.visFatture();
        NVTest::vaiACella(grigliaFat->tabella, "1", 1);
        finestra.editFattura();
        QVERIFY(fattura->isVisible());
        QCOMPARE(fattura->tabellaRighe->rowCount(), 2);
    }

    // D.D.T. 1 as stored: pieces 3 (Cintura) and 5 (Guanti) returned on it.
    void apriBolla()
    {
        QVERIFY(db.esegui("UPDATE articoli SET stato=2, bolla=1, bollaID=1, data_sr='2026-12-10' WHERE articoloID=3"));
        QVERIFY(
            db.esegui("INSERT INTO articoli (articoloID, fornitoreID, tipo_articoloID, codice, descrizione, misura, "
                      "prezzo, prezzo_pub, prezzo_lis, iva, stato, bolla, bollaID, data, data_sr, ts) VALUES (5, 1, "
                      "1, 'A5', 'Guanti', 'Q.tà', 5.00, 15.00, 15.00, 22, 2, 1, 1, '2026-12-14', '2026-12-10', 5)"));
        QVERIFY(db.esegui("UPDATE bolle SET aspetto='Scatola', colli=1 WHERE bollaID=1"));
        finestra.visBolle();
        NVTest::vaiACella(grigliaBol->tabella, "1", 1);
        finestra.editBolla();
        QVERIFY(bolla->isVisible());
        QCOMPARE(bolla->tabellaRighe->rowCount(), 2);
    }

    void togliDallaBolla(const QString& chiave)
    {
        const int riga = NVTest::riga(bolla->tabellaRighe, chiave, 0);
        QVERIFY(riga >= 0);
        bolla->tabellaRighe->setCurrentCell(riga, 0);
        bolla->pulsanteEscludi->click();
    }

    // The form as saved the first time.
    void primo(Correzione c)
    {
        switch (c) {
        case CorrettaNuovaScadenza:
            nuovaScadenza();
            break;
        case CorrettaScadenza:
            apriScadenza();
            NVTest::campo(scadenza, "campoDescrizione")->setText("Affitto di marzo");
            break;
        case CorrettoNuovoCliente:
            nuovo(ModuloCliente, 0);
            break;
        case CorrettoNuovoServizio:
            nuovo(ModuloServizio, 0);
            break;
        case CorrettoNuovoIndirizzo:
            nuovo(ModuloIndirizzo, 0);
            break;
        case CorrettaPrimaAzienda:
            nuovo(ModuloAzienda, 0);
            break;
        case CorrettaNuovaFattura:
            preparaFattura();
            break;
        case FatturaPrezzoPoiPezzi:
            apriFattura();
            prezzo("15");
            break;
        case FatturaPezzoPoiPrezzo:
            apriFattura();
            togliPezzo("Zaino");
            break;
        case CorrettoNuovoDdt:
            nuovo(ModuloBolla, 0);
            break;
        case BollaCausalePoiPezzi:
            apriBolla();
            bolla->editCausale->setText("Reso difettoso");
            break;
        case BollaPezzoPoiCausale:
            apriBolla();
            togliDallaBolla("3");
            break;
        }
    }

    // The corrections typed after the answer was lost.
    void corregge(Correzione c)
    {
        switch (c) {
        case CorrettaNuovaScadenza:
        case CorrettaScadenza:
            NVTest::campo(scadenza, "campoDescrizione")->setText("Affitto di aprile");
            NVTest::campo(scadenza, "campoSomma")->setText("50");
            break;
        case CorrettoNuovoCliente:
            NVTest::campo(cliente, "campoNome")->setText("Bianchi Mario");
            break;
        case CorrettoNuovoServizio:
            NVTest::campo(servizio, "campoPrezzo")->setText("15");
            break;
        case CorrettoNuovoIndirizzo:
            NVTest::campo(indirizzo, "campoNome")->setText("Magazzino nord");
            break;
        case CorrettaPrimaAzienda:
            NVTest::campo(azienda, "campoNome")->setText("Calzature Bianchi & C.");
            break;
        case CorrettaNuovaFattura:
            prezzo("120");
            break;
        case FatturaPrezzoPoiPezzi:
            prezzo("120");
            togliPezzo("Zaino");
            NVTest::prendiPezzi<NVDialogFattura>(modale, fattura->pulsanteAggiungi, {"4"});
            break;
        case FatturaPezzoPoiPrezzo:
            prezzo("120");
            NVTest::prendiPezzi<NVDialogFattura>(modale, fattura->pulsanteAggiungi, {"4"});
            break;
        case CorrettoNuovoDdt:
            bolla->editCausale->setText("Reso difettoso");
            NVTest::prendiPezzi<NVDialogBolla>(modale, bolla->pulsanteAggiungi, {"1"});
            break;
        case BollaCausalePoiPezzi:
            togliDallaBolla("3");
            NVTest::prendiPezzi<NVDialogBolla>(modale, bolla->pulsanteAggiungi, {"1"});
            break;
        case BollaPezzoPoiCausale:
            bolla->editCausale->setText("Reso difettoso");
            NVTest::prendiPezzi<NVDialogBolla>(modale, bolla->pulsanteAggiungi, {"1"});
            break;
        }
    }

    void salvaCorrezione(Correzione c)
    {
        switch (c) {
        case CorrettaNuovaScadenza:
        case CorrettaScadenza:
            NVTest::clicca(scadenza, "pulsante");
            break;
        case CorrettoNuovoCliente:
            salva(ModuloCliente);
            break;
        case CorrettoNuovoServizio:
            salva(ModuloServizio);
            break;
        case CorrettoNuovoIndirizzo:
            salva(ModuloIndirizzo);
            break;
        case CorrettaPrimaAzienda:
            salva(ModuloAzienda);
            break;
        case CorrettaNuovaFattura:
        case FatturaPrezzoPoiPezzi:
        case FatturaPezzoPoiPrezzo:
            salva(ModuloFattura);
            break;
        case CorrettoNuovoDdt:
        case BollaCausalePoiPezzi:
        case BollaPezzoPoiCausale:
            salva(ModuloBolla);
            break;
        }
    }
};

} // namespace

class TstNVEsito : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void init()
    {
        NVTempo::imposta([] { return ora; });
    }
    void cleanup() { NVTempo::imposta({}); }
    void rispostaPersa_data();
    void rispostaPersa();
    void modificaAltrove_data();
    void modificaAltrove();
    void altroRecord_data();
    void altroRecord();
    void stessoRecord_data();
    void stessoRecord();
    void nuovoASilenzio_data();
    void nuovoASilenzio();
    void titoloDelSalvataggio_data();
    void titoloDelSalvataggio();
    void riavvio();
    void modificaRipetuta_data();
    void modificaRipetuta();
    void correzione_data();
    void correzione();
    void salvataAltrove_data();
    void salvataAltrove();
    void modificataDallaLista_data();
    void modificataDallaLista();
    void correzioneRifiutata_data();
    void correzioneRifiutata();
    void salvataCancellata_data();
    void salvataCancellata();
    void cancellataCorretta_data();
    void cancellataCorretta();
    void esclusoDalCancellato_data();
    void esclusoDalCancellato();
    void pezziSpariti_data();
    void pezziSpariti();
    void esclusoAltrove_data();
    void esclusoAltrove();
    void esclusoSenzaRisposta_data();
    void esclusoSenzaRisposta();

private:
    bool avviaServer();
    std::unique_ptr<NVServerPrivato> server;
};

// A server of this program's own, for the cases that stop or restart it;
// started before the case's database, which it then holds, as every later
// case's. The others use the run's server: each row runs as a program of
// its own, and only these few start a server.
bool TstNVEsito::avviaServer()
{
    if (!server)
        server = std::make_unique<NVServerPrivato>();
    return server->isAvviato();
}

void TstNVEsito::cleanupTestCase()
{
    server.reset();
}

void TstNVEsito::rispostaPersa_data()
{
    QTest::addColumn<int>("azione");
    QTest::addColumn<int>("guasto");
    const std::pair<Azione, const char*> azioni[] = {{Vendita, "quick sale's UPDATE"},
                                                     {NuovaScadenza, "new deadline's COMMIT"},
                                                     {ModificaScadenza, "deadline edit's one-shot UPDATE"},
                                                     {NuovaFattura, "new invoice's COMMIT"},
                                                     {NuovoCliente, "new customer's COMMIT"},
                                                     {NuovoIndirizzo, "new return address's COMMIT"},
                                                     {PrimaAzienda, "company's first COMMIT"}};
    const std::pair<Guasto, const char*> guasti[] = {
        {RispostaPersa, "answer lost"}, {Silenzio, "link silent"}, {Arresto, "server stopped"}};
    for (const auto& [a, azione] : azioni)
        for (const auto& [g, guasto] : guasti)
            QTest::addRow("%s, %s", azione, guasto) << int(a) << int(g);
}

void TstNVEsito::rispostaPersa()
{
    QFETCH(int, azione);
    QFETCH(int, guasto);
    const Azione a = Azione(azione);
    const Guasto g = Guasto(guasto);
    const Caso c = caso(a);
    if (g == Arresto)
        QVERIFY(avviaServer());
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy, a == PrimaAzienda));
    FintoModale modale;
    Postazione p(modale);
    p.prepara(a);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(db.valore(c.conteggio), QString("0"));

    // Whatever fails below, the server answers the next case.
    auto riprendi = qScopeGuard([&] {
        proxy.riprendi();
        if (server)
            server->riprendi();
    });
    std::function<void()> ferma;
    if (g == Arresto)
        ferma = [this] { server->ferma(); };
    proxy.perdiRisposta(c.frammento, g == Silenzio, ferma);
    modale.svuota();
    modale.attendiErrore();
    p.esegui(a, true);
    QVERIFY(proxy.rispostaPersa());
    // A statement whose answer never came is all this end knows, whatever
    // happened beyond it: the action tries no other connection within its
    // bound, and says that the outcome is not known yet.
    QCOMPARE(modale.testi().last(), c.ignoto);
    riprendi.dismiss();
    proxy.riprendi();
    if (server)
        QVERIFY(server->riprendi());
    QCoreApplication::processEvents(); // the action that found the server silent is over

    // The server runs what it received, whether the answer alone was lost,
    // the link fell silent once the statement was delivered, or the server
    // stopped with the statement in hand and went on. The silent link's
    // session keeps the tables it locked until the retry ends it: they are
    // read after it. What it wrote is recorded with it, also when the
    // server ran it with the program's connection gone.
    if (g != Silenzio) {
        QTRY_COMPARE_WITH_TIMEOUT(db.valore(c.conteggio), QString("1"), NVTest::limiteEvento);
        QCOMPARE(db.valore(c.registrato), QString("1"));
    }
    // The retry finds that the first attempt was done, tells it and writes
    // nothing again.
    modale.svuota();
    p.esegui(a, false);
    QCOMPARE(db.valore(c.conteggio), QString("1"));
    QCOMPARE(modale.testi().last(), c.ripreso);
}

void TstNVEsito::modificaAltrove_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<QString>("messaggio");
    const QString dati = "Un'altra postazione ha modificato e salvato questi dati dopo che li hai aperti: le tue "
                         "modifiche non sono state salvate, per non cancellare le sue.\nQuanto hai scritto resta nel "
                         "modulo: riaprili per vedere la versione salvata.";
    QTest::newRow("deadline") << int(ModuloScadenza) << dati;
    QTest::newRow("invoice") << int(ModuloFattura)
                             << "Un'altra postazione ha modificato e salvato questo documento dopo che lo hai aperto: "
                                "le tue modifiche non sono state salvate, per non cancellare le sue.\nQuanto hai "
                                "scritto resta nel modulo: riapri il documento dall'elenco per vedere la versione "
                                "salvata.";
    QTest::newRow("customer") << int(ModuloCliente) << dati;
    QTest::newRow("service") << int(ModuloServizio) << dati;
    QTest::newRow("supplier") << int(ModuloFornitore) << dati;
    QTest::newRow("company") << int(ModuloAzienda) << dati;
    QTest::newRow("return address") << int(ModuloIndirizzo) << dati;
}

// Another workstation saves the deadline or the invoice shown on this
// workstation's form while the form's section was lost, or the customer,
// the service, the supplier, the company or the return address shown
// (which hold no section): the form's save is refused with one message,
// keeps its text, and the other change stays.
void TstNVEsito::modificaAltrove()
{
    QFETCH(int, modulo);
    QFETCH(QString, messaggio);
    const bool fattura = modulo == ModuloFattura;
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.negozio());
    FintoModale modale;
    Sportello p(modale);
    Sportello::Modifica aperta;
    p.apriInModifica(Modulo(modulo), db, aperta);
    if (QTest::currentTestFailed())
        return;
    QLineEdit* campo = aperta.campo;
    const QByteArray dove = " WHERE " + aperta.chiave + "=1";
    const QByteArray altrove =
        "UPDATE " + aperta.tabella + " SET " + aperta.colonna + "='Affitto di aprile', esito='altra'" + dove;
    const QByteArray letto = "SELECT " + aperta.colonna + " FROM " + aperta.tabella + dove;
    QVERIFY(campo);
    campo->setText("Affitto di marzo");
    // The section's lock connection ends; another workstation saves meanwhile.
    if (fattura) {
        const QByteArray titolare = "SELECT IS_USED_LOCK('" + db.nome().toLatin1() + ".fatture')";
        const NVCampoLetto mio = db.valore(titolare);
        QVERIFY(mio.toLongLong() > 0);
        QVERIFY(db.esegui("KILL " + mio.testo().toLatin1()));
        QTRY_COMPARE_WITH_TIMEOUT(db.valore(titolare), NVCampoLetto::nullo(), NVTest::limiteEvento);
    }
    QVERIFY(db.esegui(altrove));
    modale.svuota();
    if (fattura)
        modale.rispondi(QMessageBox::Yes);
    p.salva(Modulo(modulo));
    QCOMPARE(modale.testi().mid(fattura ? 1 : 0), QStringList{messaggio});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QVERIFY(campo->isVisible());
    QCOMPARE(campo->text(), QString("Affitto di marzo"));
    QCOMPARE(db.valore(letto), QString("Affitto di aprile"));
}

void TstNVEsito::altroRecord_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<bool>("cancellato"); // its row deleted before the second is started
    QTest::newRow("new deadline") << int(ModuloScadenza) << false;
    QTest::newRow("new customer") << int(ModuloCliente) << false;
    QTest::newRow("new supplier") << int(ModuloFornitore) << false;
    QTest::newRow("new service") << int(ModuloServizio) << false;
    QTest::newRow("new return address") << int(ModuloIndirizzo) << false;
    QTest::newRow("new invoice") << int(ModuloFattura) << false;
    QTest::newRow("new D.D.T.") << int(ModuloBolla) << false;
    // A document deleted gives its number to the next one: the forms of a
    // single row only.
    QTest::newRow("new deadline, deleted") << int(ModuloScadenza) << true;
    QTest::newRow("new customer, deleted") << int(ModuloCliente) << true;
    QTest::newRow("new supplier, deleted") << int(ModuloFornitore) << true;
    QTest::newRow("new service, deleted") << int(ModuloServizio) << true;
    QTest::newRow("new return address, deleted") << int(ModuloIndirizzo) << true;
}

// A new record's save loses its answer (the server ran it); the link comes
// back; the user starts another new record on the same form and saves it.
// The first is settled on its own and told by what it is, also when its row
// was deleted meanwhile, the second is written on its own: each stored once,
// and no message says otherwise.
void TstNVEsito::altroRecord()
{
    QFETCH(int, modulo);
    QFETCH(bool, cancellato);
    const Modulo m = Modulo(modulo);
    const Altro a = altro(m);
    const QString detto = cancellato ? a.cancellato : a.salvato;
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy));
    FintoModale modale;
    Sportello p(modale);
    p.salvaSenzaRisposta(m, proxy);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), ignoto);
    QCOMPARE(db.valore(a.conteggio), QString("1"));
    QCoreApplication::processEvents();
    if (cancellato)
        QVERIFY(db.esegui(scheda(m).cancellazione()));

    modale.svuota();
    p.nuovo(m, 1);
    p.salva(m);
    const QStringList detti = modale.testi();
    QVERIFY2(detti.contains(detto), qPrintable(detti.join(" / ")));
    QCOMPARE(detti.count(detto), 1);
    // Deleted, it is told as a warning.
    QCOMPARE(boxDi(modale, detto).titolo, QString(cancellato ? "Avviso" : "Informazioni"));
    QCOMPARE(boxDi(modale, detto).icona, cancellato ? QMessageBox::Warning : QMessageBox::Question);
    QCOMPARE(detti.last(), a.inserito);
    QCOMPARE(db.righe(a.conteggio), QStringList{cancellato ? "0|1" : "1|1"});
}

void TstNVEsito::stessoRecord_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<bool>("cancellata"); // another workstation deletes it once the user is told it is saved
    const std::pair<Modulo, const char*> moduli[] = {{ModuloScadenza, "new deadline"},
                                                     {ModuloCliente, "new customer"},
                                                     {ModuloFornitore, "new supplier"},
                                                     {ModuloServizio, "new service"},
                                                     {ModuloIndirizzo, "new return address"}};
    for (const auto& [m, nome] : moduli) {
        QTest::addRow("%s, told saved", nome) << int(m) << false;
        QTest::addRow("%s, deleted elsewhere once told saved", nome) << int(m) << true;
    }
}

// A new record's save loses its answer (the server ran it); the link comes
// back; the user starts a new record on the same form, which tells that the
// first is saved, and types the first again. He knows the first is there:
// the record is another one, saved as a row of its own and told inserted,
// as any record typed twice. So is it when another workstation deleted the
// first after he was told. The return address is in its supplier's list
// from the moment it is found saved, and the list shows what is stored
// after the save and with the dialog opened and closed once more.
void TstNVEsito::stessoRecord()
{
    QFETCH(int, modulo);
    QFETCH(bool, cancellata);
    const Modulo m = Modulo(modulo);
    const bool reso = m == ModuloIndirizzo;
    const Scheda s = scheda(m);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy));
    FintoModale modale;
    Sportello p(modale);
    auto* elenco = p.fornitore->findChild<QTableWidget*>("tabellaIndirizzi");
    QVERIFY(elenco);
    // The list of the supplier's return addresses: the rows stored.
    const auto elencati = [&] {
        QStringList chiavi = NVTest::colonna(elenco, 0);
        chiavi.sort();
        return chiavi;
    };
    const QByteArray stored = "SELECT indir_resoID FROM indirizzi_reso ORDER BY indir_resoID";
    p.salvaSenzaRisposta(m, proxy);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), ignoto);
    QCOMPARE(db.valore(s.conteggio), QString("1"));
    if (reso)
        QCOMPARE(elenco->rowCount(), 0);
    QCoreApplication::processEvents();

    modale.svuota();
    if (reso)
        modale.rispondi(QMessageBox::Ok);
    p.nuovo(m, 0);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(modale.testi().value(0), salvata(s));
    if (reso)
        QCOMPARE(elencati(), db.righe(stored));
    if (cancellata)
        QVERIFY(db.esegui(s.cancellazione()));

    modale.svuota();
    p.salva(m);
    QCOMPARE(modale.testi(), QStringList{s.inserito});
    QCOMPARE(db.valore(s.conteggio), QString(cancellata ? "1" : "2"));
    if (!reso)
        return;
    QCOMPARE(elencati(), db.righe(stored));
    modale.rispondi(QDialog::Rejected);
    NVTest::clicca(p.fornitore, "pulsanteAggiungiIndirizzo");
    QCOMPARE(elencati(), db.righe(stored));
}

// How the first record stands when it is typed again: as it was sent; its
// row deleted, before anything is told, at another workstation or from
// this workstation's own list (a customer); typed with one field changed.
enum Ribattuta { Uguale, CancellataAltrove, CancellataQui, UnCampoCambiato };

void TstNVEsito::nuovoASilenzio_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<bool>("fatto"); // the lost save was done
    QTest::addColumn<int>("ribattuta");
    QTest::addColumn<QStringList>("avvio"); // the boxes of the new record started while the server is silent
    QTest::addColumn<QString>("ritorno");   // what the form opened again tells first (a form with a section)
    QTest::addColumn<QStringList>("detti"); // the boxes of the save of the record typed again
    QTest::addColumn<QByteArray>("lettura");
    QTest::addColumn<QString>("salvato");

    const QString nonRaggiungibile = "Il server del database non è raggiungibile.\nRiprova tra qualche istante.";
    const QString connessione = "Errore di connessione al database!";
    // Without a section the form clears for the new record and tells that
    // the first is not known yet; the record typed again is that record
    // until the user is told of it; its row deleted meanwhile, at another
    // workstation or from this one's own list, it is inserted again, and
    // the box does not say who deleted it. Typed with one field changed,
    // it is another record: the first is told on its own, by its own
    // outcome, and the second is a row of its own.
    const std::pair<Modulo, const char*> senzaSezione[] = {{ModuloCliente, "new customer"},
                                                           {ModuloFornitore, "new supplier"},
                                                           {ModuloServizio, "new service"},
                                                           {ModuloIndirizzo, "new return address"}};
    for (const auto& [m, nome] : senzaSezione) {
        const Scheda s = scheda(m);
        const QStringList avvio{ancoraIgnota(s)};
        const QByteArray righe = s.conteggio;
        QTest::addRow("%s, written", nome) << int(m) << true << int(Uguale) << avvio << QString()
                                           << QStringList{giaInserita(s) + nota} << righe << "1";
        QTest::addRow("%s, not written", nome)
            << int(m) << false << int(Uguale) << avvio << QString() << QStringList{s.inserito} << righe << "1";
        QTest::addRow("%s, written, deleted elsewhere", nome)
            << int(m) << true << int(CancellataAltrove) << avvio << QString() << QStringList{reinserita(s)} << righe
            << "1";
        if (m == ModuloCliente)
            QTest::addRow("%s, written, deleted from this workstation's list", nome)
                << int(m) << true << int(CancellataQui) << avvio << QString() << QStringList{reinserita(s)} << righe
                << "1";
        QTest::addRow("%s, written, typed again with one field changed", nome)
            << int(m) << true << int(UnCampoCambiato) << avvio << QString() << QStringList{salvata(s), s.inserito}
            << righe << "2";
    }
    // A deadline, an invoice and a D.D.T. need their section: the new record
    // is not started while the server is silent, and the form opened again
    // once it answers tells the first before anything is typed. Typed again
    // knowing it is saved, the record is another one: the deadline a second
    // row, the invoice the next number, the D.D.T. nothing, its piece being
    // no longer in stock.
    const Scheda scadenza = scheda(ModuloScadenza);
    const Scheda fattura = scheda(ModuloFattura);
    const Scheda bolla = scheda(ModuloBolla);
    const QByteArray fatture = "SELECT GROUP_CONCAT(numero ORDER BY numero) FROM fatture WHERE numero>5";
    const QByteArray bolle = "SELECT GROUP_CONCAT(CONCAT(b.numero, ':', a.articoloID)) FROM bolle b JOIN articoli a "
                             "USING (bollaID) WHERE b.numero>4";
    QTest::newRow("new deadline, written")
        << int(ModuloScadenza) << true << int(Uguale) << QStringList{nonRaggiungibile} << salvata(scadenza)
        << QStringList{scadenza.inserito} << scadenza.conteggio << "2";
    QTest::newRow("new deadline, not written")
        << int(ModuloScadenza) << false << int(Uguale) << QStringList{nonRaggiungibile} << nonSalvata(scadenza)
        << QStringList{scadenza.inserito} << scadenza.conteggio << "1";
    QTest::newRow("new invoice, written")
        << int(ModuloFattura) << true << int(Uguale) << QStringList{connessione} << salvata(fattura)
        << QStringList{"Confermi salvataggio fattura?", fattura.inserito} << fatture << "6,7";
    QTest::newRow("new invoice, not written")
        << int(ModuloFattura) << false << int(Uguale) << QStringList{connessione} << nonSalvata(fattura)
        << QStringList{"Confermi salvataggio fattura?", fattura.inserito} << fatture << "6";
    QTest::newRow("new D.D.T., written") << int(ModuloBolla) << true << int(Uguale) << QStringList{connessione}
                                         << salvata(bolla) << QStringList{"Nessun articolo selezionato"} << bolle
                                         << "5:3";
    QTest::newRow("new D.D.T., not written")
        << int(ModuloBolla) << false << int(Uguale) << QStringList{connessione} << nonSalvata(bolla)
        << QStringList{"Confermi salvataggio D.D.T.?", bolla.inserito} << bolle << "5:3";
}

// A new record's save loses its answer, done or not; the server falls
// silent and the user starts a new record on the form; the server answers
// again and the user types the first record again and saves it. Never
// stored twice unknown to the user, never lost: each box says what
// happened.
void TstNVEsito::nuovoASilenzio()
{
    QFETCH(int, modulo);
    QFETCH(bool, fatto);
    QFETCH(int, ribattuta);
    QFETCH(QStringList, avvio);
    QFETCH(QString, ritorno);
    QFETCH(QStringList, detti);
    QFETCH(QByteArray, lettura);
    QFETCH(QString, salvato);
    const Modulo m = Modulo(modulo);
    const Scheda s = scheda(m);
    const bool sezione = !ritorno.isEmpty();
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy));
    FintoModale modale;
    Sportello p(modale);
    const bool blocchi = m == ModuloFattura || m == ModuloBolla;
    const QByteArray registro =
        NVEsito::tabellaRegistro(blocchi ? NVEsito::Registro::blocchi : NVEsito::Registro::comune).toUtf8();
    // Not done: the server refuses its record, so its COMMIT never runs.
    if (!fatto)
        QVERIFY(db.rifiutaScritture(registro));
    p.salvaSenzaRisposta(m, proxy);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), ignoto);
    QCoreApplication::processEvents();
    if (!fatto) {
        QVERIFY(db.finisciLasciate(proxy.porta()));
        QVERIFY(db.accettaScritture(registro));
    }
    QCOMPARE(db.valore(s.conteggio), QString(fatto ? "1" : "0"));
    if (ribattuta == CancellataAltrove)
        QVERIFY(db.esegui(s.cancellazione()));
    if (ribattuta == CancellataQui) {
        p.cancellaCliente(db.valore("SELECT clienteID FROM clienti WHERE nome='Bianchi'").testo());
        QCOMPARE(modale.testi().last(), QString("Cliente cancellato!"));
        QCOMPARE(db.valore(s.conteggio), QString("0"));
    }

    proxy.silenzia();
    auto riprendi = qScopeGuard([&] { proxy.riprendi(); });
    modale.svuota();
    if (sezione)
        modale.attendiErrore();
    // The return address's dialog opens once the box is answered.
    if (m == ModuloIndirizzo)
        modale.rispondi(QMessageBox::Ok);
    p.apri(m);
    QCOMPARE(messaggi(modale).join(" / "), avvio.join(" / "));
    riprendi.dismiss();
    proxy.riprendi();
    QCoreApplication::processEvents();

    modale.svuota();
    if (sezione) {
        p.nuovo(m, 0);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(messaggi(modale).value(0), ritorno);
    } else {
        p.compila(m, 0);
    }
    if (ribattuta == UnCampoCambiato)
        p.cambiaUnCampo(m);
    modale.svuota();
    // A D.D.T. without pieces asks nothing before it is refused.
    if (m == ModuloBolla && p.bolla->tabellaRighe->rowCount() == 0)
        p.bolla->pulsante->click();
    else
        p.salva(m);
    QCOMPARE(modale.testi().join(" / "), detti.join(" / "));
    QCOMPARE(db.valore(lettura), salvato);
}

// How a new record's save ends: answered at once; its answer lost, then
// saved again unchanged or corrected, the lost save found done; or found
// not done.
enum Fine { Salvato, Ripetuto, Corretto, NonAvvenuto };

void TstNVEsito::titoloDelSalvataggio_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<int>("fine");
    QTest::addColumn<QString>("detto");
    QTest::addColumn<QByteArray>("lettura");
    QTest::addColumn<QString>("salvato");

    const std::pair<Modulo, const char*> moduli[] = {
        {ModuloScadenza, "new deadline"},        {ModuloCliente, "new customer"},
        {ModuloFornitore, "new supplier"},       {ModuloServizio, "new service"},
        {ModuloIndirizzo, "new return address"}, {ModuloAzienda, "company's first save"}};
    for (const auto& [m, nome] : moduli) {
        const Scheda s = scheda(m);
        const QString dopo = m == ModuloAzienda ? "\nAdesso è possibile usare il programma." : "";
        // The corrected column, as stored.
        QByteArray corretta = s.conteggio;
        corretta.replace("COUNT(*)", m == ModuloScadenza ? "somma" : m == ModuloServizio ? "descrizione" : "citta");
        const QString valore = m == ModuloScadenza ? "90.00" : m == ModuloServizio ? "Risuolatura tacco" : "Milano";
        QTest::addRow("%s, answered", nome) << int(m) << int(Salvato) << s.inserito << s.conteggio << "1";
        QTest::addRow("%s, answer lost, saved again, found done", nome)
            << int(m) << int(Ripetuto) << giaInserita(s) + nota + dopo << s.conteggio << "1";
        QTest::addRow("%s, answer lost, corrected, found done", nome)
            << int(m) << int(Corretto) << giaInserita(s) + notaCorretta + dopo << corretta << valore;
        QTest::addRow("%s, answer lost, saved again, found not done", nome)
            << int(m) << int(NonAvvenuto) << s.inserito << s.conteggio << "1";
    }
}

// The box of a new record's save says that the save inserted the record
// only when it did: a record the lost save had inserted is told as such,
// by what it is, whether it is saved again unchanged or corrected.
void TstNVEsito::titoloDelSalvataggio()
{
    QFETCH(int, modulo);
    QFETCH(int, fine);
    QFETCH(QString, detto);
    QFETCH(QByteArray, lettura);
    QFETCH(QString, salvato);
    const Modulo m = Modulo(modulo);
    const Fine f = Fine(fine);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy, m == ModuloAzienda));
    FintoModale modale;
    Sportello p(modale);
    if (f == Salvato) {
        p.nuovo(m, 0);
    } else {
        // Not done: the server refuses its record, so its COMMIT never runs.
        if (f == NonAvvenuto)
            QVERIFY(db.rifiutaScritture("esiti"));
        p.salvaSenzaRisposta(m, proxy);
        QVERIFY(proxy.rispostaPersa());
        QCOMPARE(modale.testi().last(), ignoto);
        QCoreApplication::processEvents();
        if (f == NonAvvenuto) {
            QVERIFY(db.finisciLasciate(proxy.porta()));
            QVERIFY(db.accettaScritture("esiti"));
        }
    }
    if (QTest::currentTestFailed())
        return;
    if (f == Corretto)
        p.cambiaUnCampo(m);
    modale.svuota();
    p.salva(m);
    QCOMPARE(modale.testi(), QStringList{detto});
    QCOMPARE(db.valore(lettura), salvato);
}

// A new deadline's COMMIT answer is lost, then the server is restarted and
// other workstations' sessions take its numbers again, up to the one of the
// lost session. The next new deadline's form tells at once what became of
// the first, and the second is stored.
void TstNVEsito::riavvio()
{
    QVERIFY(avviaServer());
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy));
    FintoModale modale;
    Sportello p(modale);
    p.salvaSenzaRisposta(ModuloScadenza, proxy);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), ignoto);
    const quint64 persa = p.scadenza->findChild<NVsql*>("sql")->sessioneEsitoIgnoto();
    QVERIFY(persa > 0);
    QTRY_COMPARE_WITH_TIMEOUT(db.valore(altro(ModuloScadenza).conteggio), QString("1"), NVTest::limiteEvento);
    QVERIFY(server->riavvia());
    // Session numbers are given in turn, whatever ended before: the last of
    // these lives on with the lost session's number.
    std::unique_ptr<NVConnessione> altra;
    for (quint64 aperte = 0; !altra || altra->idSessione() < persa; ++aperte) {
        altra = db.altraPostazione();
        QVERIFY(aperte < persa);
    }
    QCOMPARE(altra->idSessione(), persa);
    QCoreApplication::processEvents();

    modale.svuota();
    p.nuovo(ModuloScadenza, 1);
    p.salva(ModuloScadenza);
    QCOMPARE(modale.testi(),
             QStringList({"La scadenza «Bolletta luce» del 14/12/2026 risulta salvata.", "Nuova scadenza inserita"}));
    QCOMPARE(modale.visti().first().titolo, QString("Informazioni"));
    QCOMPARE(modale.visti().first().icona, QMessageBox::Question);
    QCOMPARE(db.righe(altro(ModuloScadenza).conteggio), QStringList{"1|1"});
}

void TstNVEsito::modificaRipetuta_data()
{
    QTest::addColumn<int>("perse");
    QTest::newRow("two lost answers") << 2;
    QTest::newRow("three lost answers") << 3;
}

// A deadline edit whose answers are lost one save after the other: while
// another workstation holds the row the save is never written, the last one
// is. With a good link the next save finds it: written once, told saved,
// and never taken for another workstation's change.
void TstNVEsito::modificaRipetuta()
{
    QFETCH(int, perse);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy));
    FintoModale modale;
    Postazione p(modale);
    p.apriScadenza();
    NVTest::campo(p.scadenza, "campoDescrizione")->setText("Affitto di marzo");
    auto altra = db.altraPostazione();
    for (int i = 0; i < perse; ++i) {
        const bool bloccata = i < perse - 1;
        if (bloccata) {
            QVERIFY(altra->invia("START TRANSACTION"));
            QVERIFY(altra->invia("SELECT * FROM scadenze WHERE scadenzaID=1 FOR UPDATE"));
            altra->scartaRisultato();
        }
        proxy.perdiRisposta("UPDATE scadenze");
        modale.svuota();
        modale.attendiErrore();
        NVTest::clicca(p.scadenza, "pulsante");
        QVERIFY(proxy.rispostaPersa());
        QCOMPARE(modale.testi(), QStringList{ignoto});
        if (bloccata)
            QVERIFY(altra->invia("ROLLBACK"));
        QCoreApplication::processEvents();
    }
    modale.svuota();
    NVTest::clicca(p.scadenza, "pulsante");
    QCOMPARE(modale.testi(), QStringList{"Scadenza modificata e salvata!" + nota});
    QCOMPARE(db.righe("SELECT descrizione FROM scadenze"), QStringList{"Affitto di marzo"});
    // The version follows: the next edit is written over it.
    NVTest::campo(p.scadenza, "campoDescrizione")->setText("Affitto di aprile");
    modale.svuota();
    NVTest::clicca(p.scadenza, "pulsante");
    QCOMPARE(modale.testi(), QStringList{"Scadenza modificata e salvata!"});
    QCOMPARE(db.righe("SELECT descrizione FROM scadenze"), QStringList{"Affitto di aprile"});
}

void TstNVEsito::correzione_data()
{
    QTest::addColumn<int>("correzione");
    QTest::addColumn<bool>("fatto");       // the lost write was done
    QTest::addColumn<QByteArray>("perso"); // the statement whose answer is lost
    QTest::addColumn<QString>("primo");    // how the box of the first save ends
    QTest::addColumn<QString>("detto");    // the last box of the corrected save
    QTest::addColumn<QByteArray>("lettura");
    QTest::addColumn<QStringList>("salvato");

    struct Riga {
        const char* nome;
        Correzione c;
        QByteArray fatto;
        QByteArray nonFatto;
        QString salvato;
        QString corretto; // told of the written case: what the earlier save did, then notaCorretta
        QByteArray lettura;
        QStringList righe;
    };
    const QString azienda = "\nAdesso è possibile usare il programma.";
    const QByteArray fattura1 = "SELECT (SELECT GROUP_CONCAT(prezzo) FROM fatture_elementi_extra WHERE fatturaID=1), "
                                "(SELECT GROUP_CONCAT(articoloID ORDER BY articoloID) FROM articoli WHERE fatturaID=1 "
                                "AND fatturato='1'), (SELECT COUNT(*) FROM articoli WHERE fatturaID!=0 OR "
                                "fatturato!='0'), (SELECT COUNT(*) FROM fatture)";
    // The removed piece 3 back in stock, nothing left of its return.
    const QByteArray bolla1 = "SELECT (SELECT causale FROM bolle WHERE bollaID=1), (SELECT GROUP_CONCAT(articoloID "
                              "ORDER BY articoloID) FROM articoli WHERE bollaID=1 AND bolla='1' AND stato='2'), "
                              "(SELECT COUNT(*) FROM articoli WHERE bollaID!=0 OR bolla!='0'), (SELECT CONCAT_WS(',', "
                              "stato, data_sr) FROM articoli WHERE articoloID=3), (SELECT COUNT(*) FROM bolle)";
    const Riga righe[] = {
        {"new deadline",
         CorrettaNuovaScadenza,
         "COMMIT",
         "INSERT INTO scadenze",
         "Nuova scadenza inserita",
         "La scadenza «Affitto» del 14/12/2026 era già stata inserita." + notaCorretta,
         "SELECT descrizione, somma FROM scadenze",
         {"Affitto di aprile|50.00"}},
        {"deadline edit",
         CorrettaScadenza,
         "UPDATE scadenze",
         "UPDATE scadenze",
         "Scadenza modificata e salvata!",
         "Scadenza modificata e salvata!" + notaCorretta,
         "SELECT descrizione, somma FROM scadenze",
         {"Affitto di aprile|50.00"}},
        {"new customer",
         CorrettoNuovoCliente,
         "COMMIT",
         "INSERT INTO clienti",
         "Nuovo cliente inserito",
         "Il cliente «Bianchi» era già stato inserito." + notaCorretta,
         "SELECT nome FROM clienti WHERE clienteID>1",
         {"Bianchi Mario"}},
        {"new service",
         CorrettoNuovoServizio,
         "COMMIT",
         "INSERT INTO servizi",
         "Nuovo servizio inserito",
         "Il servizio «R1» era già stato inserito." + notaCorretta,
         "SELECT articolo, prezzo FROM servizi",
         {"R1|15.00"}},
        {"new return address",
         CorrettoNuovoIndirizzo,
         "COMMIT",
         "INSERT INTO indirizzi_reso",
         "Indirizzo per il reso inserito",
         "L'indirizzo per il reso «Magazzino» era già stato inserito." + notaCorretta,
         "SELECT fornitoreID, nome, indirizzo FROM indirizzi_reso",
         {"1|Magazzino nord|Via Po 1"}},
        {"company's first save",
         CorrettaPrimaAzienda,
         "COMMIT",
         "INSERT IGNORE INTO aziende",
         "I dati della tua azienda\nsono stati inseriti correttamente!" + azienda,
         "L'azienda «Calzature Bianchi» era già stata inserita." + notaCorretta + azienda,
         "SELECT aziendaID, nome FROM aziende",
         {"1|Calzature Bianchi & C."}},
        {"new invoice",
         CorrettaNuovaFattura,
         "COMMIT",
         "SET esito",
         "Nuova fattura inserita",
         "La fattura n. 6 del 14/12/2026 era già stata inserita." + notaCorretta,
         "SELECT f.numero, e.prezzo FROM fatture f JOIN fatture_elementi_extra e USING (fatturaID)",
         {"6|120.00"}},
        {"invoice edit: price, then price, piece removed and piece added",
         FatturaPrezzoPoiPezzi,
         "COMMIT",
         "UPDATE fatture SET",
         "Fattura modificata e salvata!",
         "Fattura modificata e salvata!" + notaCorretta,
         fattura1,
         {"120.00|4|1|1"}},
        {"invoice edit: piece removed, then price and piece added",
         FatturaPezzoPoiPrezzo,
         "COMMIT",
         "UPDATE fatture SET",
         "Fattura modificata e salvata!",
         "Fattura modificata e salvata!" + notaCorretta,
         fattura1,
         {"120.00|4|1|1"}},
        {"new D.D.T.",
         CorrettoNuovoDdt,
         "COMMIT",
         "SET esito",
         "Nuovo D.D.T. inserito",
         "Il D.D.T. n. 5 del 14/12/2026 era già stato inserito." + notaCorretta,
         "SELECT b.causale, GROUP_CONCAT(a.articoloID ORDER BY a.articoloID) FROM bolle b JOIN articoli a "
         "USING (bollaID) WHERE bollaID>1 GROUP BY bollaID",
         {"Reso difettoso|1,3"}},
        {"D.D.T. edit: reason, then piece removed and piece added",
         BollaCausalePoiPezzi,
         "COMMIT",
         "UPDATE bolle SET",
         "D.D.T. modificato e salvato!",
         "D.D.T. modificato e salvato!" + notaCorretta,
         bolla1,
         {"Reso difettoso|1,5|2|0,0000-00-00|1"}},
        {"D.D.T. edit: piece removed, then reason and piece added",
         BollaPezzoPoiCausale,
         "COMMIT",
         "UPDATE bolle SET",
         "D.D.T. modificato e salvato!",
         "D.D.T. modificato e salvato!" + notaCorretta,
         bolla1,
         {"Reso difettoso|1,5|2|0,0000-00-00|1"}},
    };
    // A one-shot edit left unknown is looked up at the next save; a
    // statement of a transaction never committed (a new row's INSERT, whose
    // mark and record go with its COMMIT) is known not written.
    for (const Riga& r : righe) {
        const QString nonFatto =
            r.c == CorrettaScadenza
                ? ignoto
                : QString("Il server del database non è raggiungibile.\nRiprova tra qualche istante.");
        QTest::addRow("%s, written", r.nome)
            << int(r.c) << true << r.fatto << ignoto << r.corretto << r.lettura << r.righe;
        QTest::addRow("%s, not written", r.nome)
            << int(r.c) << false << r.nonFatto << nonFatto << r.salvato << r.lettura << r.righe;
    }
}

// A record saved while its answer is lost, corrected on the form and saved
// again: the database holds it as corrected, once, and the user is told
// whether the earlier save had been done.
void TstNVEsito::correzione()
{
    QFETCH(int, correzione);
    QFETCH(bool, fatto);
    QFETCH(QByteArray, perso);
    QFETCH(QString, primo);
    QFETCH(QString, detto);
    QFETCH(QByteArray, lettura);
    QFETCH(QStringList, salvato);
    const Correzione c = Correzione(correzione);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy, c == CorrettaPrimaAzienda));
    FintoModale modale;
    Correttore p(modale, db);
    p.primo(c);
    if (QTest::currentTestFailed())
        return;
    // A one-shot edit not done: another workstation holds the row while it
    // is sent, its session ends with the link.
    auto altra = db.altraPostazione();
    const bool bloccata = !fatto && c == CorrettaScadenza;
    if (bloccata) {
        QVERIFY(altra->invia("START TRANSACTION"));
        QVERIFY(altra->invia("SELECT * FROM scadenze WHERE scadenzaID=1 FOR UPDATE"));
        altra->scartaRisultato();
    }
    proxy.perdiRisposta(perso.toStdString());
    modale.svuota();
    modale.attendiErrore();
    p.salvaCorrezione(c);
    QVERIFY(proxy.rispostaPersa());
    QVERIFY2(modale.testi().last().endsWith(primo), qPrintable(modale.testi().last()));
    if (bloccata)
        QVERIFY(altra->invia("ROLLBACK"));
    QCoreApplication::processEvents();

    p.corregge(c);
    modale.svuota();
    p.salvaCorrezione(c);
    const QStringList detti = modale.testi();
    QVERIFY2(!detti.isEmpty() && detti.last() == detto, qPrintable(detti.join(" / ")));
    QCOMPARE(db.righe(lettura), salvato);
}

enum Altrove { NuovaScadenzaAltrove, ScadenzaAltrove, ServizioAltrove, ClienteAltrove, AziendaAltrove, BollaAltrove };

void TstNVEsito::salvataAltrove_data()
{
    QTest::addColumn<int>("caso");
    QTest::newRow("new deadline, then another one typed") << int(NuovaScadenzaAltrove);
    QTest::newRow("deadline edit, saved again") << int(ScadenzaAltrove);
    QTest::newRow("service edit, saved again") << int(ServizioAltrove);
    QTest::newRow("customer edit, saved again") << int(ClienteAltrove);
    QTest::newRow("company's first save, deleted and entered anew elsewhere, saved again") << int(AziendaAltrove);
    QTest::newRow("new D.D.T., saved again") << int(BollaAltrove);
}

// A save loses its answer (done), then another workstation saves the same
// record before the look-up: the row no longer carries the token, but the
// write's record says it was done. A record no longer shown, and the one
// shown, are told saved and then changed at another workstation; for the
// one shown nothing is written, and the form shows the record as it is now.
// Saved again as it was, the box speaks of no correction: none was typed.
void TstNVEsito::salvataAltrove()
{
    QFETCH(int, caso);
    const Altrove c = Altrove(caso);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy, c == AziendaAltrove));
    FintoModale modale;
    Sportello p(modale);
    QString cambiata = "La scadenza «Affitto di marzo» del 14/12/2026 era stata salvata dal salvataggio rimasto senza "
                       "risposta, ma poi è stata modificata.\nIl modulo ora la mostra com'è salvata.";
    QLineEdit* campo = NVTest::campo(p.scadenza, "campoDescrizione");
    QByteArrayList altrove{"UPDATE scadenze SET descrizione='Affitto di maggio', esito='altra' WHERE scadenzaID=1"};
    QByteArray letto = "SELECT descrizione FROM scadenze";
    QString salvato = "Affitto di maggio";
    switch (c) {
    case NuovaScadenzaAltrove:
        p.salvaSenzaRisposta(ModuloScadenza, proxy);
        cambiata = "La scadenza «Bolletta luce» del 14/12/2026 risulta salvata, ma poi è stata modificata: è salvata "
                   "com'è stata lasciata.";
        break;
    case ScadenzaAltrove:
        p.apriScadenza();
        campo->setText("Affitto di marzo");
        proxy.perdiRisposta("UPDATE scadenze");
        break;
    case ServizioAltrove:
        QVERIFY(db.esegui("INSERT INTO servizi (servizioID, articolo, descrizione, prezzo, iva) VALUES "
                          "(1, 'R1', 'Risuolatura', 10, 22)"));
        p.servizio->setModo(1);
        p.servizio->setServizioID("1");
        QVERIFY(p.servizio->visServizio("1"));
        campo = NVTest::campo(p.servizio, "campoDescrizione");
        campo->setText("Risuolatura tacco");
        cambiata = "Il servizio «R1» era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato "
                   "modificato.\nIl modulo ora lo mostra com'è salvato.";
        altrove = {"UPDATE servizi SET descrizione='Lucidatura', esito='altra'"};
        letto = "SELECT descrizione FROM servizi";
        salvato = "Lucidatura";
        proxy.perdiRisposta("UPDATE servizi");
        break;
    case ClienteAltrove:
        p.cliente->setModo(1);
        p.cliente->setClienteID("1");
        QVERIFY(p.cliente->visCliente("1"));
        campo = NVTest::campo(p.cliente, "campoNome");
        campo->setText("Rossi Mario");
        NVTest::campo(p.cliente, "campoPiva")->setText("12345678901");
        cambiata = "Il cliente «Rossi Mario» era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato "
                   "modificato.\nIl modulo ora lo mostra com'è salvato.";
        altrove = {"UPDATE clienti SET nome='Rossi Anna', esito='altra'"};
        letto = "SELECT nome FROM clienti";
        salvato = "Rossi Anna";
        proxy.perdiRisposta("UPDATE clienti");
        break;
    case AziendaAltrove:
        // The company's row is always key 1: entered anew, it is that row
        // saved again by another save.
        p.salvaSenzaRisposta(ModuloAzienda, proxy);
        campo = NVTest::campo(p.azienda, "campoNome");
        cambiata = "L'azienda «Calzature Bianchi» era stata salvata dal salvataggio rimasto senza risposta, ma poi è "
                   "stata modificata.\nIl modulo ora la mostra com'è salvata.";
        altrove = {"DELETE FROM aziende", "INSERT INTO aziende (aziendaID, nome, piva) VALUES (1, 'Calzature Rossi', "
                                          "'12345678902')"};
        letto = "SELECT nome FROM aziende";
        salvato = "Calzature Rossi";
        break;
    case BollaAltrove:
        p.salvaSenzaRisposta(ModuloBolla, proxy);
        campo = p.bolla->editCausale;
        cambiata = "Il D.D.T. n. 5 del 14/12/2026 era stato salvato dal salvataggio rimasto senza risposta, ma poi è "
                   "stato modificato.\nIl modulo ora lo mostra com'è salvato.";
        altrove = {"UPDATE bolle SET causale='Reso parziale', esito='altra' WHERE numero=5"};
        letto = "SELECT causale FROM bolle WHERE numero=5";
        salvato = "Reso parziale";
        break;
    }
    if (c != NuovaScadenzaAltrove && c != AziendaAltrove && c != BollaAltrove) {
        modale.svuota();
        modale.attendiErrore();
        if (c == ServizioAltrove)
            p.salva(ModuloServizio);
        else if (c == ClienteAltrove)
            p.salva(ModuloCliente);
        else
            p.salva(ModuloScadenza);
    }
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), ignoto);
    QCoreApplication::processEvents();
    for (const QByteArray& istruzione : altrove)
        QVERIFY(db.esegui(istruzione));

    modale.svuota();
    if (c == NuovaScadenzaAltrove) {
        p.nuovo(ModuloScadenza, 1);
        p.salva(ModuloScadenza);
    } else {
        modale.attendiErrore();
        p.salva(c == ServizioAltrove  ? ModuloServizio
                : c == ClienteAltrove ? ModuloCliente
                : c == AziendaAltrove ? ModuloAzienda
                : c == BollaAltrove   ? ModuloBolla
                                      : ModuloScadenza);
    }
    const QStringList detti = modale.testi();
    QVERIFY2(detti.contains(cambiata), qPrintable(detti.join(" / ")));
    for (const QString& t : detti)
        QVERIFY2(!t.contains("nulla è stato scritto"), qPrintable(t));
    if (c == NuovaScadenzaAltrove) {
        // told before the new one is saved, as a warning
        QCOMPARE(boxDi(modale, cambiata).titolo, QString("Avviso"));
        QCOMPARE(boxDi(modale, cambiata).icona, QMessageBox::Warning);
        QCOMPARE(detti.last(), QString("Nuova scadenza inserita"));
        QCOMPARE(db.righe("SELECT descrizione FROM scadenze ORDER BY scadenzaID"),
                 QStringList({"Affitto di maggio", "Assicurazione negozio"}));
        return;
    }
    const QStringList attesi =
        c == BollaAltrove ? QStringList{"Confermi salvataggio D.D.T.?", cambiata} : QStringList{cambiata};
    QCOMPARE(detti, attesi);
    QCOMPARE(campo->text(), salvato);
    QCOMPARE(db.righe(letto), QStringList{salvato});
}

void TstNVEsito::modificataDallaLista_data()
{
    QTest::addColumn<bool>("nuova"); // a new deadline, else an edit of deadline 1
    QTest::addColumn<QString>("detto");
    QTest::addColumn<QString>("prima");   // the deadline as stored, "description|state", before the mark
    QTest::addColumn<QString>("salvata"); // and after it
    QTest::newRow("new deadline, then the form cleared for another")
        << true
        << "La scadenza «Bolletta luce» del 14/12/2026 risulta salvata, ma poi è stata modificata: è salvata com'è "
           "stata lasciata."
        << "Bolletta luce|0"
        << "Bolletta luce|1";
    QTest::newRow("deadline edit, then opened again from the list")
        << false
        << "La scadenza «Affitto di marzo» del 14/12/2026 risulta salvata, ma poi è stata modificata: è salvata "
           "com'è stata lasciata."
        << "Affitto di marzo|0"
        << "Affitto di marzo|1";
}

// A deadline's save loses its answer (done); then this same workstation
// marks the deadline paid from its own deadline list, which gives the row a
// new token. The save, told once the form is used again, is told saved and
// then changed: who changed it the program cannot tell, so no box says it
// was another workstation.
void TstNVEsito::modificataDallaLista()
{
    QFETCH(bool, nuova);
    QFETCH(QString, detto);
    QFETCH(QString, prima);
    QFETCH(QString, salvata);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy));
    FintoModale modale;
    Sportello p(modale);
    if (nuova) {
        p.salvaSenzaRisposta(ModuloScadenza, proxy);
    } else {
        p.apriScadenza();
        NVTest::campo(p.scadenza, "campoDescrizione")->setText("Affitto di marzo");
        proxy.perdiRisposta("UPDATE scadenze");
        modale.svuota();
        modale.attendiErrore();
        p.salva(ModuloScadenza);
    }
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), ignoto);
    QCoreApplication::processEvents();
    const QByteArray lettura = "SELECT CONCAT(descrizione, '|', stato) FROM scadenze";
    QCOMPARE(db.righe(lettura), QStringList{prima});
    const NVCampoLetto gettone = db.valore("SELECT esito FROM scadenze");

    // Paid from this workstation's own list.
    p.finestra.visScadenze();
    QVERIFY(p.grigliaSca->isVisible());
    NVTest::scegliRiga(p.grigliaSca->tabella, "1");
    modale.svuota();
    modale.rispondi(QMessageBox::Yes);
    p.grigliaSca->azionePaga->trigger();
    QCOMPARE(modale.testi().last(), QString("Scadenza segnata come pagata!"));
    QCOMPARE(db.righe(lettura), QStringList{salvata});
    QVERIFY(db.valore("SELECT esito FROM scadenze").testo() != gettone.testo());

    // The form used again: cleared for a new deadline, or the deadline
    // opened again from the list.
    modale.svuota();
    if (nuova) {
        p.apri(ModuloScadenza);
    } else {
        NVTest::vaiACella(p.grigliaSca->tabella, "1", 1);
        p.finestra.editScadenza();
        QVERIFY(p.scadenza->isVisible());
        QCOMPARE(NVTest::campo(p.scadenza, "campoDescrizione")->text(), QString("Affitto di marzo"));
    }
    const QStringList detti = messaggi(modale);
    QCOMPARE(detti, QStringList{detto});
    for (const QString& t : detti)
        QVERIFY2(!t.contains("postazione"), qPrintable(t));
    QCOMPARE(db.righe(lettura), QStringList{salvata});
}

void TstNVEsito::correzioneRifiutata_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<QByteArray>("tabella");
    QTest::addColumn<QString>("detto");
    QTest::addColumn<QByteArray>("lettura");
    QTest::addColumn<QStringList>("salvato");
    QTest::addColumn<QString>("campo"); // the corrected field, as the form shows it after

    const QString perche = ", rimasto senza risposta; le correzioni fatte dopo non sono state salvate:\n" +
                           NVTest::queryErrata + "\nIl modulo ora ";
    QTest::newRow("new deadline")
        << int(ModuloScadenza) << QByteArray("scadenze")
        << "La scadenza «Bolletta luce» del 14/12/2026 è salvata com'era al primo salvataggio" + perche +
               "la mostra com'è salvata."
        << QByteArray("SELECT descrizione, somma FROM scadenze WHERE descrizione='Bolletta luce'")
        << QStringList{"Bolletta luce|80.00"} << "80.00";
    QTest::newRow("new customer") << int(ModuloCliente) << QByteArray("clienti")
                                  << "Il cliente «Bianchi» è salvato com'era al primo salvataggio" + perche +
                                         "lo mostra com'è salvato."
                                  << QByteArray("SELECT nome, citta FROM clienti WHERE nome='Bianchi'")
                                  << QStringList{"Bianchi|"} << "";
    QTest::newRow("new service") << int(ModuloServizio) << QByteArray("servizi")
                                 << "Il servizio «R1» è salvato com'era al primo salvataggio" + perche +
                                        "lo mostra com'è salvato."
                                 << QByteArray("SELECT articolo, descrizione FROM servizi WHERE articolo='R1'")
                                 << QStringList{"R1|Risuolatura"} << "Risuolatura";
    QTest::newRow("new return address")
        << int(ModuloIndirizzo) << QByteArray("indirizzi_reso")
        << "L'indirizzo per il reso «Magazzino» è salvato com'era al primo salvataggio" + perche +
               "lo mostra com'è salvato."
        << QByteArray("SELECT nome, citta FROM indirizzi_reso WHERE indirizzo='Via Po 1'") << QStringList{"Magazzino|"}
        << "";
    QTest::newRow("company's first save")
        << int(ModuloAzienda) << QByteArray("aziende")
        << "L'azienda «Calzature Bianchi» è salvata com'era al primo salvataggio" + perche + "la mostra com'è salvata."
        << QByteArray("SELECT nome, citta FROM aziende") << QStringList{"Calzature Bianchi|"} << "";
}

// A new record's save loses its answer (the server ran it); corrected on
// its form and saved again, the correction is refused by the server: the
// user is told that the record is saved as first sent and why the
// correction was not, never that it was not saved; the database holds it
// as first sent and the form shows it so.
void TstNVEsito::correzioneRifiutata()
{
    QFETCH(int, modulo);
    QFETCH(QByteArray, tabella);
    QFETCH(QString, detto);
    QFETCH(QByteArray, lettura);
    QFETCH(QStringList, salvato);
    QFETCH(QString, campo);
    const Modulo m = Modulo(modulo);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy, m == ModuloAzienda));
    FintoModale modale;
    Sportello p(modale);
    p.salvaSenzaRisposta(m, proxy);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), ignoto);
    QCoreApplication::processEvents();
    QVERIFY(db.finisciLasciate(proxy.porta()));
    QVERIFY(db.rifiutaScritture(tabella));

    QLineEdit* corretto = NVTest::campo(p.cliente, "campoCitta");
    QString correzione = "Milano";
    if (m == ModuloScadenza) {
        corretto = NVTest::campo(p.scadenza, "campoSomma");
        correzione = "90";
    } else if (m == ModuloServizio) {
        corretto = NVTest::campo(p.servizio, "campoDescrizione");
        correzione = "Risuolatura tacco";
    } else if (m == ModuloIndirizzo) {
        corretto = NVTest::campo(p.indirizzo, "campoCitta");
    } else if (m == ModuloAzienda) {
        corretto = NVTest::campo(p.azienda, "campoCitta");
    }
    corretto->setText(correzione);
    modale.svuota();
    modale.attendiErrore();
    p.salva(m);
    QCOMPARE(modale.testi(), QStringList{detto});
    QCOMPARE(db.righe(lettura), salvato);
    QCOMPARE(corretto->text(), campo);
    // The address shown as stored is an edit of it from now on.
    if (m == ModuloIndirizzo) {
        QVERIFY(p.indirizzo->isModo(1));
        QCOMPARE(p.indirizzo->pulsante->text(), QString("Salva modifiche"));
    }
    // So is the company, which is there: the program is no longer locked.
    if (m == ModuloAzienda) {
        QVERIFY(p.azienda->isVisible());
        QVERIFY(p.azienda->isModo(1));
        QCOMPARE(p.azienda->pulsante->text(), QString("Salva modifiche"));
        for (const char* nome : {"azioneNuovoFornitore", "azioneNuovoCliente", "azioneNuovaFattura", "azioneNuovoDdt"})
            QVERIFY2(p.finestra.findChild<QAction*>(nome)->isEnabled(), nome);
        for (const char* nome : {"menuVisualizza", "menuMagazzino", "menuArticoli", "menuStatistiche"})
            QVERIFY2(p.finestra.findChild<QMenu*>(nome)->isEnabled(), nome);
    }
}

namespace {

// No piece stays on a document that is gone, nor reserved for none.
const QByteArray pezziSenzaDocumento =
    "SELECT COUNT(*) FROM articoli a WHERE (a.bollaID!=0 AND NOT EXISTS (SELECT 1 FROM bolle b WHERE "
    "b.bollaID=a.bollaID)) OR (a.fatturaID!=0 AND NOT EXISTS (SELECT 1 FROM fatture f WHERE f.fatturaID=a.fatturaID)) "
    "OR (a.bolla='1' AND a.bollaID=0) OR (a.fatturato='1' AND a.fatturaID=0)";
// The D.D.T.s after the shop's last one, each with its pieces as
// "piece,state,flag".
const QByteArray bolleNuove = "SELECT b.numero, b.causale, (SELECT GROUP_CONCAT(CONCAT_WS(',', a.articoloID, a.stato, "
                              "a.bolla)) FROM articoli a WHERE a.bollaID=b.bollaID) FROM bolle b WHERE b.numero>4";

} // namespace

void TstNVEsito::salvataCancellata_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<QByteArrayList>("cancellazione"); // run by another client once the save is done
    QTest::addColumn<QStringList>("detti");
    QTest::addColumn<QByteArray>("lettura");
    QTest::addColumn<QStringList>("salvato");

    struct Riga {
        const char* nome;
        Modulo m;
        QByteArray lettura;
        QString salvato;
    };
    const Riga righe[] = {
        {"new deadline", ModuloScadenza, "SELECT descrizione, somma FROM scadenze WHERE descrizione='Bolletta luce'",
         "Bolletta luce|80.00"},
        {"new customer", ModuloCliente, "SELECT nome, piva FROM clienti WHERE nome='Bianchi'", "Bianchi|12345678901"},
        {"new supplier", ModuloFornitore, "SELECT nome, piva FROM fornitori WHERE nome='Gialli'", "Gialli|12345678903"},
        {"new service", ModuloServizio, "SELECT articolo, descrizione, prezzo FROM servizi", "R1|Risuolatura|10.00"},
        {"new return address", ModuloIndirizzo, "SELECT fornitoreID, nome, indirizzo FROM indirizzi_reso",
         "1|Magazzino|Via Po 1"}};
    for (const Riga& r : righe)
        QTest::newRow(r.nome) << int(r.m) << QByteArrayList{scheda(r.m).cancellazione()}
                              << QStringList{reinserita(scheda(r.m))} << r.lettura << QStringList{r.salvato};
    QTest::newRow("company's first save")
        << int(ModuloAzienda) << QByteArrayList{"DELETE FROM aziende"}
        << QStringList{"I dati della tua azienda\nsono stati inseriti correttamente!\nIl salvataggio precedente, "
                       "rimasto senza risposta, era avvenuto, ma poi sono stati cancellati: ora sono stati inseriti di "
                       "nuovo.\nAdesso è possibile usare il programma."}
        << QByteArray("SELECT aziendaID, nome, piva FROM aziende") << QStringList{"1|Calzature Bianchi|12345678901"};
    // The D.D.T. deleted alone leaves its piece on it; deleted as the
    // program deletes one, its piece goes back in stock. Inserted again, it
    // takes its number again, its piece returned on it.
    const QStringList bolla{"Confermi salvataggio D.D.T.?",
                            "Nuovo D.D.T. inserito\nIl salvataggio precedente, rimasto senza risposta, era avvenuto, "
                            "ma poi è stato cancellato: ora è stato inserito di nuovo."};
    QTest::newRow("new D.D.T., deleted alone") << int(ModuloBolla) << QByteArrayList{"DELETE FROM bolle WHERE numero=5"}
                                               << bolla << bolleNuove << QStringList{"5|Reso|3,2,1"};
    QTest::newRow("new D.D.T., deleted with its piece back in stock")
        << int(ModuloBolla)
        << QByteArrayList{"DELETE FROM bolle WHERE numero=5",
                          "UPDATE articoli SET bollaID=0, bolla='0', stato=0 WHERE articoloID=3"}
        << bolla << bolleNuove << QStringList{"5|Reso|3,2,1"};
    QTest::newRow("new invoice") << int(ModuloFattura) << QByteArrayList{"DELETE FROM fatture WHERE numero=6"}
                                 << QStringList{"Confermi salvataggio fattura?", reinserita(scheda(ModuloFattura))}
                                 << QByteArray(
                                        "SELECT f.numero, (SELECT GROUP_CONCAT(CONCAT_WS(',', e.descrizione, "
                                        "e.prezzo)) FROM fatture_elementi_extra e WHERE e.fatturaID=f.fatturaID) "
                                        "FROM fatture f WHERE f.numero>5")
                                 << QStringList{"6|Riparazione,12.00"};
}

// A new record's save loses its answer (the server ran it); another client
// deletes the row; the user, told nothing more, saves the same form again
// unchanged. It is inserted again, once, as the form holds it, and the box
// says so; never that corrections were not saved, none having been typed.
void TstNVEsito::salvataCancellata()
{
    QFETCH(int, modulo);
    QFETCH(QByteArrayList, cancellazione);
    QFETCH(QStringList, detti);
    QFETCH(QByteArray, lettura);
    QFETCH(QStringList, salvato);
    const Modulo m = Modulo(modulo);
    const Scheda s = scheda(m);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy, m == ModuloAzienda));
    FintoModale modale;
    Sportello p(modale);
    p.salvaSenzaRisposta(m, proxy);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), ignoto);
    QCoreApplication::processEvents();
    QCOMPARE(db.valore(s.conteggio), QString("1"));
    for (const QByteArray& istruzione : cancellazione)
        QVERIFY(db.esegui(istruzione));
    QCOMPARE(db.valore(s.conteggio), QString("0"));

    modale.svuota();
    p.salva(m);
    QCOMPARE(modale.testi(), detti);
    QCOMPARE(db.righe(lettura), salvato);
    QCOMPARE(db.valore(pezziSenzaDocumento), QString("0"));
}

void TstNVEsito::cancellataCorretta_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<bool>("modifica"); // an edit of the shop's record 1, else a new record
    QTest::addColumn<bool>("corretto"); // a field typed otherwise once the answer was lost
    QTest::addColumn<QStringList>("detti");
    QTest::addColumn<QString>("mostrato");
    QTest::addColumn<QStringList>("dopo"); // the boxes of the save after
    QTest::addColumn<QByteArray>("lettura");
    QTest::addColumn<QStringList>("salvato"); // nothing before that save

    const QString correzioni = "le correzioni fatte dopo non sono state salvate e nulla è stato scritto.\n";
    const QString azienda = "I dati della tua azienda\nsono stati inseriti correttamente!\nAdesso è possibile "
                            "usare il programma.";
    QTest::newRow("new supplier, corrected")
        << int(ModuloFornitore) << false << true
        << QStringList{"Il fornitore «Gialli» era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato "
                       "cancellato: " +
                       correzioni +
                       "Il modulo lo mostra ancora, con le correzioni: se serve ancora, salvalo e sarà inserito di "
                       "nuovo."}
        << "0|Inserisci|Gialli|Milano|12345678903" << QStringList{"Nuovo fornitore inserito"}
        << QByteArray("SELECT nome, citta, piva FROM fornitori WHERE nome='Gialli'")
        << QStringList{"Gialli|Milano|12345678903"};
    QTest::newRow("company's first save, corrected")
        << int(ModuloAzienda) << false << true
        << QStringList{"L'azienda «Calzature Bianchi» era stata salvata dal salvataggio rimasto senza risposta, ma "
                       "poi è stata cancellata: " +
                       correzioni +
                       "Il modulo la mostra ancora, con le correzioni: se serve ancora, salvala e sarà inserita di "
                       "nuovo."}
        << "0|Inserisci|Calzature Bianchi|Milano|12345678901" << QStringList{azienda}
        << QByteArray("SELECT aziendaID, nome, citta FROM aziende") << QStringList{"1|Calzature Bianchi|Milano"};
    QTest::newRow("new D.D.T., corrected")
        << int(ModuloBolla) << false << true
        << QStringList{"Confermi salvataggio D.D.T.?",
                       "Il D.D.T. n. 5 del 14/12/2026 era stato salvato dal salvataggio rimasto senza risposta, ma "
                       "poi è stato cancellato: " +
                           correzioni +
                           "Il modulo lo mostra ancora, con le correzioni: se serve ancora, salvalo e sarà inserito "
                           "di nuovo."}
        << "0|Inserisci D.D.T.|5|Reso difettoso|3"
        << QStringList{"Confermi salvataggio D.D.T.?", "Nuovo D.D.T. inserito"} << bolleNuove
        << QStringList{"5|Reso difettoso|3,2,1"};
    QTest::newRow("supplier edit, corrected")
        << int(ModuloFornitore) << true << true
        << QStringList{"Il fornitore «Verdi» era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato "
                       "cancellato: " +
                       correzioni +
                       "Il modulo lo mostra ancora, con le correzioni: se serve ancora, salvalo e sarà inserito di "
                       "nuovo."}
        << "0|Inserisci|Verdi|Milano|12345678901" << QStringList{"Nuovo fornitore inserito"}
        << QByteArray("SELECT nome, citta, piva FROM fornitori") << QStringList{"Verdi|Milano|12345678901"};
    // Saved again unchanged, an edit is not inserted again either: the row
    // it changed was there before it, and is gone.
    QTest::newRow("customer edit, saved again unchanged")
        << int(ModuloCliente) << true << false
        << QStringList{"Il cliente «Rossi» era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato "
                       "cancellato: nulla è stato scritto.\nIl modulo lo mostra ancora: se serve ancora, salvalo e "
                       "sarà inserito di nuovo."}
        << "0|Inserisci|Rossi||12345678901" << QStringList{"Nuovo cliente inserito"}
        << QByteArray("SELECT nome, piva FROM clienti") << QStringList{"Rossi|12345678901"};
    QTest::newRow("company edit, saved again unchanged")
        << int(ModuloAzienda) << true << false
        << QStringList{"L'azienda «Calzature Rossi» era stata salvata dal salvataggio rimasto senza risposta, ma poi "
                       "è stata cancellata: nulla è stato scritto.\nIl modulo la mostra ancora: se serve ancora, "
                       "salvala e sarà inserita di nuovo."}
        << "0|Inserisci|Calzature Rossi||12345678901" << QStringList{azienda}
        << QByteArray("SELECT aziendaID, nome, piva FROM aziende") << QStringList{"1|Calzature Rossi|12345678901"};
}

// A save loses its answer (the server ran it); another client deletes the
// row; the user corrects the form, or saves an edit again unchanged.
// Nothing is written, the box says what happened and only that, and the form
// keeps what it holds, as a new record: the save after inserts it.
void TstNVEsito::cancellataCorretta()
{
    QFETCH(int, modulo);
    QFETCH(bool, modifica);
    QFETCH(bool, corretto);
    QFETCH(QStringList, detti);
    QFETCH(QString, mostrato);
    QFETCH(QStringList, dopo);
    QFETCH(QByteArray, lettura);
    QFETCH(QStringList, salvato);
    const Modulo m = Modulo(modulo);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy, m == ModuloAzienda && !modifica));
    FintoModale modale;
    Sportello p(modale);
    QByteArray cancellazione = m == ModuloAzienda ? "DELETE FROM aziende" : scheda(m).cancellazione();
    if (modifica) {
        Sportello::Modifica aperta;
        p.apriInModifica(m, db, aperta);
        proxy.perdiRisposta(QByteArray("UPDATE " + aperta.tabella).toStdString());
        modale.svuota();
        modale.attendiErrore();
        p.salva(m);
        cancellazione = "DELETE FROM " + aperta.tabella + " WHERE " + aperta.chiave + "=1";
    } else {
        p.salvaSenzaRisposta(m, proxy);
    }
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), ignoto);
    QCoreApplication::processEvents();
    QVERIFY(db.esegui(cancellazione));

    if (corretto)
        p.cambiaUnCampo(m);
    modale.svuota();
    modale.attendiErrore();
    p.salva(m);
    QCOMPARE(modale.testi(), detti);
    QCOMPARE(p.mostrato(m), mostrato);
    QCOMPARE(db.righe(lettura), QStringList());

    QCoreApplication::processEvents();
    modale.svuota();
    p.salva(m);
    QCOMPARE(modale.testi(), dopo);
    QCOMPARE(db.righe(lettura), salvato);
    QCOMPARE(db.valore(pezziSenzaDocumento), QString("0"));
}

namespace {

// When a piece is taken off a new document whose save, left without an
// answer, was done and whose row was then deleted: before the save that
// finds the deletion, or once that save has said nothing was written; or so,
// and the form then left unsaved until the next start.
enum Esclusione { PrimaDellaScoperta, DopoLaScoperta, LasciatoFinoAlRiavvio };

// The new document of two pieces whose save loses its answer, done: the
// D.D.T. n. 5 returning pieces 3 and 1, or the invoice n. 6 of the custom
// row and pieces 2 and 4, sold today (the picker lists the day's sales).
// The form then tells the outcome not known.
void nuovoDiDuePezzi(Sportello& p, NVTestDb& db, Modulo m, NVProxy& proxy)
{
    QVERIFY(db.esegui("UPDATE articoli SET data_sr='2026-12-14' WHERE articoloID IN (2, 4)"));
    if (m == ModuloBolla) {
        p.nuovo(ModuloBolla, 0);
        NVTest::prendiPezzi<NVDialogBolla>(p.modale, p.bolla->pulsanteAggiungi, {"1"});
        QCOMPARE(NVTest::colonna(p.bolla->tabellaRighe, 0), QStringList({"3", "1"}));
    } else {
        p.preparaFattura();
        NVTest::prendiPezzi<NVDialogFattura>(p.modale, p.fattura->pulsanteAggiungi, {"2", "4"});
        QCOMPARE(p.fattura->tabellaRighe->rowCount(), 3);
    }
    proxy.perdiRisposta("COMMIT");
    p.modale.svuota();
    p.modale.attendiErrore();
    p.salva(m);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(p.modale.testi().last(), ignoto);
    QCoreApplication::processEvents();
}

void togli(Sportello& p, Modulo m, const QString& chiave)
{
    QTableWidget* righe = m == ModuloBolla ? p.bolla->tabellaRighe : p.fattura->tabellaRighe;
    const int riga = NVTest::riga(righe, chiave, 0);
    QVERIFY(riga >= 0);
    righe->setCurrentCell(riga, 0);
    (m == ModuloBolla ? p.bolla->pulsanteEscludi : p.fattura->pulsanteEscludi)->click();
}

} // namespace

void TstNVEsito::esclusoDalCancellato_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<int>("quando");
    QTest::addColumn<QString>("tolto");         // the piece taken off the form
    QTest::addColumn<QByteArray>("pezzi");      // how it ends (and the other, when no document was saved)
    QTest::addColumn<QStringList>("comeTolti"); // as a piece taken off a saved document of that kind ends
    QTest::addColumn<QByteArray>("documenti");
    QTest::addColumn<QStringList>("salvati"); // the documents after the last save, with their pieces

    // The pieces `chiavi`, each as "stato|bolla|bollaID|fatturato|fatturaID" and its moments.
    const auto bolla = [](const QByteArray& chiavi) -> QByteArray {
        return "SELECT CONCAT_WS('|', stato, bolla, bollaID, fatturato, fatturaID, data_sr, ts_sr, data_fat, ts_fat) "
               "FROM articoli WHERE articoloID IN (" +
               chiavi + ") ORDER BY articoloID";
    };
    const auto fattura = [](const QByteArray& chiavi) -> QByteArray {
        return "SELECT CONCAT_WS('|', stato, bolla, bollaID, fatturato, fatturaID, data_fat, ts_fat) FROM articoli "
               "WHERE articoloID IN (" +
               chiavi + ") ORDER BY articoloID";
    };
    const QString magazzino = "0|0|0|0|0|0000-00-00|0|0000-00-00|0";
    const QString venduto = "1|0|0|0|0|0000-00-00|0";
    const QByteArray fatture = "SELECT f.numero, (SELECT GROUP_CONCAT(a.articoloID) FROM articoli a WHERE "
                               "a.fatturaID=f.fatturaID AND a.fatturato='1') FROM fatture f WHERE f.numero>5";
    QTest::newRow("D.D.T., piece taken off before the save that finds it deleted")
        << int(ModuloBolla) << int(PrimaDellaScoperta) << "1" << bolla("1") << QStringList{magazzino} << bolleNuove
        << QStringList{"5|Reso|3,2,1"};
    QTest::newRow("D.D.T., piece taken off once told nothing was written")
        << int(ModuloBolla) << int(DopoLaScoperta) << "1" << bolla("1") << QStringList{magazzino} << bolleNuove
        << QStringList{"5|Reso difettoso|3,2,1"};
    // Both pieces: the one kept on the form too was on no document.
    QTest::newRow("D.D.T., piece taken off, the form left until the next start")
        << int(ModuloBolla) << int(LasciatoFinoAlRiavvio) << "1" << bolla("1, 3") << QStringList{magazzino, magazzino}
        << bolleNuove << QStringList{};
    QTest::newRow("invoice, piece taken off before the save that finds it deleted")
        << int(ModuloFattura) << int(PrimaDellaScoperta) << "4" << fattura("4") << QStringList{venduto} << fatture
        << QStringList{"6|2"};
    QTest::newRow("invoice, piece taken off once told nothing was written")
        << int(ModuloFattura) << int(DopoLaScoperta) << "4" << fattura("4") << QStringList{venduto} << fatture
        << QStringList{"6|2"};
    QTest::newRow("invoice, piece taken off, the form left until the next start")
        << int(ModuloFattura) << int(LasciatoFinoAlRiavvio) << "4" << fattura("2, 4") << QStringList{venduto, venduto}
        << fatture << QStringList{};
}

// A new D.D.T. or invoice saved while its answer is lost (done), its row
// deleted by another client, and a piece taken off the form. The piece ends
// as a piece taken off a saved document of that kind ends, in the save that
// inserts the document again (as soon as it is told inserted), or in the
// start-up's repair when the form was left unsaved: never on the document
// that is not there. The piece kept is on the document inserted again.
void TstNVEsito::esclusoDalCancellato()
{
    QFETCH(int, modulo);
    QFETCH(int, quando);
    QFETCH(QString, tolto);
    QFETCH(QByteArray, pezzi);
    QFETCH(QStringList, comeTolti);
    QFETCH(QByteArray, documenti);
    QFETCH(QStringList, salvati);
    const Modulo m = Modulo(modulo);
    const Esclusione e = Esclusione(quando);
    const Scheda s = scheda(m);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy));
    FintoModale modale;
    Sportello p(modale);
    nuovoDiDuePezzi(p, db, m, proxy);
    QVERIFY(db.esegui(s.cancellazione()));

    if (e == PrimaDellaScoperta)
        togli(p, m, tolto);
    else if (m == ModuloBolla)
        p.bolla->editCausale->setText("Reso difettoso");
    else
        p.fattura->findChild<QLineEdit*>("editNote")->setText("Consegnata");
    modale.svuota();
    modale.attendiErrore();
    p.salva(m);
    QVERIFY2(modale.testi().last().contains("è stat" + QString(s.femminile ? "a" : "o") + " cancellat" +
                                            (s.femminile ? "a" : "o") +
                                            ": le correzioni fatte dopo non sono state salvate e nulla è stato "
                                            "scritto."),
             qPrintable(modale.testi().join(" / ")));
    if (e != PrimaDellaScoperta)
        togli(p, m, tolto);

    modale.svuota();
    if (e == LasciatoFinoAlRiavvio) {
        if (m == ModuloBolla)
            p.finestra.visBolle();
        else
            p.finestra.visFatture();
        NVFinestra prossimo;
        QVERIFY(prossimo.isAvviato());
        QCOMPARE(modale.testi(), QStringList());
    } else {
        // Read while the box of the save is shown, before the form is
        // cleared and its pieces realigned: the save itself did it.
        QStringList salvati;
        modale.rispondi(QMessageBox::Yes);
        modale.rispondi([&](QDialog*) {
            salvati = db.righe(pezzi);
            return int(QMessageBox::Ok);
        });
        (m == ModuloBolla ? p.bolla->pulsante : p.fattura->pulsante)->click();
        QCOMPARE(modale.testi().last(), s.inserito);
        QCOMPARE(salvati, comeTolti);
    }
    QCOMPARE(db.righe(pezzi), comeTolti);
    QCOMPARE(db.righe(documenti), salvati);
    QCOMPARE(db.valore(pezziSenzaDocumento), QString("0"));
}

void TstNVEsito::pezziSpariti_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<QByteArrayList>("altrove"); // another client's, once the save is done
    QTest::addColumn<QStringList>("detti");
    QTest::addColumn<QStringList>("dopo"); // the boxes of the save after
    QTest::addColumn<QByteArray>("lettura");
    QTest::addColumn<QStringList>("salvato");

    // The D.D.T. deleted as the program undoes a return, its pieces then
    // sold; the invoice deleted, its pieces then taken back by the customer.
    QTest::newRow("new D.D.T.") << int(ModuloBolla)
                                << QByteArrayList{"DELETE FROM bolle WHERE numero=5",
                                                  "UPDATE articoli SET bollaID=0, bolla='0', stato=1 WHERE "
                                                  "articoloID IN (1, 3)"}
                                << QStringList{"Confermi salvataggio D.D.T.?",
                                               "Il D.D.T. non è stato salvato.\nGli articoli 3 e 1 non sono più "
                                               "disponibili per il D.D.T.\nSono stati tolti dal documento: se "
                                               "servono, aggiungili di nuovo."}
                                << QStringList{"Nessun articolo selezionato"}
                                << QByteArray("SELECT (SELECT COUNT(*) FROM bolle WHERE numero=5), "
                                              "GROUP_CONCAT(CONCAT_WS(',', articoloID, stato, bollaID)) FROM "
                                              "articoli WHERE articoloID IN (1, 3)")
                                << QStringList{"0|1,1,0,3,1,0"};
    QTest::newRow("new invoice") << int(ModuloFattura)
                                 << QByteArrayList{"DELETE FROM fatture WHERE numero=6",
                                                   "UPDATE articoli SET fatturaID=0, fatturato='0', stato=0 WHERE "
                                                   "articoloID IN (2, 4)"}
                                 << QStringList{"Confermi salvataggio fattura?",
                                                "La fattura non è stata salvata.\nGli articoli 2 e 4 non sono più "
                                                "disponibili per la fattura.\nSono stati tolti dal documento: se "
                                                "servono, aggiungili di nuovo."}
                                 << QStringList{"Confermi salvataggio fattura?", "Nuova fattura inserita"}
                                 << QByteArray("SELECT f.numero, (SELECT COUNT(*) FROM articoli a WHERE "
                                               "a.fatturaID=f.fatturaID), (SELECT GROUP_CONCAT(e.descrizione) FROM "
                                               "fatture_elementi_extra e WHERE e.fatturaID=f.fatturaID) FROM "
                                               "fatture f WHERE f.numero>5")
                                 << QStringList{"6|0|Riparazione"};
}

// A new document of two pieces saved while its answer is lost (done); its
// row deleted and both pieces gone elsewhere since. The save that inserts it
// again names both pieces in one box and takes both off the form, so the
// save after is the last.
void TstNVEsito::pezziSpariti()
{
    QFETCH(int, modulo);
    QFETCH(QByteArrayList, altrove);
    QFETCH(QStringList, detti);
    QFETCH(QStringList, dopo);
    QFETCH(QByteArray, lettura);
    QFETCH(QStringList, salvato);
    const Modulo m = Modulo(modulo);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy));
    FintoModale modale;
    Sportello p(modale);
    nuovoDiDuePezzi(p, db, m, proxy);
    for (const QByteArray& istruzione : altrove)
        QVERIFY(db.esegui(istruzione));

    modale.svuota();
    modale.attendiErrore();
    p.salva(m);
    QCOMPARE(modale.testi(), detti);
    modale.svuota();
    p.salva(m);
    QCOMPARE(modale.testi(), dopo);
    QCOMPARE(db.righe(lettura), salvato);
    QCOMPARE(db.valore(pezziSenzaDocumento), QString("0"));
}

void TstNVEsito::esclusoAltrove_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<QString>("tolto");      // the piece taken off the form
    QTest::addColumn<QByteArray>("altrove"); // another client's, before it is taken off
    QTest::addColumn<QByteArray>("dopo");    // another client's, once the form is told the deletion
    QTest::addColumn<QByteArray>("pezzo");   // the piece taken off, as "stato|flag|document"
    QTest::addColumn<QByteArray>("come");    // how it must be, read by the server
    QTest::addColumn<QString>("ultimo");     // the box of the last save

    const QByteArray bolla = "SELECT CONCAT_WS('|', stato, bolla, bollaID) FROM articoli WHERE articoloID=";
    const QByteArray fattura = "SELECT CONCAT_WS('|', stato, fatturato, fatturaID) FROM articoli WHERE articoloID=";
    QTest::newRow("D.D.T., the piece on another D.D.T. since")
        << int(ModuloBolla) << "3"
        << QByteArray("UPDATE articoli SET bollaID=(SELECT MIN(bollaID) FROM bolle), bolla='1', stato=2 WHERE "
                      "articoloID=3")
        << QByteArray() << bolla + "3" << QByteArray("CONCAT('2|1|', (SELECT MIN(bollaID) FROM bolle))")
        << "Nuovo D.D.T. inserito";
    QTest::newRow("invoice, the piece on another invoice since")
        << int(ModuloFattura) << "4"
        << QByteArray("UPDATE articoli SET fatturaID=(SELECT MIN(fatturaID) FROM fatture), fatturato='1' WHERE "
                      "articoloID=4")
        << QByteArray() << fattura + "4" << QByteArray("CONCAT('1|1|', (SELECT MIN(fatturaID) FROM fatture))")
        << "Nuova fattura inserita";
    QTest::newRow("D.D.T., the piece left sold since: nothing left to save")
        << int(ModuloBolla) << "3" << QByteArray()
        << QByteArray("UPDATE articoli SET bollaID=0, bolla='0', stato=1 WHERE articoloID=1") << bolla + "3"
        << QByteArray("'0|0|0'")
        << "Il D.D.T. non è stato salvato.\nL'articolo 1 non è più disponibile per il D.D.T.\nÈ stato tolto dal "
           "documento: se serve, aggiungilo di nuovo.";
    QTest::newRow("invoice, the piece left returned since: nothing left to save")
        << int(ModuloFattura) << "4" << QByteArray()
        << QByteArray("UPDATE articoli SET fatturaID=0, fatturato='0', stato=0 WHERE articoloID=2") << fattura + "4"
        << QByteArray("'1|0|0'")
        << "La fattura non è stata salvata.\nL'articolo 2 non è più disponibile per la fattura.\nÈ stato tolto "
           "dal documento: se serve, aggiungilo di nuovo.";
}

// A new D.D.T. or invoice saved while its answer is lost (done), its row
// deleted by another client, a piece taken off the form, then saved twice.
// A piece that another workstation has put on its own document meanwhile
// stays there, however this form's rows change. A save that finds the
// other piece gone leaves the form without pieces, so no save will take
// the deleted document's off it: they go at once.
void TstNVEsito::esclusoAltrove()
{
    QFETCH(int, modulo);
    QFETCH(QString, tolto);
    QFETCH(QByteArray, altrove);
    QFETCH(QByteArray, dopo);
    QFETCH(QByteArray, pezzo);
    QFETCH(QByteArray, come);
    QFETCH(QString, ultimo);
    const Modulo m = Modulo(modulo);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy));
    FintoModale modale;
    Sportello p(modale);
    nuovoDiDuePezzi(p, db, m, proxy);
    QVERIFY(db.esegui(scheda(m).cancellazione()));
    if (!altrove.isEmpty())
        QVERIFY(db.esegui(altrove));
    const QString atteso = db.valore("SELECT " + come).testo();
    QVERIFY(!atteso.isEmpty());

    togli(p, m, tolto);
    if (!altrove.isEmpty())
        QCOMPARE(db.valore(pezzo), atteso);
    modale.svuota();
    modale.attendiErrore();
    p.salva(m);
    QVERIFY2(modale.testi().last().contains("nulla è stato scritto"), qPrintable(modale.testi().join(" / ")));
    if (!dopo.isEmpty())
        QVERIFY(db.esegui(dopo));
    modale.svuota();
    modale.attendiErrore(dopo.isEmpty() ? 0 : 1);
    p.salva(m);
    QCOMPARE(modale.testi().last(), ultimo);
    QCOMPARE(db.valore(pezzo), atteso);
    QCOMPARE(db.valore(pezziSenzaDocumento), QString("0"));
}

void TstNVEsito::esclusoSenzaRisposta_data()
{
    QTest::addColumn<int>("modulo");
    QTest::addColumn<bool>("eseguita");     // the statement ran, its answer lost; else never sent
    QTest::addColumn<QString>("detto");     // the box of the first press
    QTest::addColumn<QString>("dopoPrima"); // the piece then, as "flag|document"

    const QString connessione = "Errore di connessione al database!";
    const QString ignota = "Il server del database ha ricevuto l'esclusione dell'articolo ma non ha risposto: non si "
                           "sa ancora se l'articolo è stato rimesso a disposizione.\nLa riga resta nel documento: "
                           "quando il server risponde di nuovo, premi ancora Escludi articolo.";
    for (const auto& [m, nome] : {std::pair{ModuloFattura, "invoice"}, std::pair{ModuloBolla, "D.D.T."}}) {
        QTest::addRow("%s, link silent before the statement is sent", nome) << int(m) << false << connessione << "1|0";
        QTest::addRow("%s, answer lost after the statement ran", nome) << int(m) << true << ignota << "0|0";
    }
}

// A piece picked for a new invoice or D.D.T. taken off the form while the
// server does not answer: the row stays on the form as long as its piece may
// still be reserved. Pressed again once the server answers, the piece is
// given back (or found given back by the first press) and the row goes,
// with no box and the totals of the rows left.
void TstNVEsito::esclusoSenzaRisposta()
{
    QFETCH(int, modulo);
    QFETCH(bool, eseguita);
    QFETCH(QString, detto);
    QFETCH(QString, dopoPrima);
    const Modulo m = Modulo(modulo);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(apriNegozio(db, proxy));
    FintoModale modale;
    Sportello p(modale);
    // Piece 3 on the D.D.T. to Verdi, piece 4 (sold today) beside the custom row at 12 on the invoice.
    const QString chiave = m == ModuloBolla ? "3" : "4";
    if (m == ModuloBolla) {
        p.preparaBolla();
    } else {
        QVERIFY(db.esegui("UPDATE articoli SET data_sr='2026-12-14' WHERE articoloID=4"));
        p.preparaFattura();
        NVTest::prendiPezzi<NVDialogFattura>(modale, p.fattura->pulsanteAggiungi, {chiave});
    }
    QTableWidget* righe = m == ModuloBolla ? p.bolla->tabellaRighe : p.fattura->tabellaRighe;
    const int quante = righe->rowCount();
    const auto totali = [&p, m] {
        return m == ModuloBolla ? QStringList() : NVTest::colonna(p.fattura->tabellaTotali, 1);
    };
    const QStringList conIlPezzo = totali();
    const QByteArray pezzo = QByteArray("SELECT CONCAT_WS('|', ") +
                             (m == ModuloBolla ? "bolla, bollaID" : "fatturato, fatturaID") +
                             ") FROM articoli WHERE articoloID=" + chiave.toLatin1();
    QCOMPARE(db.valore(pezzo), QString("1|0"));

    auto riprendi = qScopeGuard([&] { proxy.riprendi(); });
    if (eseguita) {
        proxy.perdiRisposta(m == ModuloBolla ? "SET bolla='0' WHERE" : "SET fatturato='0' WHERE");
    } else {
        // No connection kept: the press opens one, which the link never lets through.
        NVRiserva::svuota();
        proxy.silenzia();
    }
    modale.svuota();
    modale.attendiErrore();
    togli(p, m, chiave);
    QCOMPARE(modale.testi(), QStringList{detto});
    QCOMPARE(proxy.rispostaPersa(), eseguita);
    QCOMPARE(righe->rowCount(), quante);
    QVERIFY(NVTest::riga(righe, chiave, 0) >= 0);
    QCOMPARE(totali(), conIlPezzo);
    if (eseguita)
        QTRY_COMPARE_WITH_TIMEOUT(db.valore(pezzo), dopoPrima, NVTest::limiteEvento);
    else
        QCOMPARE(db.valore(pezzo), dopoPrima);

    riprendi.dismiss();
    proxy.riprendi();
    QCoreApplication::processEvents();
    modale.svuota();
    togli(p, m, chiave);
    QCOMPARE(modale.testi(), QStringList());
    QCOMPARE(righe->rowCount(), quante - 1);
    QCOMPARE(NVTest::riga(righe, chiave, 0), -1);
    QCOMPARE(db.valore(pezzo), QString("0|0"));
    if (m == ModuloFattura)
        QCOMPARE(totali(), QStringList({"1", "12.00", "2.64", "14.64"}));
}

QTEST_MAIN(TstNVEsito)
#include "tst_nvesito.moc"
