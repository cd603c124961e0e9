#pragma once

class QApplication;

// What the program sets on its application object before the main window is
// built: the interface font its pixel geometry is drawn for, Italian as the
// locale of every date, day and month name and number whatever the system's
// own, and Qt's own Italian texts for the standard buttons and the file,
// print and page dialogs.
namespace NVApplicazione {

// The interface font: Liberation Sans (metric-compatible with Arial, Debian's
// fonts-liberation2) at 8 points.
inline constexpr const char* famigliaCarattere = "Liberation Sans";
inline constexpr int puntiCarattere = 8;

// Before the application object exists: Qt reads the system's language
// once, as the application starts, and its own dialogs (the file chooser's
// dates, for one) show what it read whatever the program's locale. It reads
// Italian; the environment stays as it was for the C library and for the
// programs started from here.
void italianoDiSistema();

// Sets the font and the Italian locale and installs the Italian translation
// of Qt's own texts (qtbase_it from Qt's translations folder), with the
// texts it lacks (NVTraduzioniQt). From then on the heartbeat follows this
// thread's event loop (NVPolso): a window that hangs lets its sessions go.
// False when that translation could not be loaded; the program then runs
// with Qt's English texts, its dates still Italian.
bool prepara(QApplication& app);

} // namespace NVApplicazione
