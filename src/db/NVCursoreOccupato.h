#pragma once

// While one lives, the program's windows show the busy cursor: the user sees
// that a statement is running, perhaps waiting for another workstation. Guards
// nest; the cursor is back as it was once the last one ends. Without a GUI
// (no QGuiApplication) it does nothing.
class NVCursoreOccupato
{
public:
    NVCursoreOccupato();
    ~NVCursoreOccupato();
    NVCursoreOccupato(const NVCursoreOccupato&) = delete;
    NVCursoreOccupato& operator=(const NVCursoreOccupato&) = delete;

private:
    bool attivo = false;
};
