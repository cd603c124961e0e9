#include "NVApplicazione.h"
#include "NVFinestra.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

namespace {

// Silent unless asked (QT_LOGGING_RULES="norvel.avvio.info=true"): the line
// a script that starts the program waits for.
Q_LOGGING_CATEGORY(avvio, "norvel.avvio", QtWarningMsg)

} // namespace

int main(int argc, char** argv)
{
    NVApplicazione::italianoDiSistema();
    QApplication app(argc, argv);
    NVApplicazione::prepara(app);
    NVFinestra finestra;
    // The start-up check may decide that the program ends before the window
    // is ever shown: leaving the settings dialog, or a database too new.
    if (!finestra.isAvviato())
        return 0;
    finestra.show();
    // At the loop's first turn the window is up and waits for the user, when
    // no box has come up over it.
    QTimer::singleShot(0, &finestra, [] {
        if (!QApplication::activeModalWidget())
            qCInfo(avvio, "Norvel: finestra principale pronta");
    });
    return app.exec();
}
