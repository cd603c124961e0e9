#include "FintoModale.h"
#include "NVApplicazione.h"
#include "NVAttesaCartella.h"
#include "NVFinestra.h"
#include "NVIngombri.h"
#include "NVModale.h"
#include "NVPosizione.h"
#include "NVStampante.h"
#include "NVTestDb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Every dialog of the program opens whole inside the part of the screen that
// windows may use, centred on the main window, on the small screens a shop
// may have: 800x600 and 1024x600. The test runs on two such screens side by
// side, with the frames a window system adds.
namespace {

struct Schermo {
    const char* nome;
    QRect area;
};

const Schermo schermi[] = {{"800x600", QRect(0, 0, 800, 600)}, {"1024x600", QRect(800, 0, 1024, 600)}};

QScreen* schermo(const QRect& area)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry() == area)
            return s;
    return nullptr;
}

QString testo(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TstNVPosizione : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void centredInsideTheArea_data();
    void centredInsideTheArea();
    void everyDialogOnSmallScreens_data();
    void everyDialogOnSmallScreens();
    void tallDialogScrolls();
    void busyWindowWithLongFolder_data();
    void busyWindowWithLongFolder();

private:
    void mettiSu(QScreen* s);

    std::unique_ptr<NVTestDb> db;
    std::unique_ptr<FintoModale> modale;
    std::unique_ptr<NVFinestra> finestra;
};

void TstNVPosizione::initTestCase()
{
    for (const Schermo& s : schermi)
        QVERIFY2(schermo(s.area), s.nome);
    NVApplicazione::prepara(*qApp);
    db = std::make_unique<NVTestDb>();
    db->installaFile();
    QVERIFY(db->pronto());
    modale = std::make_unique<FintoModale>();
    finestra = std::make_unique<NVFinestra>();
    QVERIFY(finestra->isAvviato());
    // the print dialog is made when first needed
    QVERIFY(finestra->findChild<NVStampante*>()->getPrintDialog());
}

void TstNVPosizione::cleanupTestCase()
{
    finestra.reset();
    modale.reset();
    db.reset();
}

// The main window maximised on a screen, as the program opens it.
void TstNVPosizione::mettiSu(QScreen* s)
{
    if (finestra->isVisible() && finestra->screen() == s)
        return;
    finestra->hide();
    finestra->setWindowState(Qt::WindowNoState);
    finestra->setScreen(s);
    finestra->setGeometry(s->availableGeometry().marginsRemoved(QMargins(10, 40, 10, 10)));
    finestra->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
    QVERIFY2(s->availableGeometry().contains(finestra->geometry()), qPrintable(testo(finestra->geometry())));
}

void TstNVPosizione::centredInsideTheArea_data()
{
    QTest::addColumn<QSize>("cornice");
    QTest::addColumn<QRect>("riferimento");
    QTest::addColumn<QRect>("attesa");
    const QRect area(0, 0, 800, 600);
    QTest::newRow("centred on the window") << QSize(400, 200) << area << QRect(200, 200, 400, 200);
    QTest::newRow("print settings on 800x600") << QSize(558, 484) << QRect(0, 0, 800, 600) << QRect(121, 58, 558, 484);
    QTest::newRow("window near the bottom: moved up")
        << QSize(400, 300) << QRect(300, 400, 400, 200) << QRect(300, 300, 400, 300);
    QTest::newRow("window off to the right: moved left")
        << QSize(400, 300) << QRect(700, 0, 400, 600) << QRect(400, 150, 400, 300);
    QTest::newRow("taller than the area: from its top")
        << QSize(400, 700) << QRect(0, 0, 800, 600) << QRect(200, 0, 400, 700);
    QTest::newRow("no window: centred on the area") << QSize(400, 200) << QRect() << QRect(200, 200, 400, 200);
}

void TstNVPosizione::centredInsideTheArea()
{
    QFETCH(QSize, cornice);
    QFETCH(QRect, riferimento);
    QFETCH(QRect, attesa);
    QCOMPARE(NVPosizione::centrata(cornice, riferimento, QRect(0, 0, 800, 600)), attesa);
}

void TstNVPosizione::everyDialogOnSmallScreens_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QString>("dialogo");
    for (const Schermo& s : schermi)
        for (QDialog* d : finestra->findChildren<QDialog*>())
            if (!qobject_cast<QMessageBox*>(d))
                QTest::addRow("%s, %s", s.nome, qPrintable(NVIngombri::percorso(d)))
                    << s.area << NVIngombri::percorso(d);
}

// The main window maximised on the screen; the dialog opened as the program
// opens it, through the one seam of modal dialogs: its frame lies inside the
// screen, centred on the main window, and every widget in it shows whole.
void TstNVPosizione::everyDialogOnSmallScreens()
{
    QFETCH(QRect, area);
    QFETCH(QString, dialogo);
    QDialog* d = nullptr;
    for (QDialog* candidato : finestra->findChildren<QDialog*>())
        if (NVIngombri::percorso(candidato) == dialogo)
            d = candidato;
    QVERIFY(d);
    QScreen* s = schermo(area);
    mettiSu(s);
    QRect cornice;
    QList<NVIngombri::Ingombro> ingombri;
    modale->rispondi([&](QDialog* aperto) {
        aperto->show();
        if (QTest::qWaitForWindowExposed(aperto)) {
            cornice = aperto->frameGeometry();
            ingombri = NVIngombri::raccogli(aperto);
        }
        aperto->hide();
        return int(QDialog::Rejected);
    });
    NVModale::esegui(d);
    QVERIFY(!cornice.isEmpty());
    QVERIFY2(s->availableGeometry().contains(cornice),
             qPrintable(testo(cornice) + " outside " + testo(s->availableGeometry())));
    const QPoint scarto = cornice.center() - finestra->frameGeometry().center();
    QVERIFY2(qAbs(scarto.x()) <= 1 && qAbs(scarto.y()) <= 1, qPrintable(testo(cornice) + " not centred"));
    // Qt's own dialogs lay themselves out: of them, the buttons count
    if (!QByteArray(d->metaObject()->className()).startsWith("NV"))
        ingombri.removeIf(
            [](const NVIngombri::Ingombro& i) { return !qobject_cast<const QAbstractButton*>(i.widget); });
    const QStringList fuori = NVIngombri::tagliati(ingombri);
    QVERIFY2(fuori.isEmpty(), qPrintable(fuori.join('\n')));
}

// A dialog drawn for a screen taller than this one: as high as the screen
// lets it be, its widgets in a page that scrolls, so that the buttons at its
// foot can be reached.
void TstNVPosizione::tallDialogScrolls()
{
    QScreen* s = schermo(schermi[0].area);
    mettiSu(s);
    QDialog alto(finestra.get());
    alto.setFixedSize(500, 900);
    auto* pulsante = new QPushButton(QStringLiteral("Chiudi"), &alto);
    pulsante->setGeometry(10, 860, 96, 30);
    QRect cornice;
    bool raggiungibile = false;
    modale->rispondi([&](QDialog* aperto) {
        aperto->show();
        if (QTest::qWaitForWindowExposed(aperto)) {
            cornice = aperto->frameGeometry();
            auto* area = aperto->findChild<QScrollArea*>();
            if (area && area->widget()->isAncestorOf(pulsante)) {
                area->ensureWidgetVisible(pulsante);
                const QRect visto(pulsante->mapTo(area->viewport(), QPoint(0, 0)), pulsante->size());
                raggiungibile = area->viewport()->rect().contains(visto) && pulsante->isVisible();
            }
        }
        aperto->hide();
        return int(QDialog::Rejected);
    });
    NVModale::esegui(&alto);
    QVERIFY2(s->availableGeometry().contains(cornice), qPrintable(testo(cornice) + " " + testo(alto.geometry())));
    QCOMPARE(alto.width(), 500);
    QVERIFY(raggiungibile);
    // opened again: the same page, the same size
    const QSize prima = alto.size();
    modale->rispondi(QDialog::Rejected);
    NVModale::esegui(&alto);
    QCOMPARE(alto.findChildren<QScrollArea*>().size(), 1);
    QCOMPARE(alto.size(), prima);
}

void TstNVPosizione::busyWindowWithLongFolder_data()
{
    QTest::addColumn<bool>("primaDiMostrarsi");
    QTest::addColumn<QString>("propria"); // a text of the window's own, put in once it shows
    QTest::newRow("folder silent while the window shows") << false << QString();
    QTest::newRow("folder silent before the window shows") << true << QString();
    // nothing shortens it: the window grows wider than the screen
    QString documento = QStringLiteral("Stampa di ");
    while (documento.size() < 300)
        documento += QStringLiteral("Elenco_del_magazzino_") + QString::number(documento.size());
    QTest::newRow("own text wider than the screen, then folder silent") << false << documento;
}

// A busy window over the main window on 800x600 whose folder stops answering:
// a folder name of 300 characters, with no blank to wrap at, leaves the
// window whole on the screen, its "Annulla" on it and its text whole, the
// name shortened in the middle. A window that a text of its own has made
// wider than the screen is brought back inside it.
void TstNVPosizione::busyWindowWithLongFolder()
{
    QFETCH(bool, primaDiMostrarsi);
    QFETCH(QString, propria);
    QScreen* s = schermo(schermi[0].area);
    mettiSu(s);
    const QRect disponibile = s->availableGeometry();
    QProgressDialog attesa(QStringLiteral("Copia del database in corso..."), QStringLiteral("Annulla"), 0, 0,
                           finestra.get());
    attesa.setWindowModality(Qt::WindowModal);
    attesa.setMinimumDuration(0);
    attesa.setAutoReset(false);
    attesa.setAutoClose(false);
    QString cartella = QStringLiteral("/media/negozio/");
    while (cartella.size() < 295)
        cartella += QStringLiteral("Copie_della_cassa_") + QString::number(cartella.size());
    cartella = cartella.left(295) + QStringLiteral("/fine");
    QCOMPARE(cartella.size(), 300);
    const NVCartella::Sorveglianza sorveglianza = NVAttesaCartella::sorveglianza(
        attesa,
        QStringLiteral("La cartella «%1» non risponde da più di %2 secondi: la copia attende che risponda.\n"
                       "Premi Annulla per interrompere la copia di sicurezza."),
        {}, {});
    auto* annulla = attesa.findChild<QPushButton*>();
    auto* etichetta = attesa.findChild<QLabel*>();
    QVERIFY(annulla && etichetta);
    const auto intera = [&](const char* quando) {
        const QRect cornice = attesa.frameGeometry();
        QVERIFY2(disponibile.contains(cornice),
                 qPrintable(QString::fromLatin1(quando) + ": " + testo(cornice) + " outside " + testo(disponibile)));
        const QRect pulsante(annulla->mapToGlobal(QPoint(0, 0)), annulla->size());
        QVERIFY2(annulla->isVisible() && attesa.geometry().contains(pulsante) && disponibile.contains(pulsante),
                 qPrintable(QString::fromLatin1(quando) + ": Annulla at " + testo(pulsante)));
        QVERIFY2(etichetta->sizeHint().width() <= etichetta->width(),
                 qPrintable(QString::fromLatin1(quando) + ": text cut: " + etichetta->text()));
    };
    if (primaDiMostrarsi)
        sorveglianza.silenzio(cartella);
    attesa.show();
    QVERIFY(QTest::qWaitForWindowExposed(&attesa));
    intera("first placing");
    if (!propria.isEmpty()) {
        attesa.setLabelText(propria);
        QCoreApplication::processEvents();
        QVERIFY2(attesa.frameGeometry().width() > disponibile.width(), qPrintable(testo(attesa.frameGeometry())));
    }
    if (!primaDiMostrarsi) {
        sorveglianza.silenzio(cartella);
        QCoreApplication::processEvents();
        intera("placed again");
    }
    const QString detto = attesa.labelText();
    QVERIFY2(detto.startsWith(QStringLiteral("La cartella «/media/negozio/Copie")) &&
                 detto.contains(QStringLiteral("…")) &&
                 detto.contains(QStringLiteral("/fine» non risponde da più di 30 secondi")),
             qPrintable(detto));
    // The folder answers again: the window's own text is back.
    sorveglianza.silenzio(QString());
    QCOMPARE(attesa.labelText(), propria.isEmpty() ? QStringLiteral("Copia del database in corso...") : propria);
}

// Two small screens side by side, as the offscreen platform of the tests
// lays them out from a configuration file, window frames included.
int main(int argc, char** argv)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("schermi.json"));
    QFile configurazione(file);
    if (!configurazione.open(QIODevice::WriteOnly))
        return 1;
    configurazione.write(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": true, "screens": [
        {"name": "piccolo", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96,
         "dpr": 1},
        {"name": "largo", "x": 800, "y": 0, "width": 1024, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96,
         "dpr": 1}]})");
    configurazione.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(file));
    QApplication app(argc, argv);
    TstNVPosizione test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nvposizione.moc"
