#include "FintoModale.h"
#include "NVDialogEditAll.h"
#include "NVScarico.h"
#include "NVTabellaMagazzino.h"
#include "NVTestDb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

void preparaDb(NVTestDb& db)
{
    QVERIFY(db.creaTabelle());
    db.esegui("INSERT INTO fornitori (fornitoreID, nome) VALUES (1, 'Alfa')");
    db.esegui("INSERT INTO articoli (articoloID, fornitoreID, prezzo_pub, prezzo_lis, sconto, stato, clienteID, "
              "fatturato, fatturaID, data, data_sr, ts_sr) VALUES "
              "(1, 1, 9.00, 10.00, 10, 1, 4, 1, 3, CURDATE(), CURDATE(), 5), "
              "(2, 1, 20.00, 20.00, 0, 0, 0, 0, 0, CURDATE(), '0000-00-00', 0), "
              "(3, 1, 30.00, 30.00, 0, 0, 0, 0, 0, CURDATE(), '0000-00-00', 0)");
}

} // namespace

class TstNVScaricoResi : public QObject
{
    Q_OBJECT

private slots:
    void customerReturn();
    void bulkPriceSkipsSoldPiece();
};

void TstNVScaricoResi::customerReturn()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.comboStato->setCurrentIndex(1);
    scarico.visMagazzino();
    scarico.tabella->selectRow(0);
    modale.rispondi(QMessageBox::Yes);
    scarico.resoMerce();
    // the piece leaves the sold listing
    QCOMPARE(
        modale.testi(),
        QStringList({"Vuoi riprendere l'articolo dal cliente e rimetterlo in magazzino?\n(Nel caso l'articolo fosse "
                     "presente in una fattura, verrà rimosso anche da essa)",
                     "Articolo rimesso in magazzino!", "Nessun articolo trovato!"}));
    QCOMPARE(db.valore("SELECT CONCAT_WS(',', stato, prezzo_pub, sconto, clienteID, fatturaID, ts_sr) FROM articoli "
                       "WHERE articoloID=1"),
             QString("0,10.00,10.00,0,0,0"));
}

void TstNVScaricoResi::bulkPriceSkipsSoldPiece()
{
    NVTestDb db;
    preparaDb(db);
    FintoModale modale;
    NVScarico scarico(nullptr);
    scarico.visMagazzino();
    scarico.selAllMagazzino();
    // piece 3 is sold by another workstation after the listing was filled
    db.esegui("UPDATE articoli SET stato=1 WHERE articoloID=3");
    scarico.dialogEditAll->nuovoPrezzoPub->setText("12,5");
    modale.rispondi(QMessageBox::Yes);
    scarico.editAllAggPrezzoPub();
    QCOMPARE(modale.ultimo().testo,
             QString("Articoli aggiornati!\nModificati: 1. Esclusi perché venduti, resi o in un documento: 1."));
    QCOMPARE(db.valore("SELECT GROUP_CONCAT(CONCAT(prezzo_pub,'/',prezzo_lis) ORDER BY articoloID) FROM articoli"),
             QString("9.00/10.00,12.50/12.50,30.00/30.00"));
}

QTEST_MAIN(TstNVScaricoResi)
#include "tst_nvscaricoresi.moc"
