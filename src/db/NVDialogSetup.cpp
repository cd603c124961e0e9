#include "NVDialogSetup.h"

#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

constexpr int lunghezzaMassima = 255;

// Ports 0 to 65536. Unlike QIntValidator it refuses, while typing, a number
// with as many digits as the top but above it, and digits only: no locale's
// thousands separator, which the settings file could not read back.
class ValidatorePorta : public QIntValidator
{
public:
    explicit ValidatorePorta(QObject* parent) : QIntValidator(0, 65536, parent)
    {
        QLocale cifre = QLocale::c();
        cifre.setNumberOptions(QLocale::RejectGroupSeparator);
        setLocale(cifre);
    }

    State validate(QString& testo, int& pos) const override
    {
        const State stato = QIntValidator::validate(testo, pos);
        if (stato == Intermediate && !testo.isEmpty() && testo.toLongLong() > top())
            return Invalid;
        return stato;
    }
};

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
    editServerPort->setValidator(new ValidatorePorta(editServerPort));
    labelUserLog = creaEtichetta(tr("Nome utente del database"), 70);
    editUserLog = creaCampo("editUserLog", 70, 140);
    labelUserPwd = creaEtichetta(tr("Password utente del database"), 100);
    editUserPwd = creaCampo("editUserPwd", 100, 140);
    editUserPwd->setEchoMode(QLineEdit::Password);
    labelDbName = creaEtichetta(tr("Nome database"), 130);
    editDbName = creaCampo("editDbName", 130, 140);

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
    setGeometry(200, 200, 310, 230);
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
