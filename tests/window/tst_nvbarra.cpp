/*
 * Checks the section bar and the start menu against fixed pixel positions, sizes, captions and
 * sets of visible buttons. The bar cases call mostraSezione with names taken from data rows: a
 * known name must show its own buttons and resize the bar, while an unknown one must leave
 * everything as it was. The tool bar handed over through setToolBar is measured along with the
 * bar, because its left edge has to follow the bar's width.
 */
#include "NVBarra.h"
#include "NVMainMenu.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

// "name@x" for every visible button of the bar, in member order.
QStringList visibili(const NVBarra& barra)
{
    QStringList elenco;
    for (QPushButton* p : barra.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        // The parent window is never shown in these tests, so isVisible would be false for each
        // button. isVisibleTo instead tells whether the button would appear if the bar itself did.
        if (p->isVisibleTo(const_cast<NVBarra*>(&barra)))
            elenco << p->objectName() + "@" + QString::number(p->x());
    }
    return elenco;
}

} // namespace

class TstNVBarra : public QObject
{
    Q_OBJECT

private slots:
    void costruzione();
    void sezione_data();
    void sezione();
    void nomeSconosciuto_data();
    void nomeSconosciuto();
    void menuPrincipale();
};

void TstNVBarra::costruzione()
{
    QWidget finestra;
    NVBarra barra(&finestra);
    const QList<QPushButton*> pulsanti = barra.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    // Twelve sections have two buttons each, and the main menu and exit buttons make it 12 * 2 + 2
    // = 26.
    QCOMPARE(pulsanti.size(), 26);
    for (QPushButton* p : pulsanti) {
        QCOMPARE(p->iconSize(), QSize(32, 32));
        QCOMPARE(p->text().count('\n'), 1);
    }
    QCOMPARE(barra.pulsanteMenuPrincipale->geometry(), QRect(400, 0, 100, 40));
    QCOMPARE(barra.pulsanteEsci->geometry(), QRect(0, 0, 100, 40));
    QCOMPARE(barra.pulsanteNuovoDdt->text(), QString("Nuovo\nD.D.T."));
    QCOMPARE(barra.pulsanteEsci->text(), QString("Esci dal\nprogramma"));
}

void TstNVBarra::sezione_data()
{
    QTest::addColumn<QString>("sezione");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<QStringList>("pulsanti");
    // An empty name stands for the start menu, where exit is the one button left. The bar is then
    // a single button wide, 100 pixels.
    QTest::newRow("start menu") << "" << 100 << QStringList({"pulsanteEsci@0"});
    QTest::newRow("azienda") << "azienda" << 100 << QStringList({"pulsanteMenuPrincipale@0"});
    QTest::newRow("statistiche") << "statistiche" << 100 << QStringList({"pulsanteMenuPrincipale@0"});
    const QList<QStringList> sezioni = {
        {"fornitori", "pulsanteNuovoFornitore", "pulsanteVisualizzaFornitori"},
        {"clienti", "pulsanteNuovoCliente", "pulsanteVisualizzaClienti"},
        {"servizi", "pulsanteNuovoServizio", "pulsanteVisualizzaServizi"},
        {"magazzino", "pulsanteCaricoMerce", "pulsanteVisualizzaMagazzino"},
        {"bolle", "pulsanteNuovoDdt", "pulsanteVisualizzaDdt"},
        {"tipologie", "pulsanteNuovaTipologia", "pulsanteVisualizzaTipologie"},
        {"colori", "pulsanteNuovoColore", "pulsanteVisualizzaColori"},
        {"fondi", "pulsanteNuovoFondo", "pulsanteVisualizzaFondi"},
        {"tacchi", "pulsanteNuovoTacco", "pulsanteVisualizzaTacchi"},
        {"stagioni", "pulsanteNuovaStagione", "pulsanteVisualizzaStagioni"},
        {"fatture", "pulsanteNuovaFattura", "pulsanteVisualizzaFatture"},
        {"scadenze", "pulsanteNuovaScadenza", "pulsanteVisualizzaScadenze"},
    };
    for (const QStringList& s : sezioni) {
        // For "fornitori" this gives pulsanteNuovoFornitore@0, pulsanteVisualizzaFornitori@100 and
        // pulsanteMenuPrincipale@400. The last button is 100 wide, so the bar ends at 400 + 100 =
        // 500, the width given in the row below.
        QStringList attesi = {s[1] + "@0", s[2] + "@100", "pulsanteMenuPrincipale@400"};
        // member order of the bar
        std::sort(attesi.begin(), attesi.end(), [](const QString& a, const QString& b) {
            return a.startsWith("pulsanteMenuPrincipale") ? false : b.startsWith("pulsanteMenuPrincipale");
        });
        QTest::newRow(qPrintable(s[0])) << s[0] << 500 << attesi;
    }
}

void TstNVBarra::sezione()
{
    QFETCH(QString, sezione);
    QFETCH(int, larghezza);
    QFETCH(QStringList, pulsanti);
    QWidget finestra;
    QToolBar attrezzi(&finestra);
    NVBarra barra(&finestra);
    barra.setToolBar(&attrezzi);
    // From another section, so that everything has to move.
    barra.mostraSezione(sezione.isEmpty() ? "fatture" : "");
    // The second pass asks for the section already shown, and must change nothing: positions may
    // not add up from call to call.
    for (int volte = 0; volte < 2; ++volte) {
        barra.mostraSezione(sezione);
        QCOMPARE(barra.geometry(), QRect(0, 20, larghezza, 60));
        QCOMPARE(attrezzi.geometry(), QRect(larghezza, 20, 5000, 40));
        QCOMPARE(visibili(barra), pulsanti);
    }
}

void TstNVBarra::nomeSconosciuto_data()
{
    QTest::addColumn<QString>("nome");
    // Section names are case sensitive, so this one must not match "fornitori".
    QTest::newRow("capital letter") << "Fornitori";
    QTest::newRow("unknown") << "ordini";
    // A single space is not the empty name, so it must not lead to the start menu.
    QTest::newRow("blank") << " ";
}

void TstNVBarra::nomeSconosciuto()
{
    QFETCH(QString, nome);
    QWidget finestra;
    QToolBar attrezzi(&finestra);
    NVBarra barra(&finestra);
    barra.setToolBar(&attrezzi);
    // Going through a 100 pixel section first means that falling back to the previous section
    // would show up as a wrong width, as would falling back to the start menu.
    barra.mostraSezione("azienda");
    barra.mostraSezione("fornitori");
    const QStringList prima = visibili(barra);
    barra.mostraSezione(nome);
    QCOMPARE(visibili(barra), prima);
    QCOMPARE(barra.geometry(), QRect(0, 20, 500, 60));
    QCOMPARE(attrezzi.geometry(), QRect(500, 20, 5000, 40));
}

void TstNVBarra::menuPrincipale()
{
    QWidget finestra;
    NVMainMenu menu(&finestra);
    QCOMPARE(menu.geometry(), QRect(0, 61, 680, 440));
    QCOMPARE(menu.gruppoArchivio->geometry(), QRect(0, 20, 200, 400));
    QCOMPARE(menu.gruppoMagazzino->geometry(), QRect(210, 20, 200, 400));
    QCOMPARE(menu.gruppoDocumenti->geometry(), QRect(420, 20, 200, 400));
    QCOMPARE(menu.gruppoDocumenti->title(), QString("Documenti "));
    QCOMPARE(menu.pulsanteStatistiche->parentWidget(), menu.gruppoDocumenti);
    // The geometry is relative to the group box: 290 + 80 = 370 keeps the button inside the box's
    // height of 400.
    QCOMPARE(menu.pulsanteStatistiche->geometry(), QRect(10, 290, 180, 80));
    QCOMPARE(menu.pulsanteDocumentiTrasporto->text(), QString(" Documenti di\n trasporto"));
    QCOMPARE(menu.pulsanteCassaRapida->geometry(), QRect(10, 200, 180, 80));
    // This search is recursive, unlike the one on the bar, because buttons sit inside the group
    // boxes.
    QCOMPARE(menu.findChildren<QPushButton*>().size(), 10);
}

QTEST_MAIN(TstNVBarra)
#include "tst_nvbarra.moc"
