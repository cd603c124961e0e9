/*
 * Measures what each widget draws and reports drawings that collide or are cut off. raccogli()
 * walks the widget tree once and stores, for each widget that draws, its rectangle and the part
 * its parents let show, both in window coordinates so that widgets of different parents can be
 * compared. sovrapposti() and tagliati() then work on that list alone. The list is a snapshot:
 * after a resize or a change of text it must be gathered again, and its widget pointers do not
 * keep the widgets alive.
 */
#include "NVIngombri.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QtMath>

namespace NVIngombri {

namespace {

QRect inFinestra(const QWidget* w, const QRect& r)
{
    return r.translated(w->mapTo(w->window(), QPoint(0, 0)));
}

// The text of a label, placed as the label aligns it inside its contents.
QRect testoEtichetta(const QLabel* l)
{
    QRect spazio = l->contentsRect();
    const int margine = l->margin();
    spazio.adjust(margine, margine, -margine, -margine);
    // QLabel's indent is -1 unless set, so only a positive one moves the text.
    if (l->indent() > 0)
        spazio.setLeft(spazio.left() + l->indent());
    // Swaps left and right in a right-to-left layout, where a label's "left" is drawn at the
    // right.
    const Qt::Alignment allineamento = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    const QString testo = l->text();
    if (testo.isEmpty()) {
        // A label without text may show an image. Its size is taken in logical pixels: 200x100 at
        // a ratio of 2 covers 100x50.
        const QPixmap immagine = l->pixmap();
        return immagine.isNull() ? QRect()
                                 : QStyle::alignedRect(l->layoutDirection(), allineamento,
                                                       immagine.deviceIndependentSize().toSize(), spazio);
    }
    // Markup is laid out as a document, since measuring its source would count the tags as text.
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(testo))) {
        QTextDocument documento;
        documento.setDefaultFont(l->font());
        // A document has a margin of its own by default, which would make the text seem larger
        // than the label draws it.
        documento.setDocumentMargin(0);
        documento.setHtml(testo);
        // The width must be set before the size is read, because the height depends on where the
        // lines break.
        if (l->wordWrap())
            documento.setTextWidth(spazio.width());
        const QSize serve(qCeil(l->wordWrap() ? spazio.width() : documento.idealWidth()),
                          qCeil(documento.size().height()));
        return QStyle::alignedRect(l->layoutDirection(), allineamento, serve, spazio);
    }
    if (l->wordWrap())
        return l->fontMetrics().boundingRect(spazio, int(allineamento | Qt::TextWordWrap), testo);
    return QStyle::alignedRect(l->layoutDirection(), allineamento, ingombro(testo, l->fontMetrics()), spazio);
}

// The box and the caption beside it.
QRect testoSpunta(const QAbstractButton* b)
{
    QStyleOptionButton opzione;
    opzione.initFrom(b);
    opzione.text = b->text();
    opzione.icon = b->icon();
    opzione.iconSize = b->iconSize();
    const bool radio = qobject_cast<const QRadioButton*>(b);
    const QRect casella =
        b->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opzione, b);
    const QRect contenuto =
        b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opzione, b);
    // The caption is measured without its shortcut marks, which take no room on screen.
    QSize serve = ingombro(testoVisibile(b->text()), b->fontMetrics());
    if (!b->icon().isNull())
        serve.rwidth() += b->iconSize().width() + 4;
    const QRect testo = QStyle::alignedRect(b->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, serve, contenuto);
    // Without a caption only the box counts; otherwise the result spans both and the gap between
    // them.
    return b->text().isEmpty() ? casella : casella.united(testo);
}

QRect titoloGruppo(const QGroupBox* g)
{
    // An empty rectangle keeps a plain frame out of the list, while raccogliIn() still goes down
    // into its children.
    if (g->title().isEmpty() && !g->isCheckable())
        return {};
    QStyleOptionGroupBox opzione;
    opzione.initFrom(g);
    opzione.text = g->title();
    opzione.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opzione.subControls |= QStyle::SC_GroupBoxCheckBox;
    QRect titolo = g->style()->subControlRect(QStyle::CC_GroupBox, &opzione, QStyle::SC_GroupBoxLabel, g);
    if (g->isCheckable())
        titolo |= g->style()->subControlRect(QStyle::CC_GroupBox, &opzione, QStyle::SC_GroupBoxCheckBox, g);
    return titolo;
}

QRect schede(const QTabBar* t)
{
    QRect tutte;
    for (int i = 0; i < t->count(); ++i)
        tutte |= t->tabRect(i);
    // The union leaves out the bar's bare stretch beyond its last tab; a bar without tabs gives an
    // empty rectangle.
    return tutte;
}

// A caption: its text needs some room on either side to be read apart from
// the next one.
bool scritta(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) || qobject_cast<const QGroupBox*>(w);
}

// A widget drawn as one whole: its parts are not looked into.
bool intero(const QWidget* w)
{
    // QGroupBox is missing on purpose: it draws a title, but the fields inside it must be visited
    // too.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QMenuBar*>(w) ||
           qobject_cast<const QLabel*>(w) || qobject_cast<const QTabBar*>(w);
}

// What the widget draws of its own, in its own coordinates; empty for a
// container that only holds others.
QRect disegnoProprio(const QWidget* w)
{
    // The special cases come before intero(), which also accepts labels, check boxes and tab bars
    // and would give their whole box instead of what they draw.
    if (auto* l = qobject_cast<const QLabel*>(w))
        return testoEtichetta(l);
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return testoSpunta(static_cast<const QAbstractButton*>(w));
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return titoloGruppo(g);
    if (auto* t = qobject_cast<const QTabBar*>(w))
        return schede(t);
    if (intero(w))
        return w->rect();
    return {};
}

QString testoDi(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return testoVisibile(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return {};
}

// The part of the window that `w` and its parents let show.
QRect visibileDi(const QWidget* w)
{
    QRect visibile = inFinestra(w, w->rect());
    // Each parent up to the window cuts the rectangle further: a field 100 wide at x 80 in a
    // parent 150 wide keeps 70 pixels.
    for (const QWidget* p = w; !p->isWindow();) {
        p = p->parentWidget();
        visibile &= inFinestra(p, p->rect());
    }
    return visibile;
}

void raccogliIn(const QWidget* w, const QWidget* finestra, QList<Ingombro>& ingombri)
{
    if (qobject_cast<const QMessageBox*>(w))
        return;
    // isVisibleTo() asks whether the widget would show if the window did, so pages hidden in a
    // stack are skipped even before the window is shown. Dialogs that are children of the window
    // have coordinates of their own and are skipped as well.
    if (w != finestra && (w->isWindow() || !w->isVisibleTo(finestra)))
        return;
    const QRect proprio = disegnoProprio(w);
    if (!proprio.isEmpty()) {
        const QString testo = testoDi(w);
        ingombri.append({w, inFinestra(w, proprio), visibileDi(w),
                         percorso(w) + (testo.isEmpty() ? QString() : QStringLiteral(" \"") + testo + QLatin1Char('"')),
                         scritta(w)});
    }
    if (intero(w))
        return;
    // children() also returns layouts, actions and other objects that are not widgets, so the type
    // is checked before the cast.
    for (const QObject* figlio : w->children()) {
        if (figlio->isWidgetType())
            raccogliIn(static_cast<const QWidget*>(figlio), finestra, ingombri);
    }
}

QString rettangolo(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

QString percorso(const QWidget* w)
{
    QStringList parti;
    for (const QObject* o = w; o; o = o->parent())
        parti.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
    return parti.join(QLatin1Char('/'));
}

QString testoVisibile(QString testo)
{
    // Doubled ampersands are set aside first, or the removal of single ones would take them too:
    // "&Bolle && resi" becomes "Bolle & resi".
    testo.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    testo.remove(QLatin1Char('&'));
    return testo.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

QSize ingombro(const QString& testo, const QFontMetrics& fm)
{
    const QStringList righe = testo.split(QLatin1Char('\n'));
    int larghezza = 0;
    for (const QString& riga : righe)
        larghezza = qMax(larghezza, fm.horizontalAdvance(riga));
    // The last line counts its height without the leading below it: three lines take two line
    // spacings plus one height. An empty text counts as one line of width 0.
    return {larghezza, fm.lineSpacing() * (int(righe.size()) - 1) + fm.height()};
}

QList<Ingombro> raccogli(const QWidget* radice)
{
    QList<Ingombro> ingombri;
    raccogliIn(radice, radice->window(), ingombri);
    return ingombri;
}

QStringList sovrapposti(const QList<Ingombro>& ingombri)
{
    QStringList coppie;
    // Two captions closer than four pixels, or a caption closer than two to
    // a field, read as one.
    auto conMargine = [](const Ingombro& i) {
        // Only the visible part can collide. A drawing wholly hidden becomes empty and meets
        // nothing here; tagliati() reports it.
        const QRect r = i.disegno & i.visibile;
        // Two pixels go on each side: a caption ending at 99 reaches 101, and one starting at 103
        // reaches back to 101, so they meet; starting at 104 they would not.
        return i.scritta && !r.isEmpty() ? r.adjusted(-2, 0, 2, 0) : r;
    };
    for (int i = 0; i < ingombri.size(); ++i) {
        const Ingombro& a = ingombri.at(i);
        const QRect ra = conMargine(a);
        // Starting after i names each pair once and never compares an entry with itself.
        for (int j = i + 1; j < ingombri.size(); ++j) {
            const Ingombro& b = ingombri.at(j);
            const QRect rb = conMargine(b);
            if (a.widget != b.widget && ra.intersects(rb))
                coppie << a.descrizione + QLatin1Char(' ') + rettangolo(ra) + QStringLiteral(" over ") + b.descrizione +
                              QLatin1Char(' ') + rettangolo(rb);
        }
    }
    return coppie;
}

QStringList tagliati(const QList<Ingombro>& ingombri)
{
    QStringList fuori;
    for (const Ingombro& i : ingombri) {
        // An empty visible part contains nothing, so a widget wholly outside its parent is
        // reported too.
        if (!i.visibile.contains(i.disegno))
            fuori << i.descrizione + QLatin1Char(' ') + rettangolo(i.disegno) + QStringLiteral(" shown only in ") +
                         rettangolo(i.visibile);
    }
    return fuori;
}

} // namespace NVIngombri
