// A workstation of its own process, for tests that freeze it (SIGSTOP) in
// the middle of its work or leave its window hung: it runs the real main
// window in the current directory (its config.cfg), its application set up
// as the program's own, and tells the test, a line on its standard output
// each, every box it shows ("BOX <text>", new lines as "|"), when it waits
// ("PRONTA": the sale dialog or the invoice form is open) and when it is done
// ("FINE"). While it waits its window's thread is blocked on its standard
// input, the event loop still, the heartbeat's thread running; it goes on
// when the test writes a line there.
//   postazione_ferma cassa     a quick sale of piece 1, frozen in its dialog
//   postazione_ferma fattura   an open invoice form, saved when told
//   postazione_ferma salva     an invoice saved at once, then saved again
//                              when told
#include "NVApplicazione.h"
#include "NVDialogBCode.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVModale.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void scrivi(const QString& riga)
{
    std::printf("%s\n", qPrintable(riga));
    std::fflush(stdout);
}

void attendi()
{
    scrivi(QStringLiteral("PRONTA"));
    std::string riga;
    std::getline(std::cin, riga);
}

int rispondi(QDialog* d)
{
    if (auto* codice = qobject_cast<NVDialogBCode*>(d)) {
        codice->setCodice(QStringLiteral("1"));
        return QDialog::Accepted;
    }
    if (auto* box = qobject_cast<QMessageBox*>(d)) {
        scrivi(QStringLiteral("BOX ") + box->text().replace(QLatin1Char('\n'), QLatin1Char('|')));
        return box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    // The sale dialog: the cashier is away.
    attendi();
    return QDialog::Accepted;
}

void preparaFattura(NVFinestra& finestra, NVFattura* fattura)
{
    finestra.addFattura();
    fattura->azioneRigheExtra->trigger();
    QTableWidget* t = fattura->tabellaRighe;
    t->item(0, 2)->setText(QStringLiteral("Riparazione"));
    t->item(0, 4)->setText(QStringLiteral("12"));
    t->item(0, 5)->setText(QStringLiteral("22"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NVApplicazione::prepara(app);
    const QString modo = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    NVModale::impostaGestore(rispondi);
    NVFinestra finestra;
    finestra.show();
    auto* fattura = finestra.findChild<NVFattura*>(QStringLiteral("moduloFattura"));
    if (modo == QLatin1String("cassa")) {
        finestra.cassaRapida();
    } else if (modo == QLatin1String("fattura")) {
        preparaFattura(finestra, fattura);
        attendi();
        fattura->pulsante->click();
    } else if (modo == QLatin1String("salva")) {
        preparaFattura(finestra, fattura);
        fattura->pulsante->click();
        QCoreApplication::processEvents();
        attendi();
        fattura->pulsante->click();
    } else {
        return 2;
    }
    scrivi(QStringLiteral("FINE"));
    return 0;
}
