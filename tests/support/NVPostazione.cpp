#include "NVPostazione.h"

#include "NVBolla.h"
#include "NVDialogBolla.h"
#include "NVFattura.h"
#include "NVTestAiuti.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

NVPostazione::NVPostazione(FintoModale& m)
    : modale(m), fattura(finestra.findChild<NVFattura*>("moduloFattura")),
      bolla(finestra.findChild<NVBolla*>("moduloBolla"))
{
    finestra.show();
}

void NVPostazione::preparaFattura()
{
    finestra.addFattura();
    QVERIFY(fattura->isVisible());
    fattura->azioneRigheExtra->trigger();
    QTableWidget* t = fattura->tabellaRighe;
    QCOMPARE(t->rowCount(), 1);
    t->item(0, 2)->setText("Riparazione");
    t->item(0, 4)->setText("12");
    t->item(0, 5)->setText("22");
}

void NVPostazione::preparaBolla()
{
    finestra.addBolla();
    QVERIFY(bolla->isVisible());
    bolla->comboFornitori->setCurrentIndex(0);
    NVTest::prendiPezzi<NVDialogBolla>(modale, bolla->pulsanteAggiungi, {"3"});
    QCOMPARE(bolla->tabellaRighe->rowCount(), 1);
    bolla->editCausale->setText("Reso");
    bolla->editAspetto->setText("Scatola");
    bolla->editColli->setText("1");
}
