#pragma once
// The program's global objects, on their way out: each layer is handed these instead.

#include "LanguageCatalogue.h"
#include "MacType.h"
#include "ProgramSettings.h"
#include "ProgramStart.h"
#include "SysInfo.h"
#include "TALL.h"
#include "TLanguage.h"

namespace kx5n {

extern TALL gAll;
extern ProgramSettings gSettings;
extern LanguageCatalogue gCatalogue;
extern TLanguage gLanguage;

// ReadProgramStart into the globals; CurrentChannel becomes 1.
QList<TFileProblem> InitDataModule(const QString& programDir);
// The catalogue and the messages of the language gSettings names.
TFileProblem LoadCurrentLanguage();
// Only the message table of languageName, into gLanguage.
TFileProblem LoadMessages(const QString& languageName);
// StartNewConfiguration on gAll.
void StartNewConfiguration();
// Makes catalogue the global one (gCatalogue and gLanguage), for the code that still reads those
// (the report's texts, the CSV reader's notes, the clone session's messages) while the desktop
// program's windows are handed their own.
void PublishCatalogue(const LanguageCatalogue& catalogue);

} // namespace kx5n
