#include "ChannelGridWindow.h"

#include "ChannelCellDelegate.h"
#include "ChannelControls.h"
#include "ChannelGridModel.h"
#include "Encodings.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "MessageText.h"
#include "ProgramSettings.h"
#include "TALL.h"
#include "TLanguage.h"
#include "common/ConfigDocument.h"
#include "common/ItemViewAccessible.h"
#include "common/MessageBox.h"
#include "common/TranslateForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace kx5n {

namespace {
// Width (-1 hides the column) and alignment code (1 left, 2 centred, 3 right) of each column. They
// are no texts: the language files have no keys for them, only for the captions (BColText.<c>).
struct ColumnText {
    int Width;
    int Align;
};
constexpr ColumnText kColumnTexts[kGridColumns] = {
    {50, 2}, {80, 3}, {80, 3}, {-1, 2}, {80, 3}, {80, 3}, {60, 2}, {60, 2},
    {60, 2}, {60, 2}, {60, 2}, {60, 2}, {60, 2}, {60, 2}, {80, 1},
};

constexpr int kRowHeight = 20;
constexpr int kHeaderHeight = 23;
constexpr int kWidthMargin = 50; // the window is this much wider than its columns
constexpr int kDefaultHeight = 480;
constexpr int kMinimumSize = 200;
constexpr int kWorkspaceMargin = 20; // between the window and the workspace's right and lower edges
constexpr QSize kRoomyWorkspace(480, 360); // smaller, the window fills the workspace
constexpr int kListPadding = 24; // around a list entry's text in its cell: margins and arrow

// The names of the steps that work on several channels, "BActText.<n>" of the window's section.
enum ActionText {
    ActPaste = 0,
    ActDelete = 1,
    ActInsert = 2,
    ActDeleteMoveUp = 3,
    ActMoveUp = 4,
    ActMoveDown = 5,
    ActSort = 6,
};
const QStringList kActionTexts{QStringLiteral("Paste"),   QStringLiteral("Delete"),
                               QStringLiteral("Insert"),  QStringLiteral("Delete and Move Up"),
                               QStringLiteral("Move Up"), QStringLiteral("Move Down"),
                               QStringLiteral("Sort")};

Qt::Alignment AlignmentOf(int code) {
    switch (code) {
    case 1:
        return Qt::AlignLeft;
    case kColTxStop:
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

bool Printable(const QKeyEvent* key) {
    return !key->text().isEmpty() && key->text().at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

ChannelGridWindow::ChannelGridWindow(const TUiContext& context, QWidget* parent)
    : ChildForm(context, parent) {
    setObjectName(QStringLiteral("fChInfo"));
    setWindowTitle(QStringLiteral("Channel Information"));
    BuildControls();
    // Filled when made, so that a window made only to print has its rows.
    Prepare();
}

void ChannelGridWindow::BuildControls() {
    model_ = new ChannelGridModel(context_.Document, context_.Catalogue, this);
    connect(model_, &ChannelGridModel::Caution, this, [this](const QString& text) {
        ShowMessageBox(context_.Services, context_.Catalogue.Messages().Caution, text, kMsgInfo);
    });
    gvData = new ReadableTableView(this);
    gvData->setObjectName(QStringLiteral("gvData"));
    gvData->setModel(model_);
    // The number column stands for the grid's fixed first column.
    gvData->verticalHeader()->hide();
    gvData->verticalHeader()->setMinimumSectionSize(1);
    gvData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gvData->verticalHeader()->setDefaultSectionSize(kRowHeight);
    gvData->horizontalHeader()->setFixedHeight(kHeaderHeight);
    gvData->horizontalHeader()->setSectionsMovable(false);
    gvData->horizontalHeader()->setHighlightSections(false);
    gvData->setShowGrid(true);
    gvData->setSelectionBehavior(QAbstractItemView::SelectItems);
    gvData->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gvData->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::DoubleClicked);
    gvData->setContextMenuPolicy(Qt::CustomContextMenu);
    gvData->setDragEnabled(false);
    gvData->setWordWrap(false);
    gvData->verticalScrollBar()->setTracking(true);
    gvData->installEventFilter(this);
    model_->SetFixedColour(palette().color(QPalette::Button));

    // The lists lie on the grid while they edit a cell; the delegate lays them there.
    const auto list = [this](int column) {
        const TGridList& source = *GridList(column);
        QComboBox* box = MakeList(gvData->viewport(), qPrintable(source.Name), source.Items);
        if (source.Tag != 0)
            box->setProperty("tag", source.Tag);
        box->hide();
        return box;
    };
    cxYesNo = list(kColTxStop);
    toneList = list(kColRxTone);
    cxPower = list(kColPower);
    bandwidthList = list(kColWidth);
    cxScan = list(kColScan);
    cxHave = list(kColCompander);
    voxBusyLockList = list(kColVox);
    cxTxRev = list(kColEpilogue);
    toneList->setEditable(true);
    toneList->setInsertPolicy(QComboBox::NoInsert);
    toneList->setCompleter(nullptr);
    toneList->setMaxVisibleItems(20);
    delegate_ = new ChannelCellDelegate(
        context_, model_, [this](int column) { return ListEditor(column); }, gvData);
    gvData->setItemDelegate(delegate_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gvData);

    connect(gvData->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    context_.Document.SelectChannel(current.row() + 1);
            });
    connect(gvData, &QAbstractItemView::pressed, this, &ChannelGridWindow::gvDataMouseDown);
    BuildOrderMenu();
}

// The main window's own actions, so that the menu, the keys and the Edit menu run one command.
// Their keys act while the grid itself has the focus, not while a cell is being typed into; a
// grid shown on its own is offered none.
void ChannelGridWindow::OfferChannelOrderActions(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        mOrder->addAction(action);
        gvData->addAction(action);
        if (QMenu* sub = action->menu())
            gvData->addActions(sub->actions());
    }
}

void ChannelGridWindow::BuildOrderMenu() {
    mOrder = new QMenu(this);
    mOrder->setObjectName(QStringLiteral("mOrder"));
    connect(gvData, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click outside the selection moves the cursor there first, as in a list.
        const QModelIndex index = gvData->indexAt(at);
        if (index.isValid() && !gvData->selectionModel()->isSelected(index))
            gvData->setCurrentIndex(index);
        mOrder->popup(gvData->viewport()->mapToGlobal(at));
    });
}

void ChannelGridWindow::Prepare() {
    TranslateIfChosen(this, context_.Settings, context_.Catalogue, true);
    model_->SetDeleteWord(StepName(ActDelete));
    SetupColumns();
    gvData->setCurrentIndex(model_->index(0, kColRxFreq));
}

void ChannelGridWindow::SetupColumns() {
    const QStringList captions =
        context_.Catalogue.Texts(objectName())
            .Items(QStringLiteral("BColText"),
                   QStringList(GridCaptions().begin(), GridCaptions().end()));
    for (int c = 0; c < kGridColumns; ++c) {
        const auto at = std::size_t(c);
        model_->setHeaderData(c, Qt::Horizontal, captions.at(c), Qt::DisplayRole);
        widths_.at(at) = kColumnTexts[c].Width;
        // A caption wider than its column in this font and language widens the column, so no title
        // is cut short.
        if (widths_.at(at) > 0)
            widths_.at(at) = qMax(widths_.at(at), gvData->horizontalHeader()->sectionSizeHint(c));
        // So is one too narrow for the longest entry of its list.
        if (const QComboBox* box = ListEditor(c); box && widths_.at(at) > 0 && box != toneList) {
            for (int i = 0; i < box->count(); ++i)
                widths_.at(at) =
                    qMax(widths_.at(at),
                         gvData->fontMetrics().horizontalAdvance(box->itemText(i)) + kListPadding);
        }
        model_->SetAlignment(c, AlignmentOf(kColumnTexts[c].Align));
        if (widths_.at(at) < 0) {
            gvData->setColumnHidden(c, true);
        } else {
            gvData->setColumnHidden(c, false);
            gvData->setColumnWidth(c, widths_.at(at));
        }
    }
    // The list cells show the lists' items as translated.
    TColumnLists lists;
    for (int c = 0; c < kGridColumns; ++c) {
        if (QComboBox* box = ListEditor(c)) {
            for (int i = 0; i < box->count(); ++i)
                lists.at(std::size_t(c)) << box->itemText(i);
        }
    }
    model_->SetLists(lists);
}

void ChannelGridWindow::FormShow() {
    PlaceInWorkspace();
    FitToWorkspace();
    // The window follows the workspace when the main window is resized.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea()) {
        workspace_ = sub->mdiArea()->viewport();
        workspace_->installEventFilter(this);
    }
}

void ChannelGridWindow::FitToWorkspace() {
    int width = kWidthMargin;
    for (int w : widths_)
        width += qMax(w, 0);
    QWidget* frame = parentWidget() ? parentWidget() : this;
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    if (!sub || !sub->mdiArea()) {
        frame->resize(width, kDefaultHeight);
        return;
    }
    if (sub->isMaximized() || sub->isMinimized())
        return;
    // Wider columns than the workspace holds scroll sideways inside the window; the window itself,
    // its borders and its scroll bars stay in sight.
    const QRect area = sub->mdiArea()->viewport()->rect();
    // In a small workspace (a small screen, a large scale) the window fills it from its edge:
    // the margins would hide a good part of the channels.
    const bool narrow = area.width() < kRoomyWorkspace.width();
    const bool low = area.height() < kRoomyWorkspace.height();
    const QPoint at(narrow ? 0 : frame->x(), low ? 0 : frame->y());
    // In a very small workspace the margin goes before the window does.
    const auto fit = [](int wanted, int room, bool whole) {
        const int size = qMin(wanted, whole ? room : room - kWorkspaceMargin);
        return size >= kMinimumSize ? size : qMin(kMinimumSize, room);
    };
    frame->move(at);
    frame->resize(fit(width, area.width() - at.x(), narrow),
                  fit(area.height(), area.height() - at.y(), low));
}

void ChannelGridWindow::ShowChange(const TConfigChange& change) {
    if (change.Model)
        model_->ShowAll(); // the model may have another number of channels
    else if (change.HasMemoryChannels())
        model_->ShowChannels(change.Channels);
}

QComboBox* ChannelGridWindow::ListEditor(int column) const {
    switch (column) {
    case kColTxStop:
        return cxYesNo;
    case kColRxTone:
    case kColTxTone:
        return toneList;
    case kColPower:
        return cxPower;
    case kColWidth:
        return bandwidthList;
    case kColScan:
        return cxScan;
    case kColCompander:
    case kColScrambler:
        return cxHave;
    case kColVox:
    case kColBusyLock:
        return voxBusyLockList;
    case kColEpilogue:
        return cxTxRev;
    default:
        return nullptr;
    }
}

QString ChannelGridWindow::StepName(int step) const {
    return context_.Catalogue.Texts(objectName())
        .Read(QStringLiteral("BActText.") + QString::number(step))
        .value_or(kActionTexts.at(step));
}

QString ChannelGridWindow::Caption(int column) const {
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QList<int> ChannelGridWindow::VisibleColumns() const {
    QList<int> columns;
    for (int c = 0; c < kGridColumns; ++c) {
        if (!gvData->isColumnHidden(c))
            columns << c;
    }
    return columns;
}

QList<int> ChannelGridWindow::SelectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& index : gvData->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && gvData->currentIndex().isValid())
        rows.insert(gvData->currentIndex().row());
    return {rows.begin(), rows.end()};
}

void ChannelGridWindow::Commit(const QString& label, const std::function<void()>& store) {
    context_.Document.Edit(label, store);
}

void ChannelGridWindow::gvDataMouseDown(const QModelIndex& index) {
    // A click that extends the selection only selects; a right click opens the context menu.
    if (!index.isValid() ||
        (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) ||
        (QGuiApplication::mouseButtons() & Qt::RightButton))
        return;
    gvData->setFocus();
    if (model_->flags(index) & Qt::ItemIsEditable)
        gvData->edit(index);
}

bool ChannelGridWindow::gvDataKeyPress(QKeyEvent* key) {
    if (key->matches(QKeySequence::Copy)) {
        CopyChannels();
        return true;
    }
    if (key->matches(QKeySequence::Paste)) {
        PasteChannels();
        return true;
    }
    if (key->key() == Qt::Key_Delete) {
        DeleteChannels();
        return true;
    }
    const QModelIndex current = gvData->currentIndex();
    if (!current.isValid())
        return false;
    const int column = current.column();
    if (QComboBox* list = ListEditor(column)) {
        const bool altDown = key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier);
        const bool editable = model_->flags(current) & Qt::ItemIsEditable;
        if (key->key() == Qt::Key_F2 || altDown) {
            if (editable)
                gvData->edit(current);
            if (altDown && list->isVisible())
                list->showPopup();
            return true;
        }
        // The tone picker opens from the cell as from its list.
        if (list == toneList && editable && IsPickerKey(key)) {
            gvData->edit(current);
            if (toneList->isVisible())
                QCoreApplication::sendEvent(toneList->lineEdit(), key);
            return true;
        }
        if (!Printable(key))
            return false;
        // A tone may be typed: the list opens with the key typed into it. Other keys would pick
        // list items behind the user's back.
        if (list == toneList && editable && !DropKey(KeySet::Tone, key)) {
            gvData->edit(current);
            if (toneList->isVisible())
                toneList->setEditText(key->text());
        }
        return true;
    }
    return DropKey(column == kColName ? KeySet::Name : KeySet::Frequency, key);
}

void ChannelGridWindow::FormDeactivate() {
    delegate_->EndEdit();
}

bool ChannelGridWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gvData && event->type() == QEvent::KeyPress)
        return gvDataKeyPress(static_cast<QKeyEvent*>(event));
    if (watched == workspace_ && event->type() == QEvent::Resize)
        FitToWorkspace();
    return QWidget::eventFilter(watched, event);
}

QString ChannelGridWindow::CopyText() const {
    const QList<int> columns = VisibleColumns();
    QList<QStringList> rows;
    QStringList captions;
    for (int c : columns)
        captions << Caption(c);
    rows << captions;
    for (int r : SelectedRows()) {
        QStringList cells;
        for (int c : columns)
            cells << model_->Shown(r, c);
        rows << cells;
    }
    return BuildTsv(rows);
}

void ChannelGridWindow::CopyChannels() {
    QGuiApplication::clipboard()->setText(CopyText());
}

void ChannelGridWindow::PasteChannels() {
    PasteText(QGuiApplication::clipboard()->text());
}

void ChannelGridWindow::PasteText(const QString& text) {
    FormDeactivate();
    QList<QStringList> rows = ParseTsv(text);
    const QList<int> columns = VisibleColumns();
    QStringList captions;
    for (int c : columns)
        captions << Caption(c);
    if (!rows.isEmpty() && IsCaptionRow(rows.first(), captions))
        rows.removeFirst();
    if (rows.isEmpty())
        return;
    const int first = gvData->currentIndex().isValid() ? gvData->currentIndex().row() + 1 : 1;
    const int last = qMin(first + int(rows.size()) - 1, model_->rowCount());
    const int dropped = int(rows.size()) - (last - first + 1);
    QList<int> channels;
    for (int n = first; n <= last; ++n)
        channels << n;
    QString label = StepName(ActPaste) + QLatin1Char(' ') + Messages().Channel + QLatin1Char(' ') +
                    QString::number(first);
    if (last > first)
        label += QLatin1Char('-') + QString::number(last);
    QList<TPasteNote> notes;
    const TColumnLists lists = model_->Lists();
    Commit(label, [&] {
        notes.clear();
        for (int n = first; n <= last; ++n)
            PasteChannelRow(Config(), n, rows.at(n - first), columns, lists, notes);
    });
    // Cells beyond the grid's last column have no field to go to: each is named.
    QStringList extra;
    for (int n = first; n <= last; ++n) {
        const QStringList& cells = rows.at(n - first);
        if (cells.size() > columns.size())
            extra << FillIn(Messages().PasteExtra, n,
                            EchoedValue(cells.mid(columns.size()).join(QStringLiteral(", "))));
    }
    if (notes.isEmpty() && dropped <= 0 && extra.isEmpty())
        return;
    QStringList lines{Messages().PasteChanged};
    for (const TPasteNote& note : notes)
        lines << FillIn(u"%1 %2 %3: %4 \u2192 %5", Messages().Channel, note.Channel,
                        Caption(note.Column), note.Typed, note.Stored);
    lines << extra;
    if (dropped > 0)
        lines << Messages().PasteDropped.arg(dropped);
    ShowMessageBox(context_.Services, Messages().Caution, lines.join(QLatin1Char('\n')), kMsgInfo);
}

void ChannelGridWindow::DeleteChannels() {
    QList<int> channels;
    for (int r : SelectedRows()) {
        if (model_->InUse(r))
            channels << r + 1;
    }
    if (channels.isEmpty())
        return;
    FormDeactivate();
    QStringList numbers;
    for (int n : channels)
        numbers << QString::number(n);
    Commit(StepName(ActDelete) + QLatin1Char(' ') + Messages().Channel + QLatin1Char(' ') +
               numbers.join(QLatin1Char(',')),
           [this, channels] {
               for (int n : channels) {
                   SetChannelField(Config(), n, fcRxFreq, QString());
               }
           });
}

void ChannelGridWindow::RunEditCommand(Command command) {
    switch (command) {
    case Command::InsertChannel:
        InsertChannelHere();
        break;
    case Command::DeleteAndMoveUp:
        DeleteAndMoveUp();
        break;
    case Command::MoveChannelsUp:
        MoveSelection(-1);
        break;
    case Command::MoveChannelsDown:
        MoveSelection(1);
        break;
    case Command::SortByRxFreq:
        SortSelection(TSortKey::RxFreq);
        break;
    case Command::SortByName:
        SortSelection(TSortKey::Name);
        break;
    case Command::SortByTone:
        SortSelection(TSortKey::Tone);
        break;
    default:
        break;
    }
}

QString ChannelGridWindow::RangeLabel(int step, int first, int last) const {
    QString label = StepName(step) + QLatin1Char(' ') + Messages().Channel + QLatin1Char(' ') +
                    QString::number(first);
    if (last > first)
        label += QLatin1Char('-') + QString::number(last);
    return label;
}

void ChannelGridWindow::SetCursorRow(int row) {
    const int column =
        gvData->currentIndex().isValid() ? gvData->currentIndex().column() : int(kColRxFreq);
    // The cell alone is selected, whatever keys are held while the command runs (the view would
    // add it to the selection under Ctrl, as for a click).
    gvData->selectionModel()->setCurrentIndex(model_->index(row, column),
                                              QItemSelectionModel::ClearAndSelect);
}

void ChannelGridWindow::ShiftSelection(int by) {
    QItemSelectionModel* selection = gvData->selectionModel();
    QItemSelection moved;
    for (const QItemSelectionRange& range : selection->selection()) {
        moved.select(model_->index(range.top() + by, range.left()),
                     model_->index(range.bottom() + by, range.right()));
    }
    const QModelIndex current = gvData->currentIndex();
    if (current.isValid())
        selection->setCurrentIndex(model_->index(current.row() + by, current.column()),
                                   QItemSelectionModel::NoUpdate);
    selection->select(moved, QItemSelectionModel::ClearAndSelect);
}

void ChannelGridWindow::InsertChannelHere() {
    const QModelIndex current = gvData->currentIndex();
    if (!current.isValid())
        return;
    FormDeactivate();
    const int n = current.row() + 1;
    // The model function refuses when the last channel is in use; the document shows its
    // message, which names that channel, and nothing changes.
    Commit(RangeLabel(ActInsert, n, n), [this, n] { InsertChannel(Config(), n, Messages()); });
    SetCursorRow(current.row());
}

void ChannelGridWindow::DeleteAndMoveUp() {
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    FormDeactivate();
    // Consecutive rows make one block; the blocks go from the bottom up, so that the numbers of
    // those above still hold.
    QList<std::pair<int, int>> blocks;
    for (int r : rows) {
        if (!blocks.isEmpty() && blocks.last().second == r)
            blocks.last().second = r + 1;
        else
            blocks.append({r + 1, r + 1});
    }
    QStringList numbers;
    for (const auto& [first, last] : blocks)
        numbers << (first == last ? QString::number(first)
                                  : QStringLiteral("%1-%2").arg(first).arg(last));
    const QString label = StepName(ActDeleteMoveUp) + QLatin1Char(' ') + Messages().Channel +
                          QLatin1Char(' ') + numbers.join(QLatin1Char(','));
    int priorityDeleted = 0;
    Commit(label, [&] {
        priorityDeleted = 0;
        for (auto it = blocks.crbegin(); it != blocks.crend(); ++it) {
            const TReorderResult result = kx5n::DeleteChannels(Config(), it->first, it->second);
            if (result.PriorityDeleted)
                priorityDeleted = result.PriorityBefore;
        }
    });
    gvData->clearSelection();
    SetCursorRow(rows.first());
    if (priorityDeleted > 0)
        ShowMessageBox(context_.Services, Messages().Caution,
                       Messages().PriorityDeleted.arg(priorityDeleted), kMsgInfo);
}

void ChannelGridWindow::MoveSelection(int by) {
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    const int first = rows.first() + 1;
    const int last = rows.last() + 1;
    if (last - first + 1 != rows.size() || first + by < 1 || last + by > model_->rowCount()) {
        QApplication::beep(); // not one block, or already at the top or the bottom
        return;
    }
    FormDeactivate();
    const QString label = RangeLabel(by < 0 ? ActMoveUp : ActMoveDown, first, last);
    Commit(label, [=, this] { MoveChannels(Config(), first, last, first + by); });
    ShiftSelection(by);
}

void ChannelGridWindow::SortSelection(TSortKey key) {
    const QList<int> rows = SelectedRows();
    int first = 1;
    int last = model_->rowCount();
    if (rows.size() > 1) {
        first = rows.first() + 1;
        last = rows.last() + 1;
    }
    if (last <= first)
        return;
    FormDeactivate();
    TReorderResult sorted;
    Commit(RangeLabel(ActSort, first, last),
           [&] { sorted = SortChannels(Config(), first, last, key); });
    // The cursor follows the channel it was on. A selection of several rows, the range sorted,
    // stays where it is; a single selected cell goes with the cursor.
    const QModelIndex current = gvData->currentIndex();
    if (!current.isValid())
        return;
    const int row = sorted.NumberAfter(current.row() + 1) - 1;
    if (rows.size() > 1)
        gvData->selectionModel()->setCurrentIndex(model_->index(row, current.column()),
                                                  QItemSelectionModel::NoUpdate);
    else
        SetCursorRow(row);
}

} // namespace kx5n
