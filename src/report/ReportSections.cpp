/*
 * Gathers the report's tables from the configuration in the chosen language. ReportSections lists
 * the sections in print order, each with its window's texts, a default caption and an append
 * function. GatherReport calls each function in that order on one shared TReportTables, so the
 * rows come out in print order too. The title section fills Titles. The settings sections add one
 * row per setting with a report rank, showing the text that setting's list shows for the stored
 * byte. The channel section adds a heading row, then for each channel in use a number row followed
 * by six rows that join it, so the layout keeps each channel together.
 */
#include "ReportSections.h"

#include "ChannelRows.h"
#include "FormTexts.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "MacType.h"
#include "RadioInfo.h"
#include "SettingsTable.h"
#include "TALL.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kx5n {

namespace {

// Appends the single title block; the captions come from this section's window texts and the
// values from the configuration.
void AppendTitle(const TReportSection& section, TALL& all, const LanguageCatalogue& language,
                 TReportTables& tables) {
    const TFormTexts texts = language.Texts(section.Form);
    const auto caption = [&texts](InfoField field) {
        const TInfoCaption& c = InfoCaptions().at(std::size_t(field));
        return texts.Caption(c.Label, c.Caption);
    };
    TReportTitle title;
    title.Title = ProductName();
    title.AField = caption(InfoModel);
    title.AValue = all.ModelName;
    title.BField = caption(InfoBand);
    title.BValue = all.BandText;
    title.CField = caption(InfoSerial);
    title.CValue = SerialFieldText(all);
    tables.Titles.append(title);
}

// The text a settings window's list shows for the byte's value, as the window loads it.
QString SettingText(const TSettingRow& row, const TFormTexts& texts, int value) {
    // For an ordinary list the byte is an index into the window's items, and a value past the end
    // gives an empty string.
    if (row.Kind != SettingKind::KeyCode) {
        // A byte beyond the list leaves the list without a selection, which shows nothing.
        return texts.Items(row.List, row.Entries, row.Tag).value(value);
    }
    // The key lists show the master list without the function a key may not take; a stored
    // code the visible list lacks shows as its first entry.
    const QStringList codes = texts.Items(row.CodeList, row.Entries);
    // With codes A, B, C, D and left-out index 2, the shown list is A, B, D. A stored 3 finds D at
    // position 2, while a stored 2 (C), or any value past the codes, gives -1 and shows A.
    QStringList shown = codes;
    if (kKeyLeftOutCode < shown.size())
        shown.removeAt(kKeyLeftOutCode);
    const qsizetype position = value < codes.size() ? shown.indexOf(codes.at(value)) : -1;
    return shown.value(std::max<qsizetype>(position, 0));
}

// Prints only this window's settings that have a positive ReportRank, each as one data row in the
// settings group.
void AppendSettings(const TReportSection& section, TALL& all, const LanguageCatalogue& language,
                    TReportTables& tables) {
    const TFormTexts texts = language.Texts(section.Form);
    const QString heading = texts.Title(section.Caption);
    std::vector<const TSettingRow*> printed;
    for (const TSettingRow& row : SettingsTable()) {
        if (row.Form == section.Form && row.ReportRank > 0)
            printed.push_back(&row);
    }
    // Sorts by rank, and a stable sort keeps rows of equal rank in their SettingsTable order.
    std::stable_sort(
        printed.begin(), printed.end(),
        [](const TSettingRow* a, const TSettingRow* b) { return a->ReportRank < b->ReportRank; });
    for (const TSettingRow* row : printed) {
        // Reads the setting's stored byte from the configuration image at At of the row's offset.
        const int value = all.Image[At(row->Offset)];
        tables.Rows.append({kReportGroupSettings, heading, texts.Caption(row->Label, row->Caption),
                            SettingText(*row, texts, value), QString(), QString()});
    }
}

// Adds the channel group. Each channel in use becomes a block of seven rows, 49 mm in the layout,
// which fits within one page's 224.4 mm.
void AppendChannels(const TReportSection& section, TALL& all, const LanguageCatalogue& language,
                    TReportTables& tables) {
    const TFormTexts texts = language.Texts(section.Form);
    const TGridTexts grid = GridTexts(texts);
    const QString heading = language.Messages().Channel + language.Messages().Info;
    // The heading row has no fields; it opens the channel group before any channel.
    tables.Rows.append({kReportGroupChannels, heading, {}, {}, {}, {}});
    // Two columns a line; busy lock, epilogue and the name stay out.
    static constexpr std::pair<int, int> kPairs[] = {{1, 2}, {3, 4},  {5, 6},
                                                     {7, 8}, {9, 10}, {11, -1}};
    // Uses the same clamp and the same in-use test as the channel list, so both show the same
    // channels.
    const int count = std::clamp(all.ChannelCount, 0, kMemoryChannels);
    for (int n = 1; n <= count; ++n) {
        const std::optional<TGridRow> channel = ChannelRow(all, n, grid.Lists);
        if (!channel || channel->at(kColRxFreq).Shown.isEmpty())
            continue;
        const auto caption = [&grid](int column) { return grid.Captions.at(std::size_t(column)); };
        const auto shown = [&channel](int column) {
            return channel->at(std::size_t(column)).Shown;
        };
        // The number row starts a block, since JoinsPrevious is false. It shows the Number
        // column's caption with the channel number appended.
        tables.Rows.append(
            {kReportGroupChannels, heading, caption(kColNumber) + QString::number(n), {}, {}, {}});
        // Grid columns 1 to 11 in pairs; the last pair has no second column, so its B side stays
        // empty.
        for (const auto& [a, b] : kPairs) {
            // The trailing true sets JoinsPrevious, which ties these six rows to the number row
            // for page breaking.
            TReportRow row{kReportGroupChannels, heading, caption(a), shown(a), {}, {}, true};
            if (b >= 0) {
                row.BField = caption(b);
                row.BValue = shown(b);
            }
            tables.Rows.append(row);
        }
    }
}

} // namespace

// Takes every grid column's caption from the window's BColText list, with GridCaptions as the
// default entries. Item lists are filled only for columns that have one. captions must hold at
// least kGridColumns entries, because at() is used.
TGridTexts GridTexts(const TFormTexts& texts) {
    TGridTexts grid;
    const QStringList captions = texts.Items(
        QStringLiteral("BColText"), QStringList(GridCaptions().begin(), GridCaptions().end()));
    for (int c = 0; c < kGridColumns; ++c) {
        const auto at = std::size_t(c);
        grid.Captions.at(at) = captions.at(c);
        if (const TGridList* list = GridList(c))
            grid.Lists.at(at) = texts.Items(list->Name, list->Items, list->Tag);
    }
    return grid;
}

std::span<const TReportSection> ReportSections() {
    // The array is static, so the returned span stays valid after the call. Its order is the order
    // in which the report prints its sections.
    static const TReportSection sections[] = {
        {ReportSection::Title, QStringLiteral("fInfoMsg"), QStringLiteral("Radio Information"),
         AppendTitle},
        {ReportSection::KeyFunction, QStringLiteral("fKeyFun"), QStringLiteral("Key Function"),
         AppendSettings},
        {ReportSection::VoxFunction, QStringLiteral("fVoxFun"), QStringLiteral("Vox Function"),
         AppendSettings},
        {ReportSection::OptionalFunction, QStringLiteral("fOptFun"),
         QStringLiteral("Optional Function"), AppendSettings},
        {ReportSection::MemoryChannels, QStringLiteral("fChInfo"),
         QStringLiteral("Channel Information"), AppendChannels},
    };
    return sections;
}

TReportTables GatherReport(TALL& all, const LanguageCatalogue& language) {
    TReportTables tables;
    // Each section's function receives its own entry, so the functions can read its Form and
    // Caption.
    for (const TReportSection& section : ReportSections())
        section.Append(section, all, language, tables);
    return tables;
}

} // namespace kx5n
