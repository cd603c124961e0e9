/*
 * Checks the rules applied to typed text and the SQL built from it. One part compares results in
 * memory: e-mail, tax codes, prices, VAT, address lines and the exact wording of search and write
 * statements. The two tests ending in SulServer run such statements on real tables, to show what
 * the escaping means to the database itself. Where a test has a partner slot ending in _data, that
 * slot declares the columns and the test fetches them by name, so names and types must agree on
 * both sides.
 */
#include "NVControlli.h"
#include "NVIndirizzi.h"
#include "NVRicerca.h"
#include "NVSqlRecord.h"
#include "NVTempo.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QTest>

// Qt Test finds the tests through the private slots and runs a test once for each row its _data
// slot adds. A new test needs only its declaration here, since the slots are found through the
// meta-object.
class TstNVControlli : public QObject
{
    Q_OBJECT

private slots:
    void email_data();
    void email();
    void codici_data();
    void codici();
    void pivaAzienda_data();
    void pivaAzienda();
    void righeIndirizzo_data();
    void righeIndirizzo();
    void ricerca_data();
    void ricerca();
    void ricercaAnagrafica();
    void scrittura();
    void ricercaSulServer_data();
    void ricercaSulServer();
    void scritturaSulServer();
    void prezzo_data();
    void prezzo();
    void iva_data();
    void iva();
    void rigaReso_data();
    void rigaReso();
    void ricercaServizi();
};

void TstNVControlli::email_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("valida");
    // An empty address counts as valid, so a caller that needs one has to check for emptiness
    // itself.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("plain") << "mario.rossi@negozio.it" << true;
    QTest::newRow("digits, dash, underscore") << "m_1-x@s-1.co.uk" << true;
    QTest::newRow("four-letter end") << "ab@cd.info" << true;
    QTest::newRow("two before the at") << "ab@cd.it" << true;
    QTest::newRow("capital letter") << "Mario@negozio.it" << false;
    QTest::newRow("plus sign") << "ma+rio@negozio.it" << false;
    QTest::newRow("one before the at") << "m@negozio.it" << false;
    // The part before the at and the label after it both need two characters: "n" fails here,
    // while "s-1" and "cd" pass above.
    QTest::newRow("one-character label") << "mario@n.it" << false;
    QTest::newRow("one-letter end") << "mario@negozio.i" << false;
    QTest::newRow(".it") << "info@negozio.it" << true;
    QTest::newRow(".shop") << "info@negozio.shop" << true;
    QTest::newRow(".museum") << "info@arte.museum" << true;
    QTest::newRow("five-letter end") << "mario@negozio.italy" << true;
    // The last label may have 2 to 63 letters. This row and the next sit on either side of the
    // upper limit; "i" and "it" do the same for the lower one.
    QTest::newRow("63-letter end") << "mario@negozio." + QString(63, 'a') << true;
    QTest::newRow("64-letter end") << "mario@negozio." + QString(64, 'a') << false;
    QTest::newRow("digit in the end") << "mario@negozio.s1" << false;
    QTest::newRow("no dot after the at") << "mario@negozio" << false;
    QTest::newRow("blank at the start") << " mario@negozio.it" << false;
    QTest::newRow("blank at the end") << "mario@negozio.it " << false;
    // In many regular expressions a closing $ also matches just before a final line break, so this
    // row fails if the pattern is anchored that way.
    QTest::newRow("line break at the end") << "mario@negozio.it\n" << false;
    QTest::newRow("starts with a dot") << ".mario@negozio.it" << false;
    QTest::newRow("no at") << "mario.negozio.it" << false;
    QTest::newRow("apostrophe") << "o'neil@negozio.it" << false;
}

void TstNVControlli::email()
{
    QFETCH(QString, email);
    QFETCH(bool, valida);
    QCOMPARE(NVControlli::emailValida(NVControlli::regEmail(), email), valida);
}

void TstNVControlli::codici_data()
{
    QTest::addColumn<QString>("piva");
    QTest::addColumn<QString>("cf");
    QTest::addColumn<QString>("errore");
    // The message ends in "cliente" because codici() passes that word as the third argument; the
    // two must change together.
    const QString manca = "Devi inserire la partita iva oppure il codice fiscale del cliente";
    QTest::newRow("both empty") << ""
                                << "" << manca;
    // Having both codes is reported before any length is looked at: "1" and "2" are both too
    // short, yet the answer is the same as for two codes of the right length.
    QTest::newRow("both given, wrong lengths") << "1"
                                               << "2" << manca + "\nnon entrambi";
    QTest::newRow("both given, right lengths") << "12345678901"
                                               << "RSSMRA80A01F205X" << manca + "\nnon entrambi";
    QTest::newRow("partita iva of 11") << "12345678901"
                                       << ""
                                       << "";
    // Only the length is checked here: eleven letters pass as well as eleven digits, and no check
    // digit is computed.
    QTest::newRow("partita iva of 11 letters") << "abcdefghijk"
                                               << ""
                                               << "";
    QTest::newRow("partita iva of 10") << "1234567890"
                                       << ""
                                       << "Lunghezza partita iva errata";
    // The length is that of the escaped text, where an apostrophe takes two places: 9 digits and
    // one apostrophe count as 9 + 2 = 11 and pass. In the next row 10 digits and one apostrophe
    // count as 12 and are refused.
    QTest::newRow("partita iva of 10 with an apostrophe") << "12345'7890"
                                                          << ""
                                                          << "";
    QTest::newRow("partita iva of 11 with an apostrophe") << "12345'78901"
                                                          << ""
                                                          << "Lunghezza partita iva errata";
    QTest::newRow("partita iva of 10 with a backslash") << "12345\\7890"
                                                        << ""
                                                        << "";
    // Eleven blanks are neither trimmed nor taken as empty, so they pass as a code of 11.
    QTest::newRow("blanks count") << "           "
                                  << ""
                                  << "";
    QTest::newRow("codice fiscale of 16") << ""
                                          << "RSSMRA80A01F205X"
                                          << "";
    QTest::newRow("codice fiscale of 15") << ""
                                          << "RSSMRA80A01F205"
                                          << "Lunghezza codice fiscale errata";
    QTest::newRow("codice fiscale of 17") << ""
                                          << "RSSMRA80A01F205XY"
                                          << "Lunghezza codice fiscale errata";
}

void TstNVControlli::codici()
{
    QFETCH(QString, piva);
    QFETCH(QString, cf);
    QFETCH(QString, errore);
    QCOMPARE(NVControlli::erroreCodici(piva, cf, "cliente"), errore);
}

void TstNVControlli::pivaAzienda_data()
{
    QTest::addColumn<QString>("piva");
    QTest::addColumn<QString>("errore");
    QTest::newRow("empty") << ""
                           << "Devi inserire la partita iva della tua azienda";
    QTest::newRow("short") << "123"
                           << "Lunghezza partita iva errata";
    QTest::newRow("eleven") << "01234567890"
                            << "";
    // Ten digits and one backslash are 11 characters as typed but 12 once the backslash is
    // doubled, the same count as in codici_data().
    QTest::newRow("eleven with a backslash") << "0123456789\\"
                                             << "Lunghezza partita iva errata";
}

void TstNVControlli::pivaAzienda()
{
    QFETCH(QString, piva);
    QFETCH(QString, errore);
    QCOMPARE(NVControlli::errorePivaAzienda(piva), errore);
}

void TstNVControlli::righeIndirizzo_data()
{
    QTest::addColumn<QStringList>("campi"); // indirizzo, cap, citta, provincia
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<QString>("citta");
    QTest::newRow("full") << QStringList{"Via Roma 1", "20121", "Milano", "MI"} << "Via Roma 1   20121 Milano (MI)"
                          << "20121 Milano (MI)";
    // Without a province the brackets go too, along with the blank before them.
    QTest::newRow("no province") << QStringList{"Via Roma 1", "20121", "Milano", ""} << "Via Roma 1   20121 Milano"
                                 << "20121 Milano";
    // The separators stay when the fields are empty: three blanks between street and postcode plus
    // one between postcode and town make four, and the town line alone keeps one.
    QTest::newRow("nothing") << QStringList{"", "", "", ""} << "    "
                             << " ";
}

void TstNVControlli::righeIndirizzo()
{
    QFETCH(QStringList, campi);
    QFETCH(QString, indirizzo);
    QFETCH(QString, citta);
    QCOMPARE(NVIndirizzi::rigaIndirizzo(campi[0], campi[1], campi[2], campi[3]), indirizzo);
    QCOMPARE(NVIndirizzi::rigaCitta(campi[1], campi[2], campi[3]), citta);
}

void TstNVControlli::ricerca_data()
{
    QTest::addColumn<QStringList>("testi"); // nome, citta, piva/cf
    QTest::addColumn<QString>("istruzione");
    QTest::newRow("nothing") << QStringList{"", "", ""} << "SELECT * FROM t ORDER BY nome";
    QTest::newRow("one field") << QStringList{"ros", "", ""} << "SELECT * FROM t WHERE nome LIKE '%ros%' ORDER BY nome";
    QTest::newRow("fields in their order") << QStringList{"ros", "mi", ""}
                                           << "SELECT * FROM t WHERE nome LIKE '%ros%' AND citta LIKE '%mi%' "
                                              "ORDER BY nome";
    // The two codes are joined by OR inside brackets. AND binds tighter than OR in SQL, so without
    // the brackets the next row would also return any record whose cf matches, whatever its name.
    QTest::newRow("either code") << QStringList{"", "", "123"}
                                 << "SELECT * FROM t WHERE (piva LIKE '%123%' OR cf LIKE '%123%') ORDER BY nome";
    QTest::newRow("either code after another") << QStringList{"a", "", "1"}
                                               << "SELECT * FROM t WHERE nome LIKE '%a%' AND (piva LIKE '%1%' OR cf "
                                                  "LIKE '%1%') ORDER BY nome";
    // The percent and underscore pass through unescaped, so a user can type them as wildcards.
    QTest::newRow("wildcards kept") << QStringList{"10%_", "", ""}
                                    << "SELECT * FROM t WHERE nome LIKE '%10%_%' ORDER BY nome";
    // A backslash is doubled twice, once for the LIKE pattern and once for the string literal, so
    // one typed becomes four in the statement. The apostrophe means nothing to LIKE and gets a
    // single backslash.
    QTest::newRow("apostrophe and backslash")
        << QStringList{"d'a\\b", "", ""} << "SELECT * FROM t WHERE nome LIKE '%d\\'a\\\\\\\\b%' ORDER BY nome";
}

void TstNVControlli::ricerca()
{
    QFETCH(QStringList, testi);
    QFETCH(QString, istruzione);
    NVRicerca r("t");
    // The calls return the search itself, so they can be chained, and conditions appear in the
    // order of the calls. An empty text adds no condition.
    r.contiene("nome", testi[0]).contiene("citta", testi[1]).contieneUno("piva", "cf", testi[2]);
    QCOMPARE(r.istruzione("nome"), istruzione);
}

void TstNVControlli::ricercaAnagrafica()
{
    // An empty list of texts is accepted and gives the statement without a WHERE.
    QCOMPARE(NVRicerca::anagrafica("clienti", {}), QString("SELECT * FROM clienti ORDER BY nome"));
    // The texts are matched to columns by position: the second is indirizzo, the fourth provincia,
    // and the seventh is looked for in both piva and cf.
    QCOMPARE(NVRicerca::anagrafica("fornitori", {"", "via", "", "FC", "", "", "IT0"}),
             QString("SELECT * FROM fornitori WHERE indirizzo LIKE '%via%' AND provincia LIKE '%FC%' AND "
                     "(piva LIKE '%IT0%' OR cf LIKE '%IT0%') ORDER BY nome"));
}

void TstNVControlli::scrittura()
{
    // Here a backslash is doubled only once, because the value is a plain literal and not a LIKE
    // pattern. The key comes first, quoted like the other values.
    QCOMPARE(NVSqlRecord::inserisci("t", "0", {"a'b", "c\\d"}), QString("INSERT INTO t VALUES('0','a\\'b','c\\\\d')"));
    QCOMPARE(NVSqlRecord::inserisciSeAssente("t", "1", {"x"}), QString("INSERT IGNORE INTO t VALUES('1','x')"));
    // The key is escaped as the values are, so its apostrophes stay inside the literal and the OR
    // remains text. An empty value is still written, as note=''.
    QCOMPARE(NVSqlRecord::aggiorna("t", {"nome", "note"}, {"O'Neil", ""}, "tID", "3' OR '1"),
             QString("UPDATE t SET nome='O\\'Neil', note='' WHERE tID='3\\' OR \\'1'"));
    QCOMPARE(NVSqlRecord::leggi("t", "tID", "7"), QString("SELECT * FROM t WHERE tID='7'"));
    // The clock is fixed so that the stamp can be compared with known text.
    NVTempo::imposta([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
    const QStringList timbro = NVSqlRecord::timbro();
    // The clock is given back before the comparisons, since a failing QCOMPARE leaves the function
    // at once and later tests would run with the fixed time.
    NVTempo::imposta({});
    QCOMPARE(timbro.size(), 3);
    QCOMPARE(timbro[0], QString("2026-03-04"));
    QCOMPARE(timbro[1], QString("05:06:07"));
    // The third part is a timestamp; it is turned back into a date and compared with the first
    // part, so the check needs no fixed number.
    QCOMPARE(NVTempo::dataDaTimestamp(timbro[2], true), timbro[0]);
}

void TstNVControlli::ricercaSulServer_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("trovati");
    QTest::newRow("nothing: every row") << "contiene"
                                        << "" << QStringList{"1", "2", "3", "4"};
    QTest::newRow("apostrophe") << "contiene"
                                << "d'a" << QStringList{"1"};
    QTest::newRow("backslash matches one backslash") << "contiene"
                                                     << "a\\b" << QStringList{"3"};
    // The wildcard spans the blank and the 1 in "Neri 10%": an i, then anything, then a 0. Nero
    // has no i and is not found.
    QTest::newRow("percent is a wildcard") << "contiene"
                                           << "i%0" << QStringList{"2"};
    QTest::newRow("underscore is a wildcard") << "contiene"
                                              << "N_r" << QStringList{"2", "4"};
    QTest::newRow("either code") << "contieneUno"
                                 << "0123" << QStringList{"1", "2"};
    QTest::newRow("equal: the whole value") << "uguale"
                                            << "Roma" << QStringList{"2", "4"};
    QTest::newRow("equal: part of it finds nothing") << "uguale"
                                                     << "Rom" << QStringList();
    // run as SQL it would find every row
    QTest::newRow("equal: SQL stays a value") << "uguale"
                                              << "Forli' OR '1" << QStringList();
    QTest::newRow("starts with") << "iniziaCon"
                                 << "Ne" << QStringList{"2", "4"};
    QTest::newRow("starts with: not inside") << "iniziaCon"
                                             << "eri" << QStringList();
    // The typed backslash comes right before the % that the search adds. Left unescaped, it would
    // turn that % into an ordinary character and row 3 would not be found.
    QTest::newRow("starts with a backslash") << "iniziaCon"
                                             << "a\\" << QStringList{"3"};
}

// The conditions run on a real table: what each finds, with the characters
// that mean something to SQL typed as search text.
void TstNVControlli::ricercaSulServer()
{
    QFETCH(QString, modo);
    QFETCH(QString, testo);
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // Row 3 is stored as a\b: the four backslashes in the source reach the server as two, which it
    // reads as one. In row 1 the doubled apostrophe stands for a single one.
    db.esegui("INSERT INTO clienti (clienteID, nome, citta, piva, cf) VALUES (1, 'D''Amico', 'Forli', '0123', 'A'), "
              "(2, 'Neri 10%', 'Roma', '', 'X0123'), (3, 'a\\\\b', 'Milano', '9', 'Z'), (4, 'Nero', 'Roma', '', '')");
    // The second argument replaces * as the list of columns, so the rows read back are bare keys
    // that compare directly with "trovati".
    NVRicerca r("clienti", "clienteID");
    if (modo == "contiene")
        r.contiene("nome", testo);
    else if (modo == "contieneUno")
        r.contieneUno("piva", "cf", testo);
    else if (modo == "uguale")
        r.uguale("citta", testo);
    else
        r.iniziaCon("nome", testo);
    // A mode name not listed above falls into the last branch, so a new mode needs its own test
    // before it.
    QTEST(db.righe(r.istruzione("clienteID").toUtf8()), "trovati");
}

// Rows written and read back through the statements, on a real table.
void TstNVControlli::scritturaSulServer()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    // The INSERT names no columns, so the count must fit the table: the key, 14 texts and the
    // three parts of the stamp. A column added to clienti changes this number.
    const QStringList vuoti = QStringList(14, QString()) + NVSqlRecord::timbro();
    QStringList valori = vuoti;
    valori[0] = "O'Neil \\ 2";
    // A key of 0 lets the server assign the next number, so this row becomes 1 and the empty one
    // below becomes 2; the later statements rely on those keys.
    QVERIFY(db.esegui(NVSqlRecord::inserisci("clienti", "0", valori).toUtf8()));
    QVERIFY(db.esegui(NVSqlRecord::inserisci("clienti", "0", vuoti).toUtf8()));
    // Columns come back joined by a bar, and section() keeps the first two, key and name, leaving
    // out the stamp. value(0) gives an empty text when no row is found, so the comparison fails
    // without reading past the end of the list.
    QCOMPARE(db.righe(NVSqlRecord::leggi("clienti", "clienteID", "1").toUtf8()).value(0).section('|', 0, 1),
             QString("1|O'Neil \\ 2"));
    // an existing key is left alone
    valori[0] = "Altro";
    QVERIFY(db.esegui(NVSqlRecord::inserisciSeAssente("clienti", "1", valori).toUtf8()));
    QCOMPARE(db.valore("SELECT nome FROM clienti WHERE clienteID=1"), QString("O'Neil \\ 2"));
    // a key that carries SQL changes no row: run as SQL it would change both
    QVERIFY(db.esegui(NVSqlRecord::aggiorna("clienti", {"nome"}, {"X"}, "clienteID", "7' OR '1").toUtf8()));
    QVERIFY(db.esegui(
        NVSqlRecord::aggiorna("clienti", {"nome", "note"}, {"Bianchi d'Oro", "a\\b"}, "clienteID", "2").toUtf8()));
    // Row 1 must still have its first name and an empty note, which shows that both the ignored
    // insert and the two updates left it alone.
    QCOMPARE(db.righe("SELECT clienteID, nome, note FROM clienti ORDER BY clienteID"),
             QStringList({"1|O'Neil \\ 2|", "2|Bianchi d'Oro|a\\b"}));
    QCOMPARE(db.righe(NVSqlRecord::leggi("clienti", "clienteID", "7' OR '1").toUtf8()), QStringList());
}

void TstNVControlli::prezzo_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("whole") << "12" << true;
    QTest::newRow("two decimals") << "12.50" << true;
    // Both bounds belong to the range: 50000000 and -50000000 pass, while one cent above is
    // refused.
    QTest::newRow("upper bound") << "50000000" << true;
    QTest::newRow("upper bound with decimals") << "50000000.00" << true;
    QTest::newRow("lower bound") << "-50000000" << true;
    QTest::newRow("above") << "50000000.01" << false;
    QTest::newRow("below") << "-50000001" << false;
    QTest::newRow("comma") << "12,50" << true;
    // With a comma present, the dot can only separate thousands and must stand before three
    // digits: 1.250,00 passes and 12.50,00 does not.
    QTest::newRow("thousands and comma") << "1.250,00" << true;
    QTest::newRow("thousands out of place") << "12.50,00" << false;
    QTest::newRow("two commas") << "12,5,0" << false;
    // A dot without a comma is a decimal point, so 1.234 has three decimals and is refused rather
    // than read as a thousand and more. The next row applies the same limit of two to the comma.
    QTest::newRow("three decimals") << "1.234" << false;
    QTest::newRow("group separator") << "1,000" << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("exponent") << "1e5" << false;
    QTest::newRow("sign alone") << "-" << false;
}

void TstNVControlli::prezzo()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QCOMPARE(NVControlli::prezzoValido(testo), valido);
}

void TstNVControlli::iva_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    // The rate may be left empty; otherwise it is a whole number from 0 to 100, both included.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("twenty") << "20" << true;
    QTest::newRow("hundred") << "100" << true;
    QTest::newRow("above") << "101" << false;
    QTest::newRow("negative") << "-1" << false;
    QTest::newRow("decimal") << "20.5" << false;
    QTest::newRow("decimal with a comma") << "20,5" << false;
}

void TstNVControlli::iva()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QCOMPARE(NVControlli::ivaValida(testo), valido);
}

void TstNVControlli::rigaReso_data()
{
    // The rows come from a shared helper, which has to declare the columns "campi", with at least
    // five texts in a row, and "riga".
    NVTest::casiRigaReso();
}

void TstNVControlli::rigaReso()
{
    QFETCH(QStringList, campi);
    QFETCH(QString, riga);
    QCOMPARE(NVIndirizzi::rigaReso(campi[0], campi[1], campi[2], campi[3], campi[4]), riga);
}

void TstNVControlli::ricercaServizi()
{
    NVRicerca r("servizi", "*,TRUNCATE(prezzo+prezzo*iva/100,2) AS ivato");
    // The empty rate in the middle leaves no condition and no stray AND between the two around it.
    r.contiene("articolo", "A1").uguale("iva", "").contiene("note", "x");
    QCOMPARE(r.istruzione("descrizione"), QString("SELECT *,TRUNCATE(prezzo+prezzo*iva/100,2) AS ivato FROM servizi "
                                                  "WHERE articolo LIKE '%A1%' AND note LIKE '%x%' ORDER BY "
                                                  "descrizione"));
    NVRicerca u("servizi");
    // An exact match escapes its value too: the apostrophe in 2'0 stays part of the text.
    u.uguale("iva", "2'0");
    QCOMPARE(u.istruzione("descrizione"), QString("SELECT * FROM servizi WHERE iva='2\\'0' ORDER BY descrizione"));
}

// This main creates an application without a GUI, so the tests need no display. The moc file is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TstNVControlli)
#include "tst_nvcontrolli.moc"
