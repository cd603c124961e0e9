#include "FintoModale.h"
#include "NVBolla.h"
#include "NVCarico.h"
#include "NVCliente.h"
#include "NVDialogBCode.h"
#include "NVDialogBolla.h"
#include "NVDialogFattura.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVGrigliaBol.h"
#include "NVGrigliaFat.h"
#include "NVMisure.h"
#include "NVPostazione.h"
#include "NVProxy.h"
#include "NVRiserva.h"
#include "NVScadenza.h"
#include "NVServizio.h"
#include "NVSospeseConservate.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <memory>
#include <optional>

// A save whose answer was lost is found out from the record the write made
// in its own transaction: there, the save was done, whatever another
// workstation made of the record since; not there once the session that
// sent it is gone, it was not. A deadline, a customer, an invoice with only
// a custom row, one with a piece, a D.D.T. and a goods load, each new (and
// an invoice and a D.D.T. edited), are saved while the answer is lost, the
// write done or not; then another workstation edits that record, deletes it,
// or saves another record of the same kind; then the user corrects the form
// and saves, and saves once more. Never two records; each box says what
// happened; the form shows what is stored. A deadline, a customer, a
// service, an invoice and a D.D.T. found saved, new or edited, are also
// changed by a client that leaves the token alone (an administrator's), in
// one of their columns or in the first the form writes: that change is
// kept, the correction is not written.

namespace {

const QDateTime ora(QDate(2026, 12, 14), QTime(10, 0, 0));

enum Tipo { Scadenza, Cliente, Servizio, FatturaRighe, FatturaPezzo, Bolla, Carico, ModificaFattura, ModificaBolla };
enum Altrove { Modificato, Cancellato, AltroSalvato, SenzaGettone, PrimaSenzaGettone };

const QString notaCorretta = "\nIl salvataggio precedente, rimasto senza risposta, era già avvenuto: ora sono state "
                             "salvate anche le correzioni fatte dopo.";
const QString ignoto = "Il server del database ha ricevuto il salvataggio ma non ha risposto: non si sa ancora se è "
                       "stato eseguito.\nQuando il server risponde di nuovo, salva ancora: il programma controlla se "
                       "il salvataggio precedente è avvenuto e in quel caso non lo ripete.";
const QString confermaFattura = "Confermi salvataggio fattura?";
const QString confermaModificaFattura = "Confermi modifica fattura?";
const QString confermaBolla = "Confermi salvataggio D.D.T.?";
const QString confermaModificaBolla = "Confermi modifica D.D.T.?";
const QString confermaCarico = "Confermi carico articoli in magazzino?";
const QString fatturaSenzaRighe =
    "La fattura non ha righe!\nAggiungi almeno un articolo, un servizio o una riga personalizzata.";

// What a case expects of the corrected save and of the one after it: the
// answers to their questions (in the order of their boxes) and the error
// boxes they show, the texts of the boxes, what the database holds of the
// kind (unchanged by the second save, but for a record the first left
// unsaved on its form: `salvatoDopo`), what the form shows after the first
// and the pieces it then holds reserved (none once the form lets go).
struct Atteso {
    QList<int> risposte;
    int errori = 0;
    QStringList testi;
    QStringList salvato;
    QString modulo;
    QList<int> risposteDopo;
    QStringList testiDopo;
    std::optional<QStringList> salvatoDopo = std::nullopt;
    int riservati = 0;
};

// A record found saved by the save whose answer was lost, and deleted since:
// the corrections are not written and the form keeps them.
QString cancellataCorretta(const QString& descrizione, bool femminile)
{
    return femminile ? descrizione + " era stata salvata dal salvataggio rimasto senza risposta, ma poi è stata "
                                     "cancellata: le correzioni fatte dopo non sono state salvate e nulla è stato "
                                     "scritto.\nIl modulo la mostra ancora, con le correzioni: se serve ancora, "
                                     "salvala e sarà inserita di nuovo."
                     : descrizione + " era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato "
                                     "cancellato: le correzioni fatte dopo non sono state salvate e nulla è stato "
                                     "scritto.\nIl modulo lo mostra ancora, con le correzioni: se serve ancora, "
                                     "salvalo e sarà inserito di nuovo.";
}

struct Postazione : NVPostazione {
    NVScadenza* scadenza = finestra.findChild<NVScadenza*>("moduloScadenza");
    NVCliente* cliente = finestra.findChild<NVCliente*>("moduloCliente");
    NVServizio* servizio = finestra.findChild<NVServizio*>("moduloServizio");
    NVCarico* carico = finestra.findChild<NVCarico*>("carico");
    NVGrigliaFat* grigliaFat = finestra.findChild<NVGrigliaFat*>("grigliaFat");
    NVGrigliaBol* grigliaBol = finestra.findChild<NVGrigliaBol*>("grigliaBol");

    explicit Postazione(FintoModale& m) : NVPostazione(m) {}

    QTableWidget* griglia() const { return NVTest::figlio<QTableWidget>(carico, "tabella"); }

    void cella(int r, int c, const QString& testo) const { griglia()->setItem(r, c, new QTableWidgetItem(testo)); }

    // The load's row: "Z1" "Zainetto", `pezzi` of the plain quantity.
    void rigaCarico(const QString& pezzi) const
    {
        cella(0, 0, "Z1");
        cella(0, 1, "Zainetto");
        cella(0, NVMisure::primaColonnaMisure + static_cast<int>(NVMisure::misure().indexOf("Q.tà")), pezzi);
        cella(0, NVMisure::grigliaPrezzo, "10");
        cella(0, NVMisure::grigliaPrezzoPub, "20");
    }

    // The form, filled as the user first saves it.
    void compila(Tipo t)
    {
        switch (t) {
        case Scadenza:
            finestra.addScadenza();
            NVTest::campo(scadenza, "campoDescrizione")->setText("Bolletta luce");
            NVTest::campo(scadenza, "campoSomma")->setText("80");
            break;
        case Cliente:
            finestra.addCliente();
            NVTest::campo(cliente, "campoNome")->setText("Bianchi");
            NVTest::campo(cliente, "campoPiva")->setText("12345678901");
            break;
        case Servizio:
            finestra.addServizio();
            NVTest::campo(servizio, "campoArticolo")->setText("Risuolatura");
            NVTest::campo(servizio, "campoDescrizione")->setText("Risuolatura completa");
            NVTest::campo(servizio, "campoPrezzo")->setText("25");
            break;
        case FatturaRighe:
            preparaFattura();
            break;
        case FatturaPezzo:
            finestra.addFattura();
            NVTest::prendiPezzi<NVDialogFattura>(modale, fattura->pulsanteAggiungi, {"2"});
            QCOMPARE(fattura->tabellaRighe->rowCount(), 1);
            break;
        case Bolla:
            preparaBolla();
            break;
        case Carico:
            finestra.addMerce();
            QVERIFY(carico->isVisible());
            rigaCarico("3");
            break;
        case ModificaFattura:
            finestra.visFatture();
            NVTest::vaiACella(grigliaFat->tabella, "1", 1);
            finestra.editFattura();
            QVERIFY(fattura->isVisible());
            fattura->editNote->setText("Pagata");
            break;
        case ModificaBolla:
            finestra.visBolle();
            NVTest::vaiACella(grigliaBol->tabella, "1", 1);
            finestra.editBolla();
            QVERIFY(bolla->isVisible());
            bolla->editCausale->setText("Reso parziale");
            break;
        }
    }

    // The save button.
    void premi(Tipo t)
    {
        switch (t) {
        case Scadenza:
            NVTest::clicca(scadenza, "pulsante");
            break;
        case Cliente:
            cliente->pulsante->click();
            break;
        case Servizio:
            servizio->pulsante->click();
            break;
        case FatturaRighe:
        case FatturaPezzo:
        case ModificaFattura:
            fattura->pulsante->click();
            break;
        case Bolla:
        case ModificaBolla:
            bolla->pulsante->click();
            break;
        case Carico:
            NVTest::clicca(carico, "pulsante");
            break;
        }
    }

    // The form of the kind is still on screen, its save button enabled.
    bool pronto(Tipo t) const
    {
        switch (t) {
        case Scadenza:
            return scadenza->isVisible();
        case Cliente:
            return cliente->isVisible();
        case Servizio:
            return servizio->isVisible();
        case FatturaRighe:
        case FatturaPezzo:
        case ModificaFattura:
            return fattura->isVisible() && fattura->pulsante->isEnabled();
        case Bolla:
        case ModificaBolla:
            return bolla->isVisible();
        case Carico:
            return carico->isVisible();
        }
        return false;
    }

    // What the user changes once the answer was lost.
    void corregge(Tipo t)
    {
        switch (t) {
        case Scadenza:
            NVTest::campo(scadenza, "campoSomma")->setText("90");
            break;
        case Cliente:
            NVTest::campo(cliente, "campoCitta")->setText("Milano");
            break;
        case Servizio:
            NVTest::campo(servizio, "campoPrezzo")->setText("30");
            break;
        case FatturaRighe:
            fattura->tabellaRighe->item(NVTest::riga(fattura->tabellaRighe, "Riparazione", 2), 4)->setText("120");
            break;
        case FatturaPezzo:
            NVTest::prendiPezzi<NVDialogFattura>(modale, fattura->pulsanteAggiungi, {"4"});
            QCOMPARE(fattura->tabellaRighe->rowCount(), 2);
            break;
        case Bolla:
            bolla->editCausale->setText("Reso difettoso");
            NVTest::prendiPezzi<NVDialogBolla>(modale, bolla->pulsanteAggiungi, {"1"});
            QCOMPARE(bolla->tabellaRighe->rowCount(), 2);
            break;
        case Carico:
            rigaCarico("4");
            break;
        case ModificaFattura:
            fattura->editNote->setText("Pagata in contanti");
            break;
        case ModificaBolla:
            bolla->editCausale->setText("Reso totale");
            break;
        }
    }

    // What the form shows of the record: "mode|title|fields|rows".
    QString modulo(Tipo t) const
    {
        switch (t) {
        case Scadenza:
            return QStringLiteral("%1|%2|%3|%4")
                .arg(scadenza->isModo(1))
                .arg(scadenza->gruppo->title(), NVTest::campo(scadenza, "campoDescrizione")->text(),
                     NVTest::campo(scadenza, "campoSomma")->text());
        case Cliente:
            return QStringLiteral("%1|%2|%3|%4")
                .arg(cliente->isModo(1))
                .arg(cliente->gruppo->title(), NVTest::campo(cliente, "campoNome")->text(),
                     NVTest::campo(cliente, "campoCitta")->text());
        case Servizio:
            return QStringLiteral("%1|%2|%3|%4")
                .arg(servizio->isModo(1))
                .arg(servizio->gruppo->title(), NVTest::campo(servizio, "campoArticolo")->text(),
                     NVTest::campo(servizio, "campoPrezzo")->text());
        case FatturaRighe:
        case FatturaPezzo:
        case ModificaFattura: {
            QStringList righe;
            for (int r = 0; r < fattura->tabellaRighe->rowCount(); ++r)
                righe << NVTest::cella(fattura->tabellaRighe, r, 0) + ' ' + NVTest::cella(fattura->tabellaRighe, r, 2) +
                             ' ' + NVTest::cella(fattura->tabellaRighe, r, 4);
            righe.sort();
            return QStringLiteral("%1|%2|%3|%4|%5|%6")
                .arg(fattura->isModo(1))
                .arg(fattura->gruppo->title(), fattura->editNumero->text(), fattura->editNote->text(), righe.join(','),
                     fattura->pulsante->isEnabled() ? "modificabile" : "bloccata");
        }
        case Bolla:
        case ModificaBolla:
            return QStringLiteral("%1|%2|%3|%4|%5")
                .arg(bolla->isModo(1))
                .arg(bolla->gruppo->title(), bolla->editNumero->text(), bolla->editCausale->text(),
                     NVTest::colonna(bolla->tabellaRighe, 0).join(','));
        case Carico:
            return NVTest::cella(griglia(), 0, 0) + '|' +
                   NVTest::cella(griglia(), 0,
                                 NVMisure::primaColonnaMisure + static_cast<int>(NVMisure::misure().indexOf("Q.tà")));
        }
        return QString();
    }
};

// Where the kind's writes record their tokens: the documents and the load,
// saved under LOCK TABLES, in a table of their own.
QByteArray registro(Tipo t)
{
    const bool bloccata = t != Scadenza && t != Cliente;
    return NVEsito::tabellaRegistro(bloccata ? NVEsito::Registro::blocchi : NVEsito::Registro::comune).toUtf8();
}

// What the database holds of the kind's records, one row each.
QByteArray lettura(Tipo t)
{
    switch (t) {
    case Scadenza:
        return "SELECT descrizione, somma FROM scadenze ORDER BY scadenzaID";
    case Cliente:
        return "SELECT nome, citta FROM clienti ORDER BY clienteID";
    case Servizio:
        return "SELECT articolo, prezzo FROM servizi ORDER BY servizioID";
    case FatturaRighe:
    case FatturaPezzo:
    case ModificaFattura:
        return "SELECT f.numero, f.note, (SELECT GROUP_CONCAT(prezzo) FROM fatture_elementi_extra e WHERE "
               "e.fatturaID=f.fatturaID), (SELECT GROUP_CONCAT(articoloID ORDER BY articoloID) FROM articoli a WHERE "
               "a.fatturaID=f.fatturaID AND a.fatturato='1') FROM fatture f ORDER BY f.numero";
    case Bolla:
    case ModificaBolla:
        return "SELECT b.numero, b.causale, (SELECT GROUP_CONCAT(articoloID ORDER BY articoloID) FROM articoli a WHERE "
               "a.bollaID=b.bollaID AND a.bolla='1') FROM bolle b ORDER BY b.numero";
    case Carico:
        return "SELECT codice, prezzo_pub, COUNT(*) FROM articoli GROUP BY codice, prezzo_pub ORDER BY codice";
    }
    return QByteArray();
}

// The pieces reserved for no saved document: none once a form lets go.
const QByteArray riservatiSenzaDocumento =
    "SELECT COUNT(*) FROM articoli WHERE (fatturato='1' AND fatturaID=0) OR (bolla='1' AND bollaID=0)";

// Another workstation's action on the record `chiave` of the kind (the
// record the lost save wrote, or the one stored before it).
QList<QByteArray> altrove(Tipo t, Altrove a, const QByteArray& chiave)
{
    switch (t) {
    case Scadenza:
        if (a == SenzaGettone)
            return {"UPDATE scadenze SET note='Pagare entro il 20' WHERE scadenzaID=" + chiave};
        if (a == PrimaSenzaGettone)
            return {"UPDATE scadenze SET fornitoreID=1 WHERE scadenzaID=" + chiave};
        if (a == Modificato)
            return {"UPDATE scadenze SET descrizione='Bolletta gas', esito='altra' WHERE scadenzaID=" + chiave};
        if (a == Cancellato)
            return {"DELETE FROM scadenze WHERE scadenzaID=" + chiave};
        return {"INSERT INTO scadenze (descrizione, somma, esito) VALUES ('Assicurazione', 300, 'altra')"};
    case Cliente:
        if (a == SenzaGettone)
            return {"UPDATE clienti SET tel='02 555 1234' WHERE clienteID=" + chiave};
        if (a == PrimaSenzaGettone)
            return {"UPDATE clienti SET nome='Bianchi Anna' WHERE clienteID=" + chiave};
        if (a == Modificato)
            return {"UPDATE clienti SET nome='Bianchi Anna', esito='altra' WHERE clienteID=" + chiave};
        if (a == Cancellato)
            return {"DELETE FROM clienti WHERE clienteID=" + chiave};
        return {"INSERT INTO clienti (nome, esito) VALUES ('Neri', 'altra')"};
    case Servizio:
        if (a == SenzaGettone)
            return {"UPDATE servizi SET note='Solo tacchi' WHERE servizioID=" + chiave};
        return {"INSERT INTO servizi (articolo, descrizione, esito) VALUES ('Tinta', 'Tinta', 'altra')"};
    case FatturaRighe:
    case FatturaPezzo:
    case ModificaFattura:
        if (a == SenzaGettone)
            return {"UPDATE fatture SET note='Ritirata in negozio' WHERE fatturaID=" + chiave};
        if (a == Modificato)
            return {"UPDATE fatture SET note='Consegnata', esito='altra' WHERE fatturaID=" + chiave};
        if (a == Cancellato)
            return {"DELETE FROM fatture WHERE fatturaID=" + chiave,
                    "DELETE FROM fatture_elementi_extra WHERE fatturaID=" + chiave,
                    "UPDATE articoli SET fatturaID=0, fatturato='0' WHERE fatturaID=" + chiave};
        return {"INSERT INTO fatture (clienteID, data_fattura, numero, anno, esito) SELECT 1, '2026-12-14', "
                "MAX(numero)+1, 2026, 'altra' FROM fatture WHERE anno=2026"};
    case Bolla:
    case ModificaBolla:
        if (a == SenzaGettone)
            return {"UPDATE bolle SET note='Fragile' WHERE bollaID=" + chiave};
        if (a == Modificato)
            return {"UPDATE bolle SET causale='Riparazione', esito='altra' WHERE bollaID=" + chiave};
        if (a == Cancellato)
            return {"DELETE FROM bolle WHERE bollaID=" + chiave,
                    "UPDATE articoli SET bollaID=0, bolla='0', stato=0 WHERE bollaID=" + chiave};
        return {"INSERT INTO bolle (fornitoreID, causale, data_bolla, numero, anno, esito) SELECT 1, 'Altro', "
                "'2026-12-14', MAX(numero)+1, 2026, 'altra' FROM bolle WHERE anno=2026"};
    case Carico:
        if (a == Modificato)
            return {"UPDATE articoli SET prezzo_pub=25, esito='altra' WHERE codice=" + chiave};
        if (a == Cancellato)
            return {"DELETE FROM articoli WHERE codice=" + chiave};
        return {"INSERT INTO articoli (fornitoreID, tipo_articoloID, codice, descrizione, misura, prezzo, prezzo_pub, "
                "iva, esito) VALUES (1, 1, 'Y1', 'Cartella', 'Q.tà', 8, 18, 22, 'altra')"};
    }
    return {};
}

// Where the change that left the token is read, and what it wrote.
std::pair<QByteArray, QString> senzaGettone(Tipo t, Altrove a)
{
    if (a == PrimaSenzaGettone && t == Cliente)
        return {"SELECT nome FROM clienti WHERE clienteID=2", "Bianchi Anna"};
    if (a == PrimaSenzaGettone)
        return {"SELECT fornitoreID FROM scadenze WHERE scadenzaID=2", "1"};
    switch (t) {
    case Cliente:
        return {"SELECT tel FROM clienti WHERE clienteID=2", "02 555 1234"};
    case Servizio:
        return {"SELECT note FROM servizi WHERE servizioID=1", "Solo tacchi"};
    case FatturaRighe:
        return {"SELECT note FROM fatture WHERE fatturaID=2", "Ritirata in negozio"};
    case ModificaFattura:
        return {"SELECT note FROM fatture WHERE fatturaID=1", "Ritirata in negozio"};
    case Bolla:
        return {"SELECT note FROM bolle WHERE bollaID=2", "Fragile"};
    case ModificaBolla:
        return {"SELECT note FROM bolle WHERE bollaID=1", "Fragile"};
    default:
        return {"SELECT note FROM scadenze WHERE scadenzaID=2", "Pagare entro il 20"};
    }
}

// The questions of the first save: a document's and a load's.
QList<int> risposteSalvataggio(Tipo t)
{
    return t == Scadenza || t == Cliente || t == Servizio ? QList<int>() : QList<int>{QMessageBox::Yes};
}

// The key the lost save wrote (or would have), and that of the record of
// the same kind stored before it, as another workstation names them.
QByteArray chiave(Tipo t, bool scritto)
{
    if (t == Carico)
        return scritto ? "'Z1'" : "'A1'";
    if (t == Servizio)
        return "1";
    return scritto && t != ModificaFattura && t != ModificaBolla ? "2" : "1";
}

Atteso scadenza(bool fatto, Altrove a)
{
    const QString nuova = "0|Inserisci nuova scadenza ||";
    const QString luce = "Bolletta luce|90.00";
    const QString manca = "Devi inserire la descrizione";
    if (!fatto) {
        const QStringList salvato = a == Modificato   ? QStringList{"Bolletta gas|500.00", luce}
                                    : a == Cancellato ? QStringList{luce}
                                                      : QStringList{"Affitto|500.00", "Assicurazione|300.00", luce};
        return {{}, 0, {"Nuova scadenza inserita"}, salvato, nuova, {}, {manca}};
    }
    switch (a) {
    case Modificato:
        return {{},
                1,
                {"La scadenza «Bolletta luce» del 14/12/2026 era stata salvata dal salvataggio rimasto senza risposta, "
                 "ma poi è stata modificata: le correzioni fatte dopo non sono state salvate, per non cancellare "
                 "quelle modifiche.\nIl modulo ora la mostra com'è salvata."},
                {"Affitto|500.00", "Bolletta gas|80.00"},
                "1|Visualizza scadenza |Bolletta gas|80.00",
                {},
                {"Scadenza modificata e salvata!"}};
    case Cancellato:
        return {{},
                1,
                {cancellataCorretta("La scadenza «Bolletta luce» del 14/12/2026", true)},
                {"Affitto|500.00"},
                "0|Inserisci nuova scadenza |Bolletta luce|90",
                {},
                {"Nuova scadenza inserita"},
                QStringList{"Affitto|500.00", luce}};
    case AltroSalvato:
        return {{},
                0,
                {"La scadenza «Bolletta luce» del 14/12/2026 era già stata inserita." + notaCorretta},
                {"Affitto|500.00", luce, "Assicurazione|300.00"},
                nuova,
                {},
                {manca}};
    case SenzaGettone:
    case PrimaSenzaGettone:
        return {{},
                1,
                {"La scadenza «Bolletta luce» del 14/12/2026 era stata salvata dal salvataggio rimasto senza risposta, "
                 "ma poi è stata modificata: le correzioni fatte dopo non sono state salvate, per non cancellare "
                 "quelle modifiche.\nIl modulo ora la mostra com'è salvata."},
                {"Affitto|500.00", "Bolletta luce|80.00"},
                "1|Visualizza scadenza |Bolletta luce|80.00",
                {},
                {"Scadenza modificata e salvata!"}};
    }
    return {};
}

Atteso cliente(bool fatto, Altrove a)
{
    const QString nuovo = "0|Inserisci nuovo cliente ||";
    const QString bianchi = "Bianchi|Milano";
    const QString manca = "Devi inserire il nome del cliente";
    if (!fatto) {
        const QStringList salvato = a == Modificato   ? QStringList{"Bianchi Anna|", bianchi}
                                    : a == Cancellato ? QStringList{bianchi}
                                                      : QStringList{"Rossi|", "Neri|", bianchi};
        return {{}, 0, {"Nuovo cliente inserito"}, salvato, nuovo, {}, {manca}};
    }
    switch (a) {
    case Modificato:
    case PrimaSenzaGettone:
        return {{},
                1,
                {"Il cliente «Bianchi» era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato "
                 "modificato: le correzioni fatte dopo non sono state salvate, per non cancellare quelle "
                 "modifiche.\nIl modulo ora lo mostra com'è salvato."},
                {"Rossi|", "Bianchi Anna|"},
                "1|Visualizza cliente |Bianchi Anna|",
                {},
                {"Cliente modificato e salvato!"}};
    case Cancellato:
        return {{},
                1,
                {cancellataCorretta("Il cliente «Bianchi»", false)},
                {"Rossi|"},
                "0|Inserisci nuovo cliente |Bianchi|Milano",
                {},
                {"Nuovo cliente inserito"},
                QStringList{"Rossi|", bianchi}};
    case AltroSalvato:
        return {{},
                0,
                {"Il cliente «Bianchi» era già stato inserito." + notaCorretta},
                {"Rossi|", bianchi, "Neri|"},
                nuovo,
                {},
                {manca}};
    case SenzaGettone:
        return {{},
                1,
                {"Il cliente «Bianchi» era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato "
                 "modificato: le correzioni fatte dopo non sono state salvate, per non cancellare quelle "
                 "modifiche.\nIl modulo ora lo mostra com'è salvato."},
                {"Rossi|", "Bianchi|"},
                "1|Visualizza cliente |Bianchi|",
                {},
                {"Cliente modificato e salvato!"}};
    }
    return {};
}

// A new service, "Risuolatura" at 25 (the correction: 30), found saved;
// then another service saved, or this one changed by a client that leaves
// its token alone.
Atteso servizio(Altrove a)
{
    if (a == AltroSalvato)
        return {{},
                0,
                {"Il servizio «Risuolatura» era già stato inserito." + notaCorretta},
                {"Risuolatura|30.00", "Tinta|0.00"},
                "0|Inserisci nuovo servizio ||",
                {},
                {"Devi inserire la descrizione del servizio"}};
    return {{},
            1,
            {"Il servizio «Risuolatura» era stato salvato dal salvataggio rimasto senza risposta, ma poi è stato "
             "modificato: le correzioni fatte dopo non sono state salvate, per non cancellare quelle modifiche.\nIl "
             "modulo ora lo mostra com'è salvato."},
            {"Risuolatura|25.00"},
            "1|Visualizza servizio |Risuolatura|25.00",
            {},
            {"Servizio modificato e salvato!"}};
}

// A new invoice, n. 6: its custom row, or piece 2 (the correction: the
// price of the row to 120, or piece 4 added).
Atteso fattura(bool fatto, Altrove a, bool pezzo)
{
    const QString quinta = "5||<NULL>|<NULL>";
    const QString salvata = pezzo ? "||<NULL>|2" : "||12.00|<NULL>";
    const QString corretta = pezzo ? "||<NULL>|2,4" : "||120.00|<NULL>";
    const QString riga = pezzo ? "2 Zaino 40.00" : "1 Riparazione 12.00";
    const QString rigaCorretta = pezzo ? "2 Zaino 40.00,4 Portafoglio 25.00" : " Riparazione 120";
    const QString nuova = "0|Crea nuova fattura |%1|||modificabile";
    const int si = QMessageBox::Yes;
    if (!fatto) {
        if (a == Modificato)
            return {{si},
                    0,
                    {confermaFattura, "Nuova fattura inserita"},
                    {"5|Consegnata|<NULL>|<NULL>", "6" + corretta},
                    nuova.arg(7),
                    {},
                    {fatturaSenzaRighe}};
        return {
            {si},
            0,
            {confermaFattura, "Attenzione, il numero del documento\nè stato aggiornato a 7", "Nuova fattura inserita"},
            {quinta, "6||<NULL>|<NULL>", "7" + corretta},
            nuova.arg(8),
            {},
            {fatturaSenzaRighe}};
    }
    switch (a) {
    case Modificato:
        return {{si},
                1,
                {confermaFattura,
                 "La fattura n. 6 del 14/12/2026 era stata salvata dal salvataggio rimasto senza "
                 "risposta, ma poi è stata modificata: le correzioni fatte dopo non sono state salvate, "
                 "per non cancellare quelle modifiche.\nIl modulo ora la mostra com'è salvata."},
                {quinta, "6|Consegnata" + salvata.mid(1)},
                "1|Visualizza fattura |6|Consegnata|" + riga + "|modificabile",
                {si},
                {confermaModificaFattura, "Fattura modificata e salvata!"}};
    case Cancellato:
        // Its piece back among the sold ones, the picked one still
        // reserved: the save after places both.
        return {{si},
                1,
                {confermaFattura, cancellataCorretta("La fattura n. 6 del 14/12/2026", true)},
                {quinta},
                "0|Crea nuova fattura |6||" + rigaCorretta + "|modificabile",
                {si},
                {confermaFattura, "Nuova fattura inserita"},
                QStringList{quinta, "6" + corretta},
                pezzo ? 1 : 0};
    case AltroSalvato:
        return {{si},
                1,
                {confermaFattura, "La fattura n. 6 del 14/12/2026 è salvata com'era al primo salvataggio, rimasto "
                                  "senza risposta; le correzioni fatte dopo non sono state salvate:\nSolo l'ultima "
                                  "fattura inserita può essere modificata.\nIl modulo ora la mostra com'è salvata."},
                {quinta, "6" + salvata, "7||<NULL>|<NULL>"},
                "1|Visualizza fattura |6||" + riga + "|bloccata",
                {},
                {}};
    case SenzaGettone:
        return {{si},
                1,
                {confermaFattura,
                 "La fattura n. 6 del 14/12/2026 era stata salvata dal salvataggio rimasto senza "
                 "risposta, ma poi è stata modificata: le correzioni fatte dopo non sono state salvate, "
                 "per non cancellare quelle modifiche.\nIl modulo ora la mostra com'è salvata."},
                {quinta, "6|Ritirata in negozio" + salvata.mid(1)},
                "1|Visualizza fattura |6|Ritirata in negozio|" + riga + "|modificabile",
                {si},
                {confermaModificaFattura, "Fattura modificata e salvata!"}};
    case PrimaSenzaGettone:
        break;
    }
    return {};
}

// A new D.D.T., n. 5, returning piece 3 (the correction: another reason,
// and piece 1 too).
Atteso bolla(bool fatto, Altrove a)
{
    const QString quarta = "4|Reso|<NULL>";
    const QString corretta = "|Reso difettoso|1,3";
    const QString nuova = "0|Crea nuovo documento di trasporto |%1||";
    const QString vuota = "Nessun articolo selezionato";
    const int si = QMessageBox::Yes;
    if (!fatto) {
        if (a == Modificato)
            return {{si},
                    0,
                    {confermaBolla, "Nuovo D.D.T. inserito"},
                    {"4|Riparazione|<NULL>", "5" + corretta},
                    nuova.arg(6),
                    {},
                    {vuota}};
        return {{si},
                0,
                {confermaBolla, "Attenzione, il numero del documento\nè stato aggiornato a 6", "Nuovo D.D.T. inserito"},
                {quarta, "5|Altro|<NULL>", "6" + corretta},
                nuova.arg(7),
                {},
                {vuota}};
    }
    switch (a) {
    case Modificato:
        return {{si},
                1,
                {confermaBolla, "Il D.D.T. n. 5 del 14/12/2026 era stato salvato dal salvataggio rimasto senza "
                                "risposta, ma poi è stato modificato: le correzioni fatte dopo non sono state salvate, "
                                "per non cancellare quelle modifiche.\nIl modulo ora lo mostra com'è salvato."},
                {quarta, "5|Riparazione|3"},
                "1|Visualizza documento di trasporto |5|Riparazione|3",
                {si},
                {confermaModificaBolla, "D.D.T. modificato e salvato!"}};
    case Cancellato:
        // Its piece back in stock, the picked one still reserved: the save
        // after places both.
        return {{si},
                1,
                {confermaBolla, cancellataCorretta("Il D.D.T. n. 5 del 14/12/2026", false)},
                {quarta},
                "0|Crea nuovo documento di trasporto |5|Reso difettoso|3,1",
                {si},
                {confermaBolla, "Nuovo D.D.T. inserito"},
                QStringList{quarta, "5" + corretta},
                1};
    case AltroSalvato:
        return {{si},
                0,
                {confermaBolla, "Il D.D.T. n. 5 del 14/12/2026 era già stato inserito." + notaCorretta},
                {quarta, "5" + corretta, "6|Altro|<NULL>"},
                nuova.arg(7),
                {},
                {vuota}};
    case SenzaGettone:
        return {{si},
                1,
                {confermaBolla, "Il D.D.T. n. 5 del 14/12/2026 era stato salvato dal salvataggio rimasto senza "
                                "risposta, ma poi è stato modificato: le correzioni fatte dopo non sono state salvate, "
                                "per non cancellare quelle modifiche.\nIl modulo ora lo mostra com'è salvato."},
                {quarta, "5|Reso|3"},
                "1|Visualizza documento di trasporto |5|Reso|3",
                {si},
                {confermaModificaBolla, "D.D.T. modificato e salvato!"}};
    case PrimaSenzaGettone:
        break;
    }
    return {};
}

// A load of three pieces "Z1" (the correction: four). Found saved, it is
// never loaded again without the question, however its pieces changed.
Atteso carico(bool fatto, Altrove a)
{
    const QStringList altri{"A2|40.00|1", "A3|20.00|1", "A4|25.00|1"};
    const QString a1 = a == Modificato && !fatto ? "A1|25.00|1" : "A1|30.00|1";
    QStringList salvato = a == Cancellato && !fatto ? altri : QStringList{a1} + altri;
    if (a == AltroSalvato)
        salvato << "Y1|18.00|1";
    const int no = QMessageBox::No;
    if (!fatto)
        return {{QMessageBox::Ok, QMessageBox::Yes},
                0,
                {"Il carico di 3 articoli del fornitore «Verdi» non risulta salvato: il salvataggio rimasto senza "
                 "risposta non è avvenuto e nulla è stato scritto.\nSe servono, i suoi dati vanno inseriti di nuovo.",
                 confermaCarico, "4 articoli inseriti in magazzino!"},
                salvato << "Z1|20.00|4",
                "<vuota>|<vuota>",
                {no},
                {confermaCarico}};
    if (a != Cancellato)
        salvato << (a == Modificato ? "Z1|25.00|3" : "Z1|20.00|3");
    const QString domanda =
        "Il carico di 3 articoli del fornitore «Verdi» risulta salvato. Caricare anche questi 4 articoli?";
    return {{no}, 0, {domanda}, salvato, "Z1|4", {no}, {domanda}};
}

// An edit of invoice 5 (a custom row) or of D.D.T. 4 (piece 1), the note
// or the reason changed (the correction: another note, another reason).
// Changed since: the note or the reason another workstation saved, or the
// note a client wrote leaving the token, over the edit found saved.
Atteso modifica(Tipo t, Altrove a)
{
    const bool fattura = t == ModificaFattura;
    const QString domanda = fattura ? confermaModificaFattura : confermaModificaBolla;
    const QString riga = fattura ? "1 Riparazione 12.00" : "1";
    const int si = QMessageBox::Yes;
    const QString cambiata = fattura ? (a == Modificato ? "Consegnata" : "Ritirata in negozio")
                                     : (a == Modificato ? "Riparazione" : "Reso parziale");
    switch (a) {
    case Modificato:
    case SenzaGettone:
        return {{si},
                1,
                {domanda,
                 fattura
                     ? QString("La fattura n. 5 del 10/01/2026 era stata salvata dal salvataggio rimasto senza "
                               "risposta, ma poi è stata modificata: le correzioni fatte dopo non sono state salvate, "
                               "per non cancellare quelle modifiche.\nIl modulo ora la mostra com'è salvata.")
                     : QString("Il D.D.T. n. 4 del 10/01/2026 era stato salvato dal salvataggio rimasto senza "
                               "risposta, ma poi è stato modificato: le correzioni fatte dopo non sono state salvate, "
                               "per non cancellare quelle modifiche.\nIl modulo ora lo mostra com'è salvato.")},
                {fattura ? QString("5|" + cambiata + "|12.00|<NULL>") : QString("4|" + cambiata + "|1")},
                fattura ? QString("1|Visualizza fattura |5|" + cambiata + "|" + riga + "|modificabile")
                        : QString("1|Visualizza documento di trasporto |4|" + cambiata + "|" + riga),
                {si},
                {domanda, fattura ? "Fattura modificata e salvata!" : "D.D.T. modificato e salvato!"}};
    case Cancellato:
        // Kept as a new document, the only one of its year gone: its save
        // asks for the year's first number, and with none given saves
        // nothing.
        return {{si},
                1,
                {domanda, fattura ? cancellataCorretta("La fattura n. 5 del 10/01/2026", true)
                                  : cancellataCorretta("Il D.D.T. n. 4 del 10/01/2026", false)},
                {},
                fattura ? "0|Crea nuova fattura |5|Pagata in contanti| Riparazione 12.00|modificabile"
                        : "0|Crea nuovo documento di trasporto |4|Reso totale|1",
                {si, QDialog::Rejected},
                {fattura ? confermaFattura : confermaBolla, ""}};
    case AltroSalvato:
        if (fattura)
            return {{si},
                    1,
                    {domanda, "La fattura n. 5 del 10/01/2026 è salvata com'era al primo salvataggio, rimasto senza "
                              "risposta; le correzioni fatte dopo non sono state salvate:\nSolo l'ultima fattura "
                              "inserita può essere modificata.\nIl modulo ora la mostra com'è salvata."},
                    {"5|Pagata|12.00|<NULL>", "6||<NULL>|<NULL>"},
                    "1|Visualizza fattura |5|Pagata|" + riga + "|bloccata",
                    {},
                    {}};
        return {{si},
                0,
                {domanda, "D.D.T. modificato e salvato!" + notaCorretta},
                {"4|Reso totale|1", "5|Altro|<NULL>"},
                "1|Visualizza documento di trasporto |4|Reso totale|" + riga,
                {},
                {}};
    case PrimaSenzaGettone:
        break;
    }
    return {};
}

Atteso atteso(Tipo t, bool fatto, Altrove a)
{
    switch (t) {
    case Scadenza:
        return scadenza(fatto, a);
    case Cliente:
        return cliente(fatto, a);
    case Servizio:
        return servizio(a);
    case FatturaRighe:
    case FatturaPezzo:
        return fattura(fatto, a, t == FatturaPezzo);
    case Bolla:
        return bolla(fatto, a);
    case Carico:
        return carico(fatto, a);
    case ModificaFattura:
    case ModificaBolla:
        return modifica(t, a);
    }
    return {};
}

} // namespace

class TstNVEsitoRegistrato : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        NVTempo::imposta([] { return ora; });
    }
    void cleanup() { NVTempo::imposta({}); }
    void correzione_data();
    void correzione();
    void prenotazioneAllUscita_data();
    void prenotazioneAllUscita();
    void versioneDellaVendita_data();
    void versioneDellaVendita();
    void salvataggioASilenzio_data();
    void salvataggioASilenzio();
};

void TstNVEsitoRegistrato::correzione_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("fatto");
    QTest::addColumn<int>("azione");

    const std::pair<Tipo, const char*> tipi[] = {{Scadenza, "new deadline"},
                                                 {Cliente, "new customer"},
                                                 {Servizio, "new service"},
                                                 {FatturaRighe, "new invoice with a custom row"},
                                                 {FatturaPezzo, "new invoice with a piece"},
                                                 {Bolla, "new D.D.T."},
                                                 {Carico, "new goods load"},
                                                 {ModificaFattura, "invoice edit"},
                                                 {ModificaBolla, "D.D.T. edit"}};
    const std::pair<Altrove, const char*> azioni[] = {{Modificato, "edited"},
                                                      {Cancellato, "deleted"},
                                                      {AltroSalvato, "another saved"},
                                                      {SenzaGettone, "edited leaving the token"},
                                                      {PrimaSenzaGettone, "first column edited leaving the token"}};
    for (const auto& [t, tipo] : tipi)
        for (const bool fatto : {true, false})
            for (const auto& [a, azione] : azioni) {
                const bool modifica = t == ModificaFattura || t == ModificaBolla;
                const bool documento = t == FatturaRighe || t == FatturaPezzo || t == Bolla;
                const bool riga = t == Scadenza || t == Cliente || t == Servizio;
                // An edit not done is only an edit refused; the only
                // document of its year deleted changes its numbering. A
                // change that leaves the token is tried over a form's one
                // row and over a document's header found saved, new or
                // edited; in the first column the form writes, over a
                // deadline's row (a number) and a customer's (a text). The
                // service's other cases are the customer's.
                const bool testata = t == FatturaRighe || t == Bolla || modifica;
                const bool prima = t == Scadenza || t == Cliente;
                if ((modifica && !fatto) || (documento && !fatto && a == Cancellato) ||
                    (a == SenzaGettone && (!(riga || testata) || !fatto)) ||
                    (a == PrimaSenzaGettone && (!prima || !fatto)) ||
                    (t == Servizio && (!fatto || a == Modificato || a == Cancellato)))
                    continue;
                QTest::addRow("%s, %s, %s elsewhere", tipo, fatto ? "written" : "not written", azione)
                    << int(t) << fatto << int(a);
            }
}

void TstNVEsitoRegistrato::correzione()
{
    QFETCH(int, tipo);
    QFETCH(bool, fatto);
    QFETCH(int, azione);
    const Tipo t = Tipo(tipo);
    const Altrove a = Altrove(azione);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    QVERIFY(db.esegui("INSERT INTO scadenze (scadenzaID, descrizione, somma, data_scadenza, esito) VALUES "
                      "(1, 'Affitto', 500, '2027-06-30', 'caricata')"));
    // The sold pieces the invoice picker lists today; invoice 5 and D.D.T. 4
    // with a row each, for their edits.
    QVERIFY(db.esegui("UPDATE articoli SET data_sr='2026-12-14' WHERE articoloID IN (2, 4)"));
    if (t == ModificaFattura)
        QVERIFY(db.esegui("INSERT INTO fatture_elementi_extra (fatturaID, clienteID, articolo, descrizione, prezzo, "
                          "iva) VALUES (1, 1, 'R', 'Riparazione', 12, 22)"));
    if (t == ModificaBolla)
        QVERIFY(db.esegui("UPDATE articoli SET bollaID=1, bolla='1', stato=2 WHERE articoloID=1; UPDATE bolle SET "
                          "aspetto='Scatola', colli='1' WHERE bollaID=1"));
    NVRiserva::svuota();
    FintoModale modale;
    Postazione p(modale);
    p.compila(t);

    // The save's answer is lost; not done: the server refuses its record,
    // so its COMMIT never runs.
    if (!fatto)
        QVERIFY(db.rifiutaScritture(registro(t)));
    proxy.perdiRisposta("COMMIT");
    modale.svuota();
    modale.attendiErrore();
    for (int r : risposteSalvataggio(t))
        modale.rispondi(r);
    p.premi(t);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), ignoto);
    QCoreApplication::processEvents();
    QVERIFY(db.finisciLasciate(proxy.porta()));
    if (!fatto)
        QVERIFY(db.accettaScritture(registro(t)));

    for (const QByteArray& istruzione : altrove(t, a, chiave(t, fatto)))
        QVERIFY(db.esegui(istruzione));
    const Atteso e = atteso(t, fatto, a);

    // The user corrects the form and saves.
    p.corregge(t);
    modale.svuota();
    modale.attendiErrore(e.errori);
    for (int r : e.risposte)
        modale.rispondi(r);
    p.premi(t);
    QCOMPARE(modale.testi(), e.testi);
    QCOMPARE(db.righe(lettura(t)), e.salvato);
    QCOMPARE(p.modulo(t), e.modulo);
    if (a == SenzaGettone && (t == Bolla || t == ModificaBolla))
        QCOMPARE(p.bolla->editNote->toPlainText(), QString("Fragile"));
    QCOMPARE(db.valore(riservatiSenzaDocumento), QString::number(e.riservati));

    // And saves once more, when the form is there to save.
    QCoreApplication::processEvents();
    modale.svuota();
    if (p.pronto(t)) {
        for (int r : e.risposteDopo)
            modale.rispondi(r);
        p.premi(t);
    }
    QCOMPARE(modale.testi(), e.testiDopo);
    QCOMPARE(db.righe(lettura(t)), e.salvatoDopo.value_or(e.salvato));
    QCOMPARE(db.valore(riservatiSenzaDocumento), QString("0"));
    // The change that left the token is still there, after both saves.
    if (a == SenzaGettone || a == PrimaSenzaGettone)
        QCOMPARE(db.valore(senzaGettone(t, a).first), senzaGettone(t, a).second);
}

namespace {

// What the user reads at exit of a reservation whose answer was lost.
const QString uscita =
    "Prima dell'uscita il programma ha controllato i salvataggi rimasti senza risposta del server.\n\n";
const QString prenotazioneResa = "La prenotazione dell'articolo 0000000004, rimasta senza risposta, era avvenuta: il "
                                 "documento è stato lasciato senza l'articolo, che è stato rimesso a disposizione.";
const QString prenotazioneIgnota = "Non si sa ancora se la prenotazione dell'articolo 0000000004 è avvenuta: il "
                                   "server non ha ancora risposto.\nSe è avvenuta, il programma rimette l'articolo a "
                                   "disposizione al prossimo avvio.";

const QByteArray pezzo4 = "SELECT fatturato, fatturaID FROM articoli WHERE articoloID=4";

} // namespace

void TstNVEsitoRegistrato::prenotazioneAllUscita_data()
{
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<bool>("muto");
    QTest::newRow("found made, &Esci") << false << false;
    QTest::newRow("found made, window closed") << true << false;
    QTest::newRow("server silent at exit") << false << true;
}

// A picker's reservation whose answer was lost (the piece reserved) is its
// invoice form's, never a saved record: at exit, with the form left unsaved,
// it is given back and told so, or, the server silent, told unknown and
// given back by the next start; never "risulta salvata", never kept for it.
void TstNVEsitoRegistrato::prenotazioneAllUscita()
{
    QFETCH(bool, chiusa);
    QFETCH(bool, muto);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    QVERIFY(db.esegui("UPDATE articoli SET data_sr='2026-12-14' WHERE articoloID=4"));
    NVRiserva::svuota();
    FintoModale modale;
    auto p = std::make_unique<NVPostazione>(modale);
    p->finestra.addFattura();
    proxy.perdiRisposta("SET fatturato='1'");
    modale.svuota();
    // The picker's list, read again in the action that found the server
    // silent, is not read.
    modale.attendiErrore();
    NVTest::prendiPezzi<NVDialogFattura>(modale, p->fattura->pulsanteAggiungi, {"4"});
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().value(1), QString("Il server del database ha ricevuto la prenotazione dell'articolo "
                                              "0000000004 ma non ha risposto: non si sa ancora se è stato "
                                              "riservato.\nIl programma lo controlla alla prossima operazione su "
                                              "questo documento: se risulta riservato viene aggiunto alle righe, "
                                              "altrimenti torna tra gli articoli da aggiungere."));
    QCOMPARE(p->fattura->tabellaRighe->rowCount(), 0);
    QCOMPARE(db.righe(pezzo4), QStringList{"1|0"});
    QCoreApplication::processEvents();

    if (muto)
        proxy.silenzia();
    modale.svuota();
    modale.rispondi(QMessageBox::Yes);
    if (chiusa)
        p->finestra.close();
    else
        p->finestra.Esci();
    QCOMPARE(modale.testi(), QStringList({"Vuoi veramente uscire dal programma?",
                                          uscita + (muto ? prenotazioneIgnota : prenotazioneResa)}));
    QCOMPARE(db.righe(pezzo4), QStringList{muto ? "1|0" : "0|0"});
    QVERIFY(!QFile::exists(QString::fromLatin1(NVSospeseConservate::nomeFile)));
    p.reset();

    // The next start tells nothing of it, and no piece stays reserved for no
    // document: once the session that held the invoices' section is gone, its
    // repairs give the piece back.
    proxy.riprendi();
    QTRY_COMPARE_WITH_TIMEOUT(db.valore("SELECT IS_FREE_LOCK('" + db.nome().toLatin1() + ".fatture')"), QString("1"),
                              60000);
    modale.svuota();
    p = std::make_unique<NVPostazione>(modale);
    QCOMPARE(modale.testi(), QStringList());
    QCOMPARE(db.righe(pezzo4), QStringList{"0|0"});
}

void TstNVEsitoRegistrato::versioneDellaVendita_data()
{
    QTest::addColumn<bool>("venduto");
    QTest::newRow("sold") << true;
    QTest::newRow("not sold") << false;
}

// The piece is edited at another workstation while the sale's dialog is
// open, then the sale's answer is lost, the piece sold or not (another
// workstation holds its row until the sale gives up). The next sale of the
// piece reads the earlier one's outcome from its record: sold once, never
// "changed since the sale".
void TstNVEsitoRegistrato::versioneDellaVendita()
{
    QFETCH(bool, venduto);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    NVRiserva::svuota();
    FintoModale modale;
    NVPostazione p(modale);
    auto altra = db.altraPostazione();
    const auto codice = [](QDialog* d) {
        qobject_cast<NVDialogBCode*>(d)->setCodice("1");
        return int(QDialog::Accepted);
    };
    modale.rispondi(codice);
    modale.rispondi([&](QDialog*) {
        db.esegui("UPDATE articoli SET descrizione='Borsa rossa', esito='altra' WHERE articoloID=1");
        if (!venduto) {
            altra->invia("START TRANSACTION");
            altra->invia("SELECT * FROM articoli WHERE articoloID=1 FOR UPDATE");
            altra->scartaRisultato();
        }
        return int(QDialog::Accepted);
    });
    proxy.perdiRisposta("UPDATE articoli SET clienteID");
    modale.attendiErrore();
    p.finestra.cassaRapida();
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(),
             QString("Il server del database ha ricevuto la vendita ma non ha risposto: non si sa ancora se l'articolo "
                     "è stato scaricato.\nQuando il server risponde di nuovo, cerca l'articolo in magazzino o ripeti "
                     "la vendita: se era già stato scaricato non verrà scaricato di nuovo."));
    if (!venduto)
        QVERIFY(altra->invia("ROLLBACK"));
    QCoreApplication::processEvents();

    modale.svuota();
    modale.rispondi(codice);
    if (!venduto)
        modale.rispondi(QDialog::Accepted);
    p.finestra.cassaRapida();
    QCOMPARE(modale.testi().last(),
             venduto ? QString("L'articolo è stato scaricato dalla vendita precedente di questa postazione, rimasta "
                               "senza risposta.\nNon viene scaricato di nuovo.")
                     : QString("Articolo scaricato!"));
    QCOMPARE(db.righe("SELECT stato, descrizione FROM articoli WHERE articoloID=1"), QStringList{"1|Borsa rossa"});
    QCOMPARE(db.valore("SELECT COUNT(*) FROM esiti WHERE chiave='1'"), QString("1"));
}

void TstNVEsitoRegistrato::salvataggioASilenzio_data()
{
    QTest::addColumn<bool>("fattura");
    QTest::newRow("new deadline") << false;
    QTest::newRow("new invoice") << true;
}

// A save whose answer was lost as the link fell silent, saved again while
// the server is still silent: nothing is sent, and the user is told so and
// that the earlier outcome is still unknown (never only that the connection
// failed). With the link back, the earlier save is found done and not
// repeated.
void TstNVEsitoRegistrato::salvataggioASilenzio()
{
    QFETCH(bool, fattura);
    NVTestDb db;
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    QVERIFY(db.negozioAttraverso(proxy.porta()));
    NVRiserva::svuota();
    FintoModale modale;
    Postazione p(modale);
    const Tipo t = fattura ? FatturaRighe : Scadenza;
    p.compila(t);
    proxy.perdiRisposta("COMMIT", true);
    modale.attendiErrore();
    for (int r : risposteSalvataggio(t))
        modale.rispondi(r);
    p.premi(t);
    QVERIFY(proxy.rispostaPersa());
    QCOMPARE(modale.testi().last(), ignoto);
    QCoreApplication::processEvents();

    modale.svuota();
    p.premi(t);
    QCOMPARE(modale.testi(),
             QStringList{
                 "Il server del database non ha ancora detto se il salvataggio precedente, rimasto senza risposta, è "
                 "avvenuto: questo salvataggio non è stato inviato.\nQuando il server risponde di nuovo, salva ancora: "
                 "il programma controlla prima se il salvataggio precedente è avvenuto e in quel caso non lo ripete."});
    QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
    QCoreApplication::processEvents();

    proxy.riprendi();
    modale.svuota();
    for (int r : risposteSalvataggio(t))
        modale.rispondi(r);
    p.premi(t);
    const QString nota = "\nIl salvataggio precedente, rimasto senza risposta, era già avvenuto: non è stato ripetuto.";
    QCOMPARE(modale.testi(),
             fattura ? QStringList({confermaFattura, "La fattura n. 6 del 14/12/2026 era già stata inserita." + nota})
                     : QStringList{"La scadenza «Bolletta luce» del 14/12/2026 era già stata inserita." + nota});
    QCOMPARE(db.valore(fattura ? "SELECT COUNT(*) FROM fatture WHERE numero=6"
                               : "SELECT COUNT(*) FROM scadenze WHERE descrizione='Bolletta luce'"),
             QString("1"));
}

QTEST_MAIN(TstNVEsitoRegistrato)
#include "tst_nvesitoregistrato.moc"
