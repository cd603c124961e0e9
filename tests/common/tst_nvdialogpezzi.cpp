#include "FintoModale.h"
#include "NVBolla.h"
#include "NVCasiImporto.h"
#include "NVDialogBolla.h"
#include "NVDialogFattura.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVProxy.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

// The two piece pickers, the invoice's (sold pieces) and the D.D.T.'s
// (pieces in stock), share their search, their adding and their keys; every
// case runs on both.
namespace {

using NVTest::colonna;

const QDate oggi(2026, 12, 14);
const QString trovatoNulla = "Nessun articolo trovato!";

// Five pieces of two suppliers, each loaded and, for the invoice's picker,
// sold on its own day around today (2026-12-14): 15 the 9th, 11 the 10th,
// 12 the 12th, 13 today, 14 tomorrow. Listed by load order, 11 to 15.
bool popola(NVTestDb& db, bool fattura)
{
    if (!db.pronto())
        return false;
    db.esegui("INSERT INTO clienti (clienteID, nome) VALUES (1, 'Rossi')");
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Verdi'), (2, 'Bianchi')");
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, codice, descrizione, misura, prezzo_pub, prezzo, iva, "
              "data, data_sr, ts) VALUES "
              "(11, 1, 'A1', 'Decollete', '42', '15.00', '10.00', 20, '2026-12-10', '2026-12-10', 1),"
              "(12, 1, 'A2', 'Mocassino d''oro', '42½', '50.00', '20.00', 22, '2026-12-12', '2026-12-12', 2),"
              "(13, 2, 'B1', 'Stivale', '38', '120.00', '60.00', 22, '2026-12-14', '2026-12-14', 3),"
              "(14, 2, 'B2', 'Sandalo', '42', '40.00', '15.00', 22, '2026-12-15', '2026-12-15', 4),"
              "(15, 1, 'C1', 'Ciabatta', '40', '20.00', '5.00', 22, '2026-12-09', '2026-12-09', 5)");
    if (fattura)
        db.esegui("UPDATE articoli SET stato=1, clienteID=1");
    // documents of the year already stored: the forms open without asking the first number
    db.esegui("INSERT INTO fatture (fatturaID, clienteID, numero, anno) VALUES (1, 1, 5, 2026)");
    db.esegui("INSERT INTO bolle (bollaID, fornitoreID, numero, anno) VALUES (1, 1, 4, 2026)");
    return true;
}

// The column that reserves a piece for the picker's document.
QByteArray flag(bool fattura)
{
    return fattura ? "fatturato" : "bolla";
}

NVCampoLetto riservati(const NVTestDb& db, bool fattura)
{
    return db.valore("SELECT IFNULL(GROUP_CONCAT(articoloID ORDER BY articoloID), '') FROM articoli WHERE " +
                     flag(fattura) + "=1");
}

// The main window with a new invoice or D.D.T. open, and the form's picker.
struct Aperto {
    NVFinestra finestra;
    NVModuloDocumento* modulo = nullptr;
    NVDialogPezzi* selettore = nullptr;

    explicit Aperto(bool fattura) { apri(fattura); }
    // Opens the form of a new document, as the menu does.
    void apri(bool fattura)
    {
        if (fattura) {
            finestra.addFattura();
            auto* f = finestra.findChild<NVFattura*>("moduloFattura");
            modulo = f;
            selettore = f->dialogFattura;
        } else {
            finestra.addBolla();
            auto* b = finestra.findChild<NVBolla*>("moduloBolla");
            modulo = b;
            selettore = b->dialogBolla;
        }
    }
    QStringList elencati() const { return colonna(selettore->tabella, 0); }
    QStringList righe() const { return colonna(modulo->tabellaRighe, 0); }
    // Dates and date filter as given, then "Cerca".
    void cerca(const QDate& dal, const QDate& al, bool senzaData) const
    {
        selettore->dataDal->setDate(dal);
        selettore->dataAl->setDate(al);
        {
            const QSignalBlocker silenzio(selettore->checkNoData);
            selettore->checkNoData->setChecked(senzaData);
        }
        selettore->pulsanteCerca->click();
    }
    // Every piece listed, whatever its date.
    void elencaTutti() const { cerca(oggi, oggi, true); }
};

void perOgniSelettore(const std::function<void(const QString& nome, bool fattura)>& aggiungi)
{
    aggiungi(QStringLiteral("invoice"), true);
    aggiungi(QStringLiteral("D.D.T."), false);
}

QString alcuniInUso(bool fattura)
{
    return fattura ? "Alcuni articoli in uso da un'altro utente\nnon sono stati aggiunti alla fattura."
                   : "Alcuni articoli in uso da un'altro utente\nnon sono stati aggiunti al documento di trasporto.";
}

} // namespace

class TstNVDialogPezzi : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        NVTempo::imposta([] { return QDateTime(oggi, QTime(10, 0)); });
    }
    void cleanup() { NVTempo::imposta({}); }
    void filters_data();
    void filters();
    void priceFilter_data();
    void priceFilter();
    void addAll_data();
    void addAll();
    void piecesOnTheForm_data();
    void piecesOnTheForm();
    void reset_data();
    void reset();
    void returnKey_data();
    void returnKey();
    void purchaseColumns_data();
    void purchaseColumns();
    void reservationAnswerLost_data();
    void reservationAnswerLost();
};

void TstNVDialogPezzi::filters_data()
{
    QTest::addColumn<bool>("fattura");
    QTest::addColumn<QString>("campo"); // the search field filled, none when empty
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<bool>("senzaData");
    QTest::addColumn<QStringList>("attesi");
    const QDate d9(2026, 12, 9), d10(2026, 12, 10), d15(2026, 12, 15);
    perOgniSelettore([&](const QString& nome, bool f) {
        auto riga = [&](const char* caso) -> QTestData& { return QTest::newRow(qPrintable(nome + ": " + caso)) << f; };
        riga("today, as it opens") << ""
                                   << "" << oggi << oggi << false << QStringList{"13"};
        // 15 the day before, 14 the day after
        riga("range, both ends included") << ""
                                          << "" << d10 << oggi << false << QStringList{"11", "12", "13"};
        riga("range of one day") << ""
                                 << "" << d9 << d9 << false << QStringList{"15"};
        riga("dal after al") << ""
                             << "" << oggi << d10 << false << QStringList();
        riga("no date filter") << ""
                               << "" << d15 << d10 << true << QStringList{"11", "12", "13", "14", "15"};
        riga("size matched whole") << "editMisura"
                                   << "42" << oggi << oggi << true << QStringList{"11", "14"};
        riga("size with its half") << "editMisura" << QString::fromUtf8("42½") << oggi << oggi << true
                                   << QStringList{"12"};
        riga("bar code") << "editCodiceBarre"
                         << "13" << oggi << oggi << true << QStringList{"13"};
        riga("bar code with its zeros") << "editCodiceBarre"
                                        << "0000000012" << oggi << oggi << true << QStringList{"12"};
        riga("bar code outside the dates") << "editCodiceBarre"
                                           << "11" << oggi << oggi << false << QStringList();
        riga("code anywhere") << "editArticolo"
                              << "2" << oggi << oggi << true << QStringList{"12", "14"};
        riga("price: its whole part") << "editPrezzo"
                                      << "15" << oggi << oggi << true << QStringList{"11"};
        riga("apostrophe in the description") << "editDescrizione"
                                              << "d'oro" << oggi << oggi << true << QStringList{"12"};
        riga("apostrophe alone") << "editArticolo"
                                 << "'" << oggi << oggi << true << QStringList();
        riga("backslash in the size") << "editMisura"
                                      << "4\\" << oggi << oggi << true << QStringList();
    });
}

void TstNVDialogPezzi::filters()
{
    QFETCH(bool, fattura);
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(bool, senzaData);
    QFETCH(QStringList, attesi);
    NVTestDb db;
    QVERIFY(popola(db, fattura));
    FintoModale modale;
    Aperto a(fattura);
    if (!campo.isEmpty())
        NVTest::campo(a.selettore, campo)->setText(testo);
    a.cerca(dal, al, senzaData);
    QCOMPARE(a.elencati(), attesi);
    QCOMPARE(modale.testi(), attesi.isEmpty() ? QStringList{trovatoNulla} : QStringList());
    // a search reserves nothing and adds nothing
    QCOMPARE(riservati(db, fattura), QString());
    QCOMPARE(a.righe(), QStringList());
}

// The price filter reads the amount as a form does, in both pickers: pieces
// 11, 12, ... cost the table's amounts in turn.
void TstNVDialogPezzi::priceFilter_data()
{
    NVCasiImporto::casi("Prezzo");
}

void TstNVDialogPezzi::priceFilter()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, trovati);
    QFETCH(QString, motivo);
    const QStringList importi = NVCasiImporto::importi();
    QStringList attesi;
    for (const QString& importo : trovati)
        attesi << QString::number(importi.indexOf(importo) + 11);
    QStringList detti;
    if (!motivo.isEmpty())
        detti << motivo;
    else if (trovati.isEmpty())
        detti << trovatoNulla;
    for (bool fattura : {true, false}) {
        NVTestDb db;
        QVERIFY(popola(db, fattura));
        for (int i = 0; i < importi.size(); ++i)
            db.esegui(
                QString("UPDATE articoli SET prezzo_pub=%1 WHERE articoloID=%2").arg(importi[i]).arg(i + 11).toUtf8());
        FintoModale modale;
        Aperto a(fattura);
        NVTest::campo(a.selettore, "editPrezzo")->setText(testo);
        a.elencaTutti();
        QCOMPARE(a.elencati(), attesi);
        QCOMPARE(modale.testi(), detti);
        QCOMPARE(riservati(db, fattura), QString());
    }
}

void TstNVDialogPezzi::addAll_data()
{
    QTest::addColumn<bool>("fattura");
    QTest::addColumn<int>("ordine"); // the column clicked before adding, none when -1
    QTest::addColumn<bool>("vuoto"); // nothing listed
    QTest::addColumn<QByteArray>("altra");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QStringList>("testi");
    perOgniSelettore([&](const QString& nome, bool f) {
        auto riga = [&](const char* caso) -> QTestData& { return QTest::newRow(qPrintable(nome + ": " + caso)) << f; };
        riga("in the order listed") << -1 << false << QByteArray() << QStringList{"11", "12", "13", "14", "15"}
                                    << QStringList{trovatoNulla};
        // by description: Ciabatta, Decollete, Mocassino, Sandalo, Stivale
        riga("in the order shown after a header click")
            << 2 << false << QByteArray() << QStringList{"15", "11", "12", "14", "13"} << QStringList{trovatoNulla};
        riga("one reserved elsewhere meanwhile")
            << -1 << false << "UPDATE articoli SET " + flag(f) + "=1 WHERE articoloID=12"
            << QStringList{"11", "13", "14", "15"} << QStringList{alcuniInUso(f), trovatoNulla};
        riga("nothing listed") << -1 << true << QByteArray() << QStringList()
                               << QStringList{"Nessun articolo da inserire"};
    });
}

// " Aggiungi tutti" reserves every listed piece and appends it to the form,
// in the order the list shows; a piece another workstation took meanwhile is
// left out and the user told; the list is searched again.
void TstNVDialogPezzi::addAll()
{
    QFETCH(bool, fattura);
    QFETCH(int, ordine);
    QFETCH(bool, vuoto);
    QFETCH(QByteArray, altra);
    QFETCH(QStringList, righe);
    QFETCH(QStringList, testi);
    NVTestDb db;
    QVERIFY(popola(db, fattura));
    FintoModale modale;
    Aperto a(fattura);
    if (vuoto)
        a.cerca(oggi, oggi.addDays(-1), false);
    else
        a.elencaTutti();
    if (ordine >= 0)
        a.selettore->tabella->sortByColumn(ordine, Qt::AscendingOrder);
    if (!altra.isEmpty()) {
        auto postazione = db.altraPostazione();
        QVERIFY(postazione->invia(altra));
    }
    modale.svuota();
    a.selettore->pulsanteAggiungiTutti->click();
    QCOMPARE(modale.testi(), testi);
    QCOMPARE(a.righe(), righe);
    QCOMPARE(a.elencati(), QStringList());
    QCOMPARE(riservati(db, fattura), vuoto ? QString() : QString("11,12,13,14,15"));
}

void TstNVDialogPezzi::piecesOnTheForm_data()
{
    QTest::addColumn<bool>("fattura");
    perOgniSelettore([](const QString& nome, bool f) { QTest::newRow(qPrintable(nome)) << f; });
}

// A piece on the form is never listed, also once it is free again (its
// reservation given back by another workstation's repair of the section):
// neither a search nor " Aggiungi tutti" puts it on the form twice.
void TstNVDialogPezzi::piecesOnTheForm()
{
    QFETCH(bool, fattura);
    NVTestDb db;
    QVERIFY(popola(db, fattura));
    FintoModale modale;
    Aperto a(fattura);
    a.elencaTutti();
    NVTest::vaiACella(a.selettore->tabella, "12", 1);
    a.selettore->pulsanteAggiungiSelezionato->click();
    QCOMPARE(a.righe(), QStringList({"12"}));
    QCOMPARE(a.elencati(), QStringList({"11", "13", "14", "15"}));
    auto postazione = db.altraPostazione();
    QVERIFY(postazione->invia("UPDATE articoli SET " + flag(fattura) + "=0 WHERE articoloID=12"));
    a.elencaTutti();
    QCOMPARE(a.elencati(), QStringList({"11", "13", "14", "15"}));
    modale.svuota();
    a.selettore->pulsanteAggiungiTutti->click();
    QCOMPARE(modale.testi(), QStringList({trovatoNulla}));
    QCOMPARE(a.righe(), QStringList({"12", "11", "13", "14", "15"}));
    QCOMPARE(riservati(db, fattura), QString("11,13,14,15"));
}

void TstNVDialogPezzi::reset_data()
{
    QTest::addColumn<bool>("fattura");
    QTest::addColumn<bool>("senzaData"); // the date filter was off
    perOgniSelettore([&](const QString& nome, bool f) {
        QTest::newRow(qPrintable(nome + ": date filter on")) << f << false;
        QTest::newRow(qPrintable(nome + ": date filter off")) << f << true;
    });
}

// "Azzera" empties the fields, puts both dates on today, switches the date
// filter on and shows the option columns; it searches only when switching
// the date filter on changed it.
void TstNVDialogPezzi::reset()
{
    QFETCH(bool, fattura);
    QFETCH(bool, senzaData);
    NVTestDb db;
    QVERIFY(popola(db, fattura));
    FintoModale modale;
    Aperto a(fattura);
    NVDialogPezzi* s = a.selettore;
    const QList<QLineEdit*> campi{s->editCodiceBarre, s->editArticolo, s->editDescrizione, s->editMisura,
                                  s->editPrezzo};
    s->checkCampi->setChecked(false);
    QVERIFY(s->tabella->isColumnHidden(6) && s->tabella->isColumnHidden(9));
    s->editDescrizione->setText("o");
    a.cerca(QDate(2026, 12, 1), QDate(2026, 12, 31), senzaData);
    const QStringList prima = a.elencati();
    QCOMPARE(prima, QStringList({"11", "12", "14"}));
    for (QLineEdit* c : campi)
        c->setText("9");
    // loaded and sold today: only a new search lists it
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, stato, data, data_sr, ts) VALUES (16, 2, " +
              QByteArray(fattura ? "1" : "0") + ", '2026-12-14', '2026-12-14', 6)");
    modale.svuota();
    s->pulsanteAzzera->click();
    for (QLineEdit* c : campi)
        QCOMPARE(c->text(), QString());
    QCOMPARE(s->dataDal->date(), oggi);
    QCOMPARE(s->dataAl->date(), oggi);
    QVERIFY(!s->checkNoData->isChecked());
    QVERIFY(s->checkCampi->isChecked());
    for (int c = 6; c <= 9; ++c)
        QVERIFY(!s->tabella->isColumnHidden(c));
    QCOMPARE(a.elencati(), senzaData ? QStringList({"13", "16"}) : prima);
    QCOMPARE(modale.testi(), QStringList());
}

void TstNVDialogPezzi::returnKey_data()
{
    QTest::addColumn<bool>("fattura");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("testo"); // typed in that widget, or in "Descr." when it is no search field
    QTest::addColumn<bool>("cerca");
    perOgniSelettore([&](const QString& nome, bool f) {
        auto riga = [&](const char* caso) -> QTestData& { return QTest::newRow(qPrintable(nome + ": " + caso)) << f; };
        riga("bar code") << "editCodiceBarre"
                         << "13" << true;
        riga("code") << "editArticolo"
                     << "B1" << true;
        riga("description") << "editDescrizione"
                            << "Stiv" << true;
        riga("size") << "editMisura"
                     << "38" << true;
        riga("price") << "editPrezzo"
                      << "120" << true;
        riga("date") << "dataDal"
                     << "Stiv" << false;
        riga("list of states") << "comboStato"
                               << "Stiv" << false;
        riga("table") << "tabella"
                      << "Stiv" << false;
    });
}

// Return in a search field searches and does nothing else: no piece added,
// the picker still open. Return elsewhere does nothing at all.
void TstNVDialogPezzi::returnKey()
{
    QFETCH(bool, fattura);
    QFETCH(QString, widget);
    QFETCH(QString, testo);
    QFETCH(bool, cerca);
    NVTestDb db;
    QVERIFY(popola(db, fattura));
    FintoModale modale;
    Aperto a(fattura);
    NVDialogPezzi* s = a.selettore;
    s->show();
    a.elencaTutti();
    s->tabella->setCurrentCell(0, 0);
    auto* bersaglio = NVTest::figlio<QWidget>(s, widget);
    if (auto* campo = qobject_cast<QLineEdit*>(bersaglio))
        campo->setText(testo);
    else
        s->editDescrizione->setText(testo);
    bersaglio->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(bersaglio, Qt::Key_Return);
    QCOMPARE(a.elencati(), cerca ? QStringList({"13"}) : QStringList({"11", "12", "13", "14", "15"}));
    QVERIFY(s->isVisible());
    QCOMPARE(a.righe(), QStringList());
    QCOMPARE(riservati(db, fattura), QString());
    QCOMPARE(modale.testi(), QStringList());
    s->hide();
}

void TstNVDialogPezzi::purchaseColumns_data()
{
    QTest::addColumn<bool>("fattura");
    QTest::addColumn<bool>("magazzino"); // given in the warehouse view, which is then left
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("mostrate");
    perOgniSelettore([&](const QString& nome, bool f) {
        QTest::newRow(qPrintable(nome + ": password given")) << f << false << "norvel" << true;
        QTest::newRow(qPrintable(nome + ": wrong password")) << f << false << "norvel2" << false;
        QTest::newRow(qPrintable(nome + ": given in the warehouse view, then left")) << f << true << "norvel" << false;
    });
}

// Purchase price, its VAT and the price with VAT show only while the main
// window holds the password.
void TstNVDialogPezzi::purchaseColumns()
{
    QFETCH(bool, fattura);
    QFETCH(bool, magazzino);
    QFETCH(QString, password);
    QFETCH(bool, mostrate);
    NVTestDb db;
    QVERIFY(popola(db, fattura));
    FintoModale modale;
    Aperto a(fattura);
    QTableWidget* t = a.selettore->tabella;
    a.elencaTutti();
    for (int c = 10; c <= 12; ++c)
        QVERIFY(t->isColumnHidden(c));
    QString chiesta;
    const auto rispondi = [&] {
        modale.rispondi([&chiesta, password](QDialog* d) {
            chiesta = d->windowTitle();
            if (auto* dialogo = qobject_cast<QInputDialog*>(d))
                dialogo->setTextValue(password);
            return int(QDialog::Accepted);
        });
    };
    if (magazzino) {
        a.finestra.scaricoMerce();
        rispondi();
        a.finestra.findChild<QAction*>("azionePrezzoAcquisto")->trigger();
        QVERIFY(a.finestra.passwordChecked());
        a.apri(fattura);
    } else {
        rispondi();
        a.finestra.chiediPassword(&a.finestra);
    }
    QCOMPARE(chiesta, QString("Inserisci la password"));
    QCOMPARE(a.finestra.passwordChecked(), mostrate);
    a.elencaTutti();
    for (int c = 10; c <= 12; ++c)
        QCOMPARE(t->isColumnHidden(c), !mostrate);
    if (mostrate) { // piece 11: 10.00 plus 20 % VAT
        QCOMPARE(NVTest::cella(t, 0, 10), QString("10.00"));
        QCOMPARE(NVTest::cella(t, 0, 11), QString("20"));
        QCOMPARE(NVTest::cella(t, 0, 12), QString("12.00"));
    }
    QCOMPARE(modale.testi().contains("Password errata, accesso negato!"), password != "norvel");
}

void TstNVDialogPezzi::reservationAnswerLost_data()
{
    QTest::addColumn<bool>("fattura");
    QTest::addColumn<bool>("lascia"); // the form is left rather than used again
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("riservati");
    QTest::addColumn<QStringList>("testi");
    const QString tenuto = "La prenotazione dell'articolo 0000000013, rimasta senza risposta, era avvenuta: "
                           "l'articolo è stato aggiunto alle righe.";
    perOgniSelettore([&](const QString& nome, bool f) {
        QTest::newRow(qPrintable(nome + ": kept at the next adding"))
            << f << false << QStringList{"13", "11"} << "11,13" << QStringList{tenuto};
        QTest::newRow(qPrintable(nome + ": given back when the form is left"))
            << f << true << QStringList() << QString() << QStringList();
    });
}

// The link goes silent as the picker reserves piece 13: the server reserves
// it, the picker cannot know, says so and adds no row. Once the link is
// back, the form's next action finds the reservation made and keeps it for
// the form, its row added; leaving the form gives the piece back. No piece
// stays reserved for no document.
void TstNVDialogPezzi::reservationAnswerLost()
{
    QFETCH(bool, fattura);
    QFETCH(bool, lascia);
    QFETCH(QStringList, righe);
    QFETCH(QString, riservati);
    QFETCH(QStringList, testi);
    NVTestDb db;
    QVERIFY(popola(db, fattura));
    NVProxy proxy("127.0.0.1", NVTestDb::server().serverPort.toInt());
    db.attraverso(proxy.porta());
    FintoModale modale;
    Aperto a(fattura);
    a.elencaTutti();
    auto riprendi = qScopeGuard([&] { proxy.riprendi(); });
    NVTest::vaiACella(a.selettore->tabella, "13", 1);
    proxy.perdiRisposta("UPDATE articoli SET " + flag(fattura).toStdString(), true);
    modale.svuota();
    modale.attendiErrore();
    a.selettore->pulsanteAggiungiSelezionato->click();
    QVERIFY(proxy.rispostaPersa());
    QVERIFY(modale.testi().first().startsWith("Il server del database ha ricevuto la prenotazione dell'articolo "
                                              "0000000013 ma non ha risposto"));
    QCOMPARE(a.righe(), QStringList());
    proxy.riprendi();
    QCoreApplication::processEvents(); // the action that found the server silent is over
    QCOMPARE(::riservati(db, fattura), QString("13"));

    modale.svuota();
    if (lascia) {
        a.finestra.menuPrincipale();
    } else {
        a.elencaTutti();
        modale.svuota();
        NVTest::vaiACella(a.selettore->tabella, "11", 1);
        a.selettore->pulsanteAggiungiSelezionato->click();
    }
    QCOMPARE(modale.testi(), testi);
    QCOMPARE(a.righe(), righe);
    QCOMPARE(::riservati(db, fattura), riservati);
    const QByteArray documento = fattura ? "fatturaID" : "bollaID";
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE " + flag(fattura) + "=1 AND " + documento + "=0"),
             QString::number(righe.size()));
}

QTEST_MAIN(TstNVDialogPezzi)
#include "tst_nvdialogpezzi.moc"
