/*
 * Builds what the program starts with: settings from SysInfo.Ini, the problems found while reading
 * them, the current language's catalogue, and a new configuration set to the first known model.
 */
#include "ProgramStart.h"

#include "ImageCodec.h"
#include "MacType.h"
#include "TALL.h"

namespace kx5n {

ProgramStart ReadProgramStart(const QString& programDir) {
    ProgramStart start;
    start.Settings.ProgramDir = programDir;
    if (!start.Settings.ProgramDir.endsWith(QLatin1Char('/')))
        start.Settings.ProgramDir += QLatin1Char('/');
    // A settings problem is recorded, and the language is still read.
    if (TFileProblem settings = LoadSysInfo(start.Settings))
        start.Problems.append(settings);
    TFileProblem messages;
    start.Language = LanguageCatalogue::Current(start.Settings, &messages);
    // Without a language name there is no language file to blame: the settings were at fault.
    if (messages && !start.Settings.LanguageName.isEmpty())
        start.Problems.append(messages);
    return start;
}

void StartNewConfiguration(TALL& all, const QDateTime& now) {
    const TMacType* first = KnownModels().Items(0);
    // The default band text is looked up, so 240 here is not the code stored. With applyLimits
    // false, the limits are parsed below instead.
    SelectModelBand(all, first->Code, first->DefaultBand, 240, false);
    const BandLimits limits = ParseBandText(all.BandText);
    all.LowerLimit = limits.Lower;
    all.UpperLimit = limits.Upper;
    NewImage(all, now);
    all.Modified = false;
}

} // namespace kx5n
