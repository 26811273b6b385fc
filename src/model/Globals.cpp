#include "Globals.h"

#include "ImageCodec.h"
#include "SysInfo.h"

namespace kx5n {

// Defined in one translation unit so that they are constructed in this order.
TMacList gMacList;
TALL gAll;
TFrqList gFrqList;
TLanguage gLanguage;

QList<TFileProblem> InitDataModule(const QString& programDir) {
    gAll.ProgramDir = programDir;
    if (!gAll.ProgramDir.endsWith(QLatin1Char('/'))) {
        gAll.ProgramDir += QLatin1Char('/');
    }
    gAll.TestOnline = false;
    gAll.CurrentChannel = 1;
    gFrqList.Clear();
    gMacList.Clear();
    RegisterBands();
    RegisterModels();
    QList<TFileProblem> problems;
    if (TFileProblem settings = LoadSysInfo())
        problems.append(settings);
    // Without a language name there is no language file to blame: the settings were at fault.
    const TFileProblem messages = LoadMessages(gAll.LanguageName);
    if (messages && !gAll.LanguageName.isEmpty())
        problems.append(messages);
    return problems;
}

void StartNewConfiguration() {
    const TMacType* first = gMacList.Items(0);
    SelectModelBand(first->Code, first->DefaultBand, 240, false);
    const BandLimits limits = ParseBandText(gAll.BandText);
    gAll.LowerLimit = limits.Lower;
    gAll.UpperLimit = limits.Upper;
    NewImage();
    gAll.Modified = false;
}

} // namespace kx5n
