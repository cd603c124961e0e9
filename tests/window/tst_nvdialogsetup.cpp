#include "NVDialogSetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

class TstNVDialogSetup : public QObject
{
    Q_OBJECT

private slots:
    void costruzione();
    void porta_data();
    void porta();
    void lunghezzaMassima_data();
    void lunghezzaMassima();
    void uscite_data();
    void uscite();
};

void TstNVDialogSetup::costruzione()
{
    NVDialogSetup dialogo(nullptr);
    QCOMPARE(dialogo.windowTitle(), QString("Settaggi programma"));
    QCOMPARE(dialogo.size(), QSize(310, 230));
    QCOMPARE(dialogo.minimumSize(), dialogo.maximumSize());
    QVERIFY(!(dialogo.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(dialogo.findChild<QLineEdit*>("editUserPwd")->echoMode(), QLineEdit::Password);
    QCOMPARE(dialogo.findChild<QPushButton*>("pulsanteSalva")->text(), QString("Salva impostazioni"));
    QCOMPARE(dialogo.findChild<QPushButton*>("pulsanteEsci")->text(), QString("Esci dal programma"));
    dialogo.setUserPwd(" segreta ");
    QCOMPARE(dialogo.getUserPwd(), QString(" segreta "));
    dialogo.setServerAddr(" server ");
    QCOMPARE(dialogo.getServerAddr(), QString(" server "));
}

// The port keeps every key typed; "Salva impostazioni" takes a whole number
// from 1 to 65535 and refuses anything else with the reason, staying open.
void TstNVDialogSetup::porta_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("salvata"); // the port read back after saving
    QTest::addColumn<QString>("motivo");  // the refusal; empty when saved
    const auto fuori = [](const QString& testo) -> QString {
        return "Porta del server: \"" + testo + "\" è fuori dai limiti (da 1 a 65.535).";
    };
    const QString nonIntero = "Porta del server: \"%1\" non è un numero intero.";
    QTest::newRow("number") << "3306"
                            << "3306"
                            << "";
    QTest::newRow("top") << "65535"
                         << "65535"
                         << "";
    QTest::newRow("blanks around") << " 3306 "
                                   << "3306"
                                   << "";
    QTest::newRow("above top") << "65536"
                               << "" << fuori("65536");
    QTest::newRow("six digits") << "100000"
                                << "" << fuori("100000");
    QTest::newRow("zero") << "0"
                          << "" << fuori("0");
    QTest::newRow("minus") << "-1"
                           << "" << fuori("-1");
    QTest::newRow("letters") << "33a06"
                             << "" << nonIntero.arg("33a06");
    QTest::newRow("comma") << "3,306"
                           << "" << nonIntero.arg("3,306");
    QTest::newRow("point") << "3.306"
                           << ""
                           << "Porta del server: \"3.306\" è ambiguo (migliaia o decimali?): "
                              "scrivi 3306.";
    QTest::newRow("empty") << ""
                           << ""
                           << "Porta del server: manca il valore.";
}

void TstNVDialogSetup::porta()
{
    QFETCH(QString, digitato);
    QFETCH(QString, salvata);
    QFETCH(QString, motivo);
    // A port is a plain number whatever the workstation's language.
    const QLocale prima;
    auto ripristina = qScopeGuard([&] { QLocale::setDefault(prima); });
    for (QLocale::Language lingua : {QLocale::English, QLocale::Italian}) {
        QLocale::setDefault(QLocale(lingua));
        NVDialogSetup dialogo(nullptr);
        dialogo.setDbName("norvel");
        dialogo.setResult(-1);
        auto* porta = dialogo.findChild<QLineEdit*>("editServerPort");
        QTest::keyClicks(porta, digitato);
        QCOMPARE(dialogo.getServerPort(), digitato);
        dialogo.findChild<QPushButton*>("pulsanteSalva")->click();
        QCOMPARE(dialogo.getMotivo(), motivo);
        // the whole reason fits the two lines under the fields
        QCOMPARE(dialogo.findChild<QLabel*>("labelMotivo")->text(), motivo);
        QCOMPARE(dialogo.result(), motivo.isEmpty() ? int(QDialog::Accepted) : -1);
        QCOMPARE(dialogo.getServerPort(), motivo.isEmpty() ? salvata : digitato);
    }
}

void TstNVDialogSetup::lunghezzaMassima_data()
{
    QTest::addColumn<QString>("campo");
    QTest::newRow("address") << "editServerAddr";
    QTest::newRow("user") << "editUserLog";
    QTest::newRow("password") << "editUserPwd";
    QTest::newRow("database") << "editDbName";
}

void TstNVDialogSetup::lunghezzaMassima()
{
    QFETCH(QString, campo);
    NVDialogSetup dialogo(nullptr);
    auto* edit = dialogo.findChild<QLineEdit*>(campo);
    edit->setText(QString(300, 'x'));
    QCOMPARE(edit->text().size(), 255);
}

void TstNVDialogSetup::uscite_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("risultato");
    QTest::newRow("Salva impostazioni") << 0 << int(QDialog::Accepted);
    QTest::newRow("Esci dal programma") << 1 << int(QDialog::Rejected);
    QTest::newRow("Esc") << 2 << int(QDialog::Rejected);
    QTest::newRow("close button") << 3 << int(QDialog::Rejected);
}

void TstNVDialogSetup::uscite()
{
    QFETCH(int, modo);
    QFETCH(int, risultato);
    NVDialogSetup dialogo(nullptr);
    dialogo.setServerPort("3306");
    dialogo.setDbName("norvel");
    dialogo.setResult(-1);
    dialogo.show();
    if (modo == 0)
        dialogo.findChild<QPushButton*>("pulsanteSalva")->click();
    else if (modo == 1)
        dialogo.findChild<QPushButton*>("pulsanteEsci")->click();
    else if (modo == 2)
        QTest::keyClick(&dialogo, Qt::Key_Escape);
    else
        dialogo.close();
    QCOMPARE(dialogo.result(), risultato);
    QVERIFY(!dialogo.isVisible());
}

QTEST_MAIN(TstNVDialogSetup)
#include "tst_nvdialogsetup.moc"
