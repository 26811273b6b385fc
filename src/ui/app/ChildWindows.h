#pragma once
// The child windows of the main window's workspace as one table: each kind's command, its item
// in the Edit menu, its node in the command tree, its tool button, its factory and the report
// section it fills. The main window builds its menu, tree, tool bar and dispatch from the table,
// so a new window is one row here and its own class.

#include "ReportSections.h"
#include "common/EditorHost.h"

#include <QPointer>
#include <QWidget>
#include <optional>

#include <functional>
#include <span>

namespace kx5n {

enum class ChildKind {
    ChInfo,   // memory channel grid
    InfoEdit, // channel edit
    FreqEdit, // frequency channel
    Batch,    // batch edit
    FmFun,    // FM radio
    ScanFun,  // scan
    VoxFun,   // VOX
    OptFun,   // optional functions
    KeyFun,   // key functions
    InfoMsg,  // radio information
    Count     // not a window: the number of kinds
};
inline constexpr int kChildKinds = int(ChildKind::Count);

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
    QWidget* (*Make)(); // a new, not yet shown window
};

// Every window, in the order of its Edit menu item.
std::span<const TChildWindowRow> ChildWindowRows();
const TChildWindowRow& ChildWindowRow(ChildKind kind);
// The row of the window that number opens, or nullptr when number opens no window.
const TChildWindowRow* ChildWindowRowOf(Command number);

// The window of kind while one exists. A QPointer empties itself when its window is destroyed,
// so the reference is empty exactly while no window of that kind exists.
QPointer<QWidget>& ChildWindow(ChildKind kind);

// The editor of kind, seen through what the main window asks of it; nullptr when none is open
// or it offers nothing.
TChildWindow* ChildInterface(ChildKind kind);

// Makes a new, not yet shown editor widget; the main window puts it into its workspace.
using ChildFactory = std::function<QWidget*()>;
// A kind without a factory opens nothing. Tests install their own; an empty function removes.
void SetChildFactory(ChildKind kind, ChildFactory factory);
const ChildFactory& GetChildFactory(ChildKind kind);

// Installs the factories of the table's rows; the program entry calls it once.
void RegisterChildWindows();

} // namespace kx5n
