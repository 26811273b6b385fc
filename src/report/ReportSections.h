#pragma once
// The printed report's sections, in the order they print, each made from the configuration and
// the current language alone: the title block from the radio information, then the key, VOX
// and optional-function settings, then the memory channels. Each section names the window whose
// texts it prints (its objectName), so the report says what that window would show.

#include "ChannelRows.h"
#include "ReportRow.h"

#include <QString>

#include <array>
#include <span>

namespace kx5n {

class TALL;
class LanguageCatalogue;
class TFormTexts;

enum class ReportSection {
    Title,
    KeyFunction,
    VoxFunction,
    OptionalFunction,
    MemoryChannels,
};

struct TReportSection {
    ReportSection Id;
    QString Form;    // the window's objectName, its section in the language files
    QString Caption; // the window's caption before a language file translates it
    // Appends the section's title block or rows to tables.
    void (*Append)(const TReportSection& section, TALL& all, const LanguageCatalogue& language,
                   TReportTables& tables);
};

std::span<const TReportSection> ReportSections();

// The report of all: every section's rows, in order. Reads all's image and the language file;
// changes nothing but the decoded channel records, as showing them in the grid would.
TReportTables GatherReport(TALL& all, const LanguageCatalogue& language);

// The channel grid's column captions and list items as texts (the window fChInfo's) give them.
struct TGridTexts {
    std::array<QString, kGridColumns> Captions;
    TColumnLists Lists;
};
TGridTexts GridTexts(const TFormTexts& texts);

} // namespace kx5n
