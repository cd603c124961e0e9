#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

// A date field that keeps what the user types as typed: no key is refused
// and no day is moved to fit its month while typing. A text that names no
// day ("31-febbraio-2026") or a day outside the field's range stays on
// screen; when the field is left with it, the field goes back to the date it
// held. Either way erroreData() says so once, and the form refuses to save
// or search with it, so a different date never goes on unseen.
class NVCampoData : public QDateEdit
{
    Q_OBJECT

public:
    NVCampoData(const QDate& data, QWidget* parent);

    // The refusal of what was typed, empty when the field holds it: the text
    // on screen names no day of the range, or such a text was dropped on
    // leaving the field since. Said once.
    QString erroreData();
    // The refusal of the first of a range's two dates that has one (the
    // second is not asked while the first is refused); empty when none.
    static QString erroreIntervallo(NVCampoData* dal, NVCampoData* al);

    QValidator::State validate(QString& testo, int& pos) const override;
    void fixup(QString& testo) const override;

protected:
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    // The day the text names in the display format, a one-digit day or
    // month allowed; null when it names none.
    QDate letta(const QString& testo) const;
    bool ammessa(const QDate& data) const;
    bool accettabile(const QString& testo) const;
    QString scritta(const QDate& data) const;
    // Before the field goes back to its date: a text naming a day of the
    // range is taken, any other is remembered for erroreData().
    void prendiTesto();

    QString scartato;
};
