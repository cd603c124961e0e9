#include "FintoModale.h"
#include "NVDialogNumero.h"
#include "NVNumerazione.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TstNVNumerazione : public QObject
{
    Q_OBJECT

private slots:
    void istruzione();
    void prossimo_data();
    void prossimo();
    void daSalvare_data();
    void daSalvare();
    void dialogo_data();
    void dialogo();
};

void TstNVNumerazione::istruzione()
{
    QCOMPARE(NVNumerazione::istruzioneProssimo("fatture", "2026"),
             QString("SELECT MAX(numero)+1 FROM fatture WHERE anno='2026'"));
    QCOMPARE(NVNumerazione::istruzioneProssimo("bolle", "2009"),
             QString("SELECT MAX(numero)+1 FROM bolle WHERE anno='2009'"));
    QCOMPARE(NVNumerazione::istruzioneProssimo("fatture", "20' OR '1"),
             QString("SELECT MAX(numero)+1 FROM fatture WHERE anno='20\\' OR \\'1'"));
    QVERIFY(NVNumerazione::istruzioneProssimo("clienti", "2026").isEmpty());
}

void TstNVNumerazione::prossimo_data()
{
    QTest::addColumn<bool>("riuscita");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("failed select") << false << ""
                                   << "0";
    QTest::newRow("year without documents") << true << ""
                                            << "1";
    QTest::newRow("highest plus one") << true << "101"
                                      << "101";
}

void TstNVNumerazione::prossimo()
{
    QFETCH(bool, riuscita);
    QFETCH(QString, campo);
    QTEST(NVNumerazione::prossimo(riuscita, campo), "atteso");
}

void TstNVNumerazione::daSalvare_data()
{
    QTest::addColumn<QString>("calcolato");
    QTest::addColumn<QString>("mostrato");
    QTest::addColumn<qint64>("primo"); // 0: none confirmed
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<bool>("avviso");
    QTest::newRow("as shown") << "7"
                              << "7" << qint64(0) << qint64(7) << false;
    QTest::newRow("another workstation took it") << "8"
                                                 << "7" << qint64(0) << qint64(8) << true;
    QTest::newRow("the form showed 0") << "8"
                                       << "0" << qint64(0) << qint64(8) << true;
    QTest::newRow("first of the year, confirmed") << "1"
                                                  << "100" << qint64(100) << qint64(100) << false;
    QTest::newRow("first of the year, none confirmed") << "1"
                                                       << "1" << qint64(0) << qint64(0) << false;
    QTest::newRow("failed select") << "0"
                                   << "7" << qint64(5) << qint64(0) << false;
}

void TstNVNumerazione::daSalvare()
{
    QFETCH(QString, calcolato);
    QFETCH(QString, mostrato);
    QFETCH(qint64, primo);
    const auto e = NVNumerazione::daSalvare(calcolato, mostrato, primo ? std::optional<qint64>(primo) : std::nullopt);
    QTEST(e.numero, "numero");
    QTEST(e.avviso, "avviso");
}

void TstNVNumerazione::dialogo_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("okAttivo");
    QTest::addColumn<qint64>("numero"); // 0: none
    QTest::newRow("100 confirmed") << "100" << false << true << qint64(100);
    QTest::newRow("the proposed 1") << "1" << false << true << qint64(1);
    QTest::newRow("largest") << "50000000" << false << true << qint64(50000000);
    QTest::newRow("escape") << "100" << true << true << qint64(0);
    QTest::newRow("empty field") << "" << false << false << qint64(0);
    QTest::newRow("zero") << "0" << false << false << qint64(0);
    // kept as typed, and Ok cannot confirm it: never read as 19 or 1501
    QTest::newRow("exponent") << "1e9" << false << false << qint64(0);
    QTest::newRow("letters and signs") << "abc150-1" << false << false << qint64(0);
    QTest::newRow("minus five") << "-5" << false << false << qint64(0);
    QTest::newRow("decimals") << "12,345" << false << false << qint64(0);
    QTest::newRow("above the largest") << "50000001" << false << false << qint64(0);
}

void TstNVNumerazione::dialogo()
{
    QFETCH(QString, digitato);
    QFETCH(bool, escape);
    QFETCH(bool, okAttivo);
    FintoModale modale;
    NVDialogNumero dialogo(nullptr);
    modale.rispondi([&](QDialog* d) {
        auto* n = static_cast<NVDialogNumero*>(d);
        if (n->editNumero->text() != "1" || !n->etichettaAnno->text().contains("<b>2027</b>"))
            return int(QDialog::Rejected);
        QTest::keyClick(n->editNumero, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(n->editNumero, digitato);
        if (n->pulsante->isEnabled() != okAttivo || n->editNumero->text() != digitato)
            return int(QDialog::Rejected);
        return int(escape || !okAttivo ? QDialog::Rejected : QDialog::Accepted);
    });
    const auto confermato = dialogo.chiedi("2027");
    QTEST(confermato.value_or(0), "numero");
    QCOMPARE(dialogo.etichettaAnno->text(), QString("E' il primo documento per l'anno <b>2027</b>,"));
    QCOMPARE(modale.visti().size(), 1);
    QCOMPARE(modale.ultimo().titolo, QString("Numero documento"));
}

QTEST_MAIN(TstNVNumerazione)
#include "tst_nvnumerazione.moc"
