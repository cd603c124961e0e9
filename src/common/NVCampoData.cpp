#include "NVCampoData.h"

#include <QKeyEvent>
#include <QLineEdit>

NVCampoData::NVCampoData(const QDate& data, QWidget* parent) : QDateEdit(data, parent)
{
    // A new date, or typing again, makes a text dropped earlier old news.
    connect(this, &QDateEdit::dateChanged, this, [this] { scartato = QString(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { scartato = QString(); });
}

QDate NVCampoData::letta(const QString& testo) const
{
    const QString formato = displayFormat();
    const QDate data = locale().toDate(testo.trimmed(), formato);
    if (data.isValid())
        return data;
    QString breve = formato;
    breve.replace(QStringLiteral("dd"), QStringLiteral("d"));
    if (!breve.contains(QStringLiteral("MMM")))
        breve.replace(QStringLiteral("MM"), QStringLiteral("M"));
    return locale().toDate(testo.trimmed(), breve);
}

bool NVCampoData::ammessa(const QDate& data) const
{
    return data.isValid() && data >= minimumDate() && data <= maximumDate();
}

QString NVCampoData::scritta(const QDate& data) const
{
    return locale().toString(data, displayFormat());
}

QValidator::State NVCampoData::validate(QString& testo, int&) const
{
    const QDate data = letta(testo);
    return ammessa(data) && testo == scritta(data) ? QValidator::Acceptable : QValidator::Intermediate;
}

void NVCampoData::fixup(QString& testo) const
{
    const QDate data = letta(testo);
    if (ammessa(data))
        testo = scritta(data);
}

bool NVCampoData::accettabile(const QString& testo) const
{
    int pos = 0;
    QString copia = testo;
    return validate(copia, pos) == QValidator::Acceptable;
}

void NVCampoData::prendiTesto()
{
    const QString testo = lineEdit()->displayText();
    if (accettabile(testo))
        return;
    const QDate data = letta(testo);
    if (ammessa(data))
        setDate(data);
    else
        scartato = testo;
}

void NVCampoData::focusOutEvent(QFocusEvent* evento)
{
    prendiTesto();
    QDateEdit::focusOutEvent(evento);
}

void NVCampoData::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        prendiTesto();
    QDateEdit::keyPressEvent(evento);
}

void NVCampoData::hideEvent(QHideEvent* evento)
{
    QDateEdit::hideEvent(evento);
    scartato = QString();
}

QString NVCampoData::erroreIntervallo(NVCampoData* dal, NVCampoData* al)
{
    const QString errore = dal->erroreData();
    return errore.isEmpty() ? al->erroreData() : errore;
}

QString NVCampoData::erroreData()
{
    // A day written another way ("3-marzo-2026") is taken as it stands.
    prendiTesto();
    const QString testo = lineEdit()->displayText();
    const bool mostrata = !accettabile(testo);
    const QString errata = mostrata ? testo : scartato;
    const bool errore = mostrata || !scartato.isNull();
    scartato = QString();
    if (!errore)
        return QString();
    const QDate data = letta(errata);
    if (data.isValid())
        return tr("La data \"%1\" è fuori dall'intervallo ammesso,\ndal %2 al %3.\nCorreggi la data.")
            .arg(errata, scritta(minimumDate()), scritta(maximumDate()));
    if (mostrata)
        return tr("La data \"%1\" non esiste o è incompleta.\nCorreggi la data.").arg(errata);
    return tr("La data \"%1\" non esiste o è incompleta:\nil campo è tornato a %2.\nControlla la data.")
        .arg(errata, testo);
}
