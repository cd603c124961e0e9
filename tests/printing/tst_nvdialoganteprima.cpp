#include "FintoModale.h"
#include "NVDialogAnteprima.h"
#include "NVModale.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

class TstNVDialogAnteprima : public QObject
{
    Q_OBJECT

private slots:
    void newDialog();
    void zoomButtonsAndSlider();
    void pageNumberStaysWithinTheJob();
    void scaledPage();
    void endsAcceptedOrRejected();
};

void TstNVDialogAnteprima::newDialog()
{
    NVDialogAnteprima d(nullptr);
    QCOMPARE(d.windowTitle(), QString("Anteprima di stampa"));
    // placed when it opens, centred on its window inside the screen
    QCOMPARE(d.size(), QSize(710, 561));
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QCOMPARE(d.getZoom(), 1.0F);
    QCOMPARE(d.findChild<QSlider*>("barraZoom")->value(), 100);
    QCOMPARE(d.getPagina(), 1);
    QVERIFY(d.immaginePagina.isNull());
    for (QSpinBox* s : {d.spinRiga, d.spinColonna}) {
        QCOMPARE(s->value(), 1);
        QCOMPARE(s->maximum(), 1);
    }
    // every caption fits its label
    for (QLabel* l : d.findChildren<QLabel*>()) {
        if (l->text().isEmpty() || l->wordWrap())
            continue;
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
    }
    for (QPushButton* p : d.findChildren<QPushButton*>())
        if (!p->text().isEmpty() && !p->icon().isNull())
            QVERIFY2(p->sizeHint().width() <= p->width(), qPrintable(p->text()));
}

void TstNVDialogAnteprima::zoomButtonsAndSlider()
{
    NVDialogAnteprima d(nullptr);
    auto* barra = d.findChild<QSlider*>("barraZoom");
    for (int i = 0; i < 10; ++i)
        d.pulsanteZoomPiu->click();
    QCOMPARE(barra->value(), 200);
    for (int i = 0; i < 15; ++i)
        d.pulsanteZoomPiu->click();
    QCOMPARE(barra->value(), 200);
    QCOMPARE(d.getZoom(), 3.0F);
    d.pulsanteZoom100->click();
    QCOMPARE(barra->value(), 100);
    QCOMPARE(d.getZoom(), 1.0F);
    barra->setValue(37);
    QCOMPARE(d.getZoom(), 0.37F);
    for (int i = 0; i < 10; ++i)
        d.pulsanteZoomMeno->click();
    QCOMPARE(d.getZoom(), 0.01F);
    QCOMPARE(barra->value(), 1);
}

void TstNVDialogAnteprima::pageNumberStaysWithinTheJob()
{
    NVDialogAnteprima d(nullptr);
    d.addPagina(-1);
    QCOMPARE(d.getPagina(), 1);
    d.setNumeroPagine(3);
    d.addPagina(1);
    d.addPagina(1);
    d.addPagina(1);
    QCOMPARE(d.getPagina(), 3);
    d.aggiornaAnteprima();
    QCOMPARE(d.findChild<QLabel*>("etichettaNumero")->text(), QString("Pg. <b>3</b>/3"));
    d.setNumeroPagine(2);
    QCOMPARE(d.getPagina(), 2);
    d.setPagina(0);
    QCOMPARE(d.getPagina(), 1);
}

void TstNVDialogAnteprima::scaledPage()
{
    NVDialogAnteprima d(nullptr);
    d.creaPagina(794, 1123);
    QCOMPARE(d.immaginePagina.pixel(10, 10), qRgb(255, 255, 255));
    d.findChild<QSlider*>("barraZoom")->setValue(50);
    auto* pagina = d.findChild<QLabel*>("etichettaPagina");
    QCOMPARE(pagina->size(), QSize(399, 563));
    QCOMPARE(pagina->pixmap().size(), QSize(397, 561));
}

void TstNVDialogAnteprima::endsAcceptedOrRejected()
{
    FintoModale modale;
    NVDialogAnteprima d(nullptr);
    modale.rispondi([](QDialog* dialogo) {
        auto* a = qobject_cast<NVDialogAnteprima*>(dialogo);
        a->pulsanteAvvia->click();
        return a->result();
    });
    QCOMPARE(NVModale::esegui(&d), int(QDialog::Accepted));
    modale.rispondi([](QDialog* dialogo) {
        auto* a = qobject_cast<NVDialogAnteprima*>(dialogo);
        a->pulsanteAnnulla->click();
        return a->result();
    });
    QCOMPARE(NVModale::esegui(&d), int(QDialog::Rejected));
}

QTEST_MAIN(TstNVDialogAnteprima)
#include "tst_nvdialoganteprima.moc"
