#pragma once
// The main window: menu, toolbar, command tree, status bar and the workspace of child windows.
// Every command runs through DoCommand; what the document announces reaches every open window.

#include "ChildWindows.h"
#include "ReportRow.h"
#include "common/EditorHost.h"
#include "common/FileDialogs.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>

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

namespace kx5n {

class TDocument;
struct TConfigChange;

class TfMainFrm : public QMainWindow, public TEditorHost {
    Q_OBJECT
public:
    explicit TfMainFrm(QWidget* parent = nullptr);
    ~TfMainFrm() override;

    // Path of the current data file; empty when the configuration has no file.
    QString FileName;

    TDocument& Document() override;
    void DoCommand(Command number) override;
    void UpdateStatus();
    void BuildTree();
    void CloseAllChildren();
    void ResetAfterRead();
    void ShowHelp();

    void NewFile();
    void OpenFile();
    // Open with the open dialog starting in dir (Open Backup starts in the backup folder).
    void OpenFileIn(const QString& dir, FileListing listing = FileListing::Usual);
    // True when the configuration was written to a file.
    bool SaveFile();
    // Offers to save unsaved changes. True when the caller may go on and replace or drop them:
    // nothing was modified, the user answered No, or the save succeeded.
    bool QuerySave();

    // The caption the window should carry: ProductName, VersionText and the file in brackets.
    QString CaptionText() const;
    // The tables of the last report printed or previewed.
    const TReportTables& ReportTables() const { return report_; }

    // Tests replace how modal dialogs run (the default is exec()); the function receives the
    // dialog, returns its result code, and the command then reads the dialog's outcome.
    using DialogRunner = std::function<int(QDialog& dialog)>;
    static void SetDialogRunner(DialogRunner runner);
    // Tests replace the serial port probe used at start-up. An empty function restores it.
    using PortProbe = std::function<QStringList()>;
    static void SetPortProbe(PortProbe probe);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateTree();
    void CreateStatusBar();
    // menu: the menu that shows the item, or none for a command that runs only through DoCommand.
    QAction* AddCommand(QMenu* menu, const char* name, const QString& caption, Command number,
                        const QString& hint, const QKeySequence& shortcut = {});
    void AddChannelOrderCommands(QMenu* edit);
    QAction* AddToolButton(const char* name, const QString& hint, Command number, const char* icon);

    void ButtonClick(QAction* item);
    void TButtonClick(QAction* button);
    void ExitClicked();
    void ToggleTreePanel();
    void ToggleToolBar();
    void ToggleStatusBar();
    void TreeHideClick();
    void cxTreeDblClick(QTreeWidgetItem* node);
    void TimerTimer();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();

    void RunCommand(Command number);
    // Hands a change the document announced to every open window; a whole new configuration
    // closes them all and opens the grid on it.
    void ShowChange(const TConfigChange& change);
    void ShowSelectedChannel(int channel);
    void UpdateUndoCaptions();
    void Translate();
    void OpenChild(ChildKind kind);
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
    bool WriteFileOrReport();
    // Starts a blank configuration for the current model and band, as New does after its
    // question: a fresh image, no file, the editors reopened and a fresh history.
    void ReplaceWithBlank();
    void ModelInformation();
    // Channel CSV (CsvCommands.cpp), comparing and the read backups (SafetyCommands.cpp).
    void ImportCsv();
    void ExportCsv();
    void CompareWithFile();
    void OpenBackup();

    QMdiArea* cxMdi = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* TreePanel = nullptr;
    QTreeWidget* cxTree = nullptr;
    QToolBar* tbar = nullptr;
    QAction* nUndo = nullptr;
    QAction* nRedo = nullptr;
    TDocument* document_ = nullptr;
    QString undoCaption_ = QStringLiteral("&Undo"); // as the language file gives it
    QString redoCaption_ = QStringLiteral("&Redo");
    QTimer* Timer = nullptr;
    QList<QLabel*> MainBar;
    TReportTables report_;
    QAction* nCool = nullptr;
    QAction* nBar = nullptr;
    QAction* T1 = nullptr;
    bool shown_ = false;
};

} // namespace kx5n
