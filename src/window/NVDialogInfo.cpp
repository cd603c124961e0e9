/*
 * Lays out a dialog at fixed coordinates and shows one text at a time in a read-only view. The
 * constructor creates a single document, fills it with the licence and attaches it to the view;
 * the three text buttons then refill that same document through one shared loader. The logo
 * picture is not a widget: it is loaded once and drawn by the paint handler straight onto the
 * dialog's background.
 */
#include "NVDialogInfo.h"

#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>

namespace {

const char* const versioneProgramma = "1.0.0";
const char* const versioneDatabase = "1.0";
const char* const sviluppatore = "il team di Norvel!";
const char* const nomeProdotto = "<b>Norvel<font color=#ff0000><i>!</i></font></b>";

} // namespace

NVDialogInfo::NVDialogInfo(QWidget* parent) : QDialog(parent)
{
    const QString titolo = QLatin1String(nomeProdotto) + QStringLiteral("&nbsp;&nbsp;") +
                           QLatin1String(versioneProgramma) + QStringLiteral(" (versione database ") +
                           QLatin1String(versioneDatabase) + QStringLiteral(") Sviluppato sotto GNU da <b>") +
                           QLatin1String(sviluppatore) + QStringLiteral("</b>");
    // The whole assembled line is the translation key, versions included, so changing a version or
    // the name also changes the key. With no match tr returns the text as it is.
    etichettaTitolo = new QLabel(tr(titolo.toUtf8().constData()), this);
    etichettaTitolo->setObjectName(QStringLiteral("etichettaTitolo"));
    etichettaTitolo->setTextFormat(Qt::RichText);
    // The developer's name makes the line longer than the dialog is wide:
    // it wraps onto a second line above the tools caption.
    etichettaTitolo->setWordWrap(true);
    etichettaTitolo->setGeometry(6, 3, 438, 30);
    etichettaStrumenti = new QLabel(tr("<b>Norvel<font color=#ff0000><i>!</i></font></b>&nbsp;è stato creato usando "
                                       "i seguenti strumenti di sviluppo GNU:"),
                                    this);
    etichettaStrumenti->setObjectName(QStringLiteral("etichettaStrumenti"));
    etichettaStrumenti->setTextFormat(Qt::RichText);
    etichettaStrumenti->setGeometry(6, 34, 500, 24);

    vistaTesto = new QTextEdit(this);
    vistaTesto->setObjectName(QStringLiteral("vistaTesto"));
    vistaTesto->setGeometry(10, 130, 430, 240);
    // The document must exist before setLic, which writes into it. The dialog is its parent and
    // stays its owner, since setDocument does not take it over.
    documento = new QTextDocument(QString(), this);
    setLic();
    vistaTesto->setDocument(documento);
    vistaTesto->setReadOnly(true);

    pulsanteLicenza = new QPushButton(tr("Licenza"), this);
    pulsanteLicenza->setObjectName(QStringLiteral("pulsanteLicenza"));
    // The three text buttons are stacked without gaps, each 24 high, at 50, 74 and 98; the last
    // ends at 122, just above the text view at 130.
    pulsanteLicenza->setGeometry(350, 50, 90, 24);
    pulsanteAutore = new QPushButton(tr("Autore"), this);
    pulsanteAutore->setObjectName(QStringLiteral("pulsanteAutore"));
    pulsanteAutore->setGeometry(350, 74, 90, 24);
    pulsanteStoria = new QPushButton(tr("Storia"), this);
    pulsanteStoria->setObjectName(QStringLiteral("pulsanteStoria"));
    pulsanteStoria->setGeometry(350, 98, 90, 24);
    pulsanteChiudi = new QPushButton(QIcon(QStringLiteral("pic/exit.png")), tr("Chiudi"), this);
    pulsanteChiudi->setObjectName(QStringLiteral("pulsanteChiudi"));
    // Centred by hand: 177 plus half of 96 is 225, half of the dialog's width of 450. Changing the
    // width in resize means recomputing this.
    pulsanteChiudi->setGeometry(177, 375, 96, 30);

    // A missing picture leaves the pixmap null, which paintEvent checks before drawing.
    loghi.load(QStringLiteral("pic/loghi.png"));

    connect(pulsanteChiudi, &QPushButton::clicked, this, &QDialog::accept);
    connect(pulsanteLicenza, &QPushButton::clicked, this, &NVDialogInfo::setLic);
    connect(pulsanteAutore, &QPushButton::clicked, this, &NVDialogInfo::setAuth);
    connect(pulsanteStoria, &QPushButton::clicked, this, &NVDialogInfo::setHist);

    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // Without a title of its own the window would take the executable's name.
    setWindowTitle(tr("Informazioni su Norvel!"));
    resize(450, 408);
}

void NVDialogInfo::caricaTesto(const QString& nomeFile)
{
    QFile file(nomeFile);
    QString testo;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream flusso(&file);
        // readLine drops the line ending and one is added back each time, so "a\nb" becomes
        // "a\nb\n" even when the file's last line had none.
        while (!flusso.atEnd())
            testo += flusso.readLine() + QLatin1Char('\n');
    }
    // Stands outside the test on purpose of the result: when the file does not open, the empty
    // string clears the previous text instead of leaving it under the wrong button.
    documento->setPlainText(testo);
}

void NVDialogInfo::setLic()
{
    caricaTesto(QStringLiteral("license.it.txt"));
}

void NVDialogInfo::setAuth()
{
    caricaTesto(QStringLiteral("author.it.txt"));
}

void NVDialogInfo::setHist()
{
    caricaTesto(QStringLiteral("history.it.txt"));
}

void NVDialogInfo::paintEvent(QPaintEvent* evento)
{
    // The base class paints first, so the logo lands on top of whatever it draws.
    QDialog::paintEvent(evento);
    if (loghi.isNull())
        return;
    QPainter pittore(this);
    // The top edge at 60 clears the tools caption, which ends at 34 + 24 = 58. Child widgets are
    // painted over the dialog, so a picture taller than 70 pixels would go under the text view at
    // 130.
    pittore.drawPixmap(10, 60, loghi);
}
