/*
 * Drives widgets and tables as a user does and reads them back as plain texts that a test can
 * compare. Look-ups by name go through figlio, which turns a missing widget into a named failure;
 * the table helpers find a row by the text of a cell, then select it or move to it. Other
 * functions fill QtTest data tables with cases that several tests share, announce warnings
 * expected in the log, or check that captions are neither cut nor covered. The helpers that click
 * and then report take the texts of the boxes from FintoModale.
 */
#include "NVTestAiuti.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>

namespace NVTest {

void attendiNelRegistro(const QString& istruzione, bool modello)
{
    // Escaped, the brackets, dots and stars of a statement match only themselves.
    const QString testo = modello ? istruzione : QRegularExpression::escape(istruzione);
    // Must be called before the action that logs: QtTest matches only messages that come after it.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Norvel: istruzione non eseguita .*") + testo));
}

void attendiConnessioneNelRegistro(const QString& motivo)
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Norvel: connessione non riuscita \\(.*") + motivo));
}

void segnalaMancante(const char* classe, const QString& nome)
{
    // The place reported is this line and not the test's, so the class and the name in the text
    // are what tells which look-up failed.
    QTest::qFail(qPrintable(QStringLiteral("no %1 named \"%2\"").arg(QLatin1String(classe), nome)), __FILE__, __LINE__);
}

QLineEdit* campo(QObject* genitore, const QString& nome)
{
    return figlio<QLineEdit>(genitore, nome);
}

void scrivi(QLineEdit* campo, const QString& testo)
{
    campo->clear();
    QTest::keyClicks(campo, testo);
}

void scriviData(QDateEdit* campo, const QString& testo)
{
    campo->findChild<QLineEdit*>()->selectAll();
    // An empty text sends no key that could replace the selection, so Delete has to clear it.
    if (testo.isEmpty())
        QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClicks(campo, testo);
}

bool attiva(QWidget* w)
{
    QWidget* finestra = w->window();
    finestra->show();
    QApplication::setActiveWindow(finestra);
    return QTest::qWaitForWindowActive(finestra);
}

void digitaData(QDateEdit* campo, const QString& testo)
{
    auto* testoData = campo->findChild<QLineEdit*>();
    QTest::mouseClick(testoData, Qt::LeftButton, {}, QPoint(4, testoData->height() / 2));
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    if (testo.isEmpty())
        QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClicks(campo, testo);
}

QStringList dateEClic(FintoModale& modale, QDateEdit* campo, QAbstractButton* pulsante, const QStringList& testi)
{
    // Boxes shown earlier are left out by their count: with three texts already there, the result
    // starts at the fourth.
    const qsizetype prima = modale.testi().size();
    for (const QString& testo : testi) {
        digitaData(campo, testo);
        QTest::mouseClick(pulsante, Qt::LeftButton);
    }
    return modale.testi().mid(prima);
}

void clicca(QObject* genitore, const QString& nome)
{
    // click() does nothing on a disabled button, so a button wrongly disabled shows up as an
    // action that never happened.
    figlio<QPushButton>(genitore, nome)->click();
}

QString cella(const QTableWidget* tabella, int r, int c)
{
    const QTableWidgetItem* item = tabella->item(r, c);
    // Only a cell without an item reads as "<vuota>"; an item with no text gives an empty string.
    return item ? item->text() : QStringLiteral("<vuota>");
}

QStringList colonna(const QTableWidget* tabella, int c)
{
    QStringList testi;
    for (int r = 0; r < tabella->rowCount(); ++r)
        testi << cella(tabella, r, c);
    return testi;
}

QStringList voci(const QComboBox* combo)
{
    QStringList testi;
    for (int i = 0; i < combo->count(); ++i)
        testi << combo->itemText(i);
    return testi;
}

int riga(const QTableWidget* tabella, const QString& testo, int c)
{
    for (int r = 0; r < tabella->rowCount(); ++r) {
        const QTableWidgetItem* cella = tabella->item(r, c);
        if (cella && cella->text() == testo)
            return r;
    }
    return -1;
}

void scegliRiga(QTableWidget* tabella, const QString& chiave)
{
    const int r = riga(tabella, chiave);
    if (r >= 0)
        tabella->selectRow(r);
}

void vaiACella(QTableWidget* tabella, const QString& chiave, int c)
{
    const int r = riga(tabella, chiave);
    if (r >= 0)
        tabella->setCurrentCell(r, c);
}

void casiCancellazione(const QString& cancellato)
{
    // Each row streams its values in the order of these columns, here and in casoCancellazione, so
    // the two must change together. The columns must also exist before casoCancellazione adds a
    // row.
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QString>("riferimento");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("messaggio");
    casoCancellazione("deleted", QString(), QString(), cancellato);
    QTest::newRow("answer no") << int(QMessageBox::No) << QString() << QString() << QString();
    QTest::newRow("box closed") << 0 << QString() << QString() << QString();
}

void casoCancellazione(const char* nome, const QString& riferimento, const QString& lock, const QString& messaggio)
{
    QTest::newRow(nome) << int(QMessageBox::Yes) << riferimento << lock << messaggio;
}

void casiRigaReso()
{
    QTest::addColumn<QStringList>("campi");
    QTest::addColumn<QString>("riga");
    QTest::newRow("everything") << QStringList{"Deposito", "Via Po 1", "10100", "Torino", "TO"}
                                << "Deposito Via Po 1 10100 Torino (TO)";
    QTest::newRow("no name") << QStringList{"", "Via Po 1", "10100", "Torino", "TO"} << "Via Po 1 10100 Torino (TO)";
    QTest::newRow("no province") << QStringList{"", "Via Po 1", "10100", "Torino", ""} << "Via Po 1 10100 Torino";
    // An empty postcode and an empty town each leave the blank before them, hence the two at the
    // end; an empty name or province leaves none.
    QTest::newRow("street only") << QStringList{"", "Via Po 1", "", "", ""} << "Via Po 1  ";
}

QStringList salvaConSi(FintoModale& modale, QAbstractButton* pulsante)
{
    modale.svuota();
    modale.rispondi(QMessageBox::Yes);
    pulsante->click();
    QStringList testi = modale.testi();
    // The first text is the question itself. An empty result therefore means either that no box
    // came at all or that none followed the question.
    if (!testi.isEmpty())
        testi.removeFirst();
    return testi;
}

void didascalieFuoriDaiCampi(const QWidget* w)
{
    for (const QLabel* l : w->findChildren<QLabel*>()) {
        // Visibility is asked relative to the window, so the captions count even when the window
        // itself has not been shown.
        if (l->text().isEmpty() || !l->isVisibleTo(w->window()))
            continue;
        // As wide as the text needs, not as the label is, in the coordinates of w. A text 90 wide
        // starting at 10 has its right edge at 99 and just fits a width of 100.
        const QRect testo(l->mapTo(w, QPoint(0, 0)), QSize(l->sizeHint().width(), l->height()));
        QVERIFY2(testo.right() < w->width(), qPrintable(l->text()));
        for (const QLineEdit* e : w->findChildren<QLineEdit*>()) {
            const QRect campo(e->mapTo(w, QPoint(0, 0)), e->size());
            QVERIFY2(!campo.intersects(testo), qPrintable(l->text() + QStringLiteral(" / ") + e->objectName()));
        }
    }
}

void didascalieScoperte(QWidget* contenitore)
{
    // Direct children share the container's coordinates, so their positions can be compared
    // without mapping.
    const auto figli = contenitore->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : figli) {
        QString testo;
        if (auto* label = qobject_cast<QLabel*>(w))
            testo = label->text();
        else if (auto* box = qobject_cast<QCheckBox*>(w))
            testo = box->text();
        else
            continue;
        const QRect usato(w->pos(), QSize(w->sizeHint().width(), w->height()));
        QVERIFY2(usato.width() <= w->width(), qPrintable(testo));
        for (QWidget* altro : figli) {
            // A child that is a window has its geometry in screen coordinates, and a group box may
            // frame the captions it lies behind, so neither is compared.
            if (altro != w && !altro->isWindow() && !qobject_cast<QGroupBox*>(altro) && altro->isVisibleTo(contenitore))
                QVERIFY2(!usato.intersects(altro->geometry()),
                         qPrintable(testo + QStringLiteral(" / ") + altro->objectName() + QLatin1Char(' ') +
                                    QString::number(usato.width())));
        }
    }
}

} // namespace NVTest
