/*
 * Receives modal dialogs through the handler set in NVModale, records them, and returns a result
 * from the queue or from fixed rules. Problems met on the way are gathered in inattesi, and the
 * destructor turns them into a test failure.
 */
#include "FintoModale.h"

#include "NVModale.h"

#include <QAbstractButton>
#include <QTest>

FintoModale::FintoModale()
{
    NVModale::impostaGestore([this](QDialog* d) { return gestisci(d); });
}

FintoModale::~FintoModale()
{
    // The handler captured this, so it is removed before the object goes.
    NVModale::impostaGestore({});
    // One failure is reported at most; an unexpected dialog takes precedence over unused answers.
    if (!inattesi.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("unexpected dialog: ") + inattesi.join(QStringLiteral(" / "))), __FILE__,
                     __LINE__);
    else if (!risposte.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("%1 queued answer(s) never used").arg(risposte.size())), __FILE__,
                     __LINE__);
    else if (erroriAttesi > 0)
        QTest::qFail(qPrintable(QStringLiteral("%1 expected error box(es) never shown").arg(erroriAttesi)), __FILE__,
                     __LINE__);
}

bool FintoModale::errore(const Box& visto)
{
    return visto.icona == QMessageBox::Critical || visto.titolo == QLatin1String("Errore");
}

void FintoModale::rispondi(int risultato)
{
    risposte.append([risultato](QDialog*) { return risultato; });
}

void FintoModale::rispondi(Azione azione)
{
    risposte.append(std::move(azione));
}

QStringList FintoModale::testi() const
{
    QStringList elenco;
    for (const Box& b : box)
        elenco << b.testo;
    return elenco;
}

QStringList FintoModale::messaggi() const
{
    QStringList elenco;
    for (const Box& b : box)
        if (b.classe == QLatin1String("QMessageBox"))
            elenco << b.titolo + QStringLiteral(": ") + b.testo;
    return elenco;
}

int FintoModale::gestisci(QDialog* dialogo)
{
    Box visto;
    visto.classe = QString::fromLatin1(dialogo->metaObject()->className());
    visto.titolo = dialogo->windowTitle();
    visto.modalita = dialogo->windowModality();
    auto* msg = qobject_cast<QMessageBox*>(dialogo);
    if (msg) {
        visto.testo = msg->text();
        visto.icona = msg->icon();
        for (QAbstractButton* b : msg->buttons())
            visto.pulsanti << b->text();
    }
    box.append(visto);
    // The queue comes first, even for plain OK boxes. An answer is taken out before it runs, so a
    // dialog opened by an action gets the next one.
    if (!risposte.isEmpty())
        return risposte.takeFirst()(dialogo);
    // Zero buttons count too: QMessageBox adds its OK button when shown.
    if (msg && msg->buttons().size() <= 1) {
        if (!errore(visto))
            return QMessageBox::Ok;
        if (erroriAttesi > 0) {
            --erroriAttesi;
            return QMessageBox::Ok;
        }
        inattesi << QStringLiteral("error box ") + visto.titolo + QStringLiteral(": ") + visto.testo;
        return QMessageBox::Ok;
    }
    // Rejecting lets the test run on to its end instead of waiting for a user.
    inattesi << visto.titolo + QStringLiteral(": ") + visto.testo;
    return QDialog::Rejected;
}
