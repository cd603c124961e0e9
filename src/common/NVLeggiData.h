#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

// Dates as an Italian types them. A day is written day first, then the month
// as a number, a name or the beginning of a name ("mar", "sett"), then the
// year with two digits (20..) or four: "15/03/2026", "15-3-26", "15.03.26",
// "15 mar 2026", "15 marzo 2026", "15-Mar.-2026", "15032026"; the form
// "2026-03-15" is read as well. A month is written the same way without the
// day: "marzo 2026", "mar-26", "03/2026", "3.26", "2026-03". Blanks, "/",
// "-", "." and "," separate the parts. A text that names no day says why:
// no such day in that month, no such month, an incomplete date, a date
// outside the range the field allows, or a text that is no date at all.
class NVLeggiData
{
    Q_DECLARE_TR_FUNCTIONS(NVLeggiData)

public:
    // The day (the first of the month when a month is read), or why there
    // is none: then the date is null and `errore` says it in Italian.
    struct Lettura {
        QDate data;
        QString errore;
    };

    // Month names are those of `lingua` and the Italian ones. Dates outside
    // [minimo, massimo] are refused; a range that is one whole calendar year
    // is the year of a document.
    explicit NVLeggiData(const QLocale& lingua = QLocale(QLocale::Italian), const QDate& minimo = QDate(1752, 9, 14),
                         const QDate& massimo = QDate(9999, 12, 31));

    Lettura giorno(const QString& testo) const;
    Lettura mese(const QString& testo) const;

private:
    struct Parte {
        QString testo;
        bool cifre;
    };
    struct Numeri {
        int giorno;
        int mese;
        int anno;
    };
    static bool dividi(const QString& testo, QList<Parte>& parti);
    // "La data "..."" or "Il mese "..."", as the messages name the text.
    static QString nome(const QString& testo, bool soloMese);
    // The month that a name or the beginning of one says; 0 when none.
    int numeroMese(const QString& nome) const;
    // The month and the year of two parts; an error when they name none.
    QString leggiMeseAnno(const QString& cosa, const Parte& mese, const Parte& anno, Numeri& numeri) const;
    Lettura giornoDaParti(const QString& testo, const QList<Parte>& parti) const;
    Lettura meseDaParti(const QString& testo, const QList<Parte>& parti) const;
    Lettura nellIntervallo(const QString& testo, const QDate& data, bool soloMese) const;

    QList<QLocale> lingue;
    QDate minimo;
    QDate massimo;
};
