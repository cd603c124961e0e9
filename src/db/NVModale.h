#pragma once

#include <QMessageBox>
#include <functional>

class QDialog;

// Every message box and modal dialog of the program runs through here. The
// program shows the real window; a test installs a handler that sees the
// dialog (title, icon, text, buttons as built) and answers in its place.
class NVModale
{
public:
    using Gestore = std::function<int(QDialog*)>;

    // Places the dialog inside the screen, centred on its window
    // (NVPosizione), runs it modally and returns its result code (for a
    // message box, the standard button pressed).
    static int esegui(QDialog* dialogo);
    // Sets the box's text, then runs it.
    static int mostra(QMessageBox* box, const QString& testo);
    // From now until control returns to the event loop, boxes are not shown:
    // mostra() answers at once with the box's escape button (OK for a box
    // that offers only OK). Used after a failure that makes whatever the
    // rest of the user's action would report meaningless.
    static void taciFinoAlProssimoEvento();
    // mostra(), even while boxes are silenced: for a box that tells only
    // what its own look-ups found, which no earlier failure makes
    // meaningless and nothing else would tell again (the writes left
    // without an answer, looked up at start and at exit).
    static int mostraComunque(QMessageBox* box, const QString& testo);
    // Installs a handler in place of the real modal loop; an empty one
    // restores it.
    static void impostaGestore(Gestore gestore);

    // The program's four boxes: window-modal, fixed size, plain text, Qt's OK
    // button unless stated otherwise.
    static QMessageBox* creaInfo(QWidget* parent);
    static QMessageBox* creaAvviso(QWidget* parent);
    static QMessageBox* creaErrore(QWidget* parent);
    // "Scegli": question icon, buttons "Si" and "No".
    static QMessageBox* creaScegli(QWidget* parent);

private:
    static QMessageBox* crea(QWidget* parent, const QString& titolo, QMessageBox::Icon icona);
};
