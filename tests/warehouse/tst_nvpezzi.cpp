#include "NVConnessione.h"
#include "NVPezzi.h"
#include "NVTestDb.h"

#include <QTest>
#include <functional>

namespace {

// The eight states of a piece: stato, bolla, bollaID, fatturato, fatturaID.
struct Stato {
    const char* nome;
    const char* valori;
};
const Stato stati[] = {{"in stock", "0,0,0,0,0"}, {"picked for a ddt", "0,1,0,0,0"},
                       {"returned", "2,1,5,0,0"}, {"left out of its ddt", "2,0,5,0,0"},
                       {"sold", "1,0,0,0,0"},     {"picked for an invoice", "1,0,0,1,0"},
                       {"invoiced", "1,0,0,1,9"}, {"left out of its invoice", "1,0,0,0,9"}};
constexpr int numStati = 8;

// Piece k + 1 stands in state k. The D.D.T. 5 and the invoice 9 its pieces
// stand on are saved when `documenti`, else they were deleted.
void preparaPezzi(NVTestDb& db, bool documenti = false)
{
    QVERIFY(db.creaTabelle());
    if (documenti) {
        QVERIFY(db.esegui("INSERT INTO bolle (bollaID) VALUES (5)"));
        QVERIFY(db.esegui("INSERT INTO fatture (fatturaID) VALUES (9)"));
    }
    for (int k = 0; k < numStati; ++k) {
        db.esegui(QByteArray("INSERT INTO articoli (articoloID, stato, bolla, bollaID, fatturato, fatturaID, codice, "
                             "prezzo_pub, prezzo_lis, sconto, clienteID, data_sr, ts_sr, data_fat, ts_fat) VALUES (") +
                  QByteArray::number(k + 1) + ',' + stati[k].valori +
                  ", 'A1', 80, 100, 20, 3, '2026-01-02', 1767312000, '2026-01-03', 1767398400)");
    }
}

// The state a row is in, by name; "gone" when it was deleted.
QString statoDi(const NVTestDb& db, int chiave)
{
    const QStringList riga =
        db.righe("SELECT CONCAT_WS(',', stato, bolla, bollaID, fatturato, fatturaID) FROM articoli WHERE articoloID=" +
                 QByteArray::number(chiave));
    if (riga.isEmpty())
        return QStringLiteral("gone");
    for (const Stato& s : stati) {
        if (riga.first() == QLatin1String(s.valori))
            return QLatin1String(s.nome);
    }
    return riga.first();
}

using Istruzione = std::function<QString(const QString&)>;
using Passaggi = QMap<QString, QString>;

Passaggi unisci(Passaggi a, const Passaggi& b)
{
    a.insert(b);
    return a;
}

} // namespace

Q_DECLARE_METATYPE(Istruzione)

class TstNVPezzi : public QObject
{
    Q_OBJECT

private slots:
    void passaggi_data();
    void passaggi();
    void passaggiDiTutti_data();
    void passaggiDiTutti();
    void controlliDellaCancellazione();
    void venditaEResoCliente();
    void annullaResoFornitore();
    void collocazioneNeiDocumenti();
    void ripresaDalCancellato();
    void fuoriDalCancellato();
    void chiaviComeTesto();
    void testoOpzione();
    void riferimenti();
};

// Each transition of one piece, run on a piece in every state: only the
// states it starts from change, and into the state it leads to.
void TstNVPezzi::passaggi_data()
{
    QTest::addColumn<Istruzione>("istruzione");
    QTest::addColumn<Passaggi>("attesi");
    const QStringList m{"2026-05-06", "10:11:12", "1778055072"};
    QTest::newRow("sale") << Istruzione([](const QString& k) {
        return NVPezzi::vendita(k, "4", "50", "80", "10", NVPezzi::momentoZero());
    }) << Passaggi{{"in stock", "sold"}};
    QTest::newRow("customer return") << Istruzione(NVPezzi::resoCliente)
                                     << Passaggi{{"sold", "in stock"},
                                                 {"picked for an invoice", "in stock"},
                                                 {"invoiced", "in stock"},
                                                 {"left out of its invoice", "in stock"}};
    QTest::newRow("undo of a supplier return")
        << Istruzione(NVPezzi::annullaResoFornitore) << Passaggi{{"returned", "in stock"}};
    // A piece reserved for a document being written is not deleted under it.
    QTest::newRow("deletion") << Istruzione(NVPezzi::cancellazione) << Passaggi{{"in stock", "gone"}};
    QTest::newRow("ddt picker adds") << Istruzione([](const QString& k) { return NVPezzi::prenotaBolla(k); })
                                     << Passaggi{{"in stock", "picked for a ddt"}, {"left out of its ddt", "returned"}};
    QTest::newRow("ddt row taken off") << Istruzione(NVPezzi::liberaBolla)
                                       << Passaggi{{"picked for a ddt", "in stock"},
                                                   {"returned", "left out of its ddt"}};
    QTest::newRow("ddt saved") << Istruzione([m](const QString& k) { return NVPezzi::collocaInBolla(k, "5", m); })
                               << Passaggi{{"picked for a ddt", "returned"}, {"returned", "returned"}};
    QTest::newRow("invoice picker adds") << Istruzione([](const QString& k) {
        return NVPezzi::prenotaFattura(k);
    }) << Passaggi{{"sold", "picked for an invoice"}, {"left out of its invoice", "invoiced"}};
    QTest::newRow("invoice row taken off")
        << Istruzione(NVPezzi::liberaFattura)
        << Passaggi{{"picked for an invoice", "sold"}, {"invoiced", "left out of its invoice"}};
    QTest::newRow("invoice saved") << Istruzione([m](const QString& k) { return NVPezzi::collocaInFattura(k, "9", m); })
                                   << Passaggi{{"picked for an invoice", "invoiced"}, {"invoiced", "invoiced"}};
    // A document saved again once the row its earlier save wrote was
    // deleted (no D.D.T. 5, no invoice 9 here) takes its pieces back, also
    // one taken off the form before.
    QTest::newRow("ddt saved again, its earlier row deleted")
        << Istruzione([](const QString& k) { return NVPezzi::riprendiPerBolla(k, "5"); })
        << Passaggi{{"in stock", "picked for a ddt"},
                    {"returned", "picked for a ddt"},
                    {"left out of its ddt", "picked for a ddt"}};
    QTest::newRow("invoice saved again, its earlier row deleted")
        << Istruzione([](const QString& k) { return NVPezzi::riprendiPerFattura(k, "9"); })
        << Passaggi{{"sold", "picked for an invoice"},
                    {"invoiced", "picked for an invoice"},
                    {"left out of its invoice", "picked for an invoice"}};
}

void TstNVPezzi::passaggi()
{
    QFETCH(Istruzione, istruzione);
    QFETCH(Passaggi, attesi);
    NVTestDb db;
    preparaPezzi(db);
    auto conn = db.altraPostazione();
    for (int k = 0; k < numStati; ++k) {
        const QString da = QLatin1String(stati[k].nome);
        QVERIFY(conn->invia(istruzione(QString::number(k + 1)).toUtf8()));
        QCOMPARE(statoDi(db, k + 1), attesi.value(da, da));
        // A piece in any other state is not touched, and that is what the
        // affected-row count says.
        if (!attesi.contains(da))
            QCOMPARE(conn->righeToccate(), 0);
    }
}

// The statements that act on every piece in a state at once, with the
// D.D.T. 5 and the invoice 9 saved or deleted. A piece on a document that is
// no longer there never stays on it: it ends as one taken off a saved
// document of that kind.
void TstNVPezzi::passaggiDiTutti_data()
{
    QTest::addColumn<QStringList>("istruzioni");
    QTest::addColumn<bool>("documenti");
    QTest::addColumn<Passaggi>("attesi");
    QTest::newRow("edited ddt saved") << QStringList{NVPezzi::esciDaBolla()} << true
                                      << Passaggi{{"left out of its ddt", "in stock"}};
    QTest::newRow("edited invoice saved")
        << QStringList{NVPezzi::esciDaFattura()} << true << Passaggi{{"left out of its invoice", "sold"}};
    QTest::newRow("invoice deleted") << QStringList{NVPezzi::cancellaFattura("9")} << true
                                     << Passaggi{{"invoiced", "sold"}, {"left out of its invoice", "sold"}};
    const Passaggi bollaCancellata{{"returned", "in stock"}, {"left out of its ddt", "in stock"}};
    const Passaggi fatturaCancellata{{"invoiced", "sold"}, {"left out of its invoice", "sold"}};
    QTest::newRow("ddt saved again, the pieces of the deleted one left off")
        << QStringList{NVPezzi::esciDaBolleCancellate("5")} << false << bollaCancellata;
    QTest::newRow("ddt saved again, another one deleted")
        << QStringList{NVPezzi::esciDaBolleCancellate("6")} << false << Passaggi{};
    QTest::newRow("ddt saved again, its earlier row there")
        << QStringList{NVPezzi::esciDaBolleCancellate("5")} << true << Passaggi{};
    QTest::newRow("invoice saved again, the pieces of the deleted one left off")
        << QStringList{NVPezzi::esciDaFattureCancellate("9")} << false << fatturaCancellata;
    QTest::newRow("invoice saved again, another one deleted")
        << QStringList{NVPezzi::esciDaFattureCancellate("10")} << false << Passaggi{};
    QTest::newRow("invoice saved again, its earlier row there")
        << QStringList{NVPezzi::esciDaFattureCancellate("9")} << true << Passaggi{};
    const Passaggi bolleRiallineate{{"picked for a ddt", "in stock"}, {"left out of its ddt", "returned"}};
    const Passaggi fattureRiallineate{{"picked for an invoice", "sold"}, {"left out of its invoice", "invoiced"}};
    QTest::newRow("ddt form realigns") << NVPezzi::riallineaBolle() << true << bolleRiallineate;
    QTest::newRow("ddt form realigns, the ddt deleted")
        << NVPezzi::riallineaBolle() << false << unisci({{"picked for a ddt", "in stock"}}, bollaCancellata);
    QTest::newRow("invoice form realigns") << NVPezzi::riallineaFatture() << true << fattureRiallineate;
    QTest::newRow("invoice form realigns, the invoice deleted")
        << NVPezzi::riallineaFatture() << false << unisci({{"picked for an invoice", "sold"}}, fatturaCancellata);
    QTest::newRow("start-up repair of the ddts") << NVPezzi::riparaBolle() << true << bolleRiallineate;
    QTest::newRow("start-up repair of the ddts, the ddt deleted")
        << NVPezzi::riparaBolle() << false << unisci({{"picked for a ddt", "in stock"}}, bollaCancellata);
    QTest::newRow("start-up repair of the invoices") << NVPezzi::riparaFatture() << true << fattureRiallineate;
    QTest::newRow("start-up repair of the invoices, the invoice deleted")
        << NVPezzi::riparaFatture() << false << unisci({{"picked for an invoice", "sold"}}, fatturaCancellata);
}

void TstNVPezzi::passaggiDiTutti()
{
    QFETCH(QStringList, istruzioni);
    QFETCH(bool, documenti);
    QFETCH(Passaggi, attesi);
    NVTestDb db;
    preparaPezzi(db, documenti);
    for (const QString& istruzione : istruzioni)
        QVERIFY(db.esegui(istruzione.toUtf8()));
    for (int k = 0; k < numStati; ++k) {
        const QString da = QLatin1String(stati[k].nome);
        QCOMPARE(statoDi(db, k + 1), attesi.value(da, da));
    }
}

// The checks that refuse a deletion, on a piece in every state, as
// "state|saved D.D.T.|sold|picked for a document being written": what each
// select finds (its one column), empty when it finds no row. Only a piece in
// stock passes all three.
void TstNVPezzi::controlliDellaCancellazione()
{
    NVTestDb db;
    preparaPezzi(db);
    QStringList trovati;
    for (int k = 0; k < numStati; ++k) {
        const QString chiave = QString::number(k + 1);
        QStringList riga{QLatin1String(stati[k].nome)};
        for (const QString& controllo :
             {NVPezzi::controlloBolla(chiave), NVPezzi::controlloVenduto(chiave), NVPezzi::controlloPrenotato(chiave)})
            riga << db.righe(controllo.toUtf8()).join(',');
        trovati << riga.join('|');
    }
    QCOMPARE(trovati,
             QStringList({"in stock|||", "picked for a ddt|||1", "returned|5||", "left out of its ddt|5||", "sold||0|",
                          "picked for an invoice||0|0", "invoiced||0|", "left out of its invoice||0|"}));
}

// A sale keeps the public price as list price; a customer return puts it
// back and keeps the discount of the sale; moments as the columns say.
void TstNVPezzi::venditaEResoCliente()
{
    NVTestDb db;
    preparaPezzi(db);
    db.esegui("UPDATE articoli SET prezzo_pub=120, prezzo_lis=120, clienteID=0, sconto=0, data_sr='0000-00-00', "
              "ts_sr=0, data_fat='0000-00-00', ts_fat=0 WHERE articoloID=1");
    db.esegui(NVPezzi::vendita("1", "4", "-5.50", "120.00", "15", {"2026-05-06", "10:11:12", "1778055072"}).toUtf8());
    const QByteArray colonne = "SELECT CONCAT_WS('|', clienteID, prezzo_pub, prezzo_lis, sconto, data_sr, ora_sr, "
                               "ts_sr, data_fat, ora_fat, ts_fat) FROM articoli WHERE articoloID=1";
    QCOMPARE(db.valore(colonne), QString("4|-5.50|120.00|15.00|2026-05-06|10:11:12|1778055072|0000-00-00|00:00:00|0"));
    db.esegui(NVPezzi::resoCliente("1").toUtf8());
    QCOMPARE(db.valore(colonne), QString("0|120.00|120.00|15.00|0000-00-00|00:00:00|0|0000-00-00|00:00:00|0"));
    // A returned invoiced piece leaves its invoice.
    db.esegui(NVPezzi::resoCliente("7").toUtf8());
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE fatturaID=9"), QString("1"));
}

void TstNVPezzi::annullaResoFornitore()
{
    NVTestDb db;
    preparaPezzi(db);
    db.esegui(NVPezzi::annullaResoFornitore("3").toUtf8());
    QCOMPARE(db.valore("SELECT CONCAT_WS('|', prezzo_pub, prezzo_lis, sconto, clienteID, data_sr, ts_sr, data_fat, "
                       "ts_fat) FROM articoli WHERE articoloID=3"),
             QString("80.00|100.00|20.00|3|0000-00-00|0|0000-00-00|0"));
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli WHERE bollaID=5"), QString("1"));
}

// Saving a document again restamps its pieces; a piece on another document
// is not taken.
void TstNVPezzi::collocazioneNeiDocumenti()
{
    NVTestDb db;
    preparaPezzi(db);
    const QStringList m{"2026-05-06", "10:11:12", "1778055072"};
    auto conn = db.altraPostazione();
    QVERIFY(conn->invia(NVPezzi::collocaInBolla("3", "5", m).toUtf8()));
    QCOMPARE(conn->righeToccate(), 1);
    QCOMPARE(db.valore("SELECT CONCAT_WS('|', data_sr, ora_sr, ts_sr) FROM articoli WHERE articoloID=3"),
             QString("2026-05-06|10:11:12|1778055072"));
    QVERIFY(conn->invia(NVPezzi::collocaInBolla("3", "6", m).toUtf8()));
    QCOMPARE(conn->righeToccate(), 0);
    QVERIFY(conn->invia(NVPezzi::collocaInFattura("7", "9", m).toUtf8()));
    QCOMPARE(conn->righeToccate(), 1);
    QCOMPARE(db.valore("SELECT CONCAT_WS('|', data_fat, ora_fat, ts_fat) FROM articoli WHERE articoloID=7"),
             QString("2026-05-06|10:11:12|1778055072"));
    QVERIFY(conn->invia(NVPezzi::collocaInFattura("7", "10", m).toUtf8()));
    QCOMPARE(conn->righeToccate(), 0);
}

// Only a piece of the deleted document is taken back: none while that
// document is there, none of another document.
void TstNVPezzi::ripresaDalCancellato()
{
    NVTestDb db;
    preparaPezzi(db, true);
    auto conn = db.altraPostazione();
    for (const QString& istruzione : {NVPezzi::riprendiPerBolla("3", "5"), NVPezzi::riprendiPerBolla("3", "6"),
                                      NVPezzi::riprendiPerBolla("4", "5"), NVPezzi::riprendiPerFattura("7", "9"),
                                      NVPezzi::riprendiPerFattura("7", "10"), NVPezzi::riprendiPerFattura("8", "9"),
                                      NVPezzi::esciDaBolleCancellate("5"), NVPezzi::esciDaFattureCancellate("9")}) {
        QVERIFY(conn->invia(istruzione.toUtf8()));
        QCOMPARE(conn->righeToccate(), 0);
    }
    QCOMPARE(statoDi(db, 3), QString("returned"));
    QCOMPARE(statoDi(db, 4), QString("left out of its ddt"));
    QCOMPARE(statoDi(db, 7), QString("invoiced"));
    QCOMPARE(statoDi(db, 8), QString("left out of its invoice"));
}

// A piece left on a document that is no longer there ends as one taken off
// a saved document of that kind: nothing left of its return, or of its
// invoicing, the moment of its sale kept.
void TstNVPezzi::fuoriDalCancellato()
{
    NVTestDb db;
    preparaPezzi(db);
    const QByteArray momenti = "SELECT CONCAT_WS('|', articoloID, data_sr, ts_sr, data_fat, ts_fat) FROM articoli "
                               "WHERE articoloID IN (3, 4, 7, 8) ORDER BY articoloID";
    for (const QStringList& istruzioni : {NVPezzi::riallineaBolle(), NVPezzi::riallineaFatture()})
        for (const QString& istruzione : istruzioni)
            QVERIFY(db.esegui(istruzione.toUtf8()));
    QCOMPARE(db.righe(momenti),
             QStringList({"3|0000-00-00|0|0000-00-00|0", "4|0000-00-00|0|0000-00-00|0",
                          "7|2026-01-02|1767312000|0000-00-00|0", "8|2026-01-02|1767312000|0000-00-00|0"}));
}

// Keys are quoted values: a bar code with its leading zeros finds the piece,
// and a key that carries SQL changes nothing.
void TstNVPezzi::chiaviComeTesto()
{
    NVTestDb db;
    preparaPezzi(db);
    auto conn = db.altraPostazione();
    QVERIFY(conn->invia(NVPezzi::modifica("0000000001", {"codice"}, {"B2"}).toUtf8()));
    QCOMPARE(conn->righeToccate(), 1);
    QVERIFY(conn->invia(NVPezzi::modifica("x' OR '1'='1", {"codice"}, {"C3"}).toUtf8()));
    QCOMPARE(conn->righeToccate(), 0);
    QVERIFY(conn->invia(NVPezzi::cancellazione("x' OR articoloID>'0").toUtf8()));
    QCOMPARE(conn->righeToccate(), 0);
    QCOMPARE(db.valore("SELECT COUNT(*) FROM articoli"), QString("8"));
    // Only a piece in stock and on no saved document can be edited; the
    // reservation flags do not count.
    for (int k = 3; k <= numStati; ++k) {
        QVERIFY(
            conn->invia(NVPezzi::modifica(QString::number(k), {"codice", "descrizione"}, {"D'4", "x\\y"}).toUtf8()));
        QCOMPARE(conn->righeToccate(), 0);
    }
    QVERIFY(conn->invia(NVPezzi::modifica("2", {"codice", "descrizione"}, {"D'4", "x\\y"}).toUtf8()));
    QCOMPARE(conn->righeToccate(), 1);
    QCOMPARE(db.righe("SELECT CONCAT_WS('|', articoloID, codice, descrizione) FROM articoli WHERE codice!='A1'"),
             QStringList({"1|B2|", "2|D'4|x\\y"}));
}

// The copy of an option's text is rewritten in every piece that carries it,
// whatever its state, and nowhere else.
void TstNVPezzi::testoOpzione()
{
    NVTestDb db;
    preparaPezzi(db);
    db.esegui("UPDATE articoli SET coloreID=articoloID MOD 2, colore='vecchio', fondo='suola'");
    db.esegui(NVPezzi::testoOpzione("colore", "coloreID", "1", "Blu d'Oriente").toUtf8());
    QCOMPARE(db.righe("SELECT CONCAT_WS('|', articoloID, colore, fondo) FROM articoli ORDER BY articoloID"),
             QStringList({"1|Blu d'Oriente|suola", "2|vecchio|suola", "3|Blu d'Oriente|suola", "4|vecchio|suola",
                          "5|Blu d'Oriente|suola", "6|vecchio|suola", "7|Blu d'Oriente|suola", "8|vecchio|suola"}));
}

void TstNVPezzi::riferimenti()
{
    NVTestDb db;
    preparaPezzi(db);
    db.esegui("UPDATE articoli SET tipo_articoloID=2 WHERE articoloID=5");
    QCOMPARE(db.righe(NVPezzi::riferimenti("tipo_articoloID", "2").toUtf8()), QStringList{"5"});
    QCOMPARE(db.righe(NVPezzi::riferimenti("tipo_articoloID", "3").toUtf8()), QStringList());
    db.esegui("INSERT INTO tipi_articolo (tipo_articoloID) VALUES (2), (3)");
    for (const char* k : {"2", "3"}) {
        db.esegui(("DELETE FROM tipi_articolo WHERE tipo_articoloID='" + QByteArray(k) + "' AND " +
                   NVPezzi::nessunRiferimento("tipo_articoloID", k).toUtf8()));
    }
    QCOMPARE(db.righe("SELECT tipo_articoloID FROM tipi_articolo"), QStringList{"2"});
}

QTEST_GUILESS_MAIN(TstNVPezzi)
#include "tst_nvpezzi.moc"
