#include "TfMainFrm.h"

#include "TfFrmAbout.h"
#include "TfSetLanguage.h"

#include "Clock.h"
#include "DataFile.h"
#include "Errors.h"
#include "Globals.h" // PublishCatalogue
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "PortProbe.h"
#include "ProgramStart.h"
#include "SysInfo.h"
#include "common/ActiveWindowKeeper.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/ScreenReader.h"
#include "common/TDocument.h"
#include "common/ToolkitLanguage.h"
#include "common/TranslateForm.h"
#include "common/UiServices.h"
#include "common/WindowFit.h"
#include "editors/info/TfModel.h"
#include "link/TfReadRadio.h"
#include "link/TfSetPort.h"
#include "link/TfTestFrequency.h"
#include "link/TfWriteRadio.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QRegularExpression>
#include <QSize>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace kx5n {

namespace {

// The program's own help window, when no web browser shows the manual.
constexpr QSize kHelpViewerSize(820, 640);
constexpr const char* kHelpViewerName = "fHelp";

// The windows with a node in the command tree, in the tree's order.
std::vector<const TChildWindowRow*> TreeRows() {
    std::vector<const TChildWindowRow*> rows;
    for (const TChildWindowRow& row : ChildWindowRows()) {
        if (row.TreeNode > 0)
            rows.push_back(&row);
    }
    std::sort(rows.begin(), rows.end(), [](const TChildWindowRow* a, const TChildWindowRow* b) {
        return a->TreeNode < b->TreeNode;
    });
    return rows;
}

const QString kUndoCaption = QStringLiteral("&Undo");
const QString kRedoCaption = QStringLiteral("&Redo");
constexpr int kStatusWidths[] = {50, 80, 120, 120, 120, 180, 100};
constexpr int kPortPanel = 3;
constexpr int kPortPanelMost = 320; // the port panel grows to show a device path up to this width
constexpr int kTreeWidth = 185;

// A panel of the status bar: its own width while there is room. A text given whole (SetWhole)
// longer than the panel shrinks with a narrow screen down to a third of the panel, shortened in
// the middle, where a device path differs least, and shown whole as its tool tip; a text set as
// it is (a date, a time, a model) is never shortened, since a part of it would say nothing.
class StatusPanel : public QLabel {
public:
    StatusPanel(int width, int most) : width_(width), most_(most) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setMaximumWidth(most);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override {
        const int height = QLabel::sizeHint().height();
        if (whole_.isNull())
            return {qBound(width_, TextWidth(text()), maximumWidth()), height};
        return {qBound(width_, TextWidth(whole_), most_), height};
    }
    QSize minimumSizeHint() const override {
        const int height = QLabel::minimumSizeHint().height();
        if (whole_.isNull())
            return {qMin(TextWidth(text()), maximumWidth()), height};
        // A short text ("Port: COM1") is never shortened; a long one down to a third.
        return {qMax(width_ / 3, qMin(TextWidth(whole_), width_)), height};
    }
    void SetWhole(const QString& text) {
        whole_ = text;
        updateGeometry();
        Elide();
    }
    // A text set as it is widens a panel that is too narrow for it, as it would be in a larger
    // font or another language.
    void SetText(const QString& text) {
        setText(text);
        if (TextWidth(text) > maximumWidth())
            setMaximumWidth(TextWidth(text));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Elide();
    }

private:
    int TextWidth(const QString& text) const {
        return fontMetrics().horizontalAdvance(text) + 2 * frameWidth() + 2 * margin() + 4;
    }
    void Elide() {
        if (whole_.isNull()) // a panel whose text is set as it is
            return;
        const int room = contentsRect().width() - 2 * margin() - 2;
        const QString shown = fontMetrics().elidedText(whole_, Qt::ElideMiddle, qMax(room, 0));
        setText(shown);
        setToolTip(shown == whole_ ? QString() : whole_);
    }
    int width_;
    int most_;
    QString whole_;
};

StatusPanel* Panel(const QList<QLabel*>& bar, int index) {
    return static_cast<StatusPanel*>(bar.at(index));
}

QIcon Icon(const char* name) {
    return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)));
}

} // namespace

TfMainFrm::TfMainFrm(ProgramSettings settings, const LanguageCatalogue& catalogue,
                     TUiServices services, QWidget* parent)
    : QMainWindow(parent), settings_(std::move(settings)), catalogue_(catalogue),
      services_(std::move(services)) {
    PublishCatalogue(catalogue_);
    document_ = new TDocument(services_, catalogue_, this);
    connect(document_, &TDocument::Changed, this, &TfMainFrm::ShowChange);
    connect(document_, &TDocument::ChannelSelected, this, &TfMainFrm::ShowSelectedChannel);
    connect(document_, &TDocument::HistoryChanged, this, &TfMainFrm::UpdateUndoCaptions);
    setObjectName(QStringLiteral("fMainFrm"));
    setWindowIcon(Icon("kx5n"));
    new ActiveWindowKeeper(this);
    // The toolbar and status bar are shown and hidden through the View menu, whose check marks
    // must follow them; the toolkit's own toggle menu would bypass it.
    setContextMenuPolicy(Qt::PreventContextMenu);

    // Hidden helpers: the translatable port prefix of the status bar and the list that holds
    // the ports found at start-up.
    lCom = new QLabel(QStringLiteral("Port: "), NeverShown(this));
    lCom->setObjectName(QStringLiteral("lCom"));
    cbCom = new QComboBox(NeverShown(this));
    cbCom->setObjectName(QStringLiteral("cbCom"));
    cbCom->setProperty("tag", kTagNoTranslate);

    CreateActions();
    CreateToolBar();
    CreateTree();
    CreateStatusBar();
    UpdateUndoCaptions();

    cxMdi = new QMdiArea;
    cxMdi->setObjectName(QStringLiteral("cxMdi"));
    const QPixmap background(QStringLiteral(":/PIC.png"));
    if (!background.isNull())
        cxMdi->setBackground(QBrush(background));
    cxMdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cxMdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(TreePanel);
    splitter->addWidget(cxMdi);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setCollapsible(1, false);
    splitter->setSizes({kTreeWidth, 1000});
    setCentralWidget(splitter);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TfMainFrm::TimerTimer);
    Timer->start();

    setWindowTitle(CaptionText());
    resize(1000, 700);
}

TfMainFrm::~TfMainFrm() {
    // The children go first, so that no editor outlives the window it reports to.
    CloseAllChildren();
}

TDocument& TfMainFrm::Document() {
    return *document_;
}

TALL& TfMainFrm::Config() const {
    return document_->Config();
}

const TLanguage& TfMainFrm::Messages() const {
    return catalogue_.Messages();
}

TUiContext TfMainFrm::Context() {
    return {*document_, settings_, catalogue_, services_};
}

bool TfMainFrm::ApplyToolkitLanguage(const QString& languageName) {
    return toolkit_.Apply(settings_, languageName);
}

void TfMainFrm::SetCatalogue(const LanguageCatalogue& catalogue) {
    catalogue_ = catalogue;
    PublishCatalogue(catalogue_);
}

QWidget* TfMainFrm::ChildWindow(ChildKind kind) const {
    return children_.at(std::size_t(kind));
}

TChildWindow* TfMainFrm::ChildInterface(ChildKind kind) const {
    return dynamic_cast<TChildWindow*>(ChildWindow(kind));
}

QAction* TfMainFrm::AddCommand(QMenu* menu, const char* name, const QString& caption,
                               Command number, const QString& hint, const QKeySequence& shortcut) {
    auto* item = new QAction(caption, this);
    item->setObjectName(QLatin1String(name));
    item->setProperty("tag", int(number));
    item->setToolTip(hint);
    item->setStatusTip(hint);
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    if (menu)
        menu->addAction(item);
    return item;
}

void TfMainFrm::CreateActions() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    auto addMenu = [this, bar](const char* name, const QString& caption, bool shown = true) {
        auto* menu = new QMenu(caption, this);
        menu->setObjectName(QLatin1String(name));
        if (shown)
            bar->addMenu(menu);
        return menu;
    };

    QMenu* file = addMenu("nFile", QStringLiteral("&File"));
    AddCommand(file, "N1", QStringLiteral("&New"), Command::New, QStringLiteral("New"),
               QKeySequence(QStringLiteral("Ctrl+N")));
    AddCommand(file, "O1", QStringLiteral("&Open"), Command::Open, QStringLiteral("Open"),
               QKeySequence(QStringLiteral("Ctrl+O")));
    AddCommand(file, "S2", QStringLiteral("&Save"), Command::Save, QStringLiteral("Save"),
               QKeySequence(QStringLiteral("Ctrl+S")));
    AddCommand(file, "A1", QStringLiteral("Save &As"), Command::SaveAs, QStringLiteral("Save As"),
               QKeySequence(QStringLiteral("Ctrl+A")));
    file->addSeparator();
    AddCommand(file, "nImportCsv", QStringLiteral("&Import CSV..."), Command::ImportCsv,
               QStringLiteral("Import channels from a CSV file"));
    AddCommand(file, "nExportCsv", QStringLiteral("&Export CSV..."), Command::ExportCsv,
               QStringLiteral("Export the channels to a CSV file"));
    AddCommand(file, "nCompare", QStringLiteral("Co&mpare With File..."), Command::CompareWithFile,
               QStringLiteral("Compare the configuration with a data file"));
    AddCommand(file, "nOpenBackup", QStringLiteral("Open &Backup..."), Command::OpenBackup,
               QStringLiteral("Open a configuration saved when it was read from a radio"));
    file->addSeparator();
    AddCommand(file, "P2", QStringLiteral("&Print"), Command::Print, QStringLiteral("Print"),
               QKeySequence(QStringLiteral("Ctrl+P")));
    AddCommand(file, "V2", QStringLiteral("Print Pre&view"), Command::PrintPreview,
               QStringLiteral("Print Preview"), QKeySequence(QStringLiteral("Ctrl+T")));
    AddCommand(file, "nChannelList", QStringLiteral("Print C&hannel List..."),
               Command::PrintChannelList,
               QStringLiteral("Preview the channels in use, one line each, to print or save"));
    file->addSeparator();
    AddCommand(file, "nExit", QStringLiteral("E&xit"), Command::Exit, QStringLiteral("Exit"),
               QKeySequence(QStringLiteral("Ctrl+X")));

    QMenu* edit = addMenu("nEdit", QStringLiteral("&Edit"));
    nUndo = AddCommand(edit, "nUndo", kUndoCaption, Command::Undo, QStringLiteral("Undo"),
                       QKeySequence(QStringLiteral("Ctrl+Z")));
    nRedo = AddCommand(edit, "nRedo", kRedoCaption, Command::Redo, QStringLiteral("Redo"));
    nRedo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    // The windows' items, group after group; the grid's channel order commands follow the
    // batch window's group.
    std::optional<EditMenuGroup> group;
    for (const TChildWindowRow& row : ChildWindowRows()) {
        if (row.Group != group) {
            if (group == EditMenuGroup::Batch) {
                edit->addSeparator();
                AddChannelOrderCommands(edit);
            }
            edit->addSeparator();
        }
        group = row.Group;
        AddCommand(edit, row.MenuItem, QLatin1String(row.Caption), row.Number,
                   QLatin1String(row.Hint));
    }
    // Commands that no menu shows run through DoCommand only: a hidden item of a menu would
    // still be announced by a screen reader.
    AddCommand(nullptr, "E10", QStringLiteral("&Test Frequency"), Command::TestFrequency,
               QStringLiteral("Test Frequency"));

    QMenu* program = addMenu("nProgram", QStringLiteral("&Program"));
    AddCommand(program, "R1", QStringLiteral("&Read From Radio"), Command::ReadFromRadio,
               QStringLiteral("Read From Radio"), QKeySequence(QStringLiteral("Ctrl+R")));
    AddCommand(program, "W2", QStringLiteral("&Write To Radio"), Command::WriteToRadio,
               QStringLiteral("Write To Radio"), QKeySequence(QStringLiteral("Ctrl+W")));
    // In the menu only when the settings file asks for it (FormShow).
    T1 = AddCommand(nullptr, "T1", QStringLiteral("&Test Online"), Command::TestOnline,
                    QStringLiteral("Test Online"));

    QMenu* setup = addMenu("nSetup", QStringLiteral("&Setup"));
    AddCommand(setup, "N4", QStringLiteral("&Model Information"), Command::ModelInformation,
               QStringLiteral("Model Information"));
    AddCommand(setup, "C2", QStringLiteral("&Communication Port"), Command::CommunicationPort,
               QStringLiteral("Communication Port"));
    AddCommand(setup, "nLanguage", QStringLiteral("Language File Setup"), Command::LanguageSetup,
               QStringLiteral("Language File Setup"));

    QMenu* view = addMenu("nView", QStringLiteral("&View"));
    AddCommand(view, "T4", QStringLiteral("Tree &View"), Command::TreeView,
               QStringLiteral("Tree View"));
    nCool = AddCommand(view, "nCool", QStringLiteral("&Toolbar"), Command::Toolbar,
                       QStringLiteral("Toolbar"));
    nCool->setCheckable(true);
    nCool->setChecked(true);
    nBar = AddCommand(view, "nBar", QStringLiteral("&Status bar"), Command::StatusBar,
                      QStringLiteral("Status bar"));
    nBar->setCheckable(true);
    nBar->setChecked(true);

    QMenu* window = addMenu("nWindow", QStringLiteral("&Window"), false);
    AddCommand(window, "nC", QStringLiteral("&Cascade"), Command::Cascade,
               QStringLiteral("Cascade"));
    AddCommand(window, "nH", QStringLiteral("Tile Windows &Horizontally"),
               Command::TileHorizontally, QStringLiteral("Tile Windows Horizontally"));
    AddCommand(window, "nV", QStringLiteral("Tile Windows &Vertically"), Command::TileVertically,
               QStringLiteral("Tile Windows Vertically"));
    AddCommand(window, "npl", QStringLiteral("&Arrange Icons"), Command::ArrangeIcons,
               QStringLiteral("Arrange Icons"));
    AddCommand(window, "nCloseAll", QStringLiteral("Close All &Windows"), Command::CloseAllWindows,
               QStringLiteral("Close All Windows"));

    QMenu* help = addMenu("nHelp", QStringLiteral("&Help"));
    AddCommand(help, "nHelpTopics", QStringLiteral("&Help Topics"), Command::HelpTopics,
               QStringLiteral("Help Topics"));
    AddCommand(help, "nAbout", QStringLiteral("About..."), Command::About, QStringLiteral("About"));

    // The keys of every multiple-document program, in no menu: Ctrl+F4 closes the active child
    // window, Ctrl+Tab and Ctrl+Shift+Tab move to the next and the previous one.
    const auto windowKey = [this](const char* name, const QList<QKeySequence>& keys,
                                  const std::function<void()>& run) {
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
    windowKey("nPreviousChild",
              {QKeySequence(QStringLiteral("Ctrl+Shift+Tab")),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
              [this] { cxMdi->activatePreviousSubWindow(); });

    // The View items and Exit have handlers of their own; every other item runs its number.
    for (QAction* item : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = item->objectName();
        if (name == QLatin1String("nExit"))
            connect(item, &QAction::triggered, this, &TfMainFrm::ExitClicked);
        else if (name == QLatin1String("T4"))
            connect(item, &QAction::triggered, this, &TfMainFrm::ToggleTreePanel);
        else if (name == QLatin1String("nCool"))
            connect(item, &QAction::triggered, this, &TfMainFrm::ToggleToolBar);
        else if (name == QLatin1String("nBar"))
            connect(item, &QAction::triggered, this, &TfMainFrm::ToggleStatusBar);
        else if (item->property("tag").isValid())
            connect(item, &QAction::triggered, this, [this, item] { ButtonClick(item); });
    }
}

void TfMainFrm::AddChannelOrderCommands(QMenu* edit) {
    // The keys act in the grid only (its own actions carry them); here they are shown, and a
    // widget shortcut on a menu bar's item never fires.
    const auto add = [this](QMenu* menu, const char* name, const QString& caption, Command number,
                            const QString& hint, const QKeySequence& key = {}) {
        QAction* item = AddCommand(menu, name, caption, number, hint, key);
        item->setShortcutContext(Qt::WidgetShortcut);
    };
    add(edit, "nInsertChannel", QStringLiteral("I&nsert Channel"), Command::InsertChannel,
        QStringLiteral("Insert an empty channel; the channels below move one place down"),
        QKeySequence(Qt::Key_Insert));
    add(edit, "nDeleteMoveUp", QStringLiteral("&Delete and Move Up"), Command::DeleteAndMoveUp,
        QStringLiteral("Delete the selected channels; the channels below close the gap"),
        QKeySequence(Qt::CTRL | Qt::Key_Delete));
    add(edit, "nMoveUp", QStringLiteral("Move U&p"), Command::MoveChannelsUp,
        QStringLiteral("Move the selected channels one place up"),
        QKeySequence(Qt::CTRL | Qt::Key_Up));
    add(edit, "nMoveDown", QStringLiteral("Move Do&wn"), Command::MoveChannelsDown,
        QStringLiteral("Move the selected channels one place down"),
        QKeySequence(Qt::CTRL | Qt::Key_Down));
    auto* sort = new QMenu(QStringLiteral("&Sort Channels"), this);
    sort->setObjectName(QStringLiteral("nSort"));
    edit->addMenu(sort);
    add(sort, "nSortRx", QStringLiteral("By &RX Frequency"), Command::SortByRxFreq,
        QStringLiteral("Sort the selected channels, or all, by receive frequency"));
    add(sort, "nSortName", QStringLiteral("By &Name"), Command::SortByName,
        QStringLiteral("Sort the selected channels, or all, by name"));
    add(sort, "nSortTone", QStringLiteral("By &Tone"), Command::SortByTone,
        QStringLiteral("Sort the selected channels, or all, by tone"));
}

QAction* TfMainFrm::AddToolButton(const char* name, const QString& hint, Command number,
                                  const char* icon) {
    auto* button = new QAction(Icon(icon), hint, this);
    button->setObjectName(QLatin1String(name));
    button->setProperty("tag", int(number));
    button->setToolTip(hint);
    button->setStatusTip(hint);
    connect(button, &QAction::triggered, this, [this, button] { TButtonClick(button); });
    tbar->addAction(button);
    return button;
}

void TfMainFrm::CreateToolBar() {
    tbar = addToolBar(QStringLiteral("Toolbar"));
    tbar->setObjectName(QStringLiteral("tbar"));
    tbar->setMovable(false);
    tbar->setIconSize(QSize(24, 24));
    tbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    AddToolButton("tbNew", QStringLiteral("New"), Command::New, "new");
    AddToolButton("tbOpen", QStringLiteral("Open"), Command::Open, "open");
    AddToolButton("tbSave", QStringLiteral("Save"), Command::Save, "save");
    tbar->addSeparator();
    for (const TChildWindowRow& row : ChildWindowRows()) {
        if (row.ToolButton)
            AddToolButton(row.ToolButton, QLatin1String(row.Hint), row.Number, row.ToolIcon);
    }
    tbar->addSeparator();
    AddToolButton("tbPrint", QStringLiteral("Print"), Command::Print, "print");
    tbar->addSeparator();
    AddToolButton("tbCom", QStringLiteral("Com"), Command::CommunicationPort, "com");
    tbar->addSeparator();
    AddToolButton("tbRead", QStringLiteral("Read"), Command::ReadFromRadio, "read");
    tbar->addSeparator();
    AddToolButton("tbWrite", QStringLiteral("Write"), Command::WriteToRadio, "write");
    tbar->addSeparator();
    AddToolButton("tbHelp", QStringLiteral("Help"), Command::HelpTopics, "help");
}

void TfMainFrm::CreateTree() {
    TreePanel = new QWidget;
    TreePanel->setObjectName(QStringLiteral("TreePanel"));
    auto* layout = new QVBoxLayout(TreePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("TreeHeader"));
    header->setFixedHeight(12);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addStretch();
    auto* hide = new QToolButton;
    hide->setObjectName(QStringLiteral("TreeHide"));
    hide->setText(QStringLiteral("X"));
    // The sign alone says nothing to a screen reader: the hint names the button.
    hide->setToolTip(QStringLiteral("Hide the command tree"));
    hide->setAutoRaise(true);
    hide->setFixedSize(14, 12);
    QFont small = hide->font();
    small.setPixelSize(9);
    hide->setFont(small);
    connect(hide, &QToolButton::clicked, this, &TfMainFrm::TreeHideClick);
    headerLayout->addWidget(hide);
    layout->addWidget(header);

    cxTree = new QTreeWidget;
    cxTree->setObjectName(QStringLiteral("cxTree"));
    cxTree->setHeaderHidden(true);
    cxTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxTree->setExpandsOnDoubleClick(false);
    // A narrow indent keeps the longest node text inside the 185-pixel panel.
    cxTree->setIndentation(12);
    QIcon node = Icon("node");
    node.addFile(QStringLiteral(":/icons/node-selected.png"), QSize(), QIcon::Selected);
    auto* root = new QTreeWidgetItem(cxTree);
    root->setIcon(0, Icon("root"));
    for (const TChildWindowRow* row : TreeRows()) {
        auto* item = new QTreeWidgetItem(root);
        item->setIcon(0, node);
        item->setData(0, Qt::UserRole, int(row->Number));
    }
    connect(cxTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { cxTreeDblClick(item); });
    layout->addWidget(cxTree);
    TreePanel->setMinimumWidth(60);
}

void TfMainFrm::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("MainBar"));
    // Permanent panels stay in sight while the bar shows the hint of a menu or toolbar item.
    for (int width : kStatusWidths) {
        auto* panel = new StatusPanel(width, MainBar.size() == kPortPanel ? kPortPanelMost : width);
        bar->addPermanentWidget(panel);
        MainBar.append(panel);
    }
}

QString TfMainFrm::CaptionText() const {
    QString caption = ProductName() + VersionText();
    if (!document_->FileName().isEmpty())
        caption += QStringLiteral(" [") + document_->FileName() + QLatin1Char(']');
    return caption;
}

void TfMainFrm::ButtonClick(QAction* item) {
    DoCommand(Command(item->property("tag").toInt()));
}

void TfMainFrm::TButtonClick(QAction* button) {
    DoCommand(Command(button->property("tag").toInt()));
}

void TfMainFrm::ExitClicked() {
    close();
}

void TfMainFrm::ToggleTreePanel() {
    TreePanel->setVisible(TreePanel->isHidden());
}

void TfMainFrm::ToggleToolBar() {
    tbar->setVisible(nCool->isChecked());
}

void TfMainFrm::ToggleStatusBar() {
    statusBar()->setVisible(nBar->isChecked());
}

void TfMainFrm::TreeHideClick() {
    TreePanel->hide();
}

void TfMainFrm::cxTreeDblClick(QTreeWidgetItem* node) {
    if (!node || node != cxTree->currentItem())
        return;
    // The root carries no number, so it runs only the common first step.
    DoCommand(Command(node->data(0, Qt::UserRole).toInt()));
}

void TfMainFrm::TimerTimer() {
    Panel(MainBar, 2)->SetText(services_.Now().toString(QStringLiteral("HH:mm:ss")));
}

void TfMainFrm::DoCommand(Command number) {
    if (TChildWindow* grid = ChildInterface(ChildKind::ChInfo))
        grid->FormDeactivate();
    // A command that fails unexpectedly ends with an error box; the program goes on.
    try {
        RunCommand(number);
    } catch (const Error& e) {
        ShowErrorBox(services_, e.message());
    } catch (const std::bad_alloc&) {
        // Model functions change the configuration only once they cannot fail: it is intact.
        ShowErrorBox(services_, Messages().OutOfMemory);
    } catch (const std::exception& e) {
        ShowErrorBox(services_, QString::fromLocal8Bit(e.what()));
    }
}

void TfMainFrm::RunCommand(Command number) {
    if (const TChildWindowRow* window = ChildWindowRowOf(number)) {
        OpenChild(window->Kind);
        return;
    }
    switch (number) {
    case Command::New:
        NewFile();
        break;
    case Command::Open:
        OpenFile();
        break;
    case Command::Save:
        SaveFile();
        break;
    case Command::SaveAs:
        document_->SetFileName({});
        SaveFile();
        break;
    case Command::Print:
        PrintReport(false);
        break;
    case Command::PrintPreview:
        PrintReport(true);
        break;
    case Command::PrintChannelList:
        PrintChannelList();
        break;
    case Command::Exit:
        close();
        break;
    case Command::TestFrequency: {
        TfTestFrequency dialog(Context(), this);
        RunModal(dialog);
        break;
    }
    case Command::ReadFromRadio: {
        TfReadRadio dialog(Context(), this);
        RunModal(dialog);
        if (dialog.Success())
            ResetAfterRead();
        break;
    }
    case Command::WriteToRadio: {
        TfWriteRadio dialog(Context(), this);
        RunModal(dialog);
        break;
    }
    case Command::ModelInformation:
        ModelInformation();
        break;
    case Command::CommunicationPort: {
        TfSetPort dialog(Context(), this);
        RunModal(dialog);
        UpdateStatus();
        break;
    }
    case Command::LanguageSetup:
        SetLanguage();
        break;
    case Command::Cascade:
        cxMdi->cascadeSubWindows();
        break;
    case Command::TileHorizontally:
        Tile(Qt::Horizontal);
        break;
    case Command::TileVertically:
        Tile(Qt::Vertical);
        break;
    case Command::ArrangeIcons:
        ArrangeIcons();
        break;
    case Command::CloseAllWindows: {
        const QList<QMdiSubWindow*> windows = cxMdi->subWindowList(QMdiArea::CreationOrder);
        for (auto it = windows.crbegin(); it != windows.crend(); ++it)
            (*it)->close();
        break;
    }
    case Command::HelpTopics:
        ShowHelp();
        break;
    case Command::About: {
        TfFrmAbout dialog(Context(), this);
        RunModal(dialog);
        break;
    }
    case Command::ImportCsv:
        ImportCsv();
        break;
    case Command::ExportCsv:
        ExportCsv();
        break;
    case Command::CompareWithFile:
        CompareWithFile();
        break;
    case Command::OpenBackup:
        OpenBackup();
        break;
    case Command::InsertChannel:
    case Command::DeleteAndMoveUp:
    case Command::MoveChannelsUp:
    case Command::MoveChannelsDown:
    case Command::SortByRxFreq:
    case Command::SortByName:
    case Command::SortByTone:
        // They work on the grid's selection: without a grid, the grid opens for one to be made.
        if (TChildWindow* grid = ChildInterface(ChildKind::ChInfo))
            grid->RunEditCommand(number);
        else
            OpenChild(ChildKind::ChInfo);
        break;
    case Command::Undo:
        document_->Undo();
        break;
    case Command::Redo:
        document_->Redo();
        break;
    default:
        // Test Online, the View items (their own handlers) and unknown numbers: nothing more.
        break;
    }
}

void TfMainFrm::ModelInformation() {
    TfModel dialog(Context(), this);
    RunModal(dialog);
    if (!dialog.Accepted)
        return;
    if (document_->Modified() && !ConfirmRisky(Context(), Messages().ClearData))
        return;
    // Both questions are asked while the configuration still belongs to its own model, so a
    // save writes it as it is; a save that does not happen keeps everything as it was.
    if (!QuerySave())
        return;
    const TMacType* model = KnownModels().FindByName(dialog.ChosenModelName());
    if (!model)
        return;
    SelectModelBand(Config(), model->Code, dialog.ChosenBandText, dialog.ChosenBandCode, true);
    ReplaceWithBlank();
}

int TfMainFrm::RunModal(QDialog& dialog) {
    return services_.Run(dialog);
}

void TfMainFrm::OpenChild(ChildKind kind) {
    QPointer<QWidget>& ref = children_.at(std::size_t(kind));
    if (!ref) {
        const ChildFactory& factory = services_.ChildFactories.at(std::size_t(kind));
        QWidget* editor = factory ? factory(Context()) : ChildWindowRow(kind).Make(Context());
        if (!editor)
            return;
        ref = editor;
        QMdiSubWindow* sub = cxMdi->addSubWindow(editor);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(windowIcon());
        // The child window's own menu would claim Ctrl+W, which writes to the radio; the main
        // window's keys close the child windows and move between them.
        if (QMenu* menu = sub->systemMenu()) {
            for (QAction* item : menu->actions())
                item->setShortcuts({});
        }
        // The small settings windows have nothing to show in a larger window.
        if (kind == ChildKind::KeyFun || kind == ChildKind::VoxFun || kind == ChildKind::ScanFun)
            sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(ref->parentWidget());
    if (sub) {
        sub->show();
        cxMdi->setActiveSubWindow(sub);
    } else {
        ref->show();
    }
    FocusFirstControl(ref);
    // A window that follows the image shows it anew when brought forward.
    if (ChildWindowRow(kind).ShowWhenRaised) {
        if (TChildWindow* editor = ChildInterface(kind))
            editor->ShowChange(TConfigChange::All());
    }
    if (sub && sub->isMinimized())
        sub->showNormal();
}

void TfMainFrm::ShowChange(const TConfigChange& change) {
    if (change.Whole) {
        CloseAllChildren();
        DoCommand(Command::MemoryChannel);
    } else {
        for (int k = 0; k < kChildKinds; ++k) {
            if (TChildWindow* editor = ChildInterface(ChildKind(k)))
                editor->ShowChange(change);
        }
    }
    UpdateStatus();
}

void TfMainFrm::ShowSelectedChannel(int channel) {
    for (int k = 0; k < kChildKinds; ++k) {
        if (TChildWindow* editor = ChildInterface(ChildKind(k)))
            editor->ChannelSelected(channel);
    }
}

void TfMainFrm::Translate() {
    // Undo and Redo carry the name of a step after their caption; the language file translates
    // the caption alone.
    nUndo->setText(kUndoCaption);
    nRedo->setText(kRedoCaption);
    TranslateForm(this, settings_, settings_.LanguageName, true);
    undoCaption_ = nUndo->text();
    redoCaption_ = nRedo->text();
    UpdateUndoCaptions();
}

void TfMainFrm::UpdateUndoCaptions() {
    // "&Undo" alone, or followed by the name of the step it takes back. A caption that ends
    // in its accelerator, "撤销(&U)", keeps it at the end: "撤销 Channel 1(&U)".
    const auto caption = [](const QString& prefix, const QString& step) {
        if (step.isEmpty())
            return prefix;
        static const QRegularExpression trailingAccelerator(QStringLiteral("^(.*?)(\\(&.\\))$"));
        const QRegularExpressionMatch m = trailingAccelerator.match(prefix);
        if (m.hasMatch())
            return m.captured(1) + QLatin1Char(' ') + step + m.captured(2);
        return prefix + QLatin1Char(' ') + step;
    };
    nUndo->setText(caption(undoCaption_, document_->UndoText()));
    nUndo->setEnabled(document_->CanUndo());
    nRedo->setText(caption(redoCaption_, document_->RedoText()));
    nRedo->setEnabled(document_->CanRedo());
}

void TfMainFrm::CloseAllChildren() {
    if (!cxMdi)
        return;
    // Destroyed at once, without close questions, so the references are empty on return.
    const QList<QMdiSubWindow*> windows = cxMdi->subWindowList();
    for (QMdiSubWindow* sub : windows)
        delete sub;
}

void TfMainFrm::ResetAfterRead() {
    document_->SetFileName({});
    // No state of the new history is the saved one.
    document_->Replaced(true);
}

void TfMainFrm::UpdateStatus() {
    const QDateTime now = services_.Now();
    MainBar.at(0)->clear();
    Panel(MainBar, 1)->SetText(now.toString(QStringLiteral("yyyy/MM/dd")));
    Panel(MainBar, 2)->SetText(now.toString(QStringLiteral("HH:mm:ss")));
    Panel(MainBar, kPortPanel)->SetWhole(lCom->text() + settings_.PortName);
    Panel(MainBar, 4)->SetText(Config().ModelName);
    Panel(MainBar, 5)->SetText(Config().BandText);
    setWindowTitle(CaptionText());
}

QString TfMainFrm::MenuHint(const char* name) const {
    const auto* item = findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    return item ? item->statusTip() : QString();
}

void TfMainFrm::BuildTree() {
    QTreeWidgetItem* root = cxTree->topLevelItem(0);
    root->setText(0, ProductName());
    const std::vector<const TChildWindowRow*> rows = TreeRows();
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setText(0, MenuHint(rows.at(std::size_t(i))->MenuItem));
    // Announced as the command that shows and hides it.
    cxTree->setAccessibleName(MenuHint("T4"));
}

void TfMainFrm::ShowHelp() {
    // A help window that is already open is brought back instead of opening a second one, also
    // when it was opened in another language.
    const QString title = Messages().HelpTitle;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String(kHelpViewerName) || top->windowTitle() == title) {
            top->showNormal();
            top->raise();
            return;
        }
    }
    const QString path = settings_.ProgramDir + settings_.HelpName + QLatin1Char('_') +
                         settings_.LanguageName + QStringLiteral(".html");
    const QUrl page = QUrl::fromLocalFile(path);
    if (QDesktopServices::openUrl(page))
        return;
    // No web browser to show it (a bare system, a kiosk): the program shows the page itself, in
    // a window with the title the search above finds.
    auto* viewer = new QTextBrowser;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window still ends the program.
    viewer->setAttribute(Qt::WA_QuitOnClose, false);
    viewer->setObjectName(QLatin1String(kHelpViewerName));
    viewer->setWindowTitle(title);
    viewer->setAccessibleName(title);
    viewer->setOpenExternalLinks(true);
    viewer->setSource(page);
    viewer->resize(kHelpViewerSize);
    viewer->show();
}

void TfMainFrm::CheckStoredPort() {
    const QStringList ports = services_.StartupPorts ? services_.StartupPorts() : ListSerialPorts();
    cbCom->clear();
    cbCom->addItems(ports);
    // "Com1" from the settings file reads as "COM1"; a device path keeps its case.
    settings_.PortName = NormalPortName(settings_.PortName);
    const int found = cbCom->findText(settings_.PortName);
    if (found >= 0) {
        cbCom->setCurrentIndex(found);
    } else if (IsPortPath(settings_.PortName) &&
               (QFileInfo::exists(settings_.PortName) || IsStablePortName(settings_.PortName))) {
        // A device path the user typed (a pseudo-terminal, a link made by a udev rule) is
        // present although the probe cannot list it. A cable's stable name is kept while the
        // cable is unplugged: it is the cable chosen, whatever ttyUSB number it comes back as.
        cbCom->setCurrentIndex(-1);
    } else if (!ports.isEmpty()) {
        cbCom->setCurrentIndex(0);
        settings_.PortName = ports.first();
    }
}

void TfMainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    NameForScreenReaders(this);
}

void TfMainFrm::FormShow() {
    // The window's first size can be more than a small screen, or a large scale, leaves.
    FitInto(this, ScreenArea(this));
    if (settings_.TestOnline)
        findChild<QMenu*>(QStringLiteral("nProgram"))->addAction(T1);
    try {
        // The first model with its default band, its limits and a fresh image.
        StartNewConfiguration(Config());
        CheckStoredPort();
    } catch (const Error& e) {
        ShowErrorBox(services_, e.message());
    }
    document_->SetFileName({});
    if (settings_.LanguageIndex > 0)
        Translate();
    BuildTree();
    UpdateStatus();
    DoCommand(Command::MemoryChannel);
    document_->ResetHistory();
    UpdateUndoCaptions();
    cxTree->expandAll();
    cxTree->setCurrentItem(cxTree->topLevelItem(0));
}

void TfMainFrm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TfMainFrm::FormCloseQuery() {
    if (ShowMessageBox(services_, Messages().Confirmation, Messages().ExitProgram, kMsgQuestion) !=
        kMsgYes)
        return false;
    // Unsaved changes are never dropped by a cancelled or failed save.
    return QuerySave();
}

void TfMainFrm::FormClose() {
    try {
        SaveSysInfo(settings_);
    } catch (const Error& e) {
        ShowErrorBox(services_, e.message());
    }
}

void TfMainFrm::SetLanguage() {
    TfSetLanguage dialog(Context(), this);
    RunModal(dialog);
    if (dialog.Changed)
        LanguageChanged();
}

void TfMainFrm::LanguageChanged() {
    SetCatalogue(LanguageCatalogue::Current(settings_));
    ApplyToolkitLanguage(settings_.LanguageName);
    Translate();
    UpdateStatus();
    CloseAllChildren();
    BuildTree();
    DoCommand(Command::MemoryChannel);
    document_->ResetHistory();
    UpdateUndoCaptions();
}

void TfMainFrm::Tile(Qt::Orientation orientation) {
    // Horizontally: one window above the other, each across the whole workspace; vertically:
    // side by side, each as tall as the workspace.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : cxMdi->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isVisible() && !sub->isMinimized())
            windows.append(sub);
    }
    if (windows.isEmpty())
        return;
    const QRect area = cxMdi->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            const int height = area.height() / n;
            windows[i]->setGeometry(0, i * height, area.width(), height);
        } else {
            const int width = area.width() / n;
            windows[i]->setGeometry(i * width, 0, width, area.height());
        }
    }
}

void TfMainFrm::ArrangeIcons() {
    // Minimised windows in a row along the bottom edge of the workspace.
    const QRect area = cxMdi->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* sub : cxMdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        sub->move(x, area.height() - size.height());
        x += size.width();
    }
}

} // namespace kx5n
