#include "NVOrologio.h"

#include "NVTempo.h"

#include <QFontMetrics>
#include <QLocale>
#include <QTextDocument>
#include <QTimer>
#include <QtMath>
#include <algorithm>

namespace {

// The name of `nomi` that takes most room in `fm`.
QString piuLargo(const QStringList& nomi, const QFontMetrics& fm)
{
    return *std::max_element(nomi.begin(), nomi.end(), [&fm](const QString& a, const QString& b) {
        return fm.horizontalAdvance(a) < fm.horizontalAdvance(b);
    });
}

} // namespace

NVOrologio::NVOrologio(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("orologio"));
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &NVOrologio::mostraOra);
    timer->start(1000);
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignHCenter);
    setMinimumWidth(larghezzaMassima());
    mostraOra();
}

// The longest month's and weekday's names, the widest digit everywhere and
// the wider of the two separators, laid out as the label lays out its text.
int NVOrologio::larghezzaMassima() const
{
    const QLocale italiano(QLocale::Italian);
    const QFontMetrics fm(font());
    QStringList mesi;
    for (int mese = 1; mese <= 12; ++mese)
        mesi << italiano.monthName(mese);
    QStringList giorni;
    for (int giorno = 1; giorno <= 7; ++giorno)
        giorni << italiano.dayName(giorno);
    QStringList cifre;
    for (char cifra = '0'; cifra <= '9'; ++cifra)
        cifre << QString(QLatin1Char(cifra));
    const QString c = piuLargo(cifre, fm);
    const QString separatore = piuLargo({QStringLiteral("."), QStringLiteral(" ")}, fm);
    QTextDocument documento;
    documento.setDefaultFont(font());
    documento.setDocumentMargin(0);
    documento.setHtml(c + c + QLatin1Char(' ') + piuLargo(mesi, fm) + QLatin1Char(' ') + c + c + c + c +
                      QStringLiteral("<br>(") + piuLargo(giorni, fm) + QStringLiteral(") ") + c + c + QLatin1Char(':') +
                      c + c + separatore + c + c);
    return qCeil(documento.idealWidth());
}

QString NVOrologio::testo(const QDateTime& momento)
{
    // The shop's names of months and weekdays, whatever the system's locale.
    QString testo = QLocale(QLocale::Italian).toString(momento, QStringLiteral("dd MMMM yyyy<br>(dddd) hh:mm.ss"));
    if (momento.time().second() % 2 == 0)
        testo[testo.size() - 3] = QLatin1Char(' ');
    return testo;
}

void NVOrologio::mostraOra()
{
    setText(testo(NVTempo::adesso()));
}
