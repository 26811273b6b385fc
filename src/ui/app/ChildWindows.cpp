/*
 * Holds the one table of workspace windows and three lookups over it. Each row ties a ChildKind to
 * its command, Edit menu item, tree node, tool button, report section and a factory. A
 * compile-time check proves each kind from 0 to kChildKinds-1 has exactly one row. That proof lets
 * ChildWindowRow use its search result without testing it. ChildWindowRowOf searches by command
 * instead and returns nullptr when no row matches.
 */
#include "ChildWindows.h"

#include "editors/channels/BatchEditWindow.h"
#include "editors/channels/ChannelFormWindow.h"
#include "editors/channels/ChannelGridWindow.h"
#include "editors/channels/FrequencyChannelWindow.h"
#include "editors/info/RadioInfoWindow.h"
#include "editors/settings/FmRadioWindow.h"
#include "editors/settings/KeyFunctionWindow.h"
#include "editors/settings/OptionalFunctionWindow.h"
#include "editors/settings/ScanWindow.h"
#include "editors/settings/VoxFunctionWindow.h"

#include <algorithm>
#include <iterator>

namespace kx5n {

namespace {

// Each instantiation is a plain function pointer of the type TChildWindowRow::Make wants, so the
// table needs no captures and stays constexpr.
template <typename Window> QWidget* Make(const TUiContext& context) {
    return new Window(context);
}

using G = EditMenuGroup;
using R = ReportSection;

// Rows of one group stand together here (Batch, then three Channels, then six Settings), so
// separators between groups fall in the right places. TreeNode values follow their own order, not
// row order: InfoMsg is node 1 and KeyFun node 8. Batch and InfoEdit have 0, so neither gets a
// node.
constexpr TChildWindowRow kRows[] = {
    // kind, command, menu item, caption, hint, group, tree node, tool button, icon,
    // shown when raised, report section, factory
    {ChildKind::Batch, Command::BatchEdit, "nBatch", "&Batch Edit", "Batch Edit", G::Batch, 0,
     nullptr, nullptr, false, std::nullopt, Make<BatchEditWindow>},
    {ChildKind::FreqEdit, Command::FreqChannel, "nFreq", "Fr&eq. Channel", "Freq. Information",
     G::Channels, 2, nullptr, nullptr, true, std::nullopt, Make<FrequencyChannelWindow>},
    {ChildKind::ChInfo, Command::MemoryChannel, "nChInfo", "Memory C&hannel", "Channel Information",
     G::Channels, 3, nullptr, nullptr, false, R::MemoryChannels, Make<ChannelGridWindow>},
    {ChildKind::InfoEdit, Command::ChannelEdit, "nChEdit", "&Channel Edit", "Channel Edit",
     G::Channels, 0, "ToolButton3", "chedit", true, std::nullopt, Make<ChannelFormWindow>},
    {ChildKind::FmFun, Command::FmInformation, "nFm", "&Fm Information", "Fm Information",
     G::Settings, 4, nullptr, nullptr, false, std::nullopt, Make<FmRadioWindow>},
    {ChildKind::VoxFun, Command::VoxFunction, "nVox", "&Vox Function", "Vox Function", G::Settings,
     5, nullptr, nullptr, false, R::VoxFunction, Make<VoxFunctionWindow>},
    {ChildKind::OptFun, Command::OptionalFunction, "nOpt", "&Optional Function",
     "Optional Function", G::Settings, 7, nullptr, nullptr, false, R::OptionalFunction,
     Make<OptionalFunctionWindow>},
    {ChildKind::InfoMsg, Command::RadioInformation, "nInfo", "Radio &Information",
     "Radio Information", G::Settings, 1, nullptr, nullptr, false, R::Title, Make<RadioInfoWindow>},
    {ChildKind::KeyFun, Command::KeyFunction, "nKey", "&Key Function", "Key Function", G::Settings,
     8, nullptr, nullptr, false, R::KeyFunction, Make<KeyFunctionWindow>},
    {ChildKind::ScanFun, Command::ScanInformation, "nScan", "Scan Information", "Scan Information",
     G::Settings, 6, nullptr, nullptr, false, std::nullopt, Make<ScanWindow>},
};

// Every kind has exactly one row, so that a kind added without its row fails to build.
constexpr bool EveryKindOnce() {
    // A count equal to kChildKinds, together with the loop's demand that each kind appear once,
    // also rules out a row whose Kind lies outside 0 to kChildKinds-1.
    if (std::size(kRows) != std::size_t(kChildKinds))
        return false;
    for (int k = 0; k < kChildKinds; ++k) {
        if (std::count_if(std::begin(kRows), std::end(kRows), [k](const TChildWindowRow& row) {
                return row.Kind == ChildKind(k);
            }) != 1)
            return false;
    }
    return true;
}
// Checked while compiling, so a broken table stops the build rather than letting ChildWindowRow
// read past the end.
static_assert(EveryKindOnce(), "each ChildKind needs exactly one row in kRows");

} // namespace

std::span<const TChildWindowRow> ChildWindowRows() {
    return kRows;
}

// There is no end check: for any kind from 0 to kChildKinds-1 the static_assert guarantees the
// search finds a row.
const TChildWindowRow& ChildWindowRow(ChildKind kind) {
    return *std::find_if(std::begin(kRows), std::end(kRows),
                         [kind](const TChildWindowRow& row) { return row.Kind == kind; });
}

// Command values are not checked for uniqueness; if two rows shared one, the first in menu order
// would win.
const TChildWindowRow* ChildWindowRowOf(Command number) {
    const auto* row =
        std::find_if(std::begin(kRows), std::end(kRows),
                     [number](const TChildWindowRow& r) { return r.Number == number; });
    return row == std::end(kRows) ? nullptr : row;
}

} // namespace kx5n
