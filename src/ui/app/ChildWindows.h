#pragma once
// The child windows of the main window's workspace as one table: each kind's command, its item
// in the Edit menu, its node in the command tree, its tool button, its factory and the report
// section it fills. The main window builds its menu, tree, tool bar and dispatch from the table,
// so a new window is one row here and its own class.

#include "ReportSections.h"
#include "common/ChildKind.h"
#include "common/EditorHost.h"
#include "common/UiContext.h"

#include <QWidget>
#include <optional>

#include <span>

namespace kx5n {

// The groups of window items in the Edit menu, in menu order; a separator parts two groups.
enum class EditMenuGroup { Batch, Channels, Settings };

struct TChildWindowRow {
    ChildKind Kind;
    Command Number; // the command that opens or raises the window
    // The Edit menu item: objectName (the language files bind its caption and hint), caption,
    // hint, and the group it stands in.
    const char* MenuItem;
    const char* Caption;
    const char* Hint;
    EditMenuGroup Group;
    // Place among the command tree's nodes, from 1, with the item's hint as text; 0: no node.
    int TreeNode;
    // The tool button's objectName and icon, or nullptr for no button; its hint is the item's.
    const char* ToolButton;
    const char* ToolIcon;
    // Shows the configuration again each time it is brought forward: the channel forms show
    // their channel as the image holds it now.
    bool ShowWhenRaised;
    // The section of the printed report made from what the window shows, if any.
    std::optional<ReportSection> Report;
    QWidget* (*Make)(const TUiContext& context); // a new, not yet shown window
};

// Every window, in the order of its Edit menu item.
std::span<const TChildWindowRow> ChildWindowRows();
const TChildWindowRow& ChildWindowRow(ChildKind kind);
// The row of the window that number opens, or nullptr when number opens no window.
const TChildWindowRow* ChildWindowRowOf(Command number);

} // namespace kx5n
