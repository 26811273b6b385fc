/*
 * Fills and refreshes the shared globals. Start-up reads the settings and the language once. The
 * later loaders replace the catalogue and take gLanguage from it again, so the two stay in step.
 */
#include "Globals.h"

namespace kx5n {

TALL gAll;
ProgramSettings gSettings;
LanguageCatalogue gCatalogue;
TLanguage gLanguage;

QList<TFileProblem> InitDataModule(const QString& programDir) {
    ProgramStart start = ReadProgramStart(programDir);
    gSettings = start.Settings;
    gCatalogue = start.Language;
    gLanguage = gCatalogue.Messages();
    gAll.CurrentChannel = 1;
    gAll.SerialEditable = true;
    return start.Problems;
}

TFileProblem LoadCurrentLanguage() {
    TFileProblem problem;
    gCatalogue = LanguageCatalogue::Current(gSettings, &problem);
    gLanguage = gCatalogue.Messages();
    return problem;
}

TFileProblem LoadMessages(const QString& languageName) {
    // Unlike the other loaders, this leaves gCatalogue as it is, so gLanguage may afterwards hold
    // a different language's messages than the catalogue.
    return ReadMessages(gSettings, languageName, gLanguage);
}

void StartNewConfiguration() {
    StartNewConfiguration(gAll);
}

void PublishCatalogue(const LanguageCatalogue& catalogue) {
    gCatalogue = catalogue;
    gLanguage = gCatalogue.Messages();
}

} // namespace kx5n
