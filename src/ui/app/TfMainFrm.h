#pragma once
// The main window: menu, toolbar, command tree, status bar and the workspace of child windows.
// Every command runs through DoCommand; what the document announces reaches every open window.
// It owns the document and the services, and hands them to every window it makes.

#include "ChildWindows.h"
#include "LanguageCatalogue.h"
#include "ProgramSettings.h"
#include "ReportRow.h"
#include "common/EditorHost.h"
#include "common/FileDialogs.h"
#include "common/ToolkitLanguage.h"
#include "common/UiContext.h"
#include "common/UiServices.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>

class QAction;
class QComboBox;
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

class TALL;
class TLanguage;
class TDocument;
struct TConfigChange;

class TfMainFrm : public QMainWindow {
    Q_OBJECT
public:
    // The program's settings and the catalogue of their language, as the program starts with
    // them; services: the doubles of a test, the real message boxes, dialogs and ports when empty.
    TfMainFrm(ProgramSettings settings, const LanguageCatalogue& catalogue,
              TUiServices services = {}, QWidget* parent = nullptr);
    ~TfMainFrm() override;

    // The seam every change runs through, with its undo history.
    TDocument& Document();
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

    // The configuration of the document, the program's settings and the current language's
    // message table.
    TALL& Config() const;
    const TLanguage& Messages() const;
    void RunCommand(Command number);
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
    QLabel* lCom = nullptr;
    QAction* nUndo = nullptr;
    QAction* nRedo = nullptr;
    TDocument* document_ = nullptr;
    QString undoCaption_ = QStringLiteral("&Undo"); // as the language file gives it
    QString redoCaption_ = QStringLiteral("&Redo");
    QComboBox* cbCom = nullptr;
    QTimer* Timer = nullptr;
    QList<QLabel*> MainBar;
    TReportTables report_;
    QAction* nCool = nullptr;
    QAction* nBar = nullptr;
    QAction* T1 = nullptr;
    bool shown_ = false;
};

} // namespace kx5n
