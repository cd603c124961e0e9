/*
 * Asks for the first document number of a year and lets only an acceptable one through. Every
 * change of the field runs aggiornaOk, which enables the button or shows the error, and chiedi
 * prepares the dialog, runs it and converts the text.
 */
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
    etichettaErrore = new QLabel(tr("Scrivi un numero intero da 1 a 50.000.000."), this);
    etichettaErrore->setObjectName(QStringLiteral("etichettaErrore"));
    etichettaErrore->setGeometry(120, 88, 270, 24);
    etichettaErrore->hide();
    connect(pulsante, &QPushButton::clicked, this, &QDialog::accept);
    // Connected before any text is set, so setAnno and setNumero go through the same check as
    // typing.
    connect(editNumero, &QLineEdit::textChanged, this, &NVDialogNumero::aggiornaOk);
    setWindowTitle(tr("Numero documento"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(400, 120);
}

void NVDialogNumero::setAnno(const QString& anno)
{
    // The label shows the text as HTML, so the year is escaped and only the bold tags written here
    // count as markup.
    etichettaAnno->setText(tr("E' il primo documento per l'anno <b>") + anno.toHtmlEscaped() + tr("</b>,"));
    // Replaces what an earlier use left behind; if the text differs, the change also refreshes the
    // button and the error.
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

// An empty field, 0 or anything but a whole number in range cannot be
// confirmed; the field keeps the text and the dialog says what it wants.
void NVDialogNumero::aggiornaOk()
{
    // The same rule chiedi applies at the end, so the button cannot accept a text that chiedi
    // would turn into no number.
    const bool valido = NVNumerazione::primoValido(editNumero->text()).has_value();
    pulsante->setEnabled(valido);
    etichettaErrore->setVisible(!valido);
}

std::optional<qint64> NVDialogNumero::chiedi(const QString& anno)
{
    setAnno(anno);
    if (NVModale::esegui(this) != QDialog::Accepted)
        return std::nullopt;
    return NVNumerazione::primoValido(getNumero());
}
