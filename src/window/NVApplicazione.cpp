#include "NVApplicazione.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace NVApplicazione {

bool prepara(QApplication& app)
{
    QFont carattere(QString::fromLatin1(famigliaCarattere), puntiCarattere);
    carattere.setStyleHint(QFont::SansSerif);
    QApplication::setFont(carattere);
    // Widgets take the default locale when they are made: date fields and
    // calendars show Italian names on any machine.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    auto* traduzione = new QTranslator(&app);
    if (!traduzione->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduzione;
        return false;
    }
    return QApplication::installTranslator(traduzione);
}

} // namespace NVApplicazione
