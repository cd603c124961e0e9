/*
 * Pins down the size and option tables of NVMisure: the list of size labels, the column name and
 * piece size derived from a label, and the positions these columns take in the loading grid and in
 * the tipi_articolo table. The lists are compared with literal values and then, in colonneDelTipo,
 * with the column order of a database created by NVTestDb. Positions are plain numbers used as
 * indexes, so a size added or moved shifts what follows it in both numberings.
 */
#include "NVMisure.h"
#include "NVTestDb.h"

#include <QTest>

class TstNVMisure : public QObject
{
    Q_OBJECT

private slots:
    void etichette_data();
    void etichette();
    void elenchi();
    void colonneDelTipo();
    void opzioni();
};

void TstNVMisure::etichette_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("misura");
    // Up to 32 a whole size n sits at 2 × (n - 1) and its half one further: 31½ is 2 × 30 + 1 =
    // 61. Neither 32 nor 33 has a half, so 34 lands at 64 and the pairs resume, up to 47½ at 64 +
    // 2 × 13 + 1 = 91. From 48 to 50 the step is one again.
    QTest::newRow("first") << 0 << "1"
                           << "_1"
                           << "1";
    QTest::newRow("first half") << 1 << QString("1½") << "_1m" << QString("1½");
    QTest::newRow("last half before 32") << 61 << QString("31½") << "_31m" << QString("31½");
    QTest::newRow("32 has no half") << 62 << "32"
                                    << "_32"
                                    << "32";
    QTest::newRow("33") << 63 << "33"
                        << "_33"
                        << "33";
    QTest::newRow("34") << 64 << "34"
                        << "_34"
                        << "34";
    QTest::newRow("37 and a half") << 71 << QString("37½") << "_37m" << QString("37½");
    QTest::newRow("47 and a half") << 91 << QString("47½") << "_47m" << QString("47½");
    QTest::newRow("48") << 92 << "48"
                        << "_48"
                        << "48";
    QTest::newRow("50") << 94 << "50"
                        << "_50"
                        << "50";
    QTest::newRow("first letter") << 95 << "XXXS"
                                  << "_XXXS"
                                  << "XXXS";
    QTest::newRow("last letter") << 103 << "XXXL"
                                 << "_XXXL"
                                 << "XXXL";
    // The entry that stands for no size closes the list at 104; misuraPezzo turns it into a dash
    // instead of repeating the label.
    QTest::newRow("plain quantity") << 104 << QString("Q.tà") << "_QTA"
                                    << "-";
}

void TstNVMisure::etichette()
{
    QFETCH(int, indice);
    QFETCH(QString, etichetta);
    QFETCH(QString, colonna);
    QFETCH(QString, misura);
    const QStringList misure = NVMisure::misure();
    QCOMPARE(misure.size(), 105);
    QCOMPARE(misure.at(indice), etichetta);
    QCOMPARE(NVMisure::colonnaMisura(etichetta), colonna);
    QCOMPARE(NVMisure::misuraPezzo(etichetta), misura);
    // One size column of the loading grid, one flag column of the type.
    QCOMPARE(NVMisure::intestazioni().at(NVMisure::primaColonnaMisure + indice), etichetta);
}

void TstNVMisure::elenchi()
{
    QCOMPARE(NVMisure::opzioni(), QStringList({"Colore", "Fondo", "Tacco", "Stagione"}));
    const QStringList intestazioni = NVMisure::intestazioni();
    // Six leading columns, 105 sizes and six closing columns make 117, so size index 95, XXXS, is
    // grid column 6 + 95 = 101.
    QCOMPARE(intestazioni.size(), 117);
    QCOMPARE(intestazioni.mid(0, 6), QStringList({"Art.", "Descrizione", "Colore", "Fondo", "Tacco", "Stagione"}));
    QCOMPARE(intestazioni.mid(111), QStringList({"Prezzo", "IVA", "Pr. pub.", "Sconto", "Totale", "Pezzi"}));
    QCOMPARE(intestazioni.at(101), QString("XXXS"));
    QCOMPARE(intestazioni.at(110), QString("Q.tà"));
    QCOMPARE(NVMisure::grigliaPrezzo, 111);
    QCOMPARE(NVMisure::grigliaIva, 112);
    QCOMPARE(NVMisure::grigliaPezzi, 116);
    // The other numbering: 111 and 112 of `tipi_articolo` are VAT and discount.
    QCOMPARE(NVMisure::colonnaIva, 111);
    QCOMPARE(NVMisure::colonnaSconto, 112);
    QCOMPARE(NVMisure::colonnaOpzioni, 107);
    QCOMPARE(NVMisure::colonnaQta, 106);
    // Copies: a caller's change stays its own.
    QStringList copia = NVMisure::misure();
    copia[0] = "x";
    QCOMPARE(NVMisure::misure().first(), QString("1"));
}

// Every flag column name stands at the position the program reads it from.
void TstNVMisure::colonneDelTipo()
{
    NVTestDb db;
    QVERIFY(db.creaTabelle());
    QStringList colonne;
    for (const QString& m : NVMisure::misure())
        colonne << NVMisure::colonnaMisura(m);
    for (const NVMisure::Opzione& o : NVMisure::campiOpzione())
        colonne << o.colonnaFlag;
    const QStringList tabella =
        db.righe("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND "
                 "TABLE_NAME='tipi_articolo' ORDER BY ORDINAL_POSITION");
    // Two columns come before the sizes in the table: size index 95 is table column 97 and the
    // quantity, 104, is 106. The four option flags take 107 to 110, which puts VAT at 111.
    // Comparing one unbroken slice also catches a column inserted in the middle.
    QCOMPARE(tabella.mid(NVMisure::primaColonnaMisureTipo, colonne.size()), colonne);
    QCOMPARE(tabella.at(NVMisure::colonnaQta), QString("_QTA"));
    QCOMPARE(tabella.at(97), QString("_XXXS"));
    QCOMPARE(tabella.at(NVMisure::colonnaIva), QString("iva"));
    QCOMPARE(tabella.at(NVMisure::colonnaSconto), QString("sconto"));
    for (const NVMisure::Opzione& o : NVMisure::campiOpzione())
        QCOMPARE(tabella.at(o.colonnaTipo), o.colonnaFlag);
}

void TstNVMisure::opzioni()
{
    const QList<NVMisure::Opzione>& campi = NVMisure::campiOpzione();
    QCOMPARE(campi.size(), NVMisure::numOpzioni);
    QCOMPARE(campi.at(3).tabella, QString("stagioni"));
    QCOMPARE(campi.at(3).campoID, QString("stagioneID"));
    QCOMPARE(campi.at(3).colonnaTesto, QString("stagione"));
    // Option i sits in grid column 2 + i, right after article and description.
    QCOMPARE(campi.at(1).colonnaGriglia, 3);
    QCOMPARE(NVMisure::indiceTabella("tacchi"), 2);
    // A table that holds no option gives -1, so the result has to be tested before it serves as an
    // index.
    QCOMPARE(NVMisure::indiceTabella("clienti"), -1);
}

QTEST_GUILESS_MAIN(TstNVMisure)
#include "tst_nvmisure.moc"
