#pragma once

#include "NVCartella.h"

#include <QString>

class QProgressDialog;

// What a work on a folder (NVInDisparte) hears of a busy window: its
// "Annulla", and, while a write has waited for the folder longer than the
// bound, the text `nonRisponde` in place of the window's own (%1 the folder,
// %2 the bound in seconds), the window's own given back once the folder
// answers. The window stays whole on its screen, down to 800x600, however
// long the folder's name: the name is shortened in the middle. The backup and a printout into a folder each say it in
// their own words. With the seams a test gives.
class NVAttesaCartella
{
public:
    static NVCartella::Sorveglianza sorveglianza(QProgressDialog& attesa, const QString& nonRisponde,
                                                 const NVCartella::Varco& varco,
                                                 const NVCartella::Scrittore& scrittore);

private:
    static QString testo(const QProgressDialog& attesa, const QString& nonRisponde, const QString& cartella);
};
