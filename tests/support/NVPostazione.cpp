/*
 * Fills the window's forms up to the point where a test can save, leaving the save itself to the
 * test. Each method checks that its form is in the expected state before or after typing. A failed
 * QVERIFY or QCOMPARE returns only from the method it is in, so the calling test goes on unless it
 * checks for the failure itself.
 */
#include "NVPostazione.h"

#include "NVAzienda.h"
#include "NVBolla.h"
#include "NVDialogBolla.h"
#include "NVDialogIndirReso.h"
#include "NVFattura.h"
#include "NVFornitore.h"
#include "NVTestAiuti.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

// The form pointers come from findChild(), which works here because `finestra` is declared, and so
// built, before them; the window owns the forms.
NVPostazione::NVPostazione(FintoModale& m)
    : modale(m), fattura(finestra.findChild<NVFattura*>("moduloFattura")),
      bolla(finestra.findChild<NVBolla*>("moduloBolla")), azienda(finestra.findChild<NVAzienda*>("moduloAzienda")),
      indirizzo(finestra.findChild<NVDialogIndirReso*>("dialogIndirReso"))
{
    finestra.show();
}

void NVPostazione::preparaFattura()
{
    finestra.addFattura();
    QVERIFY(fattura->isVisible());
    fattura->azioneRigheExtra->trigger();
    QTableWidget* t = fattura->tabellaRighe;
    // The cells filled below belong to row 0, so the row must exist before item() is used.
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

void NVPostazione::preparaIndirizzo(const QString& nome, const QString& via)
{
    auto* fornitore = finestra.findChild<NVFornitore*>("moduloFornitore");
    fornitore->setModo(1);
    fornitore->setFornitoreID("1");
    QVERIFY(fornitore->visFornitore("1"));
    fornitore->show();
    // The answer is handed over before the click that opens the dialog. It types both fields and
    // returns Rejected, so the address is not confirmed here.
    modale.rispondi([nome, via](QDialog* d) {
        NVTest::campo(d, "campoNome")->setText(nome);
        NVTest::campo(d, "campoIndirizzo")->setText(via);
        return int(QDialog::Rejected);
    });
    NVTest::clicca(fornitore, "pulsanteAggiungiIndirizzo");
    QVERIFY(indirizzo->isModo(0));
}

void NVPostazione::preparaAzienda(const QString& nome)
{
    QVERIFY(azienda->isVisible());
    // The same mode 0 is required of the address dialog above.
    QVERIFY(azienda->isModo(0));
    NVTest::campo(azienda, "campoNome")->setText(nome);
    NVTest::campo(azienda, "campoPiva")->setText("12345678901");
}
