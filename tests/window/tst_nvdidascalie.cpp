#include "FintoModale.h"
#include "NVApplicazione.h"
#include "NVFinestra.h"
#include "NVTestDb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

// Every caption of the program fits its widget with the program's font: the
// test builds the real main window and walks every widget it owns, shown or
// hidden, dialogs included, so that a screen added later is checked as well.
namespace {

// Where a widget is: the object names (or classes) from the window down.
QString percorso(const QWidget* w)
{
    QStringList parti;
    for (const QObject* o = w; o; o = o->parent())
        parti.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
    return parti.join(QLatin1Char('/'));
}

// The text a button shows: "&&" is one ampersand, a single one marks the
// shortcut and is not drawn.
QString testoVisibile(QString testo)
{
    testo.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    testo.remove(QLatin1Char('&'));
    return testo.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Width of the longest line and height of all lines.
QSize ingombro(const QString& testo, const QFontMetrics& fm)
{
    const QStringList righe = testo.split(QLatin1Char('\n'));
    int larghezza = 0;
    for (const QString& riga : righe)
        larghezza = qMax(larghezza, fm.horizontalAdvance(riga));
    return {larghezza, fm.lineSpacing() * (int(righe.size()) - 1) + fm.height()};
}

QString scarto(const QString& testo, QSize serve, QSize spazio)
{
    return QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
        .arg(QString(testo).replace(QLatin1Char('\n'), QLatin1String("\\n")))
        .arg(serve.width())
        .arg(serve.height())
        .arg(spazio.width())
        .arg(spazio.height());
}

bool entra(QSize serve, QSize spazio)
{
    return serve.width() <= spazio.width() && serve.height() <= spazio.height();
}

QString controllaEtichetta(const QLabel* l)
{
    const QString testo = l->text();
    if (testo.isEmpty())
        return {};
    QRect spazio = l->contentsRect();
    const int margine = l->margin();
    spazio.adjust(margine, margine, -margine, -margine);
    if (l->indent() > 0)
        spazio.setWidth(spazio.width() - l->indent());
    QSize serve;
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(testo))) {
        QTextDocument documento;
        documento.setDefaultFont(l->font());
        documento.setDocumentMargin(0);
        documento.setHtml(testo);
        if (l->wordWrap())
            documento.setTextWidth(spazio.width());
        serve = QSize(qCeil(l->wordWrap() ? 0 : documento.idealWidth()), qCeil(documento.size().height()));
    } else if (l->wordWrap()) {
        serve = l->fontMetrics().boundingRect(QRect(0, 0, spazio.width(), 100000), Qt::TextWordWrap, testo).size();
        serve.setWidth(0);
    } else {
        serve = ingombro(testo, l->fontMetrics());
    }
    return entra(serve, spazio.size()) ? QString() : scarto(testo, serve, spazio.size());
}

// Icon and text side by side in the button's contents rectangle.
QString controllaPulsante(const QAbstractButton* b)
{
    const QString testo = testoVisibile(b->text());
    if (testo.isEmpty())
        return {};
    QStyleOptionButton opzione;
    opzione.initFrom(b);
    opzione.text = b->text();
    opzione.icon = b->icon();
    opzione.iconSize = b->iconSize();
    QStyle::SubElement contenuto = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        contenuto = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        contenuto = QStyle::SE_RadioButtonContents;
    const QSize spazio = b->style()->subElementRect(contenuto, &opzione, b).size();
    QSize serve = ingombro(testo, b->fontMetrics());
    if (!b->icon().isNull())
        serve.rwidth() += b->iconSize().width() + 4;
    return entra(serve, spazio) ? QString() : scarto(testo, serve, spazio);
}

// Every tab shows its whole text, and no tab lies beyond the bar.
QString controllaSchede(const QTabBar* t)
{
    QStringList scarti;
    for (int i = 0; i < t->count(); ++i) {
        const QString testo = testoVisibile(t->tabText(i));
        const QRect riquadro = t->tabRect(i);
        const QSize serve = ingombro(testo, t->fontMetrics());
        if (riquadro.width() < serve.width() || riquadro.right() >= t->width())
            scarti << QStringLiteral("tab %1: ").arg(i) + scarto(testo, serve, riquadro.size());
    }
    return scarti.join(QLatin1String("; "));
}

QString controllaGruppo(const QGroupBox* g)
{
    const QString testo = testoVisibile(g->title());
    if (testo.isEmpty())
        return {};
    QStyleOptionGroupBox opzione;
    opzione.initFrom(g);
    opzione.text = g->title();
    opzione.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opzione.subControls |= QStyle::SC_GroupBoxCheckBox;
    // The style sizes the title's rectangle to the text; the text fits when
    // it ends inside the box.
    const QRect etichetta = g->style()->subControlRect(QStyle::CC_GroupBox, &opzione, QStyle::SC_GroupBoxLabel, g);
    const QSize serve = ingombro(testo, g->fontMetrics());
    const QSize spazio(g->width() - etichetta.left(), etichetta.height());
    return entra(serve, spazio) ? QString() : scarto(testo, serve, spazio);
}

QString controlla(const QWidget* w)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return {}; // Qt's own parts of a composite widget
    if (auto* l = qobject_cast<const QLabel*>(w))
        return controllaEtichetta(l);
    if (auto* t = qobject_cast<const QToolButton*>(w)) {
        // A toolbar sizes its buttons itself; others only show an icon.
        Q_UNUSED(t)
        return {};
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return controllaPulsante(b);
    if (auto* t = qobject_cast<const QTabBar*>(w))
        return controllaSchede(t);
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return controllaGruppo(g);
    return {};
}

// A message box lays its label out by itself each time it is shown.
bool inMessaggio(const QWidget* w)
{
    for (const QObject* o = w; o; o = o->parent())
        if (qobject_cast<const QMessageBox*>(o))
            return true;
    return false;
}

} // namespace

class TstNVDidascalie : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyCaptionFits();
};

void TstNVDidascalie::initTestCase()
{
    NVApplicazione::prepara(*qApp);
}

void TstNVDidascalie::everyCaptionFits()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(db.pronto());
    FintoModale modale;
    NVFinestra finestra;
    QVERIFY(finestra.isAvviato());
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    QStringList scarti;
    int controllati = 0;
    for (QWidget* w : finestra.findChildren<QWidget*>()) {
        if (inMessaggio(w))
            continue;
        w->ensurePolished();
        ++controllati;
        const QString scarto = controlla(w);
        if (!scarto.isEmpty())
            scarti << percorso(w) + ": " + scarto;
    }
    for (const QString& s : scarti)
        qWarning().noquote() << "does not fit:" << s;
    QVERIFY(controllati > 100);
    QVERIFY2(scarti.isEmpty(), qPrintable(QString::number(scarti.size()) + " captions do not fit"));
}

QTEST_MAIN(TstNVDidascalie)
#include "tst_nvdidascalie.moc"
