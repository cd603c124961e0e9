/*
 * Builds message boxes and runs them, like any other dialog, modally. Both mostra() and
 * mostraComunque() end in esegui(), which places the dialog and then hands it to the installed
 * handler or, without one, to exec(). The handler and the silence flag are shared by the whole
 * process and have no lock, so calls belong on the GUI thread.
 */
#include "NVModale.h"

#include "NVPosizione.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

namespace {

NVModale::Gestore& gestoreCorrente()
{
    static NVModale::Gestore gestore;
    return gestore;
}

bool& taciuto()
{
    static bool silenzio = false;
    return silenzio;
}

// Qt adds its default OK button when a box is shown, so a silenced box may still have no buttons
// at all: it then answers Ok. A box from creaScegli() answers No, its escape button.
int rispostaTaciuta(QMessageBox* box)
{
    QAbstractButton* fuga = box->escapeButton();
    if (fuga)
        return box->standardButton(fuga);
    const QList<QAbstractButton*> pulsanti = box->buttons();
    return pulsanti.size() == 1 ? box->standardButton(pulsanti.first()) : QMessageBox::Ok;
}

} // namespace

int NVModale::esegui(QDialog* dialogo)
{
    NVPosizione::colloca(dialogo);
    const Gestore& gestore = gestoreCorrente();
    return gestore ? gestore(dialogo) : dialogo->exec();
}

int NVModale::mostra(QMessageBox* box, const QString& testo)
{
    box->setText(testo);
    return taciuto() ? rispostaTaciuta(box) : esegui(box);
}

int NVModale::mostraComunque(QMessageBox* box, const QString& testo)
{
    box->setText(testo);
    return esegui(box);
}

void NVModale::taciFinoAlProssimoEvento()
{
    // A timer already pending ends this silence too.
    if (taciuto())
        return;
    taciuto() = true;
    // A zero timer fires at the next turn of any event loop in this thread, so a box run by
    // mostraComunque() with exec() also ends the silence.
    QTimer::singleShot(0, [] { taciuto() = false; });
}

void NVModale::impostaGestore(Gestore gestore)
{
    // A new handler starts afresh: nothing said before it silences its boxes.
    taciuto() = false;
    gestoreCorrente() = std::move(gestore);
}

QMessageBox* NVModale::crea(QWidget* parent, const QString& titolo, QMessageBox::Icon icona)
{
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(titolo);
    box->setIcon(icona);
    box->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box->setWindowModality(Qt::WindowModal);
    // Messages name what the user typed and what the archive holds: shown
    // exactly, a "<b>" or "&amp;" in them is never read as markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

QMessageBox* NVModale::creaInfo(QWidget* parent)
{
    return crea(parent, QCoreApplication::translate("NVModale", "Informazioni"), QMessageBox::Question);
}

QMessageBox* NVModale::creaAvviso(QWidget* parent)
{
    return crea(parent, QCoreApplication::translate("NVModale", "Avviso"), QMessageBox::Warning);
}

QMessageBox* NVModale::creaErrore(QWidget* parent)
{
    return crea(parent, QCoreApplication::translate("NVModale", "Errore"), QMessageBox::Critical);
}

QMessageBox* NVModale::creaScegli(QWidget* parent)
{
    QMessageBox* box = crea(parent, QCoreApplication::translate("NVModale", "Scegli"), QMessageBox::Question);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // The buttons exist once setStandardButtons() has made them; before that button() returns
    // null.
    box->button(QMessageBox::Yes)->setText(QCoreApplication::translate("NVModale", "Si"));
    box->button(QMessageBox::No)->setText(QCoreApplication::translate("NVModale", "No"));
    box->setEscapeButton(QMessageBox::No);
    return box;
}
