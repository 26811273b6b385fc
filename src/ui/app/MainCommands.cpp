// The main window's commands: one table row each, from which its one action is made, and the
// menus and the toolbar that show those actions. The grid's context menu offers the same
// channel order actions (ChannelOrderActions).

#include "MainWindow.h"

#include "AboutDialog.h"

#include "Errors.h"
#include "common/ConfigDocument.h"
#include "common/MessageBox.h"
#include "link/DiagnoseDialog.h"
#include "link/PortDialog.h"
#include "link/ReadRadioDialog.h"
#include "link/TestFrequencyDialog.h"
#include "link/WriteRadioDialog.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <new>
#include <optional>

namespace kx5n {

namespace {

// In a list of commands for a menu or the toolbar: a separator.
constexpr Command kSeparator = Command::None;
// In the toolbar's list: the tool buttons of the window table, in its order.
constexpr Command kWindowButtons = Command(-1);

// The size of the toolbar's button icons, applied in CreateToolBar.
constexpr QSize kToolIconSize(24, 24);

// Maps a row's icon name to a resource path. For example, "new" becomes ":/icons/new.png".
QIcon ToolIcon(const char* name) {
    return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)));
}

} // namespace

// Built once, on the first call, as a function-local static and never changed afterwards.
// MakeAction's lambdas keep references to these rows, and those references stay valid only because
// of this.
const std::vector<MainWindow::CommandRow>& MainWindow::CommandRows() {
    using F = MainWindow;
    // The fixed commands come first, followed by one row for each child window row, in the window
    // table's order.
    static const std::vector<CommandRow> rows = [] {
        std::vector<CommandRow> table{
            {.Number = Command::New,
             .Name = "N1",
             .Caption = "&New",
             .Hint = "New",
             .Keys = "Ctrl+N",
             .Tool = "tbNew",
             .ToolText = "New",
             .Icon = "new",
             .Run = [](F& f) { f.NewFile(); }},
            {.Number = Command::Open,
             .Name = "O1",
             .Caption = "&Open",
             .Hint = "Open",
             .Keys = "Ctrl+O",
             .Tool = "tbOpen",
             .ToolText = "Open",
             .Icon = "open",
             .Run = [](F& f) { f.OpenFile(); }},
            {.Number = Command::Save,
             .Name = "S2",
             .Caption = "&Save",
             .Hint = "Save",
             .Keys = "Ctrl+S",
             .Tool = "tbSave",
             .ToolText = "Save",
             .Icon = "save",
             .Run = [](F& f) { f.SaveFile(); }},
            {.Number = Command::SaveAs,
             .Name = "A1",
             .Caption = "Save &As",
             .Hint = "Save As",
             .Keys = "Ctrl+A",
             .Run = [](F& f) { f.SaveFileAs(); }},
            {.Number = Command::ImportCsv,
             .Name = "nImportCsv",
             .Caption = "&Import CSV...",
             .Hint = "Import channels from a CSV file",
             .Run = [](F& f) { f.ImportCsv(); }},
            {.Number = Command::ExportCsv,
             .Name = "nExportCsv",
             .Caption = "&Export CSV...",
             .Hint = "Export the channels to a CSV file",
             .Run = [](F& f) { f.ExportCsv(); }},
            {.Number = Command::CompareWithFile,
             .Name = "nCompare",
             .Caption = "Co&mpare With File...",
             .Hint = "Compare the configuration with a data file",
             .Run = [](F& f) { f.CompareWithFile(); }},
            {.Number = Command::OpenBackup,
             .Name = "nOpenBackup",
             .Caption = "Open &Backup...",
             .Hint = "Open a configuration saved when it was read from a radio",
             .Run = [](F& f) { f.OpenBackup(); }},
            {.Number = Command::Print,
             .Name = "P2",
             .Caption = "&Print",
             .Hint = "Print",
             .Keys = "Ctrl+P",
             .Tool = "tbPrint",
             .ToolText = "Print",
             .Icon = "print",
             .Run = [](F& f) { f.PrintReport(false); }},
            {.Number = Command::PrintPreview,
             .Name = "V2",
             .Caption = "Print Pre&view",
             .Hint = "Print Preview",
             .Keys = "Ctrl+T",
             .Run = [](F& f) { f.PrintReport(true); }},
            {.Number = Command::PrintChannelList,
             .Name = "nChannelList",
             .Caption = "Print C&hannel List...",
             .Hint = "Preview the channels in use, one line each, to print or save",
             .Run = [](F& f) { f.PrintChannelList(); }},
            {.Number = Command::Exit,
             .Name = "nExit",
             .Caption = "E&xit",
             .Hint = "Exit",
             .Keys = "Ctrl+X",
             .Run = [](F& f) { f.close(); }},

            {.Number = Command::Undo,
             .Name = "nUndo",
             .Caption = "&Undo",
             .Hint = "Undo",
             .Keys = "Ctrl+Z",
             .Enabled = [](const F& f) { return f.document_->CanUndo(); },
             .Run = [](F& f) { f.document_->Undo(); }},
            {.Number = Command::Redo,
             .Name = "nRedo",
             .Caption = "&Redo",
             .Hint = "Redo",
             .Keys = "Ctrl+Y; Ctrl+Shift+Z",
             .Enabled = [](const F& f) { return f.document_->CanRedo(); },
             .Run = [](F& f) { f.document_->Redo(); }},
            {.Number = Command::InsertChannel,
             .Name = "nInsertChannel",
             .Caption = "I&nsert Channel",
             .Hint = "Insert an empty channel; the channels below move one place down",
             .Keys = "Ins",
             .KeysInGrid = true,
             .Run = [](F& f) { f.RunOnGrid(Command::InsertChannel); }},
            {.Number = Command::DeleteAndMoveUp,
             .Name = "nDeleteMoveUp",
             .Caption = "&Delete and Move Up",
             .Hint = "Delete the selected channels; the channels below close the gap",
             .Keys = "Ctrl+Del",
             .KeysInGrid = true,
             .Run = [](F& f) { f.RunOnGrid(Command::DeleteAndMoveUp); }},
            {.Number = Command::MoveChannelsUp,
             .Name = "nMoveUp",
             .Caption = "Move U&p",
             .Hint = "Move the selected channels one place up",
             .Keys = "Ctrl+Up",
             .KeysInGrid = true,
             .Run = [](F& f) { f.RunOnGrid(Command::MoveChannelsUp); }},
            {.Number = Command::MoveChannelsDown,
             .Name = "nMoveDown",
             .Caption = "Move Do&wn",
             .Hint = "Move the selected channels one place down",
             .Keys = "Ctrl+Down",
             .KeysInGrid = true,
             .Run = [](F& f) { f.RunOnGrid(Command::MoveChannelsDown); }},
            {.Number = Command::SortByRxFreq,
             .Name = "nSortRx",
             .Caption = "By &RX Frequency",
             .Hint = "Sort the selected channels, or all, by receive frequency",
             .Run = [](F& f) { f.RunOnGrid(Command::SortByRxFreq); }},
            {.Number = Command::SortByName,
             .Name = "nSortName",
             .Caption = "By &Name",
             .Hint = "Sort the selected channels, or all, by name",
             .Run = [](F& f) { f.RunOnGrid(Command::SortByName); }},
            {.Number = Command::SortByTone,
             .Name = "nSortTone",
             .Caption = "By &Tone",
             .Hint = "Sort the selected channels, or all, by tone",
             .Run = [](F& f) { f.RunOnGrid(Command::SortByTone); }},
            {.Number = Command::TestFrequency,
             .Name = "E10",
             .Caption = "&Test Frequency",
             .Hint = "Test Frequency",
             .Run =
                 [](F& f) {
                     // The dialog lives only inside this lambda. RunModal returns once it is
                     // closed, and anything read from it must be read before the lambda ends.
                     TestFrequencyDialog dialog(f.Context(), &f);
                     f.RunModal(dialog);
                 }},

            {.Number = Command::ReadFromRadio,
             .Name = "R1",
             .Caption = "&Read From Radio",
             .Hint = "Read From Radio",
             .Keys = "Ctrl+R",
             .Tool = "tbRead",
             .ToolText = "Read",
             .Icon = "read",
             .Run =
                 [](F& f) {
                     // A successful read resets the window to the new configuration. On failure
                     // the diagnosis is offered only when the dialog suggests it.
                     ReadRadioDialog dialog(f.Context(), &f);
                     f.RunModal(dialog);
                     if (dialog.Success())
                         f.ResetAfterRead();
                     else if (dialog.DiagnoseSuggested())
                         OfferDiagnose(f.Context(), &f);
                 }},
            {.Number = Command::WriteToRadio,
             .Name = "W2",
             .Caption = "&Write To Radio",
             .Hint = "Write To Radio",
             .Keys = "Ctrl+W",
             .Tool = "tbWrite",
             .ToolText = "Write",
             .Icon = "write",
             .Run =
                 [](F& f) {
                     // Writing does not change the configuration, so success needs no follow-up. A
                     // failure offers the diagnosis only when the dialog suggests it.
                     WriteRadioDialog dialog(f.Context(), &f);
                     f.RunModal(dialog);
                     if (!dialog.Success() && dialog.DiagnoseSuggested())
                         OfferDiagnose(f.Context(), &f);
                 }},
            // Shown in the Program menu only when the settings file asks for it; it does nothing.
            {.Number = Command::TestOnline,
             .Name = "T1",
             .Caption = "&Test Online",
             .Hint = "Test Online",
             .Run = [](F&) {}},

            {.Number = Command::ModelInformation,
             .Name = "N4",
             .Caption = "&Model Information",
             .Hint = "Model Information",
             .Run = [](F& f) { f.ModelInformation(); }},
            {.Number = Command::CommunicationPort,
             .Name = "C2",
             .Caption = "&Communication Port",
             .Hint = "Communication Port",
             .Tool = "tbCom",
             .ToolText = "Com",
             .Icon = "com",
             .Run =
                 [](F& f) {
                     PortDialog dialog(f.Context(), &f);
                     f.RunModal(dialog);
                     // Runs whether the port dialog was accepted or cancelled.
                     f.UpdateStatus();
                 }},
            {.Number = Command::LanguageSetup,
             .Name = "nLanguage",
             .Caption = "Language File Setup",
             .Hint = "Language File Setup",
             .Run = [](F& f) { f.SetLanguage(); }},

            {.Number = Command::TreeView,
             .Name = "T4",
             .Caption = "Tree &View",
             .Hint = "Tree View",
             .Run = [](F& f) { f.ToggleTreePanel(); }},
            {.Number = Command::Toolbar,
             .Name = "nCool",
             .Caption = "&Toolbar",
             .Hint = "Toolbar",
             .Checkable = true,
             .Run = [](F& f) { f.ToggleToolBar(); }},
            {.Number = Command::StatusBar,
             .Name = "nBar",
             .Caption = "&Status bar",
             .Hint = "Status bar",
             .Checkable = true,
             .Run = [](F& f) { f.ToggleStatusBar(); }},

            {.Number = Command::Cascade,
             .Name = "nC",
             .Caption = "&Cascade",
             .Hint = "Cascade",
             .Run = [](F& f) { f.cxMdi->cascadeSubWindows(); }},
            {.Number = Command::TileHorizontally,
             .Name = "nH",
             .Caption = "Tile Windows &Horizontally",
             .Hint = "Tile Windows Horizontally",
             .Run = [](F& f) { f.Tile(Qt::Horizontal); }},
            {.Number = Command::TileVertically,
             .Name = "nV",
             .Caption = "Tile Windows &Vertically",
             .Hint = "Tile Windows Vertically",
             .Run = [](F& f) { f.Tile(Qt::Vertical); }},
            {.Number = Command::ArrangeIcons,
             .Name = "npl",
             .Caption = "&Arrange Icons",
             .Hint = "Arrange Icons",
             .Run = [](F& f) { f.ArrangeIcons(); }},
            {.Number = Command::CloseAllWindows,
             .Name = "nCloseAll",
             .Caption = "Close All &Windows",
             .Hint = "Close All Windows",
             .Run =
                 [](F& f) {
                     // Works on a copy of the list, newest first in reverse creation order, so a
                     // window that leaves the area while closing does not disturb the loop.
                     const QList<QMdiSubWindow*> windows =
                         f.cxMdi->subWindowList(QMdiArea::CreationOrder);
                     for (auto it = windows.crbegin(); it != windows.crend(); ++it)
                         (*it)->close();
                 }},

            {.Number = Command::HelpTopics,
             .Name = "nHelpTopics",
             .Caption = "&Help Topics",
             .Hint = "Help Topics",
             .Tool = "tbHelp",
             .ToolText = "Help",
             .Icon = "help",
             .Run = [](F& f) { f.ShowHelp(); }},
            {.Number = Command::About,
             .Name = "nAbout",
             .Caption = "About...",
             .Hint = "About",
             .Run =
                 [](F& f) {
                     AboutDialog dialog(f.Context(), &f);
                     f.RunModal(dialog);
                 }},
        };
        // The windows' commands come from the window table: each opens or raises its window.
        for (const TChildWindowRow& row : ChildWindowRows()) {
            // The kind is copied into the lambda by value, so Run does not depend on the loop's
            // reference to the window row.
            const ChildKind kind = row.Kind;
            // A window without a tool button gets no ToolText. MakeAction then uses the hint as
            // its tool tip.
            table.push_back({.Number = row.Number,
                             .Name = row.MenuItem,
                             .Caption = row.Caption,
                             .Hint = row.Hint,
                             .Tool = row.ToolButton,
                             .ToolText = row.ToolButton ? row.Hint : nullptr,
                             .Icon = row.ToolIcon,
                             .Run = [kind](F& f) { f.OpenChild(kind); }});
        }
        return table;
    }();
    return rows;
}

// Returns nullptr for a number without an action, such as kSeparator or kWindowButtons. DoCommand
// relies on this.
QAction* MainWindow::Action(Command number) const {
    const auto found = actions_.find(number);
    return found == actions_.end() ? nullptr : found->second;
}

// The hint serves as the status tip, and also as the tool tip unless the row has its own tool
// text.
QAction* MainWindow::MakeAction(const CommandRow& row) {
    const QString hint = QLatin1String(row.Hint);
    auto* action = new QAction(QLatin1String(row.Caption), this);
    action->setObjectName(QLatin1String(row.Name));
    action->setProperty("tag", int(row.Number));
    action->setStatusTip(hint);
    action->setToolTip(row.ToolText ? QLatin1String(row.ToolText) : hint);
    // Several keys are separated by "; ". Redo's "Ctrl+Y; Ctrl+Shift+Z", for example, gives two
    // shortcuts.
    if (row.Keys)
        action->setShortcuts(QKeySequence::listFromString(QLatin1String(row.Keys)));
    // A widget shortcut fires only while a widget that holds the action has focus. This is why the
    // grid adds these actions to itself (see AddChannelOrderCommands).
    if (row.KeysInGrid)
        action->setShortcutContext(Qt::WidgetShortcut);
    // Tool rows show their icon on the button but not in menus, and the button's text is ToolText.
    if (row.Tool) {
        action->setIcon(ToolIcon(row.Icon));
        action->setIconVisibleInMenu(false);
        action->setIconText(QLatin1String(row.ToolText));
    }
    // Checkable rows (Toolbar and Status bar) start checked.
    action->setCheckable(row.Checkable);
    action->setChecked(row.Checkable);
    // The row is captured by reference, which stays valid because CommandRows is never rebuilt.
    // Each trigger runs through RunGuarded, so errors end in a message box and never leave the
    // slot.
    connect(action, &QAction::triggered, this,
            [this, &row] { RunGuarded([this, &row] { row.Run(*this); }); });
    return action;
}

// The actions must exist before the fields and the menus look them up by number.
void MainWindow::CreateActions() {
    for (const CommandRow& row : CommandRows())
        actions_[row.Number] = MakeAction(row);
    nUndo = Action(Command::Undo);
    nRedo = Action(Command::Redo);
    toolbarAction = Action(Command::Toolbar);
    nBar = Action(Command::StatusBar);
    testOnlineAction = Action(Command::TestOnline);
    CreateMenus();
    AddWindowKeys();
}

// With shown false the menu is created but left out of the menu bar, as the Window menu is. The
// order of the shown menus in the bar is the order of these calls.
QMenu* MainWindow::AddMenu(const char* name, const QString& caption, bool shown) {
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(QLatin1String(name));
    if (shown)
        menuBar()->addMenu(menu);
    return menu;
}

// kSeparator (Command::None) becomes a menu separator; any other number adds that command's
// action.
void MainWindow::AddCommands(QMenu* menu, std::initializer_list<Command> commands) {
    for (Command number : commands) {
        if (number == kSeparator)
            menu->addSeparator();
        else
            menu->addAction(Action(number));
    }
}

void MainWindow::CreateMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    using C = Command;
    QMenu* file = AddMenu("nFile", QStringLiteral("&File"));
    AddCommands(file, {C::New, C::Open, C::Save, C::SaveAs, kSeparator, C::ImportCsv, C::ExportCsv,
                       C::CompareWithFile, C::OpenBackup, kSeparator, C::Print, C::PrintPreview,
                       C::PrintChannelList, kSeparator, C::Exit});
    CreateRecentMenu(file);
    CreateEditMenu(AddMenu("nEdit", QStringLiteral("&Edit")));
    // Test Frequency is in no menu, and Test Online only when the settings file asks for it
    // (FormShow): a hidden item of a menu would still be announced by a screen reader.
    AddCommands(AddMenu("nProgram", QStringLiteral("&Program")),
                {C::ReadFromRadio, C::WriteToRadio});
    AddCommands(AddMenu("nSetup", QStringLiteral("&Setup")),
                {C::ModelInformation, C::CommunicationPort, C::LanguageSetup});
    AddCommands(AddMenu("nView", QStringLiteral("&View")), {C::TreeView, C::Toolbar, C::StatusBar});
    AddCommands(
        AddMenu("nWindow", QStringLiteral("&Window"), false),
        {C::Cascade, C::TileHorizontally, C::TileVertically, C::ArrangeIcons, C::CloseAllWindows});
    AddCommands(AddMenu("nHelp", QStringLiteral("&Help")), {C::HelpTopics, C::About});
}

// Walks the window rows and puts a separator before each new group, including the first one after
// Undo and Redo. For example, groups A, A, Batch, B give: Undo, Redo, separator, both A items,
// separator, the Batch item, separator, the channel order commands, separator, the B item.
void MainWindow::CreateEditMenu(QMenu* edit) {
    AddCommands(edit, {Command::Undo, Command::Redo});
    // The windows' items, group after group; the grid's channel order commands follow the
    // batch window's group.
    std::optional<EditMenuGroup> group;
    for (const TChildWindowRow& row : ChildWindowRows()) {
        if (row.Group != group) {
            // The channel order commands are added only when a group follows Batch. If Batch is
            // the last group, they are not added.
            if (group == EditMenuGroup::Batch) {
                edit->addSeparator();
                AddChannelOrderCommands(edit);
            }
            edit->addSeparator();
        }
        group = row.Group;
        edit->addAction(Action(row.Number));
    }
}

void MainWindow::AddChannelOrderCommands(QMenu* edit) {
    // Their keys act in the grid only, once the grid adds the actions to itself; here they are
    // shown, and a widget shortcut on a menu bar's item never fires.
    for (Command number : {Command::InsertChannel, Command::DeleteAndMoveUp,
                           Command::MoveChannelsUp, Command::MoveChannelsDown})
        channelOrder_ << Action(number);
    auto* sort = new QMenu(QStringLiteral("&Sort Channels"), this);
    sort->setObjectName(QStringLiteral("nSort"));
    AddCommands(sort, {Command::SortByRxFreq, Command::SortByName, Command::SortByTone});
    // The submenu travels as its menuAction, so the list can be added wherever plain actions go.
    channelOrder_ << sort->menuAction();
    edit->addActions(channelOrder_);
}

void MainWindow::AddWindowKeys() {
    // The keys of every multiple-document program, in no menu: Ctrl+F4 closes the active child
    // window, Ctrl+Tab and Ctrl+Shift+Tab move to the next and the previous one.
    const auto windowKey = [this](const char* name, const QList<QKeySequence>& keys,
                                  const std::function<void()>& run) {
        // The keys are added to the main window itself, not to a menu, so they work anywhere in
        // the window without a visible item.
        auto* key = new QAction(this);
        key->setObjectName(QLatin1String(name));
        key->setShortcuts(keys);
        connect(key, &QAction::triggered, this, run);
        addAction(key);
    };
    windowKey("nCloseChild", {QKeySequence(QStringLiteral("Ctrl+F4"))},
              [this] { cxMdi->closeActiveSubWindow(); });
    windowKey("nNextChild", {QKeySequence(QStringLiteral("Ctrl+Tab"))},
              [this] { cxMdi->activateNextSubWindow(); });
    // Shift+Tab is often delivered as Backtab, so both sequences are bound to the previous window.
    windowKey("nPreviousChild",
              {QKeySequence(QStringLiteral("Ctrl+Shift+Tab")),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
              [this] { cxMdi->activatePreviousSubWindow(); });
}

// Finds the command's row to give its button the row's Tool name as object name. This needs a row
// whose Tool is set.
void MainWindow::AddToolButton(Command number) {
    QAction* action = Action(number);
    tbar->addAction(action);
    // The button keeps the name the language files give its text and tool tip by.
    const auto row = std::find_if(CommandRows().begin(), CommandRows().end(),
                                  [number](const CommandRow& r) { return r.Number == number; });
    tbar->widgetForAction(action)->setObjectName(QLatin1String(row->Tool));
}

// Builds the toolbar from left to right: New, Open and Save; the window buttons; Print; Com; Read;
// Write; Help, with separators between the groups.
void MainWindow::CreateToolBar() {
    tbar = addToolBar(QStringLiteral("Toolbar"));
    tbar->setObjectName(QStringLiteral("tbar"));
    tbar->setMovable(false);
    tbar->setIconSize(kToolIconSize);
    tbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    using C = Command;
    for (Command number : {C::New, C::Open, C::Save, kSeparator, kWindowButtons, kSeparator,
                           C::Print, kSeparator, C::CommunicationPort, kSeparator, C::ReadFromRadio,
                           kSeparator, C::WriteToRadio, kSeparator, C::HelpTopics}) {
        if (number == kSeparator) {
            tbar->addSeparator();
        } else if (number == kWindowButtons) {
            // kWindowButtons expands to the window rows that have a tool button, in the window
            // table's order.
            for (const TChildWindowRow& row : ChildWindowRows()) {
                if (row.ToolButton)
                    AddToolButton(row.Number);
            }
        } else {
            AddToolButton(number);
        }
    }
}

// Run after translation. Without it, the next change to an action (enabling it, checking it) would
// overwrite the button's translated text and tool tip with the menu's.
void MainWindow::KeepToolTexts() {
    // The translation gave the buttons their own text and tool tip and the actions the menu's;
    // a button takes its action's texts anew whenever the action changes, so the action carries
    // the button's.
    for (QAction* action : tbar->actions()) {
        // Separators and actions without a button widget are skipped.
        if (QWidget* button = tbar->widgetForAction(action); button && !action->isSeparator()) {
            action->setIconText(static_cast<QToolButton*>(button)->text());
            action->setToolTip(button->toolTip());
        }
    }
}

// Only rows with an Enabled test are updated; among the fixed rows these are Undo and Redo. All
// other actions keep their state.
void MainWindow::UpdateEnabled() {
    for (const CommandRow& row : CommandRows()) {
        if (row.Enabled)
            Action(row.Number)->setEnabled(row.Enabled(*this));
    }
}

void MainWindow::RunGuarded(const std::function<void()>& run) {
    // Before every command, the channel grid, if it is open, gets FormDeactivate.
    if (TChildWindow* grid = ChildInterface(ChildKind::ChInfo))
        grid->FormDeactivate();
    try {
        run();
    } catch (const Error& e) {
        ShowErrorBox(services_, e.message());
    } catch (const std::bad_alloc&) {
        // Model functions change the configuration only once they cannot fail: it is intact.
        ShowErrorBox(services_, Messages().OutOfMemory);
    } catch (const std::exception& e) {
        // Other standard exceptions show their what() text, decoded as local 8-bit.
        ShowErrorBox(services_, QString::fromLocal8Bit(e.what()));
    }
}

// With the grid open, the command runs on it. Otherwise the grid is only opened and the command is
// not run, so the user runs it again in the grid.
void MainWindow::RunOnGrid(Command number) {
    if (TChildWindow* grid = ChildInterface(ChildKind::ChInfo))
        grid->RunEditCommand(number);
    else
        OpenChild(ChildKind::ChInfo);
}

// A number without an action runs an empty command through RunGuarded, which still deactivates the
// grid.
void MainWindow::DoCommand(Command number) {
    if (QAction* action = Action(number))
        action->trigger();
    else
        RunGuarded([] {});
}

} // namespace kx5n
