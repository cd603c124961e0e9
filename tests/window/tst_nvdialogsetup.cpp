/*
 * Tests the settings dialog: its fixed size, the port check on saving, the length limit of the
 * fields, the ways out and the room given to a reason. The tests reach the widgets by object name,
 * act on them with keys, clicks and setters, then compare the getters, the result code and the
 * geometry. Rows from the _data slots feed the slot of the same name, and each row builds a fresh
 * dialog.
 */
#include "NVDialogSetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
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
    void motivoIntero_data();
    void motivoIntero();
};

void TstNVDialogSetup::costruzione()
{
    NVDialogSetup dialogo(nullptr);
    QCOMPARE(dialogo.windowTitle(), QString("Settaggi programma"));
    QCOMPARE(dialogo.size(), QSize(310, 230));
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    QCOMPARE(dialogo.minimumSize(), dialogo.maximumSize());
    QVERIFY(!(dialogo.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(dialogo.findChild<QLineEdit*>("editUserPwd")->echoMode(), QLineEdit::Password);
    QCOMPARE(dialogo.findChild<QPushButton*>("pulsanteSalva")->text(), QString("Salva impostazioni"));
    QCOMPARE(dialogo.findChild<QPushButton*>("pulsanteEsci")->text(), QString("Esci dal programma"));
    // The blanks at both ends are part of a password and must come back untouched; the port, in
    // contrast, loses them on saving.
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
    // Left empty in the refused rows, where the field is compared with what was typed instead.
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
    // Accepted although the field holds " 3306 " until the save, which puts the trimmed "3306"
    // back in it.
    QTest::newRow("blanks around") << " 3306 "
                                   << "3306"
                                   << "";
    QTest::newRow("above top") << "65536"
                               << "" << fuori("65536");
    // A field cut at five characters would turn this into 10000, a valid port nobody typed. All
    // six digits must stay, and be refused.
    QTest::newRow("six digits") << "100000"
                                << "" << fuori("100000");
    QTest::newRow("zero") << "0"
                          << "" << fuori("0");
    // The sign is read as part of a whole number, so -1 is refused for its range and not as text
    // that is no number.
    QTest::newRow("minus") << "-1"
                           << "" << fuori("-1");
    QTest::newRow("letters") << "33a06"
                             << "" << nonIntero.arg("33a06");
    // Refused under the English locale too, where the comma groups thousands and 3,306 could pass
    // for 3306.
    QTest::newRow("comma") << "3,306"
                           << "" << nonIntero.arg("3,306");
    // The point could group thousands (3306) or start decimals (3 and a fraction). The dialog
    // picks neither and names the plain spelling to type.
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
    // A failed QCOMPARE returns from the middle of the loop; the guard restores the default locale
    // even then, so later tests do not inherit it.
    auto ripristina = qScopeGuard([&] { QLocale::setDefault(prima); });
    for (QLocale::Language lingua : {QLocale::English, QLocale::Italian}) {
        QLocale::setDefault(QLocale(lingua));
        NVDialogSetup dialogo(nullptr);
        dialogo.setDbName("norvel");
        // A new QDialog already has result 0, which is Rejected. Starting from -1, neither
        // Accepted nor Rejected, shows whether the click finished the dialog: after a refusal it
        // must still be -1.
        dialogo.setResult(-1);
        auto* porta = dialogo.findChild<QLineEdit*>("editServerPort");
        QTest::keyClicks(porta, digitato);
        // Checked before the save: no key has been filtered out or rewritten while typing, letters
        // and signs included.
        QCOMPARE(dialogo.getServerPort(), digitato);
        dialogo.findChild<QPushButton*>("pulsanteSalva")->click();
        QCOMPARE(dialogo.getMotivo(), motivo);
        // the whole reason fits the two lines under the fields
        QCOMPARE(dialogo.findChild<QLabel*>("labelMotivo")->text(), motivo);
        QCOMPARE(dialogo.result(), motivo.isEmpty() ? int(QDialog::Accepted) : -1);
        // A refusal leaves the typed text in place to be corrected, while a save leaves the
        // cleaned number.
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
    // 300 characters go in and the first 255 stay, the field's maximum length.
    edit->setText(QString(300, 'x'));
    QCOMPARE(edit->text().size(), 255);
}

void TstNVDialogSetup::uscite_data()
{
    // Selects the branch in uscite(): 0 and 1 click a button, 2 sends Esc, 3 closes the window.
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
    // Saving checks the port, so the accepting row needs a valid one to get out at all.
    dialogo.setServerPort("3306");
    dialogo.setDbName("norvel");
    dialogo.setResult(-1);
    // Without this the final isVisible() check would hold for a dialog that never opened, and
    // QDialog turns close() into a rejection only while it is visible.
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

// However long the reason, the dialog shows all of it, wrapped under the
// fields and above the buttons, within 800 x 600: no text cut short, none
// left to a tooltip.
void TstNVDialogSetup::motivoIntero_data()
{
    QTest::addColumn<QString>("motivo");
    // True for the short reason alone; for the others the test demands that the size has changed.
    QTest::addColumn<bool>("comePrima"); // the dialog keeps its first size
    const QString utente = "Collegamento al database non riuscito: il server rifiuta l'utente \"norvel\" con questa "
                           "password: controlla utente e password.";
    const QString indirizzo = "Collegamento al database non riuscito: l'indirizzo del server "
                              "\"server-del-negozio.calzature-rossi.example\" non esiste: controlla di averlo "
                              "scritto bene.";
    QTest::newRow("short") << "Porta del server: manca il valore." << true;
    QTest::newRow("user refused") << utente << false;
    QTest::newRow("no such address") << indirizzo << false;
    // Seventy letters without a blank: word wrap on blanks alone could not break them, so the
    // label needs break places of its own.
    QTest::newRow("one long word") << "Indirizzo: " + QString(70, 'x') + ".example non trovato." << false;
    // The quoted address is 150 characters long (60 + 1 + 60 + 1 + 20 + 8), with no blank inside.
    QTest::newRow("address longer than the screen")
        << "Collegamento al database non riuscito: l'indirizzo del server \"" + QString(60, 'a') + "." +
               QString(60, 'b') + "." + QString(20, 'c') + ".invalid\" non esiste: controlla di averlo scritto bene."
        << false;
    // Six copies of both long reasons, to press against the 800 x 600 limit.
    QTest::newRow("very long") << QString(utente + " " + indirizzo + " ").repeated(6) << false;
}

void TstNVDialogSetup::motivoIntero()
{
    QFETCH(QString, motivo);
    QFETCH(bool, comePrima);
    NVDialogSetup dialogo(nullptr);
    dialogo.show();
    // Set while the dialog is already on screen, so it has to make room for the reason there and
    // then.
    dialogo.setMotivo(motivo);
    auto* label = dialogo.findChild<QLabel*>("labelMotivo");
    QCOMPARE(dialogo.getMotivo(), motivo);
    // the label shows every character, with invisible places to break
    QCOMPARE(label->text().remove(QChar(0x200B)), motivo);
    QCOMPARE(label->toolTip(), QString());
    QVERIFY(label->wordWrap());
    QVERIFY(dialogo.width() <= 800 && dialogo.height() <= 600);
    QCOMPARE(dialogo.size() == QSize(310, 230), comePrima);
    // The size is fixed again after growing, at the new value.
    QCOMPARE(dialogo.minimumSize(), dialogo.maximumSize());
    // all of it fits the label: its height, and its longest word
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(QString("%1 > %2").arg(label->heightForWidth(label->width())).arg(label->height())));
    // heightForWidth() tells nothing about a piece wider than the label, which would be cut at the
    // side. The text is split where a line may break, at blanks and zero-width spaces, and the
    // widest piece is kept for comparison with the label's width.
    int parola = 0;
    for (const QString& p : label->text().split(QRegularExpression("[ \\x{200B}]"), Qt::SkipEmptyParts))
        parola = qMax(parola, label->fontMetrics().horizontalAdvance(p));
    QVERIFY(parola <= label->width());
    // inside the dialog, above the buttons, which stay inside too
    QVERIFY(dialogo.rect().contains(label->geometry()));
    for (const char* nome : {"pulsanteSalva", "pulsanteEsci"}) {
        auto* pulsante = dialogo.findChild<QPushButton*>(nome);
        QVERIFY(dialogo.rect().contains(pulsante->geometry()));
        // bottom() is the label's last row of pixels (y + height - 1), so a button must start
        // strictly below it.
        QVERIFY(pulsante->y() > label->geometry().bottom());
    }
    QVERIFY(label->y() > dialogo.findChild<QLineEdit*>("editDbName")->geometry().bottom());
}

QTEST_MAIN(TstNVDialogSetup)
#include "tst_nvdialogsetup.moc"
