#include "NVApplicazione.h"

#include "NVPolso.h"
#include "NVTraduzioniQt.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

namespace NVApplicazione {

void italianoDiSistema()
{
    const QByteArray lingua = qgetenv("LC_ALL");
    const bool impostata = qEnvironmentVariableIsSet("LC_ALL");
    qputenv("LC_ALL", "it_IT.UTF-8");
    // Read now, before the application object reads it.
    QLocale::system();
    if (impostata)
        qputenv("LC_ALL", lingua);
    else
        qunsetenv("LC_ALL");
}

bool prepara(QApplication& app)
{
    QFont carattere(QString::fromLatin1(famigliaCarattere), puntiCarattere);
    carattere.setStyleHint(QFont::SansSerif);
    QApplication::setFont(carattere);
    // Widgets take the default locale when they are made: date fields and
    // calendars show Italian names on any machine.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // The application object has set the C library to the machine's
    // language; numbers read from the database keep their point whatever it
    // is (an Italian one would read "15.50" as 15).
    std::setlocale(LC_NUMERIC, "C");
    auto* traduzione = new QTranslator(&app);
    const bool caricata =
        traduzione->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (caricata)
        QApplication::installTranslator(traduzione);
    else
        delete traduzione;
    // Installed last, asked first: it answers only for the texts it has.
    QApplication::installTranslator(new NVTraduzioniQt(&app));
    NVPolso::segui();
    return caricata;
}

} // namespace NVApplicazione
