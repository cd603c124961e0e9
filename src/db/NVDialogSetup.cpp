#include "NVDialogSetup.h"

#include "NVImpostazioni.h"
#include "NVNumero.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int lunghezzaMassima = 255;

constexpr int portaMassima = 65535;

// The reason under the fields: two lines of the dialog's first width, more
// when it needs them, within the 800 x 600 of the smallest screen.
constexpr int yMotivo = 156;
constexpr int larghezzaMotivo = 290;
constexpr int altezzaMotivo = 32;
// The dialog's frame is drawn around it: 20 pixels are left for it.
constexpr int larghezzaMassima = 760;
constexpr int altezzaMassima = 600;
// From the reason's end to the dialog's: a gap, the buttons and the margin.
constexpr int spazioPulsanti = 42;
// A run of this many characters with no blank gets an invisible place to
// break after it: a mistyped server address of any length wraps instead of
// being cut at the dialog's edge.
constexpr int parolaMassima = 40;

QString spezzabile(const QString& testo)
{
    QString risultato;
    int parola = 0;
    for (const QChar c : testo) {
        risultato += c;
        parola = c.isSpace() ? 0 : parola + 1;
        if (parola == parolaMassima) {
            risultato += QChar(0x200B);
            parola = 0;
        }
    }
    return risultato;
}

} // namespace

NVDialogSetup::NVDialogSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialogSetup"));
    setWindowTitle(tr("Settaggi programma"));

    labelServerAddr = creaEtichetta(tr("Indirizzo del server"), 10);
    editServerAddr = creaCampo("editServerAddr", 10, 140);
    labelServerPort = creaEtichetta(tr("Porta del server"), 40);
    editServerPort = creaCampo("editServerPort", 40, 60);
    editServerPort->setMaxLength(32767);
    labelUserLog = creaEtichetta(tr("Nome utente del database"), 70);
    editUserLog = creaCampo("editUserLog", 70, 140);
    labelUserPwd = creaEtichetta(tr("Password utente del database"), 100);
    editUserPwd = creaCampo("editUserPwd", 100, 140);
    editUserPwd->setEchoMode(QLineEdit::Password);
    labelDbName = creaEtichetta(tr("Nome database"), 130);
    editDbName = creaCampo("editDbName", 130, 140);
    labelMotivo = new QLabel(this);
    labelMotivo->setObjectName(QStringLiteral("labelMotivo"));
    labelMotivo->setGeometry(10, yMotivo, larghezzaMotivo, altezzaMotivo);
    labelMotivo->setWordWrap(true);
    labelMotivo->setTextFormat(Qt::PlainText);
    labelMotivo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    pulsanteSalva = new QPushButton(QIcon(QStringLiteral("pic/floppy.png")), tr("Salva impostazioni"), this);
    pulsanteSalva->setObjectName(QStringLiteral("pulsanteSalva"));
    pulsanteSalva->setGeometry(10, 190, 120, 30);
    connect(pulsanteSalva, &QPushButton::clicked, this, &QDialog::accept);
    pulsanteEsci = new QPushButton(QIcon(QStringLiteral("pic/exit.png")), tr("Esci dal programma"), this);
    pulsanteEsci->setObjectName(QStringLiteral("pulsanteEsci"));
    pulsanteEsci->setGeometry(135, 190, 120, 30);
    connect(pulsanteEsci, &QPushButton::clicked, this, &QDialog::reject);

    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(310, 230);
}

QLabel* NVDialogSetup::creaEtichetta(const QString& testo, int y)
{
    auto* etichetta = new QLabel(testo, this);
    etichetta->setGeometry(10, y, 150, 24);
    return etichetta;
}

QLineEdit* NVDialogSetup::creaCampo(const char* nome, int y, int larghezza)
{
    auto* campo = new QLineEdit(this);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(160, y, larghezza, 24);
    campo->setMaxLength(lunghezzaMassima);
    return campo;
}

void NVDialogSetup::setServerAddr(const QString& testo)
{
    editServerAddr->setText(testo);
}

void NVDialogSetup::setServerPort(const QString& testo)
{
    editServerPort->setText(testo);
}

void NVDialogSetup::setUserLog(const QString& testo)
{
    editUserLog->setText(testo);
}

void NVDialogSetup::setUserPwd(const QString& testo)
{
    editUserPwd->setText(testo);
}

void NVDialogSetup::setDbName(const QString& testo)
{
    editDbName->setText(testo);
}

QString NVDialogSetup::getServerAddr() const
{
    return editServerAddr->text();
}

QString NVDialogSetup::getServerPort() const
{
    return editServerPort->text();
}

QString NVDialogSetup::getUserLog() const
{
    return editUserLog->text();
}

QString NVDialogSetup::getUserPwd() const
{
    return editUserPwd->text();
}

QString NVDialogSetup::getDbName() const
{
    return editDbName->text();
}

// The whole reason is shown, wrapped under the fields: the dialog grows
// downward for it, and wider when a line would be too tall or a word too
// long, never beyond 800 x 600.
void NVDialogSetup::setMotivo(const QString& testo)
{
    motivo = testo;
    const QString mostrato = spezzabile(testo);
    labelMotivo->setText(mostrato);
    const QFontMetrics metrica(labelMotivo->font());
    const auto ingombro = [&](int larghezza) {
        return metrica.boundingRect(QRect(0, 0, larghezza, altezzaMassima), Qt::TextWordWrap, mostrato);
    };
    int larghezza = larghezzaMotivo;
    QRect testoIntero = ingombro(larghezza);
    while (larghezza < larghezzaMassima &&
           (testoIntero.width() > larghezza || yMotivo + testoIntero.height() + spazioPulsanti > altezzaMassima)) {
        larghezza = qMin(larghezzaMassima, larghezza + 50);
        testoIntero = ingombro(larghezza);
    }
    const int altezza = qMin(qMax(altezzaMotivo, testoIntero.height()), altezzaMassima - yMotivo - spazioPulsanti);
    labelMotivo->setGeometry(10, yMotivo, larghezza, altezza);
    const int yPulsanti = yMotivo + altezza + 2;
    pulsanteSalva->move(10, yPulsanti);
    pulsanteEsci->move(135, yPulsanti);
    setFixedSize(larghezza + 20, yPulsanti + 40);
}

QString NVDialogSetup::getMotivo() const
{
    return motivo;
}

// The port is judged as typed, with the reason it is refused; blanks around
// a good one go, so that the settings file reads it back.
void NVDialogSetup::accept()
{
    const QString porta = NVNumero::rifiuto(tr("Porta del server"), getServerPort(), 0, 1, portaMassima);
    if (!porta.isEmpty()) {
        setMotivo(porta);
        editServerPort->setFocus(Qt::OtherFocusReason);
        editServerPort->selectAll();
        return;
    }
    setServerPort(getServerPort().trimmed());
    NVImpostazioni digitate;
    digitate.serverPort = getServerPort().toLatin1();
    digitate.dbName = getDbName().toLatin1();
    const QString difetto = digitate.difetto();
    if (!difetto.isEmpty()) {
        setMotivo(difetto);
        return;
    }
    QDialog::accept();
}
