#pragma once
// The contract between the main window and its editors: the command numbers and what the main
// window asks of an editor (TChildWindow). An editor asks nothing of the main window: it changes
// the configuration through the document handed to it (UiContext.h).

#include "ConfigState.h"

#include <QList>

class QAction;

namespace kx5n {

// The number each command's action and tree node carries.
enum class Command : int {
    None = 0, // the tree's root: only the step every command takes first
    New = 1,
    Open = 2,
    Save = 3,
    SaveAs = 4,
    Print = 5,
    PrintPreview = 6,
    Exit = 7,
    BatchEdit = 9,
    FreqChannel = 10,
    MemoryChannel = 11,
    ChannelEdit = 12,
    FmInformation = 13,
    VoxFunction = 14,
    OptionalFunction = 15,
    RadioInformation = 16,
    KeyFunction = 17,
    TestFrequency = 18,
    ScanInformation = 19,
    ReadFromRadio = 20,
    WriteToRadio = 21,
    TestOnline = 22,
    ModelInformation = 30,
    CommunicationPort = 31,
    LanguageSetup = 32,
    TreeView = 40,
    Toolbar = 41,
    StatusBar = 42,
    Cascade = 50,
    TileHorizontally = 51,
    TileVertically = 52,
    ArrangeIcons = 53,
    CloseAllWindows = 54,
    HelpTopics = 60,
    About = 61,
    // The edit history, beside the numbered commands of the menus.
    Undo = 70,
    Redo = 71,
    // The later menu commands: channel CSV, comparing with a file, the read backups.
    ImportCsv = 80,
    ExportCsv = 81,
    CompareWithFile = 82,
    OpenBackup = 83,
    PrintChannelList = 84,
    // The memory channel grid's order commands, run by the grid on its selection.
    InsertChannel = 90,
    DeleteAndMoveUp = 91,
    MoveChannelsUp = 92,
    MoveChannelsDown = 93,
    SortByRxFreq = 94,
    SortByName = 95,
    SortByTone = 96,
};

// What the main window asks of an editor; each overrides what applies to it.
class TChildWindow {
public:
    virtual ~TChildWindow() = default;
    // Ends in-place editing before any command runs (the memory channel grid).
    virtual void FormDeactivate() {}
    // The one way a window is told to show the configuration again: change says what differs
    // (TConfigChange::All() for everything). A window redraws what it shows of those parts and
    // leaves itself alone when change touches nothing it shows.
    virtual void ShowChange(const TConfigChange& change) { (void)change; }
    // The grid's cursor moved to channel (the channel edit window follows it).
    virtual void ChannelSelected(int channel) { (void)channel; }
    // A command of the Edit menu that works on what this window has selected (the grid's
    // channel order commands).
    virtual void RunEditCommand(Command command) { (void)command; }
    // The main window's actions for the channel order commands and their sort menu, as its Edit
    // menu shows them, handed to a new window that offers them too (the grid's context menu).
    virtual void OfferChannelOrderActions(const QList<QAction*>& actions) { (void)actions; }
};

} // namespace kx5n
