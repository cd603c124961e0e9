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
    labelMotivo->setGeometry(10, 156, 290, 32);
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

void NVDialogSetup::setMotivo(const QString& testo)
{
    // The full text stays in the tooltip when it needs more than the two
    // lines the dialog has room for.
    const QFontMetrics metrica(labelMotivo->font());
    const QString riga =
        metrica.elidedText(testo, Qt::ElideRight, labelMotivo->width() * 2 - metrica.averageCharWidth() * 4);
    labelMotivo->setText(riga);
    labelMotivo->setToolTip(testo);
}

QString NVDialogSetup::getMotivo() const
{
    return labelMotivo->toolTip();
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
