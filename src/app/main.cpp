#include "NVApplicazione.h"
#include "NVFinestra.h"

#include <QApplication>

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
    return app.exec();
}
