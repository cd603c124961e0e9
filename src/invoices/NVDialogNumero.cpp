#include "NVDialogNumero.h"

#include "NVModale.h"
#include "NVNumerazione.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NVDialogNumero::NVDialogNumero(QWidget* parent) : QDialog(parent)
{
    pulsante = new QPushButton(QIcon(QStringLiteral("pic/ok.png")), tr("Ok"), this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    pulsante->setGeometry(10, 85, 96, 30);
    pulsante->setDefault(true);
    etichettaNumero = new QLabel(tr("Documento numero"), this);
    etichettaNumero->setGeometry(10, 45, 150, 24);
    etichettaAnno = new QLabel(this);
    etichettaAnno->setObjectName(QStringLiteral("etichettaAnno"));
    etichettaAnno->setGeometry(5, 0, 350, 24);
    etichettaDomanda = new QLabel(tr("da che numero si vuole iniziare il conteggio?"), this);
    etichettaDomanda->setGeometry(10, 20, 350, 24);
    editNumero = new QLineEdit(this);
    editNumero->setObjectName(QStringLiteral("editNumero"));
    editNumero->setGeometry(130, 45, 200, 24);
    connect(pulsante, &QPushButton::clicked, this, &QDialog::accept);
    connect(editNumero, &QLineEdit::textChanged, this, &NVDialogNumero::aggiornaOk);
    setWindowTitle(tr("Numero documento"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setGeometry(200, 200, 400, 120);
    setFixedSize(400, 120);
}

void NVDialogNumero::setAnno(const QString& anno)
{
    etichettaAnno->setText(tr("E' il primo documento per l'anno <b>") + anno.toHtmlEscaped() + tr("</b>,"));
    editNumero->setText(QStringLiteral("1"));
    editNumero->setFocus(Qt::OtherFocusReason);
}

QString NVDialogNumero::getNumero() const
{
    return editNumero->text();
}

void NVDialogNumero::setNumero(const QString& numero)
{
    editNumero->setText(numero);
}

// An empty field or 0 cannot be confirmed.
void NVDialogNumero::aggiornaOk()
{
    pulsante->setEnabled(NVNumerazione::primoValido(editNumero->text()).has_value());
}

std::optional<qint64> NVDialogNumero::chiedi(const QString& anno)
{
    setAnno(anno);
    if (NVModale::esegui(this) != QDialog::Accepted)
        return std::nullopt;
    return NVNumerazione::primoValido(getNumero());
}
