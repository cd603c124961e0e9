/*
 * Drives the print preview dialog through its real buttons, slider and spin boxes, and reads back
 * zoom, page number, scaled page and result. Each test makes its own dialog, with no job loaded,
 * and sets only the page count, page image or ranges it needs. Where a dialog has to be answered
 * or a message box recorded, a FintoModale is created first and stands in for the user.
 */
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
    void startCellTyped_data();
    void startCellTyped();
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
        // Empty labels have no text to measure, and a label that wraps may rightly hold text
        // longer than its width.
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
    // Ten clicks lead from 100 to 200, and fifteen more must leave the slider there. The position
    // is not a percentage over its whole range: 200 means a zoom of 3.0, while 100 means 1.0 and
    // 37 means 0.37.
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
    // Ten steps down from 37 would pass zero. The slider stops at 1, so the zoom never becomes 0
    // and the page keeps a size.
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
    // The third step is one too many: the page goes 1, 2, 3 and stays at 3.
    d.addPagina(1);
    QCOMPARE(d.getPagina(), 3);
    d.aggiornaAnteprima();
    QCOMPARE(d.findChild<QLabel*>("etichettaNumero")->text(), QString("Pg. <b>3</b>/3"));
    // Shrinking the job pulls the current page back with it, from 3 to 2, so the dialog never
    // points past the last page.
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
    // Half of 794 x 1123 is 397 x 561.5, and the fraction is dropped, giving 561. The label is two
    // pixels larger than the picture in both directions.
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
    // The same dialog runs a second time, so an accepted outcome must not carry over into a
    // cancelled run. The action clicks the real button and hands back the result that the click
    // produced.
    modale.rispondi([](QDialog* dialogo) {
        auto* a = qobject_cast<NVDialogAnteprima*>(dialogo);
        a->pulsanteAnnulla->click();
        return a->result();
    });
    QCOMPARE(NVModale::esegui(&d), int(QDialog::Rejected));
}

void TstNVDialogAnteprima::startCellTyped_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<int>("massimo");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<int>("valore");
    QTest::addColumn<QStringList>("messaggi");
    QTest::newRow("column within the sheet") << "spinColonna" << 4 << "3" << 3 << QStringList{};
    QTest::newRow("column past the sheet")
        << "spinColonna" << 4 << "7" << 1 << QStringList{"Colonna 7 non valida: scegli un numero da 1 a 4."};
    QTest::newRow("last row") << "spinRiga" << 10 << "10" << 10 << QStringList{};
    // The first digit alone, 1, is a valid row; only the second makes it 12, past the limit of 10.
    // The message must name the whole number typed, and the value ends at 1.
    QTest::newRow("row past the sheet by its second digit")
        << "spinRiga" << 10 << "12" << 1 << QStringList{"Riga 12 non valida: scegli un numero da 1 a 10."};
    QTest::newRow("row zero") << "spinRiga" << 10 << "0" << 1
                              << QStringList{"Riga 0 non valida: scegli un numero da 1 a 10."};
}

// A start cell typed outside the sheet is refused with a message, never
// dropped unseen; one within it is taken.
void TstNVDialogAnteprima::startCellTyped()
{
    QFETCH(QString, spin);
    QFETCH(int, massimo);
    QFETCH(QString, digitato);
    QFETCH(int, valore);
    QFETCH(QStringList, messaggi);
    FintoModale modale;
    NVDialogAnteprima d(nullptr);
    auto* s = d.findChild<QSpinBox*>(spin);
    s->setRange(1, massimo);
    s->setValue(1);
    // The old value is selected so that the first key replaces it; otherwise typing 3 would extend
    // the 1 already there.
    s->selectAll();
    QTest::keyClicks(s, digitato);
    // Lets events still waiting in the queue run before the value and the messages are read.
    QCoreApplication::processEvents();
    QCOMPARE(s->value(), valore);
    QCOMPARE(modale.testi(), messaggi);
    for (const FintoModale::Box& b : modale.visti())
        QCOMPARE(b.titolo, QString("Avviso"));
}

QTEST_MAIN(TstNVDialogAnteprima)
#include "tst_nvdialoganteprima.moc"
