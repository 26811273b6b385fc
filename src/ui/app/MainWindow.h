#pragma once
// The main window: menu, toolbar, command tree, status bar and the workspace of child windows.
// Each command is one action, made from the command table (MainCommands.cpp) and shared by the
// menus, the toolbar, the grid's context menu and the tree; what the document announces reaches
// every open window. It owns the document and the services, and hands them to every window it
// makes.

#include "ChildWindows.h"
#include "LanguageCatalogue.h"
#include "ProgramSettings.h"
#include "RecentFiles.h"
#include "ReportRow.h"
#include "UserSettings.h"
#include "common/EditorHost.h"
#include "common/FileDialogs.h"
#include "common/ToolkitLanguage.h"
#include "common/UiContext.h"
#include "common/UiServices.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QDragEnterEvent;
class QDropEvent;
class QUrl;

namespace kx5n {

class TALL;
class TLanguage;
class ConfigDocument;
class RecoveryKeeper;
struct TConfigChange;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The program's settings and the catalogue of their language, as the program starts with
    // them; services: the doubles of a test, the real message boxes, dialogs and ports when empty.
    MainWindow(ProgramSettings settings, const LanguageCatalogue& catalogue,
               TUiServices services = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The seam every change runs through, with its undo history.
    ConfigDocument& Document();
    // What the windows are handed; a test changes a service's slot through Services().
    TUiServices& Services() { return services_; }
    TUiContext Context();
    // The toolkit's own texts in languageName (ToolkitLanguage::Apply).
    bool ApplyToolkitLanguage(const QString& languageName);
    // The language's texts from now on (a test's choice; the Language dialog makes its own).
    void SetCatalogue(const LanguageCatalogue& catalogue);
    // The window of kind while one is open, else nullptr.
    QWidget* ChildWindow(ChildKind kind) const;
    void DoCommand(Command number);
    // The channel order commands' actions and their sort menu, as the Edit menu shows them: the
    // grid's context menu offers these same actions.
    QList<QAction*> ChannelOrderActions() const { return channelOrder_; }
    void UpdateStatus();
    void BuildTree();
    void CloseAllChildren();
    void ResetAfterRead();
    void ShowHelp();

    void NewFile();
    void OpenFile();
    // Open with the open dialog starting in dir (Open Backup starts in the backup folder).
    void OpenFileIn(const QString& dir, FileListing listing = FileListing::Usual);
    // Reads the data file at path into the document, without asking about unsaved changes (the
    // caller has): true when it was opened; otherwise the user has been told why and the
    // document keeps its configuration.
    bool OpenDataFile(const QString& path);
    // At start-up, once the window shows: offers the unsaved changes that programs no longer
    // running kept (the newest first, until one is recovered), and says which copies were
    // damaged and set aside (RecoveryCommands.cpp).
    void OfferRecovery();
    // True when the configuration was written to a file.
    bool SaveFile();
    // Asks for a new name and writes the file under it; true when written. Only a written file
    // gives the document its name.
    bool SaveFileAs();
    // Offers to save unsaved changes. True when the caller may go on and replace or drop them:
    // nothing was modified, the user answered No, or the save succeeded.
    bool QuerySave();

    // The caption the window should carry: ProductName, VersionText and the file in brackets.
    QString CaptionText() const;
    // The tables of the last report printed or previewed.
    const TReportTables& ReportTables() const { return report_; }

    // The window's size and place as the user left them, before it is first shown: false when
    // none was stored (or it could not be used), and the caller places the window itself.
    bool RestoreWindowGeometry();
    // Opens the file chosen from File > Open Recent (RecentCommands.cpp).
    void OpenRecent(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window (DropCommands.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A row of the command table: everything one command's action is made from.
    struct CommandRow {
        Command Number;
        const char* Name; // objectName: the language files bind its caption and hint
        const char* Caption;
        const char* Hint; // the status tip, and the tool tip unless the toolbar has its own
        const char* Keys = nullptr; // portable text; several are parted by "; "
        // The keys act only in the grid that offers the command, not in the rest of the window.
        bool KeysInGrid = false;
        bool Checkable = false; // starts checked
        // The tool button's language-file name, its text (also its tool tip) and icon, or none.
        const char* Tool = nullptr;
        const char* ToolText = nullptr;
        const char* Icon = nullptr;
        bool (*Enabled)(const MainWindow&) = nullptr; // nullptr: always enabled
        std::function<void(MainWindow&)> Run;
    };
    static const std::vector<CommandRow>& CommandRows();
    QAction* Action(Command number) const;
    void CreateActions();
    QAction* MakeAction(const CommandRow& row);
    void CreateMenus();
    QMenu* AddMenu(const char* name, const QString& caption, bool shown = true);
    void AddCommands(QMenu* menu, std::initializer_list<Command> commands);
    void CreateEditMenu(QMenu* edit);
    void AddChannelOrderCommands(QMenu* edit);
    void AddWindowKeys();
    void AddToolButton(Command number);
    void CreateToolBar();
    void CreateTree();
    void CreateStatusBar();
    // After a translation: the tool buttons' texts and tool tips, which the language files give
    // apart from the menu's, stay theirs.
    void KeepToolTexts();
    void UpdateEnabled();
    // The step every command takes first (in-place editing ends), then run; a command that fails
    // unexpectedly ends with an error box and the program goes on.
    void RunGuarded(const std::function<void()>& run);
    // The grid's channel order commands work on its selection: without a grid, the grid opens
    // for one to be made.
    void RunOnGrid(Command number);

    void ToggleTreePanel();
    void ToggleToolBar();
    void ToggleStatusBar();
    void TreeHideClick();
    void cxTreeDblClick(QTreeWidgetItem* node);
    void RefreshClock();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();

    // The configuration of the document, the program's settings and the current language's
    // message table.
    TALL& Config() const;
    const TLanguage& Messages() const;
    // Hands a change the document announced to every open window; a whole new configuration
    // closes them all and opens the grid on it.
    void ShowChange(const TConfigChange& change);
    void ShowSelectedChannel(int channel);
    void UpdateUndoCaptions();
    void Translate();
    void OpenChild(ChildKind kind);
    // The editor of kind, seen through what the main window asks of it; nullptr when none is
    // open or it offers nothing.
    TChildWindow* ChildInterface(ChildKind kind) const;
    int RunModal(QDialog& dialog);
    void SetLanguage();
    void LanguageChanged();
    void CheckStoredPort();
    void PrintReport(bool preview);
    // The channel list in the print preview, with its PDF export.
    void PrintChannelList();
    // The folder of the configuration's file; empty for a configuration without one.
    QString FileFolder() const;
    void Tile(Qt::Orientation orientation);
    void ArrangeIcons();
    QString MenuHint(const char* name) const;
    bool WriteFileOrReport(const QString& path);
    // Starts a blank configuration for the current model and band, as New does after its
    // question: a fresh image, no file, the editors reopened and a fresh history.
    void ReplaceWithBlank();
    void ModelInformation();
    // Channel CSV (CsvCommands.cpp), comparing and the read backups (SafetyCommands.cpp).
    void ImportCsv();
    void ExportCsv();
    void CompareWithFile();
    void OpenBackup();
    // Import CSV after its file dialog, or for a dropped file.
    void ImportCsvFile(const QString& path);
    // File > Open Recent (RecentCommands.cpp): path enters the list as the newest; the menu
    // shows the list; the list is kept in the user's settings.
    void AddRecent(const QString& path);
    void CreateRecentMenu(QMenu* file);
    void ShowRecentFiles();
    void ClearRecentFiles();
    // The layout of the window and its children, stored at close and restored at start
    // (WindowLayout.cpp): the tree's visibility and the child windows; false when none was
    // stored.
    void StoreWindowLayout();
    bool RestoreWorkspace();
    // What a drop asks for, run once the drop has ended (DropCommands.cpp).
    void OpenDropped(const QList<QUrl>& urls, bool text);

    ProgramSettings settings_;
    // Replaced whole when the user chooses another language; the windows hold a reference.
    LanguageCatalogue catalogue_;
    TUiServices services_;
    ToolkitLanguage toolkit_;
    // The open window of each kind: a QPointer empties itself when its window is destroyed.
    std::array<QPointer<QWidget>, kChildKinds> children_;
    QMdiArea* cxMdi = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* TreePanel = nullptr;
    QTreeWidget* cxTree = nullptr;
    QToolBar* tbar = nullptr;
    QAction* nUndo = nullptr;
    QAction* nRedo = nullptr;
    ConfigDocument* document_ = nullptr;
    RecoveryKeeper* recovery_ = nullptr; // the copy of unsaved changes, in settings_.StateDir
    QString undoCaption_ = QStringLiteral("&Undo"); // as the language file gives it
    QString redoCaption_ = QStringLiteral("&Redo");
    QTimer* Timer = nullptr;
    QList<QLabel*> MainBar;
    TReportTables report_;
    QAction* toolbarAction = nullptr;
    QAction* nBar = nullptr;
    QAction* testOnlineAction = nullptr;
    std::map<Command, QAction*> actions_;
    QList<QAction*> channelOrder_; // the Edit menu's order commands and sort menu, in order
    bool shown_ = false;
    UserSettings user_;
    RecentFiles recent_;
    QMenu* recentMenu_ = nullptr;
};

} // namespace kx5n
