#pragma once

#include "NVLeggiData.h"

#include <QDate>
#include <QDateEdit>
#include <QString>

// A date field that is typed like a line edit: every key goes into the text
// as typed, a selection is replaced by what is typed over it, and Tab leaves
// the field. What is typed is read by NVLeggiData in the ways an Italian
// writes a date ("15/03/2026", "15 mar 26"...; a month and its year when the
// display format has no day); a text that names a day of the field's range
// becomes the date, written the field's way, when the field is left, on
// Enter, or when the form asks erroreData(). The date changes only then, and
// only to the day the text names. A text that names none stays on screen
// until the field is left; then the field goes back to the date it held.
// Either way erroreData() says why once, and the form refuses to save or
// search with it, so a different date never goes on unseen.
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
    // Arrows and the wheel step the day, the month or the year the cursor
    // is in, once the text has been taken; a refused text is not stepped.
    void stepBy(int passi) override;

signals:
    // Enter was pressed and the date stayed as it was: the text showed it,
    // or was refused. A date that Enter changed is told by dateChanged().
    void invio();

protected:
    QDateTime dateTimeFromText(const QString& testo) const override;
    StepEnabled stepEnabled() const override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    bool focusNextPrevChild(bool avanti) override;

private:
    // A month field when the display format has no day.
    bool soloMese() const;
    NVLeggiData::Lettura leggi(const QString& testo) const;
    bool accettabile(const QString& testo) const;
    QString scritta(const QDate& data) const;
    // The text on screen becomes the date when it names a day of the range,
    // written the field's way; false when it names none.
    bool prendiTesto();
    // 'd', 'M' or 'y': the part of the date the cursor is in.
    QChar parteAlCursore() const;

    // The text dropped on leaving the field, and the date it went back to.
    QString scartato;
    QDate tornata;
};
