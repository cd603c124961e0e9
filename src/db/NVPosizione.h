#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

class QDialog;
class QWidget;

// Where windows and dialogs open: whole inside the part of the screen that
// windows may use (without panels and task bars), centred on the program's
// window they belong to, on screens down to 800x600. A dialog taller or
// wider than that part of the screen is made as large as it allows and
// scrolls its contents, so that every field and button can be reached.
class NVPosizione
{
public:
    // The frame of a window (title bar and borders included) of size
    // `cornice`, centred on `riferimento` and moved inside `disponibile`; a
    // frame larger than the area starts at its top-left corner. An empty
    // reference centres on the area.
    static QRect centrata(const QSize& cornice, const QRect& riferimento, const QRect& disponibile);

    // Places a dialog about to be shown, on the screen of the window it
    // belongs to (its parent's window, else the active window).
    static void colloca(QDialog* dialogo);
    // Places again a dialog already shown that its contents have widened (a
    // busy window's longer text), whole on its screen as colloca() does: no
    // larger than the screen lets it be, without touching its contents.
    static void ricolloca(QDialog* dialogo);
    // The room the dialog's own contents may take on the screen it opens on:
    // the part windows may use, less the dialog's frame. Empty without a
    // screen.
    static QSize spazio(const QDialog* dialogo);

    // The window the dialog is centred on; null when there is none shown.
    static QWidget* riferimento(const QDialog* dialogo);
    // Title bar and borders that the window system adds around a window
    // that has been shown; none before.
    static QMargins cornice(const QWidget* finestra);

private:
    struct Luogo {
        const QWidget* sopra; // the window the dialog is centred on, if any
        QRect disponibile;
        QMargins bordi;
        QSize spazio() const;
        void centra(QDialog* dialogo) const;
    };
    static std::optional<Luogo> luogo(const QDialog* dialogo);
    static QMargins corniceDialogo(const QDialog* dialogo, const QWidget* sopra);
    // Puts the dialog's widgets in a scroll area that fills the dialog at
    // the size given.
    static void rendiScorrevole(QDialog* dialogo, const QSize& dimensione);
};
