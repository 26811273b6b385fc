/*
 * Fills the report by asking contributing windows in turn through AskContributor; a kind with no
 * open window is asked through a window its factory builds, which is destroyed straight after.
 */
#include "ReportSources.h"

#include "ChildWindows.h"
#include "editors/info/TfInfoMsg.h"

#include <QWidget>

#include <memory>

namespace kx5n {

namespace {

// Runs ask on the open window of kind, or on a temporary one when none is open.
template <typename Ask> void AskContributor(ChildKind kind, Ask ask) {
    if (QWidget* open = ChildWindow(kind)) {
        ask(open);
        return;
    }
    const ChildFactory& factory = GetChildFactory(kind);
    if (!factory)
        return;
    // Owned here, so the temporary window is deleted when AskContributor returns and is never
    // shown.
    const std::unique_ptr<QWidget> temporary(factory());
    if (temporary)
        ask(temporary.get());
}

} // namespace

void GatherReport(TReportTables& tables) {
    tables.Rows.clear();
    tables.Titles.clear();
    AskContributor(ChildKind::InfoMsg, [&tables](QWidget* window) {
        if (auto* info = qobject_cast<TfInfoMsg*>(window))
            info->AppendPrintTitle(tables.Titles);
    });
    for (const ChildKind kind :
         {ChildKind::KeyFun, ChildKind::VoxFun, ChildKind::OptFun, ChildKind::ChInfo}) {
        // The cast skips a window that does not implement TChildWindow, so such a window adds no
        // rows.
        AskContributor(kind, [&tables](QWidget* window) {
            if (auto* contributor = dynamic_cast<TChildWindow*>(window))
                contributor->AppendPrintRows(tables.Rows);
        });
    }
}

} // namespace kx5n
