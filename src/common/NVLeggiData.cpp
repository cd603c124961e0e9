/*
 * Reads a day or a month typed as text and answers with a date, or with an Italian message saying
 * why there is none. The text is cut by dividi into runs of digits and letters; giornoDaParti or
 * meseDaParti decide which run is which, leggiMeseAnno turns two of them into month and year, and
 * nellIntervallo checks the result against the range. The step that fails supplies the message.
 * Reading changes no member: languages and limits are set by the constructor.
 */
#include "NVLeggiData.h"

namespace {

const QLocale italiano(QLocale::Italian);

bool cifra(QChar c)
{
    // Only the ASCII digits count: QChar::isDigit would also take those of other scripts, which
    // dividi refuses.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool separatore(QChar c)
{
    // The apostrophe lets a short year be typed as in "15 mar '26".
    return c.isSpace() || QStringLiteral("/-.,'").contains(c);
}

QString scritta(const QDate& data)
{
    return italiano.toString(data, QStringLiteral("d MMMM yyyy"));
}

// A year of two digits is of this century.
int anno(const QString& cifre)
{
    return cifre.size() == 2 ? 2000 + cifre.toInt() : cifre.toInt();
}

} // namespace

NVLeggiData::NVLeggiData(const QLocale& lingua, const QDate& minimo, const QDate& massimo)
    : lingue({lingua, italiano}), minimo(minimo), massimo(massimo)
{
}

// Runs of digits and runs of letters, in order; false when the text holds
// a character that no date is written with.
bool NVLeggiData::dividi(const QString& testo, QList<Parte>& parti)
{
    bool staccato = true;
    for (const QChar c : testo) {
        if (separatore(c)) {
            staccato = true;
            continue;
        }
        if (!cifra(c) && !c.isLetter())
            return false;
        // A new run starts after a separator or where digits and letters meet, so "15mar2026"
        // gives 15, mar, 2026. staccato starts true and is tested first, so last() is not called
        // on an empty list.
        if (staccato || parti.last().cifre != cifra(c))
            parti.append({QString(), cifra(c)});
        parti.last().testo += c;
        staccato = false;
    }
    return true;
}

int NVLeggiData::numeroMese(const QString& nome) const
{
    QList<int> inizio;
    for (const QLocale& lingua : lingue) {
        for (int m = 1; m <= 12; ++m) {
            for (QLocale::FormatType forma : {QLocale::LongFormat, QLocale::ShortFormat}) {
                for (const QString& mese : {lingua.monthName(m, forma), lingua.standaloneMonthName(m, forma)}) {
                    // Some languages abbreviate with a dot, while dividi has already dropped the
                    // dots from the typed name.
                    const QString pulito = QString(mese).remove(QLatin1Char('.'));
                    // A full match wins at once, whatever beginnings were collected before it, and
                    // those of lingua are tried before the Italian ones.
                    if (pulito.compare(nome, Qt::CaseInsensitive) == 0)
                        return m;
                    // A beginning needs three letters and must fit one month over both languages:
                    // "sett" fits only settembre in Italian, while one that fits two different
                    // months gives 0. Each month is noted once, since several of its forms can
                    // match.
                    if (nome.size() >= 3 && pulito.startsWith(nome, Qt::CaseInsensitive) && !inizio.contains(m))
                        inizio.append(m);
                }
            }
        }
    }
    return inizio.size() == 1 ? inizio.first() : 0;
}

QString NVLeggiData::leggiMeseAnno(const QString& cosa, const Parte& mese, const Parte& anno, Numeri& numeri) const
{
    numeri.mese = mese.cifre ? mese.testo.toInt() : numeroMese(mese.testo);
    if (!mese.cifre && numeri.mese == 0)
        return tr("%1 non esiste: \"%2\" non è un mese.").arg(cosa, mese.testo);
    // The length is tested too, so "003" is refused although its value is 3.
    if (mese.cifre && (mese.testo.size() > 2 || numeri.mese < 1 || numeri.mese > 12))
        return tr("%1 non esiste: i mesi vanno da 1 a 12.").arg(cosa);
    if (!anno.cifre)
        return tr("%1: dopo il mese va scritto l'anno in cifre.").arg(cosa);
    if (anno.testo.size() != 2 && anno.testo.size() != 4)
        return tr("%1: l'anno va scritto con due o con quattro cifre.").arg(cosa);
    // The parameter hides the function of the same name, hence the "::". Here "26" becomes 2026
    // and "99" becomes 2099.
    numeri.anno = ::anno(anno.testo);
    return QString();
}

QString NVLeggiData::nome(const QString& testo, bool soloMese)
{
    return soloMese ? tr("Il mese \"%1\"").arg(testo) : tr("La data \"%1\"").arg(testo);
}

NVLeggiData::Lettura NVLeggiData::giorno(const QString& testo) const
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return {QDate(), tr("Manca la data: scrivila, per esempio 15/03/2026.")};
    QList<Parte> parti;
    if (!dividi(t, parti))
        return {QDate(), tr("\"%1\" non è una data: scrivi giorno, mese e anno, per esempio 15/03/2026.").arg(t)};
    // Eight or six digits in a row: day, month and year without separators.
    if (parti.size() == 1 && parti.first().cifre && (t.size() == 8 || t.size() == 6))
        parti = {{t.left(2), true}, {t.mid(2, 2), true}, {t.mid(4), true}};
    return giornoDaParti(t, parti);
}

NVLeggiData::Lettura NVLeggiData::giornoDaParti(const QString& testo, const QList<Parte>& parti) const
{
    const bool iniziaColGiorno = parti.first().cifre && parti.first().testo.size() <= 2;
    if (parti.size() < 3 && iniziaColGiorno)
        return {QDate(), tr("La data \"%1\" è incompleta: scrivi giorno, mese e anno.").arg(testo)};
    // Year first is taken only with the month in digits: "2026-03-15" passes, "2026 marzo 15" does
    // not.
    const bool iso = parti.size() == 3 && parti[0].cifre && parti[0].testo.size() == 4 && parti[1].cifre &&
                     parti[2].cifre && parti[2].testo.size() <= 2;
    if (parti.size() != 3 || (!iniziaColGiorno && !iso))
        return {QDate(), tr("\"%1\" non è una data: scrivi giorno, mese e anno, per esempio 15/03/2026.").arg(testo)};
    Numeri n{};
    const QString cosa = nome(testo, false);
    const QString errore =
        iso ? leggiMeseAnno(cosa, parti[1], parti[0], n) : leggiMeseAnno(cosa, parti[1], parti[2], n);
    if (!errore.isEmpty())
        return {QDate(), errore};
    n.giorno = (iso ? parti[2] : parti[0]).testo.toInt();
    // QDate has no year 0, so "0000" would give a month of no days. 2000 stands in for the count
    // only; the date built below stays invalid and nellIntervallo refuses it.
    const int giorni = QDate(n.anno > 0 ? n.anno : 2000, n.mese, 1).daysInMonth();
    if (n.giorno < 1 || n.giorno > giorni)
        return {QDate(), tr("%1 non esiste: %2 %3 ha %4 giorni.")
                             .arg(nome(testo, false), italiano.monthName(n.mese), QString::number(n.anno),
                                  QString::number(giorni))};
    return nellIntervallo(testo, QDate(n.anno, n.mese, n.giorno), false);
}

NVLeggiData::Lettura NVLeggiData::mese(const QString& testo) const
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return {QDate(), tr("Manca il mese: scrivilo con l'anno, per esempio marzo 2026 o 03/2026.")};
    QList<Parte> parti;
    if (!dividi(t, parti))
        return {QDate(), tr("\"%1\" non è un mese: scrivi mese e anno, per esempio marzo 2026 o 03/2026.").arg(t)};
    // A whole day names its month.
    if (parti.size() == 3) {
        // The day itself must exist and be in range before its month is taken: "15/03/2026" gives
        // 1 March 2026, "31/04/2026" the error of the day.
        Lettura l = giornoDaParti(t, parti);
        if (l.data.isValid())
            l = nellIntervallo(t, QDate(l.data.year(), l.data.month(), 1), true);
        return l;
    }
    return meseDaParti(t, parti);
}

NVLeggiData::Lettura NVLeggiData::meseDaParti(const QString& testo, const QList<Parte>& parti) const
{
    // A lone month name or a number of one or two digits only lacks its year; other lone parts are
    // no month at all.
    const bool conNome = !parti.first().cifre && numeroMese(parti.first().testo) != 0;
    if (parti.size() == 1 && (conNome || parti.first().testo.size() <= 2))
        return {QDate(), tr("Il mese \"%1\" è incompleto: manca l'anno.").arg(testo)};
    if (parti.size() != 2)
        return {QDate(), tr("\"%1\" non è un mese: scrivi mese e anno, per esempio marzo 2026 o 03/2026.").arg(testo)};
    const bool iso = parti[0].cifre && parti[0].testo.size() == 4 && parti[1].cifre && parti[1].testo.size() <= 2;
    Numeri n{};
    const QString cosa = nome(testo, true);
    const QString errore =
        iso ? leggiMeseAnno(cosa, parti[1], parti[0], n) : leggiMeseAnno(cosa, parti[0], parti[1], n);
    if (!errore.isEmpty())
        return {QDate(), errore};
    return nellIntervallo(testo, QDate(n.anno, n.mese, 1), true);
}

NVLeggiData::Lettura NVLeggiData::nellIntervallo(const QString& testo, const QDate& data, bool soloMese) const
{
    // A month is stored as its first day, which may come before minimo. With a minimum of 14
    // September 1752, "09/1752" becomes 1 September and is still accepted.
    const QDate dal = soloMese ? QDate(minimo.year(), minimo.month(), 1) : minimo;
    if (data.isValid() && data >= dal && data <= massimo)
        return {data, QString()};
    // Both ends are compared with the year of minimo, so a range of several whole years gets the
    // general message below.
    const bool annoIntero = minimo == QDate(minimo.year(), 1, 1) && massimo == QDate(minimo.year(), 12, 31);
    const QString cosa = nome(testo, soloMese);
    if (annoIntero)
        return {
            QDate(),
            tr("%1 è fuori dall'anno del documento: deve essere del %2.").arg(cosa, QString::number(minimo.year()))};
    return {QDate(),
            tr("%1 è fuori dall'intervallo ammesso:\ndal %2 al %3.").arg(cosa, scritta(minimo), scritta(massimo))};
}
