#include "NVPosizione.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>

namespace {

// What a window system usually adds before the window has been shown and
// the real frame is known.
constexpr int bordoStimato = 4;
constexpr int titoloStimato = 30;

const char* const nomeScorrimento = "scorrimentoPosizione";

// A window not yet shown reports no frame, or one that makes no sense.
bool conosciuta(const QMargins& m)
{
    return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

} // namespace

QRect NVPosizione::centrata(const QSize& cornice, const QRect& riferimento, const QRect& disponibile)
{
    const QRect centro = riferimento.isEmpty() ? disponibile : riferimento;
    QRect r(QPoint(0, 0), cornice);
    r.moveCenter(centro.center());
    r.moveRight(qMin(r.right(), disponibile.right()));
    r.moveBottom(qMin(r.bottom(), disponibile.bottom()));
    r.moveLeft(qMax(r.left(), disponibile.left()));
    r.moveTop(qMax(r.top(), disponibile.top()));
    return r;
}

// A dialog opened from another dialog belongs to that one while it shows,
// else to the window that dialog belongs to, up to the main window.
QWidget* NVPosizione::riferimento(const QDialog* dialogo)
{
    for (QWidget* w = dialogo->parentWidget(); w; w = w->window()->parentWidget())
        if (w->window()->isVisible())
            return w->window();
    QWidget* attiva = QApplication::activeWindow();
    return attiva && attiva != dialogo && attiva->isVisible() ? attiva : nullptr;
}

QMargins NVPosizione::cornice(const QWidget* finestra)
{
    const QRect esterno = finestra->frameGeometry();
    const QRect interno = finestra->geometry();
    return QMargins(interno.left() - esterno.left(), interno.top() - esterno.top(), esterno.right() - interno.right(),
                    esterno.bottom() - interno.bottom());
}

// The dialog's own frame once it has been shown; before, the frame of the
// window it opens over, which the same window system draws.
QMargins NVPosizione::corniceDialogo(const QDialog* dialogo, const QWidget* sopra)
{
    const QMargins propria = cornice(dialogo);
    if (conosciuta(propria))
        return propria;
    const QMargins vicina = sopra ? cornice(sopra) : QMargins();
    if (conosciuta(vicina))
        return vicina;
    return QMargins(bordoStimato, titoloStimato, bordoStimato, bordoStimato);
}

// The screen of the window the dialog belongs to (or its own), and the
// dialog's frame on it; nothing when it has no screen.
std::optional<NVPosizione::Luogo> NVPosizione::luogo(const QDialog* dialogo)
{
    const QWidget* sopra = riferimento(dialogo);
    QScreen* schermo = sopra ? sopra->screen() : dialogo->screen();
    if (!schermo)
        return std::nullopt;
    return Luogo{sopra, schermo->availableGeometry(), corniceDialogo(dialogo, sopra)};
}

QSize NVPosizione::Luogo::spazio() const
{
    return disponibile.size().shrunkBy(bordi);
}

// The dialog, as large as it is, centred on its window inside the screen.
void NVPosizione::Luogo::centra(QDialog* dialogo) const
{
    const QRect esterno =
        centrata(dialogo->size().grownBy(bordi), sopra ? sopra->frameGeometry() : QRect(), disponibile);
    dialogo->move(esterno.topLeft());
}

QSize NVPosizione::spazio(const QDialog* dialogo)
{
    const std::optional<Luogo> l = luogo(dialogo);
    return l ? l->spazio() : QSize();
}

// A message box lays itself out when it is shown, and Qt centres it on its
// window inside the screen the same way.
void NVPosizione::colloca(QDialog* dialogo)
{
    if (qobject_cast<QMessageBox*>(dialogo))
        return;
    const std::optional<Luogo> l = luogo(dialogo);
    if (!l)
        return;
    dialogo->ensurePolished();
    // The size a dialog laid out by Qt takes when first shown.
    if (!dialogo->testAttribute(Qt::WA_Resized))
        dialogo->adjustSize();
    auto* area = dialogo->findChild<QScrollArea*>(QString::fromLatin1(nomeScorrimento), Qt::FindDirectChildrenOnly);
    // A dialog already made to scroll is as large as its page.
    const QSize naturale = area ? area->widget()->size() : dialogo->size();
    const QSize dentro = naturale.boundedTo(l->spazio());
    if (area || dentro != naturale) {
        if (dialogo->layout())
            dialogo->resize(dentro);
        else
            rendiScorrevole(dialogo, dentro);
    }
    l->centra(dialogo);
}

void NVPosizione::ricolloca(QDialog* dialogo)
{
    const std::optional<Luogo> l = luogo(dialogo);
    if (!l)
        return;
    const QSize dentro = dialogo->size().boundedTo(l->spazio());
    if (dentro != dialogo->size())
        dialogo->resize(dentro);
    l->centra(dialogo);
}

// Dialogs drawn with fixed geometry keep it inside the scrolled page.
void NVPosizione::rendiScorrevole(QDialog* dialogo, const QSize& dimensione)
{
    auto* area = dialogo->findChild<QScrollArea*>(QString::fromLatin1(nomeScorrimento), Qt::FindDirectChildrenOnly);
    if (!area) {
        auto* pagina = new QWidget;
        pagina->setObjectName(QStringLiteral("paginaPosizione"));
        pagina->setFixedSize(dialogo->size());
        const QList<QWidget*> figli = dialogo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* figlio : figli) {
            if (figlio->isWindow())
                continue;
            const bool nascosto = figlio->isHidden();
            const QRect posto = figlio->geometry();
            figlio->setParent(pagina);
            figlio->setGeometry(posto);
            figlio->setHidden(nascosto);
        }
        area = new QScrollArea(dialogo);
        area->setObjectName(QString::fromLatin1(nomeScorrimento));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(pagina);
        area->show();
    }
    dialogo->setFixedSize(dimensione);
    area->setGeometry(0, 0, dimensione.width(), dimensione.height());
}
