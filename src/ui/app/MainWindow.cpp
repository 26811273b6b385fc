#include "MainWindow.h"

#include "LanguageDialog.h"
#include "MacType.h"

#include "DataFile.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "PortProbe.h"
#include "ProgramStart.h"
#include "SysInfo.h"
#include "common/ActiveWindowKeeper.h"
#include "common/ConfigDocument.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/RecoveryKeeper.h"
#include "common/ScreenReader.h"
#include "common/ToolkitLanguage.h"
#include "common/TranslateForm.h"
#include "common/UiServices.h"
#include "common/WindowFit.h"
#include "editors/info/ModelDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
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

MainWindow::MainWindow(ProgramSettings settings, const LanguageCatalogue& catalogue,
                       TUiServices services, QWidget* parent)
    : QMainWindow(parent), settings_(std::move(settings)), catalogue_(catalogue),
      services_(std::move(services)), user_(services_.UserSettingsFile),
      recent_(user_.RecentFiles()) {
    document_ = new ConfigDocument(services_, catalogue_, this);
    connect(document_, &ConfigDocument::Changed, this, &MainWindow::ShowChange);
    connect(document_, &ConfigDocument::ChannelSelected, this, &MainWindow::ShowSelectedChannel);
    connect(document_, &ConfigDocument::HistoryChanged, this, &MainWindow::UpdateUndoCaptions);
    recovery_ = new RecoveryKeeper(*document_, services_, catalogue_, settings_.StateDir, this);
    setObjectName(QStringLiteral("fMainFrm"));
    setWindowIcon(Icon("kx5n"));
    new ActiveWindowKeeper(this);
    // The toolbar and status bar are shown and hidden through the View menu, whose check marks
    // must follow them; the toolkit's own toggle menu would bypass it.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // A data file or a channel CSV dropped anywhere on the window opens or imports it.
    setAcceptDrops(true);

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
    connect(Timer, &QTimer::timeout, this, &MainWindow::RefreshClock);
    Timer->start();

    setWindowTitle(CaptionText());
    resize(1000, 700);
}

MainWindow::~MainWindow() {
    // The children go first, so that no editor outlives the window it reports to.
    CloseAllChildren();
}

ConfigDocument& MainWindow::Document() {
    return *document_;
}

TALL& MainWindow::Config() const {
    return document_->Config();
}

const TLanguage& MainWindow::Messages() const {
    return catalogue_.Messages();
}

TUiContext MainWindow::Context() {
    return {*document_, settings_, catalogue_, services_};
}

bool MainWindow::ApplyToolkitLanguage(const QString& languageName) {
    return toolkit_.Apply(settings_, languageName);
}

void MainWindow::SetCatalogue(const LanguageCatalogue& catalogue) {
    catalogue_ = catalogue;
}

QWidget* MainWindow::ChildWindow(ChildKind kind) const {
    return children_.at(std::size_t(kind));
}

TChildWindow* MainWindow::ChildInterface(ChildKind kind) const {
    return dynamic_cast<TChildWindow*>(ChildWindow(kind));
}

void MainWindow::CreateTree() {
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
    connect(hide, &QToolButton::clicked, this, &MainWindow::TreeHideClick);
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

void MainWindow::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("MainBar"));
    // Permanent panels stay in sight while the bar shows the hint of a menu or toolbar item.
    for (int width : kStatusWidths) {
        auto* panel = new StatusPanel(width, MainBar.size() == kPortPanel ? kPortPanelMost : width);
        bar->addPermanentWidget(panel);
        MainBar.append(panel);
    }
}

QString MainWindow::CaptionText() const {
    QString caption = ProductName() + VersionText();
    if (!document_->FileName().isEmpty())
        caption += QStringLiteral(" [") + document_->FileName() + QLatin1Char(']');
    return caption;
}

void MainWindow::ToggleTreePanel() {
    TreePanel->setVisible(TreePanel->isHidden());
}

void MainWindow::ToggleToolBar() {
    tbar->setVisible(toolbarAction->isChecked());
}

void MainWindow::ToggleStatusBar() {
    statusBar()->setVisible(nBar->isChecked());
}

void MainWindow::TreeHideClick() {
    TreePanel->hide();
}

void MainWindow::cxTreeDblClick(QTreeWidgetItem* node) {
    if (!node || node != cxTree->currentItem())
        return;
    // The root carries no number, so it runs only the common first step.
    DoCommand(Command(node->data(0, Qt::UserRole).toInt()));
}

void MainWindow::RefreshClock() {
    Panel(MainBar, 2)->SetText(services_.Now().toString(QStringLiteral("HH:mm:ss")));
}

void MainWindow::ModelInformation() {
    ModelDialog dialog(Context(), this);
    RunModal(dialog);
    if (!dialog.ChoiceAccepted)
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

int MainWindow::RunModal(QDialog& dialog) {
    return services_.Run(dialog);
}

void MainWindow::OpenChild(ChildKind kind) {
    QPointer<QWidget>& ref = children_.at(std::size_t(kind));
    if (!ref) {
        const ChildFactory& factory = services_.ChildFactories.at(std::size_t(kind));
        QWidget* editor = factory ? factory(Context()) : ChildWindowRow(kind).Make(Context());
        if (!editor)
            return;
        ref = editor;
        if (auto* child = dynamic_cast<TChildWindow*>(editor))
            child->OfferChannelOrderActions(channelOrder_);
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

void MainWindow::ShowChange(const TConfigChange& change) {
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

void MainWindow::ShowSelectedChannel(int channel) {
    for (int k = 0; k < kChildKinds; ++k) {
        if (TChildWindow* editor = ChildInterface(ChildKind(k)))
            editor->ChannelSelected(channel);
    }
}

void MainWindow::Translate() {
    // Undo and Redo carry the name of a step after their caption; the language file translates
    // the caption alone.
    nUndo->setText(kUndoCaption);
    nRedo->setText(kRedoCaption);
    TranslateForm(this, catalogue_, true);
    KeepToolTexts();
    undoCaption_ = nUndo->text();
    redoCaption_ = nRedo->text();
    UpdateUndoCaptions();
}

void MainWindow::UpdateUndoCaptions() {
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
    nRedo->setText(caption(redoCaption_, document_->RedoText()));
    UpdateEnabled();
}

void MainWindow::CloseAllChildren() {
    if (!cxMdi)
        return;
    // Destroyed at once, without close questions, so the references are empty on return.
    const QList<QMdiSubWindow*> windows = cxMdi->subWindowList();
    for (QMdiSubWindow* sub : windows)
        delete sub;
}

void MainWindow::ResetAfterRead() {
    document_->SetFileName({});
    // No state of the new history is the saved one.
    document_->Replaced(true);
}

void MainWindow::UpdateStatus() {
    const QDateTime now = services_.Now();
    MainBar.at(0)->clear();
    Panel(MainBar, 1)->SetText(now.toString(QStringLiteral("yyyy/MM/dd")));
    Panel(MainBar, 2)->SetText(now.toString(QStringLiteral("HH:mm:ss")));
    // The port's prefix is a text of the window's section that no control shows; the main window
    // takes its texts from the language file whatever the language's position.
    const QString portPrefix = catalogue_.Read(objectName(), QStringLiteral("lCom.Caption"))
                                   .value_or(QStringLiteral("Port: "));
    Panel(MainBar, kPortPanel)->SetWhole(portPrefix + settings_.PortName);
    Panel(MainBar, 4)->SetText(Config().ModelName);
    Panel(MainBar, 5)->SetText(Config().BandText);
    setWindowTitle(CaptionText());
}

QString MainWindow::MenuHint(const char* name) const {
    const auto* item = findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    return item ? item->statusTip() : QString();
}

void MainWindow::BuildTree() {
    QTreeWidgetItem* root = cxTree->topLevelItem(0);
    root->setText(0, ProductName());
    const std::vector<const TChildWindowRow*> rows = TreeRows();
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setText(0, MenuHint(rows.at(std::size_t(i))->MenuItem));
    // Announced as the command that shows and hides it.
    cxTree->setAccessibleName(MenuHint("T4"));
}

void MainWindow::ShowHelp() {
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

void MainWindow::CheckStoredPort() {
    const QStringList ports = services_.StartupPorts ? services_.StartupPorts() : ListSerialPorts();
    // "Com1" from the settings file reads as "COM1"; a device path keeps its case.
    settings_.PortName = NormalPortName(settings_.PortName);
    if (ports.contains(settings_.PortName))
        return;
    // A device path the user typed (a pseudo-terminal, a link made by a udev rule) is present
    // although the probe cannot list it. A cable's stable name is kept while the cable is
    // unplugged: it is the cable chosen, whatever ttyUSB number it comes back as.
    const bool keptPath =
        IsPortPath(settings_.PortName) &&
        (QFileInfo::exists(settings_.PortName) || IsStablePortName(settings_.PortName));
    if (!keptPath && !ports.isEmpty())
        settings_.PortName = ports.first();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    NameForScreenReaders(this);
}

void MainWindow::FormShow() {
    // The window's first size can be more than a small screen, or a large scale, leaves.
    FitInto(this, ScreenArea(this));
    if (settings_.TestOnline)
        findChild<QMenu*>(QStringLiteral("nProgram"))->addAction(testOnlineAction);
    try {
        // The first model with its default band, its limits and a fresh image.
        StartNewConfiguration(Config(), services_.Now());
        CheckStoredPort();
    } catch (const Error& e) {
        ShowErrorBox(services_, e.message());
    }
    document_->SetFileName({});
    if (settings_.LanguageIndex > 0)
        Translate();
    BuildTree();
    UpdateStatus();
    if (!RestoreWorkspace())
        DoCommand(Command::MemoryChannel);
    document_->ResetHistory();
    UpdateUndoCaptions();
    cxTree->expandAll();
    cxTree->setCurrentItem(cxTree->topLevelItem(0));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool MainWindow::FormCloseQuery() {
    if (ShowMessageBox(services_, Messages().Confirmation, Messages().ExitProgram, kMsgQuestion) !=
        kMsgYes)
        return false;
    // Unsaved changes are never dropped by a cancelled or failed save.
    return QuerySave();
}

void MainWindow::FormClose() {
    StoreWindowLayout();
    try {
        SaveSysInfo(settings_);
    } catch (const Error& e) {
        ShowErrorBox(services_, e.message());
    }
}

void MainWindow::SetLanguage() {
    LanguageDialog dialog(Context(), this);
    RunModal(dialog);
    if (dialog.Changed)
        LanguageChanged();
}

void MainWindow::LanguageChanged() {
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

void MainWindow::Tile(Qt::Orientation orientation) {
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

void MainWindow::ArrangeIcons() {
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
