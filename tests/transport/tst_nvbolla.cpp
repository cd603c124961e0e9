#include "FintoModale.h"
#include "NVBolla.h"
#include "NVConnessione.h"
#include "NVDialogBolla.h"
#include "NVDialogNumero.h"
#include "NVFinestra.h"
#include "NVGrigliaBol.h"
#include "NVPezzi.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVsql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace {

using NVTest::cella;
using NVTest::colonna;

const QDateTime primaOra(QDate(2026, 12, 14), QTime(9, 30, 15));
const QString inserito = "Nuovo D.D.T. inserito";
const QString ts = QString::number(primaOra.toSecsSinceEpoch());

// Two suppliers (Verdi with two return addresses) and four pieces of Verdi
// in stock (keys 11 to 14, loaded on the clock's day) and one of Bianchi;
// D.D.T. 4 of 2026 already stored for Verdi unless `vuoto`.
bool popola(NVTestDb& db, bool vuoto = false)
{
    if (!db.pronto())
        return false;
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Verdi'), (2, 'Bianchi')");
    db.esegui("INSERT INTO indirizzi_reso (indir_resoID, fornitoreID, nome, indirizzo) VALUES "
              "(1, 1, 'Magazzino', 'Via Roma 1'), (2, 1, '', 'Via Po 2')");
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, misura, prezzo, prezzo_pub, iva, "
              "stato, data, ts) VALUES "
              "(11, 1, 'A1', 'Decollete', '38', '20.00', '100.00', 20, 0, '2026-12-14', 1),"
              "(12, 1, 'A2', 'Mocassino', '42', '10.00', '50.00', 22, 0, '2026-12-14', 2),"
              "(13, 1, 'A3', 'Stivale', '40', '30.00', '80.00', 22, 0, '2026-12-14', 3),"
              "(14, 1, 'A4', 'Sandalo', '39', '5.00', '40.00', 22, 0, '2026-12-14', 4),"
              "(21, 2, 'B1', 'Ciabatta', '40', '5.00', '20.00', 22, 0, '2026-12-14', 5)");
    if (!vuoto)
        db.esegui("INSERT INTO bolle (bollaID, fornitoreID, causale, data_bolla, numero, anno) VALUES "
                  "(1, 1, 'Reso', '2026-01-10', 4, 2026)");
    return true;
}

// Picks the listed pieces with these keys through " Aggiungi articoli", the
// date filter off.
void prendiPezzi(FintoModale& modale, NVBolla* b, const QStringList& chiavi)
{
    NVTest::prendiPezzi<NVDialogBolla>(modale, b->pulsanteAggiungi, chiavi);
}

void compila(NVBolla* b)
{
    b->editCausale->setText("Reso per difetto");
    b->editAspetto->setText("Scatole");
    b->editColli->setText("2");
}

QStringList salva(FintoModale& modale, NVBolla* b)
{
    return NVTest::salvaConSi(modale, b->pulsante);
}

void togli(NVBolla* b, const QString& chiave)
{
    for (int r = 0; r < b->tabellaRighe->rowCount(); ++r) {
        if (cella(b->tabellaRighe, r, 0) == chiave) {
            b->tabellaRighe->setCurrentCell(r, 0);
            b->pulsanteEscludi->click();
            return;
        }
    }
    QFAIL("row not found");
}

NVBolla* modulo(NVFinestra& finestra)
{
    return finestra.findChild<NVBolla*>("moduloBolla");
}

// The form of a new document, opened from the menu.
NVBolla* nuova(NVFinestra& finestra)
{
    finestra.addBolla();
    return modulo(finestra);
}

// The same for Verdi, second in the list of suppliers.
NVBolla* nuovaPerVerdi(NVFinestra& finestra)
{
    NVBolla* b = nuova(finestra);
    b->comboFornitori->setCurrentIndex(1);
    return b;
}

// Opens the stored document with this number from the list; the form.
NVBolla* apri(NVFinestra& finestra, const QString& chiave)
{
    auto* griglia = finestra.findChild<NVGrigliaBol*>("grigliaBol");
    finestra.visBolle();
    NVTest::vaiACella(griglia->tabella, chiave, 1);
    finestra.editBolla();
    return modulo(finestra);
}

const QByteArray statoPezzi = "SELECT articoloID, stato, bolla, bollaID, data_sr, ora_sr, ts_sr, fatturato, fatturaID, "
                              "data_fat FROM articoli WHERE fornitoreID=1 ORDER BY articoloID";

} // namespace

class TstNVBolla : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        NVTempo::imposta([] { return primaOra; });
    }
    void cleanup() { NVTempo::imposta({}); }
    void nuovoDdt();
    void primoNumeroDellAnno();
    void duePostazioni();
    void controlli_data();
    void controlli();
    void dataDigitata_data();
    void dataDigitata();
    void dateDiSeguito_data();
    void dateDiSeguito();
    void filtriSelettore_data();
    void filtriSelettore();
    void indirizzoDiReso();
    void venditaContesa();
    void esclusioneSalvata();
    void esclusioneAbbandonata();
    void esclusioneDiUnaPrenotazione();
    void rigaFallitaAnnullaTutto_data();
    void rigaFallitaAnnullaTutto();
    void disposizione();
};

// Supplier, address, carriage, two pieces: the D.D.T. stored with the next
// number of the year, its pieces out of the stock, the form ready for the
// next one; opened again, it shows what was saved.
void TstNVBolla::nuovoDdt()
{
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    NVBolla* b = nuova(finestra);
    QVERIFY(!b->isHidden());
    QCOMPARE(b->editNumero->text(), QString("5"));
    QCOMPARE(b->comboFornitori->currentText(), QString("Bianchi"));
    b->comboFornitori->setCurrentIndex(1); // Verdi
    QCOMPARE(b->comboIndirizziReso->currentText(), QString("Idem"));
    b->comboIndirizziReso->setCurrentIndex(2); // Magazzino Via Roma 1
    b->comboMezzo->setCurrentIndex(1);
    b->comboPorto->setCurrentIndex(1);
    b->tabellaVettori->item(0, 0)->setText("Trasporti Neri");
    b->tabellaVettori->item(2, 0)->setText("Via dell'Orto \\ 3");
    compila(b);
    b->editPeso->setText("3,5");
    b->editNote->setPlainText(QString::fromUtf8("Fragile: più €"));
    prendiPezzi(modale, b, {"12", "11"});
    QCOMPARE(colonna(b->tabellaRighe, 0), QStringList({"12", "11"}));
    QCOMPARE(colonna(b->tabellaRighe, 3), QStringList({"1", "1"}));
    QCOMPARE(db.righe("SELECT articoloID FROM articoli WHERE bolla=1 ORDER BY 1"), QStringList({"11", "12"}));

    QCOMPARE(salva(modale, b), QStringList({inserito}));
    modale.svuota();
    QCOMPARE(b->getUltimaBollaID(), QString("2"));
    QCOMPARE(db.righe("SELECT fornitoreID, indir_resoID, causale, mezzo, aspetto, colli, peso_kg, porto, riservato, "
                      "vettore1, vettore2, vettore3, note, data_bolla, numero, anno, data, ora FROM bolle WHERE "
                      "bollaID=2"),
             QStringList({QString::fromUtf8("1|1|Reso per difetto|2|Scatole|2|3,5|2||Trasporti Neri||Via dell'Orto "
                                            "\\ 3|Fragile: più €|2026-12-14|5|2026|2026-12-14|09:30:15")}));
    QCOMPARE(db.righe(statoPezzi), QStringList({"11|2|1|2|2026-12-14|09:30:15|" + ts + "|0|0|0000-00-00",
                                                "12|2|1|2|2026-12-14|09:30:15|" + ts + "|0|0|0000-00-00",
                                                "13|0|0|0|0000-00-00|00:00:00|0|0|0|0000-00-00",
                                                "14|0|0|0|0000-00-00|00:00:00|0|0|0|0000-00-00"}));
    // Cleared, numbered for the next one, the section still held.
    QCOMPARE(b->tabellaRighe->rowCount(), 0);
    QCOMPARE(b->editCausale->text(), QString());
    QCOMPARE(b->editNumero->text(), QString("6"));
    QCOMPARE(b->tabellaVettori->rowCount(), 3);
    QVERIFY(finestra.sqlLock->isConnesso());

    // The saved pieces are no longer offered.
    QStringList elencati;
    b->comboFornitori->setCurrentIndex(1);
    modale.rispondi([&](QDialog* d) {
        auto* p = static_cast<NVDialogBolla*>(d);
        elencati = colonna(p->tabella, 0);
        return int(QDialog::Rejected);
    });
    b->pulsanteAggiungi->click();
    QCOMPARE(elencati, QStringList({"13", "14"}));

    // Found in the grid and shown again.
    apri(finestra, "2");
    QVERIFY(!b->isHidden());
    QCOMPARE(b->editNumero->text(), QString("5"));
    QCOMPARE(b->comboFornitori->currentText(), QString("Verdi"));
    QVERIFY(!b->comboFornitori->isEnabled());
    QCOMPARE(b->comboIndirizziReso->currentText(), QString("Magazzino Via Roma 1"));
    QCOMPARE(b->comboMezzo->currentText(), QString("Vettore"));
    QCOMPARE(b->comboPorto->currentText(), QString("Assegnato"));
    QCOMPARE(colonna(b->tabellaVettori, 0), QStringList({"Trasporti Neri", "", "Via dell'Orto \\ 3"}));
    QCOMPARE(b->editData->date(), QDate(2026, 12, 14));
    QCOMPARE(colonna(b->tabellaRighe, 2), QStringList({"Decollete", "Mocassino"}));
    QCOMPARE(b->pulsante->text(), QString("Salva modifiche"));
    QCOMPARE(modale.testi(), QStringList({""})); // the picker alone
}

// The first D.D.T. of a year takes the number confirmed in the dialog; Escape
// gives none and the save asks again; the number is stored only when confirmed.
void TstNVBolla::primoNumeroDellAnno()
{
    NVTestDb db;
    QVERIFY(popola(db, true));
    FintoModale modale;
    NVFinestra finestra;
    modale.rispondi(QDialog::Rejected);
    NVBolla* b = nuova(finestra);
    QCOMPARE(modale.ultimo().titolo, QString("Numero documento"));
    QCOMPARE(b->editNumero->text(), QString());
    b->comboFornitori->setCurrentIndex(1);
    compila(b);
    prendiPezzi(modale, b, {"11"});

    modale.rispondi(QMessageBox::Yes);
    modale.rispondi(QDialog::Rejected);
    b->pulsante->click();
    QCOMPARE(db.valore("SELECT COUNT(*) FROM bolle"), QString("0"));
    QCOMPARE(b->tabellaRighe->rowCount(), 1);

    modale.rispondi(QMessageBox::Yes);
    modale.rispondi([](QDialog* d) {
        static_cast<NVDialogNumero*>(d)->editNumero->setText("40");
        return int(QDialog::Accepted);
    });
    b->pulsante->click();
    QCOMPARE(db.righe("SELECT numero, anno FROM bolle"), QStringList({"40|2026"}));
    QCOMPARE(b->editNumero->text(), QString("41"));

    // The year is the date's: another year is numbered on its own.
    b->comboFornitori->setCurrentIndex(1);
    modale.rispondi([](QDialog* d) {
        static_cast<NVDialogNumero*>(d)->editNumero->setText("7");
        return int(QDialog::Accepted);
    });
    b->editData->setDate(QDate(2025, 6, 1));
    QCOMPARE(b->editNumero->text(), QString("7"));
    compila(b);
    prendiPezzi(modale, b, {"12"});
    QCOMPARE(salva(modale, b), QStringList({inserito}));
    QCOMPARE(db.righe("SELECT numero, anno, data_bolla FROM bolle ORDER BY bollaID"),
             QStringList({"40|2026|2026-12-14", "7|2025|2025-06-01"}));
    QCOMPARE(b->editNumero->text(), QString("41"));
}

// Two workstations take turns, each releasing the section between saves;
// one also stores a number under the other's feet: distinct, consecutive
// numbers, and the user told of the change.
void TstNVBolla::duePostazioni()
{
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra prima;
    NVFinestra seconda;
    const QStringList pezzi = {"11", "12", "13", "14"};
    for (int giro = 0; giro < 2; ++giro) {
        for (NVFinestra* finestra : {&prima, &seconda}) {
            NVBolla* b = nuova(*finestra);
            QVERIFY(!b->isHidden());
            b->comboFornitori->setCurrentIndex(1);
            compila(b);
            prendiPezzi(modale, b, {pezzi.at(giro * 2 + (finestra == &seconda))});
            QCOMPARE(salva(modale, b), QStringList({inserito}));
            finestra->menuPrincipale();
        }
    }
    QCOMPARE(db.righe("SELECT numero FROM bolle ORDER BY bollaID"), QStringList({"4", "5", "6", "7", "8"}));

    NVBolla* b = nuova(prima);
    QCOMPARE(b->editNumero->text(), QString("9"));
    db.esegui("INSERT INTO bolle (fornitoreID, numero, anno) VALUES (2, 9, 2026)");
    b->comboFornitori->setCurrentIndex(0);
    compila(b);
    prendiPezzi(modale, b, {"21"});
    QCOMPARE(salva(modale, b), QStringList({"Attenzione, il numero del documento\nè stato aggiornato a 10", inserito}));
    QCOMPARE(modale.visti()[1].titolo, QString("Avviso"));
    QCOMPARE(db.valore("SELECT numero FROM bolle WHERE bollaID=(SELECT MAX(bollaID) FROM bolle)"), QString("10"));
    // The server keeps the numbers of a year distinct.
    auto altra = db.altraPostazione();
    QVERIFY(!altra->invia("INSERT INTO bolle (fornitoreID, numero, anno) VALUES (2, 10, 2026)"));
}

void TstNVBolla::controlli_data()
{
    QTest::addColumn<bool>("righe");
    QTest::addColumn<QString>("causale");
    QTest::addColumn<QString>("aspetto");
    QTest::addColumn<QString>("colli");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("testo");
    const auto riga = [](const char* nome, bool righe, const QString& causale, const QString& aspetto,
                         const QString& colli, const QString& titolo, const QString& testo) {
        QTest::newRow(nome) << righe << causale << aspetto << colli << titolo << testo;
    };
    riga("no rows first", false, "", "", "", "Informazioni", "Nessun articolo selezionato");
    riga("reason", true, "", "", "", "Avviso", "Devi inserire il causale");
    riga("appearance", true, "Reso", "", "", "Avviso", "Devi inserire l'aspetto dei beni");
    riga("parcels", true, "Reso", "Scatole", "", "Avviso", "Devi inserire il numero dei colli");
    riga("blanks are content", true, " ", " ", " ", "Informazioni", inserito);
}

// The checks in screen order, the first failing one alone shown; nothing
// written before the question.
void TstNVBolla::controlli()
{
    QFETCH(bool, righe);
    QFETCH(QString, causale);
    QFETCH(QString, aspetto);
    QFETCH(QString, colli);
    QFETCH(QString, titolo);
    QFETCH(QString, testo);
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    NVBolla* b = nuovaPerVerdi(finestra);
    if (righe)
        prendiPezzi(modale, b, {"11"});
    b->editCausale->setText(causale);
    b->editAspetto->setText(aspetto);
    b->editColli->setText(colli);
    modale.svuota();
    const bool salvato = testo == inserito;
    if (salvato)
        modale.rispondi(QMessageBox::Yes);
    b->pulsante->click();
    QCOMPARE(modale.testi().size(), salvato ? 2 : 1);
    QCOMPARE(modale.ultimo().titolo, titolo);
    QCOMPARE(modale.ultimo().testo, testo);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM bolle"), salvato ? QString("2") : QString("1"));
}

// "Idem" is the supplier's own address (key 0); a return address is stored
// by its key; a supplier without addresses offers "Idem" alone.

// The date of a new D.D.T. is the day typed; a text that names no day is
// refused with its message and nothing is saved.
void TstNVBolla::dataDigitata_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("salvata");
    QTest::newRow("31 February") << "31-Feb-2026"
                                 << "La data \"31-Feb-2026\" non esiste: febbraio 2026 ha 28 giorni.\n"
                                    "Correggi la data."
                                 << "";
    QTest::newRow("29 February of 2026") << "29-Feb-2026"
                                         << "La data \"29-Feb-2026\" non esiste: febbraio 2026 ha 28 giorni.\n"
                                            "Correggi la data."
                                         << "";
    QTest::newRow("no such month") << "14-Xyz-2026"
                                   << "La data \"14-Xyz-2026\" non esiste: \"Xyz\" non è un mese.\nCorreggi la data."
                                   << "";
    QTest::newRow("31/04/2026") << "31/04/2026"
                                << "La data \"31/04/2026\" non esiste: aprile 2026 ha 30 giorni.\nCorreggi la data."
                                << "";
    QTest::newRow("no year") << "15/03"
                             << "La data \"15/03\" è incompleta: scrivi giorno, mese e anno.\nCorreggi la data."
                             << "";
    QTest::newRow("a day of the year") << "03-Mar-2026" << inserito << "2026-03-03";
    QTest::newRow("one-digit day") << "3-Mar-2026" << inserito << "2026-03-03";
    QTest::newRow("15/03/2026") << "15/03/2026" << inserito << "2026-03-15";
    QTest::newRow("15-03-2026") << "15-03-2026" << inserito << "2026-03-15";
    QTest::newRow("15.03.26") << "15.03.26" << inserito << "2026-03-15";
    QTest::newRow("15 mar 2026") << "15 mar 2026" << inserito << "2026-03-15";
    QTest::newRow("15 marzo 2026") << "15 marzo 2026" << inserito << "2026-03-15";
}

void TstNVBolla::dataDigitata()
{
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    QFETCH(QString, salvata);
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    auto* f = nuovaPerVerdi(finestra);
    compila(f);
    prendiPezzi(modale, f, {"11"});
    f->editData->setLocale(QLocale::c());
    NVTest::scriviData(f->editData, testo);
    QCOMPARE(f->editData->findChild<QLineEdit*>()->text(), testo);
    modale.svuota();
    if (!salvata.isEmpty())
        modale.rispondi(QMessageBox::Yes);
    f->pulsante->click();
    QCOMPARE(modale.testi().last(), messaggio);
    QCOMPARE(db.righe("SELECT data_bolla FROM bolle WHERE numero=5"),
             salvata.isEmpty() ? QStringList() : QStringList{salvata});
    if (salvata.isEmpty())
        QCOMPARE(modale.ultimo().titolo, QString("Avviso"));
}

// Dates typed one after the other, each followed by a click on the confirm
// button: each refused one says why and that the field went back to the
// last date it took, and saves nothing; the save after them keeps that date.
void TstNVBolla::dateDiSeguito_data()
{
    QTest::addColumn<bool>("modifica"); // the stored D.D.T. of 10 January, else a new one
    QTest::addColumn<QStringList>("testi");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("salvata");
    const auto tornato = [](const QString& perche, const QString& data) -> QString {
        return perche + "\nIl campo è tornato a " + data + ": controlla la data.";
    };
    const QString febbraio = "La data \"29-febbraio-2027\" non esiste: febbraio 2027 ha 28 giorni.";
    const QString aprile = "La data \"31-aprile-2026\" non esiste: aprile 2026 ha 30 giorni.";
    QTest::newRow("new, two refused") << false << QStringList{"29-febbraio-2027", "31-aprile-2026"}
                                      << QStringList{tornato(febbraio, "14-dic-2026"), tornato(aprile, "14-dic-2026")}
                                      << "2026-12-14";
    QTest::newRow("stored, another year, then refused")
        << true << QStringList{"10/01/2027", "31-aprile-2026"}
        << QStringList{tornato("La data \"10/01/2027\" è fuori dall'anno del documento: deve essere del 2026.",
                               "10-gen-2026"),
                       tornato(aprile, "10-gen-2026")}
        << "2026-01-10";
}

void TstNVBolla::dateDiSeguito()
{
    QFETCH(bool, modifica);
    QFETCH(QStringList, testi);
    QFETCH(QStringList, messaggi);
    QFETCH(QString, salvata);
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    auto* f = modifica ? apri(finestra, "1") : nuovaPerVerdi(finestra);
    compila(f);
    prendiPezzi(modale, f, {"11"});
    f->editData->setLocale(QLocale(QLocale::Italian));
    QVERIFY(NVTest::attiva(f));
    const QStringList prima = db.righe("SELECT data_bolla FROM bolle ORDER BY numero");
    QCOMPARE(NVTest::dateEClic(modale, f->editData, f->pulsante, testi), messaggi);
    QCOMPARE(db.righe("SELECT data_bolla FROM bolle ORDER BY numero"), prima);
    // told once: the next click saves the date the field shows
    QCOMPARE(NVTest::salvaConSi(modale, f->pulsante).size(), 1);
    QCOMPARE(db.righe(modifica ? "SELECT data_bolla FROM bolle WHERE numero<5"
                               : "SELECT data_bolla FROM bolle WHERE numero=5"),
             QStringList{salvata});
}

// The picker's bar code is taken whole as typed or scanned: a code that is no
// label's, or a date that names no day, finds nothing and says why.
void TstNVBolla::filtriSelettore_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("chiavi");
    QTest::addColumn<QStringList>("testi");
    const QString codice = "Codice a barre non valido: sono ammesse solo cifre, da 1 a 10.";
    QTest::newRow("label with its zeros") << "editCodiceBarre"
                                          << "0000000011" << QStringList{"11"} << QStringList{};
    QTest::newRow("scanned with a blank after") << "editCodiceBarre"
                                                << "0000000011 " << QStringList{"11"} << QStringList{};
    QTest::newRow("inner blank") << "editCodiceBarre"
                                 << "00000 00011" << QStringList{} << QStringList{codice};
    QTest::newRow("eleven digits") << "editCodiceBarre"
                                   << "00000000111" << QStringList{} << QStringList{codice};
    QTest::newRow("a maker's EAN-13") << "editCodiceBarre"
                                      << "0000000011234" << QStringList{} << QStringList{codice};
    QTest::newRow("thirty digits") << "editCodiceBarre" << QString(28, '0') + "11" << QStringList{}
                                   << QStringList{codice};
    QTest::newRow("letters") << "editCodiceBarre"
                             << "11A" << QStringList{} << QStringList{codice};
    QTest::newRow("31 February") << "dataDal"
                                 << "31-Feb-2026" << QStringList{}
                                 << QStringList{"La data \"31-Feb-2026\" non esiste: febbraio 2026 ha 28 giorni.\n"
                                                "Correggi la data."};
    QTest::newRow("a day that exists") << "dataDal"
                                       << "13-Dec-2026" << QStringList{"11", "12", "13", "14"} << QStringList{};
}

void TstNVBolla::filtriSelettore()
{
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(QStringList, chiavi);
    QFETCH(QStringList, testi);
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    auto* f = nuovaPerVerdi(finestra);
    if (auto* dal = f->findChild<NVDialogBolla*>()->findChild<QDateEdit*>("dataDal")) {
        dal->setLocale(QLocale::c());
        f->findChild<NVDialogBolla*>()->findChild<QDateEdit*>("dataAl")->setLocale(QLocale::c());
    }
    const NVTest::RicercaSelettore esito =
        NVTest::cercaNelSelettore<NVDialogBolla>(modale, f->pulsanteAggiungi, campo, testo);
    QCOMPARE(esito.chiavi, chiavi);
    QCOMPARE(esito.testi, testi);
    if (campo == "editCodiceBarre")
        QCOMPARE(esito.digitato, testo);
}

void TstNVBolla::indirizzoDiReso()
{
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    NVBolla* b = nuova(finestra);
    QCOMPARE(b->comboIndirizziReso->count(), 1);
    QVERIFY(!b->caricaIndirizziReso(QString()));
    b->comboFornitori->setCurrentIndex(1);
    QStringList voci;
    for (int i = 0; i < b->comboIndirizziReso->count(); ++i)
        voci << b->comboIndirizziReso->itemText(i);
    QCOMPARE(voci, QStringList({"Idem", "Via Po 2", "Magazzino Via Roma 1"}));
    compila(b);
    prendiPezzi(modale, b, {"11"});
    QCOMPARE(salva(modale, b), QStringList({inserito}));
    b->comboFornitori->setCurrentIndex(1);
    b->comboIndirizziReso->setCurrentIndex(1);
    compila(b);
    prendiPezzi(modale, b, {"12"});
    QCOMPARE(salva(modale, b), QStringList({inserito}));
    QCOMPARE(db.righe("SELECT indir_resoID FROM bolle WHERE bollaID>1 ORDER BY bollaID"), QStringList({"0", "2"}));
    apri(finestra, "3");
    QCOMPARE(b->comboIndirizziReso->currentText(), QString("Via Po 2"));
    apri(finestra, "2");
    QCOMPARE(b->comboIndirizziReso->currentText(), QString("Idem"));
}

// A counter sale on another workstation races the picker for the same
// piece, each going first in turn: exactly one of them wins every time, and
// the form holds the piece only when the D.D.T. won.
void TstNVBolla::venditaContesa()
{
    NVTestDb db;
    QVERIFY(popola(db, true));
    QString valori;
    for (int k = 100; k < 110; ++k)
        valori += QString("%1(%2, 1, 'C', 'Pezzo %2', 0, '2026-12-14', %2)").arg(valori.isEmpty() ? "" : ",").arg(k);
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, stato, data, ts) VALUES " +
              valori.toUtf8());
    FintoModale modale;
    NVFinestra finestra;
    modale.rispondi([](QDialog* d) {
        static_cast<NVDialogNumero*>(d)->editNumero->setText("1");
        return int(QDialog::Accepted);
    });
    NVBolla* b = nuovaPerVerdi(finestra);
    auto cassa = db.altraPostazione();
    const QStringList momento = {"2026-12-14", "10:00:00", "1765706400"};
    int vinteBolla = 0;
    for (int k = 100; k < 110; ++k) {
        const QString chiave = QString::number(k);
        const bool primaLaCassa = k % 2 == 0;
        bool venduto = false;
        modale.rispondi([&](QDialog* d) {
            auto* p = static_cast<NVDialogBolla*>(d);
            p->checkNoData->setChecked(true);
            const int riga = colonna(p->tabella, 0).indexOf(chiave);
            if (riga < 0)
                return int(QDialog::Rejected);
            if (primaLaCassa) {
                venduto = cassa->invia(NVPezzi::vendita(chiave, "0", "10.00", "10.00", "0", momento).toUtf8());
                venduto = venduto && cassa->righeToccate() == 1;
            }
            p->tabella->setCurrentCell(riga, 0);
            p->pulsanteAggiungiSelezionato->click();
            return int(QDialog::Rejected);
        });
        b->pulsanteAggiungi->click();
        if (!primaLaCassa) {
            venduto = cassa->invia(NVPezzi::vendita(chiave, "0", "10.00", "10.00", "0", momento).toUtf8());
            venduto = venduto && cassa->righeToccate() == 1;
        }
        const bool inBolla = colonna(b->tabellaRighe, 0).contains(chiave);
        QVERIFY2(venduto != inBolla, qPrintable(chiave));
        QCOMPARE(db.valore("SELECT CONCAT(stato, bolla) FROM articoli WHERE articoloID=" + chiave.toUtf8()),
                 inBolla ? QString("01") : QString("10"));
        vinteBolla += inBolla;
    }
    QCOMPARE(vinteBolla, 5);
    const QString rifiuto = "Articolo in uso da un'altro utente!\nNon è stato aggiunto al documento di trasporto.";
    QCOMPARE(modale.testi().count(rifiuto), 5);
}

// A saved row excluded during an edit goes back to stock, moments zeroed,
// when the edit is saved; the rows left keep their return moment, a piece
// added takes the edit's.
void TstNVBolla::esclusioneSalvata()
{
    NVTestDb db;
    QVERIFY(popola(db));
    db.esegui("UPDATE articoli SET stato=2, bolla=1, bollaID=1, data_sr='2026-01-10', ora_sr='08:00:00', "
              "ts_sr=5 WHERE articoloID IN (11, 12)");
    FintoModale modale;
    NVFinestra finestra;
    NVBolla* b = apri(finestra, "1");
    QCOMPARE(colonna(b->tabellaRighe, 0), QStringList({"11", "12"}));
    togli(b, "11");
    QCOMPARE(db.valore("SELECT CONCAT(stato, bolla, bollaID) FROM articoli WHERE articoloID=11"), QString("211"));
    prendiPezzi(modale, b, {"13"});
    b->editAspetto->setText("Scatole");
    b->editColli->setText("1");
    modale.svuota();
    modale.rispondi(QMessageBox::Yes);
    b->pulsante->click();
    QCOMPARE(modale.testi(), QStringList({"Confermi modifica D.D.T.?", "D.D.T. modificato e salvato!"}));
    QCOMPARE(b->getUltimaBollaID(), QString("1"));
    QVERIFY(b->isHidden());
    QVERIFY(!finestra.findChild<NVGrigliaBol*>("grigliaBol")->isHidden());
    QCOMPARE(db.righe(statoPezzi), QStringList({"11|0|0|0|0000-00-00|00:00:00|0|0|0|0000-00-00",
                                                "12|2|1|1|2026-01-10|08:00:00|5|0|0|0000-00-00",
                                                "13|2|1|1|2026-12-14|09:30:15|" + ts + "|0|0|0000-00-00",
                                                "14|0|0|0|0000-00-00|00:00:00|0|0|0|0000-00-00"}));
    QCOMPARE(db.righe("SELECT aspetto, colli, numero, anno FROM bolle WHERE bollaID=1"),
             QStringList({"Scatole|1|4|2026"}));
}

// An edit left without saving leaves the D.D.T. as it was: its excluded
// row is still on it, at once and after a restart.
void TstNVBolla::esclusioneAbbandonata()
{
    NVTestDb db;
    QVERIFY(popola(db));
    db.esegui("UPDATE articoli SET stato=2, bolla=1, bollaID=1, data_sr='2026-01-10' WHERE articoloID IN (11, 12)");
    const QStringList prima = db.righe(statoPezzi);
    FintoModale modale;
    {
        NVFinestra finestra;
        NVBolla* b = apri(finestra, "1");
        togli(b, "11");
        QCOMPARE(b->tabellaRighe->rowCount(), 1);
        finestra.visBolle();
        QCOMPARE(db.righe(statoPezzi), prima);
        apri(finestra, "1");
        QCOMPARE(colonna(modulo(finestra)->tabellaRighe, 0), QStringList({"11", "12"}));
    }
    NVFinestra riavvio;
    QCOMPARE(db.righe(statoPezzi), prima);
}

// A piece picked for a new D.D.T. goes back to stock the moment its row is
// excluded; changing the supplier frees every reservation.
void TstNVBolla::esclusioneDiUnaPrenotazione()
{
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    NVBolla* b = nuovaPerVerdi(finestra);
    prendiPezzi(modale, b, {"11", "12"});
    togli(b, "11");
    QCOMPARE(db.righe("SELECT articoloID FROM articoli WHERE bolla=1"), QStringList({"12"}));
    QCOMPARE(colonna(b->tabellaRighe, 0), QStringList({"12"}));
    b->comboFornitori->setCurrentIndex(0);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE bolla=1"), QString("0"));
    QCOMPARE(b->tabellaRighe->rowCount(), 0);
    modale.svuota();
    b->pulsanteEscludi->click();
    QCOMPARE(modale.testi(), QStringList({"Nessun articolo selezionato"}));
}

void TstNVBolla::rigaFallitaAnnullaTutto_data()
{
    QTest::addColumn<QByteArray>("guasto");
    QTest::addColumn<QString>("rifiutati"); // what the box says of the pieces refused
    QTest::addColumn<QStringList>("restano");
    QTest::addColumn<QStringList>("elencati");
    QTest::addColumn<QStringList>("ripresi");
    QTest::addColumn<QString>("secondo");
    const QString tolto = "\nÈ stato tolto dal documento: se serve, aggiungilo di nuovo.";
    QTest::newRow("sold at the counter") << QByteArray("UPDATE articoli SET bolla=0, stato=1 WHERE articoloID=12")
                                         << "L'articolo 12 non è più disponibile per il D.D.T." + tolto
                                         << QStringList{"11"} << QStringList{"13", "14"} << QStringList{} << inserito;
    // The link was lost long enough for the server to end the session; the
    // section's repair at another workstation gave back every reservation.
    // Both pieces are named in one box and leave the form; taken again, they
    // are saved at once.
    QTest::newRow("given back by the repair at another workstation")
        << QByteArray("UPDATE articoli SET bolla=0 WHERE bollaID=0 AND bolla=1")
        << "Gli articoli 11 e 12 non sono più disponibili per il D.D.T.\nSono stati tolti dal documento: se servono, "
           "aggiungili di nuovo."
        << QStringList{} << QStringList{"11", "12", "13", "14"} << QStringList{"11", "12"} << inserito;
    QTest::newRow("placed on another D.D.T.")
        << QByteArray("UPDATE articoli SET stato=2, bollaID=1 WHERE articoloID=11")
        << "L'articolo 11 non è più disponibile per il D.D.T." + tolto << QStringList{"12"} << QStringList{"13", "14"}
        << QStringList{} << inserito;
}

// A piece that is no longer free for the D.D.T. when it is saved (sold, given
// back, placed elsewhere) makes the save fail as a whole: no D.D.T., no piece
// moved, the tables free. Every such piece is named in one box and its row
// leaves the form, which keeps the rest; the picker lists it again only when
// it is free, and never a piece on the form, so no piece is on it twice.
void TstNVBolla::rigaFallitaAnnullaTutto()
{
    QFETCH(QByteArray, guasto);
    QFETCH(QString, rifiutati);
    QFETCH(QStringList, restano);
    QFETCH(QStringList, elencati);
    QFETCH(QStringList, ripresi);
    QFETCH(QString, secondo);
    NVTestDb db;
    QVERIFY(popola(db));
    FintoModale modale;
    NVFinestra finestra;
    NVBolla* b = nuovaPerVerdi(finestra);
    compila(b);
    prendiPezzi(modale, b, {"11", "12"});
    auto altra = db.altraPostazione();
    QVERIFY(altra->invia(guasto));
    const QStringList prima = db.righe(statoPezzi);
    modale.attendiErrore();
    const QStringList boxes = salva(modale, b);
    QCOMPARE(boxes, QStringList({"Il D.D.T. non è stato salvato.\n" + rifiutati}));
    QCOMPARE(modale.ultimo().titolo, QString("Errore"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM bolle"), QString("1"));
    QCOMPARE(db.righe(statoPezzi), prima);
    QCOMPARE(colonna(b->tabellaRighe, 0), restano);
    QCOMPARE(b->editCausale->text(), QString("Reso per difetto"));
    QCOMPARE(b->editNumero->text(), QString("5"));
    // Nothing is left locked: another workstation writes at once.
    QVERIFY(altra->invia("UPDATE bolle SET note='' WHERE bollaID=1"));

    QStringList visti;
    modale.rispondi([&](QDialog* d) {
        auto* p = static_cast<NVDialogBolla*>(d);
        visti = colonna(p->tabella, 0);
        for (const QString& chiave : ripresi) {
            p->tabella->setCurrentCell(NVTest::riga(p->tabella, chiave), 0);
            p->pulsanteAggiungiSelezionato->click();
        }
        return int(QDialog::Rejected);
    });
    b->pulsanteAggiungi->click();
    QCOMPARE(visti, elencati);
    QCOMPARE(colonna(b->tabellaRighe, 0), restano + ripresi);

    if (secondo != inserito)
        modale.attendiErrore();
    QCOMPARE(salva(modale, b), QStringList{secondo});
}

// The layout at 800 x 600, and the carrier table's three rows after
// clearing and loading.
void TstNVBolla::disposizione()
{
    NVTestDb db;
    QVERIFY(popola(db));
    db.esegui("UPDATE bolle SET vettore1='Uno', mezzo=3, porto=2 WHERE bollaID=1");
    FintoModale modale;
    NVFinestra finestra;
    NVBolla* b = modulo(finestra);
    b->ridimensiona(800, 600);
    QCOMPARE(b->geometry(), QRect(0, 61, 800, 489));
    QCOMPARE(b->gruppo->geometry(), QRect(2, 0, 798, 489));
    QCOMPARE(b->tabellaRighe->geometry(), QRect(10, 120, 784, 246));
    QCOMPARE(b->tabellaVettori->geometry(), QRect(610, 50, 185, 58));
    QCOMPARE(b->tabellaVettori->columnWidth(0), 181);
    QCOMPARE(b->editNote->geometry(), QRect(10, 410, 525, 50));
    QCOMPARE(b->pulsanteAggiungi->geometry(), QRect(539, 394, 128, 39));
    QCOMPARE(b->pulsanteEscludi->geometry(), QRect(669, 394, 128, 39));
    QCOMPARE(b->pulsanteInserisciStampa->geometry(), QRect(539, 436, 258, 24));
    QCOMPARE(b->pulsante->geometry(), QRect(539, 462, 258, 24));
    QVERIFY(b->editNumero->isReadOnly());
    apri(finestra, "1");
    QCOMPARE(colonna(b->tabellaVettori, 0), QStringList({"Uno", "", ""}));
    QCOMPARE(b->comboMezzo->currentText(), QString("Destinatario"));
    finestra.addBolla();
    QCOMPARE(colonna(b->tabellaVettori, 0), QStringList({"", "", ""}));
    QCOMPARE(b->comboPorto->currentText(), QString("Franco"));
    for (QPushButton* p : {b->pulsante, b->pulsanteInserisciStampa})
        QVERIFY2(p->sizeHint().width() <= p->width() + 4, qPrintable(p->text()));
}

QTEST_MAIN(TstNVBolla)
#include "tst_nvbolla.moc"
