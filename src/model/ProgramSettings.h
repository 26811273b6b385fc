#pragma once
// The program's own settings, apart from any radio's configuration: where the program lives,
// which port and language the user chose, the help file and the background picture. SysInfo.Ini
// keeps them between runs (SysInfo.h).

#include "LineSetting.h"

#include <QString>

namespace kx5n {

struct ProgramSettings {
    QString ProgramDir; // with a trailing '/'
    QString PortName;
    LineSetting PortLines; // the modem lines that PortName is used with
    QString LanguageName;  // the language file's name, empty for the built-in English
    int LanguageIndex = 0; // position in the language list; 0 is the built-in English
    QString HelpName;
    int PictureId = 0; // the background picture, from 1
    bool TestOnline = false;
    // The per-user state folder the recovery copy of unsaved changes is kept in (Recovery.h);
    // empty keeps none. Not kept in SysInfo.Ini: the program's start finds it.
    QString StateDir;
};

} // namespace kx5n
