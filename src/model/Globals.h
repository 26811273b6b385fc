#pragma once
// The program's global objects, created once in this order and never replaced.

#include "MacType.h"
#include "SysInfo.h"
#include "TALL.h"
#include "TLanguage.h"

namespace kx5n {

extern TMacList gMacList;
extern TALL gAll;
extern TFrqList gFrqList;
extern TLanguage gLanguage;

// The data module's start-up: program folder, bands and models, SysInfo.Ini and the messages.
// programDir is the executable's folder; a trailing '/' is added when missing. Returns the
// files that could not be used (their defaults are in place), for the user to be told.
QList<TFileProblem> InitDataModule(const QString& programDir);

// Makes the first model current with its default band and a fresh image, as the main window
// does when it is first shown; Modified is then false.
void StartNewConfiguration();

} // namespace kx5n
