#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QWidget;

// Where the widgets of a window really draw, as the user sees them: the text
// of a caption (not the box it is placed in, which may run on under the next
// field), the title of a group box, the whole body of a field, button,
// table or chart. The checks compare these rectangles with each other and
// with what their parents and their window let show.
namespace NVIngombri {

struct Ingombro {
    const QWidget* widget = nullptr;
    // Where the widget draws, in the coordinates of its window, unclipped.
    QRect disegno;
    // The part of its window that the widget and all its parents show.
    QRect visibile;
    QString descrizione;
    // A caption, whose text must stand apart from its neighbours.
    bool scritta = false;
};

// Where a widget is: the object names (or classes) from the window down.
QString percorso(const QWidget* w);
// The text a button or tab shows: "&&" is one ampersand, a single one marks
// the shortcut and is not drawn.
QString testoVisibile(QString testo);
// Width of the longest line and height of all lines.
QSize ingombro(const QString& testo, const QFontMetrics& fm);

// Every widget that the window of `radice` shows under `radice` (itself
// included when it draws), without descending into the parts a field,
// table or button is made of. Message boxes lay themselves out when shown
// and are left out.
QList<Ingombro> raccogli(const QWidget* radice);
// The pairs that draw over each other, or whose captions touch, one line
// each.
QStringList sovrapposti(const QList<Ingombro>& ingombri);
// Those not wholly shown: cut by a parent or lying outside their window.
QStringList tagliati(const QList<Ingombro>& ingombri);

} // namespace NVIngombri
