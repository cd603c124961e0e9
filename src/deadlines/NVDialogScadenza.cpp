/*
 * Builds a fixed-size reminder window with hand-placed widgets and fills it through setters.
 * Amount and due date are assembled as rich text, while description and notes stay plain. All
 * three buttons end in scegli, which stores one choice in three flags and closes the dialog
 * without writing anything to the database. showEvent wipes those flags, so the choice has to be
 * read after the dialog closes and before it is shown again.
 */
#include "NVDialogScadenza.h"

#include "NVTempo.h"

#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>

NVDialogScadenza::NVDialogScadenza(QWidget* parent) : QDialog(parent)
{
    pulsantePagata = creaPulsante("pulsantePagata", "pay", tr("Segna come pagata"), QRect(10, 250, 140, 30));
    pulsanteIgnora = creaPulsante("pulsanteIgnora", "exit", tr("Ignora scadenza"), QRect(160, 250, 140, 30));
    pulsanteIgnoraTutte =
        creaPulsante("pulsanteIgnoraTutte", "exit", tr("Ignora tutte le scadenze"), QRect(310, 250, 150, 30));

    labelSomma = creaEtichetta(QString(), QRect(100, 60, 450, 24));
    labelSomma->setObjectName(QStringLiteral("labelSomma"));
    labelSomma->setTextFormat(Qt::RichText);
    labelData = creaEtichetta(QString(), QRect(100, 90, 450, 24));
    labelData->setObjectName(QStringLiteral("labelData"));
    labelData->setTextFormat(Qt::RichText);
    // The two captions are 450 wide and so lie across the value labels that start at x 100. Both
    // texts show because a QLabel paints no background by default; giving the captions one would
    // hide the values.
    creaEtichetta(tr("Somma scadenza:"), QRect(10, 60, 450, 24));
    creaEtichetta(tr("Scadenza il:"), QRect(10, 90, 450, 24));
    // Database text: shown as it is, never read as markup.
    labelDescrizione = creaEtichetta(QString(), QRect(10, 10, 450, 42));
    labelDescrizione->setObjectName(QStringLiteral("labelDescrizione"));
    labelDescrizione->setTextFormat(Qt::PlainText);
    labelDescrizione->setWordWrap(true);
    creaEtichetta(tr("Note:"), QRect(10, 120, 450, 24));
    editNote = new QTextEdit(this);
    editNote->setObjectName(QStringLiteral("editNote"));
    editNote->setGeometry(10, 140, 450, 100);
    editNote->setReadOnly(true);
    editNote->setAcceptRichText(false);

    connect(pulsantePagata, &QPushButton::clicked, this, &NVDialogScadenza::settaPagato);
    connect(pulsanteIgnora, &QPushButton::clicked, this, &NVDialogScadenza::ignoraUno);
    connect(pulsanteIgnoraTutte, &QPushButton::clicked, this, &NVDialogScadenza::ignoraTutti);

    // This replaces the whole flag set, including the dialog type given by QDialog. Qt hides a
    // visible widget when its flags change, so the call belongs here, before the first showing.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(470, 290);
}

QLabel* NVDialogScadenza::creaEtichetta(const QString& testo, const QRect& posto)
{
    auto* etichetta = new QLabel(testo, this);
    etichetta->setGeometry(posto);
    return etichetta;
}

QPushButton* NVDialogScadenza::creaPulsante(const char* nome, const char* icona, const QString& testo,
                                            const QRect& posto)
{
    // The icon path is relative, so it is resolved against the working directory of the process.
    // The button has the dialog as parent and is deleted with it.
    auto* pulsante = new QPushButton(QIcon(QStringLiteral("pic/%1.png").arg(QLatin1String(icona))), testo, this);
    pulsante->setObjectName(QLatin1String(nome));
    pulsante->setGeometry(posto);
    return pulsante;
}

void NVDialogScadenza::setDescrizione(const QString& testo)
{
    labelDescrizione->setText(testo);
}

void NVDialogScadenza::setSomma(const QString& somma)
{
    // The label reads rich text, so the amount is escaped before it goes between the font tags: a
    // "<" in it becomes "&lt;" and is shown instead of starting a tag.
    labelSomma->setText(QStringLiteral("<font size=+2>") + somma.toHtmlEscaped() + tr(" Euro") +
                        QStringLiteral("</font>"));
}

void NVDialogScadenza::setNote(const QString& testo)
{
    // insertPlainText adds at the cursor and keeps what is there, so without clear() the notes of
    // the deadline shown before would remain.
    editNote->clear();
    editNote->insertPlainText(testo);
}

void NVDialogScadenza::setData(const QString& data)
{
    labelData->setText(testoData(data, NVTempo::oggi()));
}

// The sign of the day count picks the wording. With today 2026-03-10, "2026-03-12" gives 2 and "
// (tra 2 giorni)", "2026-03-10" gives 0 and a red "(scade oggi)", and "2026-03-07" gives -3,
// negated to a red "(scaduta da 3 giorni)". One day either way has its own branch for the singular
// "giorno".
QString NVDialogScadenza::testoData(const QString& data, const QDate& oggi)
{
    const QDate scadenza = QDate::fromString(data, QStringLiteral("yyyy-MM-dd"));
    const qint64 giorni = oggi.daysTo(scadenza);
    const QString rosso = QStringLiteral("<font color=#ff0000>%1</font>");
    QString nota;
    if (giorni > 1)
        nota = tr(" (tra ") + QString::number(giorni) + tr(" giorni)");
    else if (giorni == 1)
        nota = tr(" (tra ") + QStringLiteral("1") + tr(" giorno)");
    else if (giorni == 0)
        nota = rosso.arg(tr("(scade oggi)"));
    else if (giorni == -1)
        nota = rosso.arg(tr("(scaduta da ") + QStringLiteral("1") + tr(" giorno)"));
    else
        nota = rosso.arg(tr("(scaduta da ") + QString::number(-giorni) + tr(" giorni)"));
    // Month names in the shop's language, whatever the system's locale.
    const QString giorno = QLocale(QLocale::Italian).toString(scadenza, QStringLiteral("dd MMMM yyyy"));
    return QStringLiteral("<font size=+2>") + giorno + QLatin1Char(' ') + nota + QStringLiteral("</font>");
}

// Every choice closes through reject(), so the dialog's result code does not tell the buttons
// apart; only the flags do. All three false means the window was closed without a choice.
void NVDialogScadenza::scegli(bool uno, bool tutte, bool paga)
{
    ignora = uno;
    ignoraTutte = tutte;
    pagato = paga;
    reject();
}

void NVDialogScadenza::settaPagato()
{
    scegli(false, false, true);
}

void NVDialogScadenza::ignoraUno()
{
    scegli(true, false, false);
}

void NVDialogScadenza::ignoraTutti()
{
    scegli(false, true, false);
}

void NVDialogScadenza::showEvent(QShowEvent* evento)
{
    // Resetting here and not just at construction lets one dialog object serve several deadlines
    // in turn, without "paid" from one carrying over to the next.
    ignora = false;
    ignoraTutte = false;
    pagato = false;
    QDialog::showEvent(evento);
}
