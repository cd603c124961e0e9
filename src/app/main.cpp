#include "NVFinestra.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Every screen is placed by pixel geometry sized for a compact 8-point
    // interface font; the desktop's usual larger default would clip labels.
    QFont carattere = QApplication::font();
    carattere.setPointSize(8);
    QApplication::setFont(carattere);
    NVFinestra finestra;
    // The start-up check may decide that the program ends before the window
    // is ever shown: leaving the settings dialog, or a database too new.
    if (!finestra.isAvviato())
        return 0;
    finestra.show();
    return app.exec();
}
