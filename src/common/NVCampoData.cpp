#include "NVCampoData.h"

#include <QKeyEvent>
#include <QLineEdit>

NVCampoData::NVCampoData(const QDate& data, QWidget* parent) : QDateEdit(data, parent)
{
    // The date changes when the text is taken, never halfway through typing.
    setKeyboardTracking(false);
    // QDateTimeEdit moves the cursor and the selection from one part of the
    // date to the next while the user types, and reads half-typed parts into
    // the date; here the text is edited as a whole.
    disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
    // Typing again makes a text dropped earlier old news.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { scartato = QString(); });
}

bool NVCampoData::soloMese() const
{
    return !displayFormat().contains(QLatin1Char('d'));
}

NVLeggiData::Lettura NVCampoData::leggi(const QString& testo) const
{
    const NVLeggiData lettore(locale(), minimumDate(), maximumDate());
    return soloMese() ? lettore.mese(testo) : lettore.giorno(testo);
}

QString NVCampoData::scritta(const QDate& data) const
{
    return locale().toString(data, displayFormat());
}

QValidator::State NVCampoData::validate(QString& testo, int&) const
{
    const QDate data = leggi(testo).data;
    return data.isValid() && testo == scritta(data) ? QValidator::Acceptable : QValidator::Intermediate;
}

void NVCampoData::fixup(QString& testo) const
{
    const QDate data = leggi(testo).data;
    if (data.isValid())
        testo = scritta(data);
}

// A text that shows the date held keeps it: a month field keeps its day.
QDateTime NVCampoData::dateTimeFromText(const QString& testo) const
{
    const QDate data = leggi(testo).data;
    if (!data.isValid() || scritta(data) == scritta(date()))
        return dateTime();
    return QDateTime(data, time());
}

bool NVCampoData::accettabile(const QString& testo) const
{
    int pos = 0;
    QString copia = testo;
    return validate(copia, pos) == QValidator::Acceptable;
}

bool NVCampoData::prendiTesto()
{
    const QString testo = lineEdit()->displayText();
    if (accettabile(testo) && scritta(date()) == testo)
        return true;
    const QDate data = leggi(testo).data;
    if (!data.isValid())
        return false;
    setDate(scritta(data) == scritta(date()) ? date() : data);
    return true;
}

void NVCampoData::stepBy(int passi)
{
    if (!prendiTesto())
        return;
    const int cursore = lineEdit()->cursorPosition();
    const QChar parte = parteAlCursore();
    if (parte == QLatin1Char('d'))
        setDate(date().addDays(passi));
    else if (parte == QLatin1Char('M'))
        setDate(date().addMonths(passi));
    else
        setDate(date().addYears(passi));
    lineEdit()->setCursorPosition(qMin(cursore, lineEdit()->text().size()));
}

QAbstractSpinBox::StepEnabled NVCampoData::stepEnabled() const
{
    StepEnabled passi = StepNone;
    if (date() < maximumDate())
        passi |= StepUpEnabled;
    if (date() > minimumDate())
        passi |= StepDownEnabled;
    return passi;
}

// The parts of the text are those of the display format, in its order; the
// separators before the cursor count the parts it has passed.
QChar NVCampoData::parteAlCursore() const
{
    QString parti;
    for (const QChar c : displayFormat())
        if (c.isLetter() && !parti.endsWith(c))
            parti += c;
    const QString testo = lineEdit()->displayText();
    const int cursore = lineEdit()->cursorPosition();
    int parte = 0;
    for (int i = 1; i < cursore && i < testo.size(); ++i)
        if (!testo.at(i).isLetterOrNumber() && testo.at(i - 1).isLetterOrNumber())
            ++parte;
    return parti.isEmpty() ? QChar() : parti.at(qMin(parte, int(parti.size()) - 1));
}

void NVCampoData::focusInEvent(QFocusEvent* evento)
{
    // Tab selects the whole text, as in a line edit, not one part of it.
    QAbstractSpinBox::focusInEvent(evento);
}

void NVCampoData::focusOutEvent(QFocusEvent* evento)
{
    const QString testo = lineEdit()->displayText();
    const bool preso = prendiTesto();
    QDateEdit::focusOutEvent(evento); // back to the date held
    if (!preso) {
        scartato = testo;
        tornata = date();
    }
}

bool NVCampoData::focusNextPrevChild(bool avanti)
{
    // Tab goes to the next field, not to the next part of the date.
    return QWidget::focusNextPrevChild(avanti);
}

void NVCampoData::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter) {
        // Keys edit the text as a whole, never one part of the date.
        QAbstractSpinBox::keyPressEvent(evento);
        return;
    }
    const QDate prima = date();
    if (prendiTesto())
        QAbstractSpinBox::keyPressEvent(evento);
    else
        evento->ignore(); // the refused text stays on screen to be corrected
    if (date() == prima)
        emit invio();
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
    // A day written another way ("15/03/2026") is taken as it stands.
    const bool mostrata = !prendiTesto();
    const QString testo = lineEdit()->displayText();
    // A date set since, even with the field's signals blocked, is no news.
    const QString errata = mostrata ? testo : date() == tornata ? scartato : QString();
    scartato = QString();
    if (!mostrata && errata.isNull())
        return QString();
    const QString perche = leggi(errata).errore;
    if (mostrata)
        return tr("%1\nCorreggi la data.").arg(perche);
    return tr("%1\nIl campo è tornato a %2: controlla la data.").arg(perche, testo);
}
