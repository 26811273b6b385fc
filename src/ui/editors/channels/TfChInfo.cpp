/*
 * Builds and runs the memory channel grid, a table view over ChannelGridModel. Column captions,
 * widths and alignment codes, and the names of the paste and delete steps, are kept in hidden
 * lists so a language file can change them; Prepare translates the window and then SetupColumns
 * reads those lists into the model's headers, the column widths and the model's list texts. The
 * item lists are made on the grid's viewport, and the delegate lays them over a cell while it
 * edits. Key presses on the grid go through eventFilter to gvDataKeyPress. Paste and delete first
 * end any open edit, then run their stores through Commit as one undo step.
 */
#include "TfChInfo.h"

#include "ChannelCellDelegate.h"
#include "ChannelControls.h"
#include "ChannelGridModel.h"
#include "Encodings.h"
#include "Globals.h"
#include "ImageCodec.h"
#include "MessageText.h"
#include "common/MessageBox.h"
#include "common/TranslateForm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace kx5n {

namespace {
// Caption, width (-1 hides the column) and alignment code (1 left, 2 centred, 3 right) of each
// column; the window reads them from its hidden list, which the language file may translate.
struct ColumnText {
    const char* Caption;
    int Width;
    int Align;
};
// The order matches the grid's columns. TX Stop starts hidden because its width is -1; a
// translated width above zero would show it.
constexpr ColumnText kColumnTexts[kGridColumns] = {
    {"No.", 50, 2},        {"RX Frequency", 80, 3}, {"TX Frequency", 80, 3}, {"TX Stop", -1, 2},
    {"QT/DQT Dec", 80, 3}, {"QT/DQT Enc", 80, 3},   {"TX Power", 60, 2},     {"W/N", 60, 2},
    {"Scan Add", 60, 2},   {"Compander", 60, 2},    {"Scrambler", 60, 2},    {"Vox", 60, 2},
    {"Busy Lock", 60, 2},  {"Epilogue", 60, 2},     {"Name", 80, 1},
};

constexpr int kRowHeight = 20;
constexpr int kHeaderHeight = 23;
constexpr int kWidthMargin = 50; // the window is this much wider than its columns
// Used only when the window is not inside a workspace.
constexpr int kDefaultHeight = 480;
// The smallest width or height that FitToWorkspace gives the window, unless the workspace itself
// is smaller.
constexpr int kMinimumSize = 200;
constexpr int kWorkspaceMargin = 20; // between the window and the workspace's right and lower edges
constexpr int kListPadding = 24;     // around a list entry's text in its cell: margins and arrow

// The names of the steps that work on several channels, after the hidden list's items.
enum ActionText { ActPaste = 0, ActDelete = 1 };

// Codes other than 1 and 3 centre the text, so 2, 0 or an unreadable width all give AlignHCenter.
Qt::Alignment AlignmentOf(int code) {
    switch (code) {
    case 1:
        return Qt::AlignLeft;
    case 3:
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

// Shift is allowed, so capitals count as typing; a Ctrl or Alt chord is a shortcut, not text.
bool Printable(const QKeyEvent* key) {
    return !key->text().isEmpty() && key->text().at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

TfChInfo::TfChInfo(QWidget* parent) : TChildForm(parent) {
    setObjectName(QStringLiteral("fChInfo"));
    setWindowTitle(QStringLiteral("Channel Information"));
    BuildControls();
    // Filled when made, so that a window made only to print has its rows.
    Prepare();
}

void TfChInfo::BuildControls() {
    // Filled in three blocks of kGridColumns items: all captions, then all widths, then all
    // alignment codes. SetupColumns reads column c at items c, count + c and 2 * count + c.
    BColText = new QListWidget(this);
    BColText->setObjectName(QStringLiteral("BColText"));
    for (const ColumnText& column : kColumnTexts)
        BColText->addItem(QLatin1String(column.Caption));
    for (const ColumnText& column : kColumnTexts)
        BColText->addItem(QString::number(column.Width));
    for (const ColumnText& column : kColumnTexts)
        BColText->addItem(QString::number(column.Align));
    BColText->hide();
    BActText = new QListWidget(this);
    BActText->setObjectName(QStringLiteral("BActText"));
    BActText->addItems({QStringLiteral("Paste"), QStringLiteral("Delete")});
    BActText->hide();

    model_ = new ChannelGridModel(this);
    gvData = new QTableView(this);
    gvData->setObjectName(QStringLiteral("gvData"));
    gvData->setModel(model_);
    // The number column stands for the grid's fixed first column.
    gvData->verticalHeader()->hide();
    // A minimum of 1 keeps the row height at kRowHeight even where the style's minimum section
    // size is larger; the hidden header still sets the row heights.
    gvData->verticalHeader()->setMinimumSectionSize(1);
    gvData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gvData->verticalHeader()->setDefaultSectionSize(kRowHeight);
    gvData->horizontalHeader()->setFixedHeight(kHeaderHeight);
    gvData->horizontalHeader()->setSectionsMovable(false);
    gvData->horizontalHeader()->setHighlightSections(false);
    gvData->setShowGrid(true);
    gvData->setSelectionBehavior(QAbstractItemView::SelectItems);
    gvData->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Any key would open an editor, but the event filter below sees key presses first, and a key
    // it consumes never reaches these triggers.
    gvData->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::DoubleClicked);
    gvData->setContextMenuPolicy(Qt::NoContextMenu);
    gvData->setDragEnabled(false);
    gvData->setWordWrap(false);
    gvData->verticalScrollBar()->setTracking(true);
    // Routes the grid's key presses to gvDataKeyPress ahead of the view's own key handling.
    gvData->installEventFilter(this);
    model_->SetFixedColour(palette().color(QPalette::Button));

    // The lists lie on the grid while they edit a cell; the delegate lays them there.
    const auto list = [this](const char* name, const QStringList& items) {
        // Parented to the viewport so the delegate can place a list over a cell's rectangle; each
        // list stays hidden until a cell edit shows it.
        QComboBox* box = MakeList(gvData->viewport(), name, items);
        box->hide();
        return box;
    };
    const QString yes = QStringLiteral("Yes");
    const QString no = QStringLiteral("No");
    cxYesNo = list("cxYesNo", {yes, no});
    cxQT = list("cxQT", ToneTexts());
    cxPower = list("cxPower", {QStringLiteral("Low"), QStringLiteral("High")});
    cxWn = list("cxWn", {QStringLiteral("Narrow"), QStringLiteral("Wide")});
    cxScan = list("cxScan", {QStringLiteral("Add"), QStringLiteral("Del")});
    cxHave = list("cxHave", {yes, no});
    cxBclo = list("cxBclo", {yes, no});
    cxTxRev = list("cxTxRev", {QStringLiteral("Off"), QStringLiteral("On")});
    // The tone list is editable so a tone can be typed. NoInsert keeps typed text from being added
    // as a new item, and without a completer, typing is not finished for the user.
    cxQT->setEditable(true);
    cxQT->setInsertPolicy(QComboBox::NoInsert);
    cxQT->setCompleter(nullptr);
    cxQT->setMaxVisibleItems(20);
    // Only "None" is a word; the tones read alike in every language.
    cxQT->setProperty("tag", kTagFirstOnly);
    // The delegate gets ListEditor as a lookup, so the grid's column-to-list mapping lives in one
    // place.
    delegate_ = new ChannelCellDelegate(
        model_, [this](int column) { return ListEditor(column); }, gvData);
    gvData->setItemDelegate(delegate_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gvData);

    // Rows count from 0 and channels from 1, so row 0 selects channel 1.
    connect(gvData->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [](const QModelIndex& current) {
                if (current.isValid())
                    SelectChannel(current.row() + 1);
            });
    connect(gvData, &QAbstractItemView::pressed, this, &TfChInfo::gvDataMouseDown);
}

void TfChInfo::Prepare() {
    // Translation runs before anything reads the hidden lists or the items, so the headers, widths
    // and list texts are taken as translated.
    TranslateIfChosen(this, true);
    model_->SetDeleteWord(BActText->item(ActDelete)->text());
    SetupColumns();
    gvData->setCurrentIndex(model_->index(0, kColRxFreq));
}

void TfChInfo::SetupColumns() {
    // 45 items give 15 columns. The c < kGridColumns guard stops a translated list with extra
    // items from running past widths_ and the model's columns.
    const int count = BColText->count() / 3;
    for (int c = 0; c < count && c < kGridColumns; ++c) {
        const auto at = std::size_t(c);
        model_->setHeaderData(c, Qt::Horizontal, BColText->item(c)->text(), Qt::DisplayRole);
        // A negative width is never widened below, so a hidden column stays hidden. Zero is not
        // hidden but is never widened either.
        widths_.at(at) = BColText->item(count + c)->text().toInt();
        // A caption wider than its column in this font and language widens the column, so no title
        // is cut short.
        if (widths_.at(at) > 0)
            widths_.at(at) = qMax(widths_.at(at), gvData->horizontalHeader()->sectionSizeHint(c));
        // So is one too narrow for the longest entry of its list.
        if (const QComboBox* box = ListEditor(c); box && widths_.at(at) > 0 && box != cxQT) {
            for (int i = 0; i < box->count(); ++i)
                widths_.at(at) =
                    qMax(widths_.at(at),
                         gvData->fontMetrics().horizontalAdvance(box->itemText(i)) + kListPadding);
        }
        // Alignment is set for hidden columns too.
        model_->SetAlignment(c, AlignmentOf(BColText->item(2 * count + c)->text().toInt()));
        if (widths_.at(at) < 0) {
            gvData->setColumnHidden(c, true);
        } else {
            gvData->setColumnHidden(c, false);
            gvData->setColumnWidth(c, widths_.at(at));
        }
    }
    // The list cells show the lists' items as translated.
    TColumnLists lists;
    // Only columns that have a list get entries; the rest keep empty lists, in the same column
    // positions.
    for (int c = 0; c < kGridColumns; ++c) {
        if (QComboBox* box = ListEditor(c)) {
            for (int i = 0; i < box->count(); ++i)
                lists.at(std::size_t(c)) << box->itemText(i);
        }
    }
    model_->SetLists(lists);
}

void TfChInfo::FormShow() {
    PlaceInWorkspace();
    FitToWorkspace();
    // The window follows the workspace when the main window is resized.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea()) {
        // The viewport is watched, not the subwindow, so the window refits when the workspace area
        // changes size.
        workspace_ = sub->mdiArea()->viewport();
        workspace_->installEventFilter(this);
    }
}

void TfChInfo::FitToWorkspace() {
    // With the widths as listed, before any widening: 50 + (50 + 80*5 + 60*8) = 50 + 930 = 980.
    int width = kWidthMargin;
    for (int w : widths_)
        width += qMax(w, 0);
    QWidget* frame = parentWidget() ? parentWidget() : this;
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    if (!sub || !sub->mdiArea()) {
        frame->resize(width, kDefaultHeight);
        return;
    }
    // A maximized or minimized window keeps the size the workspace gives it.
    if (sub->isMaximized() || sub->isMinimized())
        return;
    // Wider columns than the workspace holds scroll sideways inside the window; the window itself,
    // its borders and its scroll bars stay in sight.
    const QRect area = sub->mdiArea()->viewport()->rect();
    const QPoint at = frame->pos();
    // In a very small workspace the margin goes before the window does.
    const auto fit = [](int wanted, int room) {
        // Example: wanted 980 with 700 pixels of room gives min(980, 680) = 680. With 150 of room,
        // min(980, 130) = 130 is below 200, so the result is min(200, 150) = 150.
        const int size = qMin(wanted, room - kWorkspaceMargin);
        return size >= kMinimumSize ? size : qMin(kMinimumSize, room);
    };
    // The height asked for is the whole workspace height, less the window's top position and the
    // margin. Example: area 600 and y 40 give min(600, 540) = 540.
    frame->resize(fit(width, area.width() - at.x()), fit(area.height(), area.height() - at.y()));
}

void TfChInfo::ShowChange(const TConfigChange& change) {
    // Any other change redraws only the channels it names, and only when it touches memory
    // channels.
    if (change.Model)
        model_->ShowAll(); // the model may have another number of channels
    else if (change.HasMemoryChannels())
        model_->ShowChannels(change.Channels);
}

QComboBox* TfChInfo::ListEditor(int column) const {
    // Columns 0, 1, 2 and 14 (number, frequencies and name) have no list and are typed into.
    // Columns 9 and 10 share cxHave, and 11 and 12 share cxBclo.
    switch (column) {
    case 3:
        return cxYesNo;
    case 4:
    case 5:
        return cxQT;
    case 6:
        return cxPower;
    case 7:
        return cxWn;
    case 8:
        return cxScan;
    case 9:
    case 10:
        return cxHave;
    case 11:
    case 12:
        return cxBclo;
    case 13:
        return cxTxRev;
    default:
        return nullptr;
    }
}

QString TfChInfo::Caption(int column) const {
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QList<int> TfChInfo::VisibleColumns() const {
    QList<int> columns;
    for (int c = 0; c < kGridColumns; ++c) {
        if (!gvData->isColumnHidden(c))
            columns << c;
    }
    return columns;
}

QList<int> TfChInfo::SelectedRows() const {
    // A set, because a row with several selected cells must count once; it also returns the rows
    // in ascending order. The rows are 0-based.
    std::set<int> rows;
    for (const QModelIndex& index : gvData->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && gvData->currentIndex().isValid())
        rows.insert(gvData->currentIndex().row());
    return {rows.begin(), rows.end()};
}

void TfChInfo::Commit(const QString& label, const std::function<void()>& store) {
    CommitEdit(label, store);
}

void TfChInfo::gvDataMouseDown(const QModelIndex& index) {
    // A click that extends the selection only selects.
    if (!index.isValid() ||
        (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    gvData->setFocus();
    // A single press on an editable cell opens its editor at once.
    if (model_->flags(index) & Qt::ItemIsEditable)
        gvData->edit(index);
}

bool TfChInfo::gvDataKeyPress(QKeyEvent* key) {
    // Copy, paste and Delete work in every column and are always consumed here. Returning true
    // keeps the view from also handling the key.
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
        // F2 or Alt+Down opens the cell's list. Alt+Down also drops the list open, but only if the
        // editor actually appeared.
        if (key->key() == Qt::Key_F2 || altDown) {
            if (editable)
                gvData->edit(current);
            if (altDown && list->isVisible())
                list->showPopup();
            return true;
        }
        // The tone picker opens from the cell as from its list.
        if (list == cxQT && editable && IsPickerKey(key)) {
            gvData->edit(current);
            if (cxQT->isVisible())
                QCoreApplication::sendEvent(cxQT->lineEdit(), key);
            return true;
        }
        // Arrows, Tab and other keys that are not text go back to the view for navigation.
        if (!Printable(key))
            return false;
        // A tone may be typed: the list opens with the key typed into it. Other keys would pick
        // list items behind the user's back.
        if (list == cxQT && editable && !DropKey(KeySet::Tone, key)) {
            gvData->edit(current);
            if (cxQT->isVisible())
                cxQT->setEditText(key->text());
        }
        return true;
    }
    // In text columns, DropKey's result decides whether the view sees the key; the name column and
    // the frequency columns use different key sets.
    return DropKey(column == kColName ? KeySet::Name : KeySet::Frequency, key);
}

void TfChInfo::FormDeactivate() {
    // Closes any open cell edit; paste and delete call this first so the edit is settled before
    // they change rows.
    delegate_->EndEdit();
}

bool TfChInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gvData && event->type() == QEvent::KeyPress)
        return gvDataKeyPress(static_cast<QKeyEvent*>(event));
    // The resize event is still passed on after the refit.
    if (watched == workspace_ && event->type() == QEvent::Resize)
        FitToWorkspace();
    return QWidget::eventFilter(watched, event);
}

QString TfChInfo::CopyText() const {
    // Hidden columns are neither copied nor expected when pasting, so a copy and paste within this
    // window line up column for column. Example: one selected row gives a caption line and one
    // data line.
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

void TfChInfo::CopyChannels() {
    QGuiApplication::clipboard()->setText(CopyText());
}

void TfChInfo::PasteChannels() {
    PasteText(QGuiApplication::clipboard()->text());
}

void TfChInfo::PasteText(const QString& text) {
    FormDeactivate();
    QList<QStringList> rows = ParseTsv(text);
    const QList<int> columns = VisibleColumns();
    QStringList captions;
    for (int c : columns)
        captions << Caption(c);
    // A leading row that matches the visible captions is taken as a header, such as this window's
    // own copy, and is skipped.
    if (!rows.isEmpty() && IsCaptionRow(rows.first(), captions))
        rows.removeFirst();
    if (rows.isEmpty())
        return;
    // Channel numbers, 1-based. Without a current cell, pasting starts at channel 1.
    const int first = gvData->currentIndex().isValid() ? gvData->currentIndex().row() + 1 : 1;
    // Example: in a grid of 100 rows, with the current row at channel 99, five pasted rows give
    // first 99, last min(103, 100) = 100, dropped 5 - 2 = 3, and the label "Paste Channel 99-100".
    const int last = qMin(first + int(rows.size()) - 1, model_->rowCount());
    const int dropped = int(rows.size()) - (last - first + 1);
    QList<int> channels;
    for (int n = first; n <= last; ++n)
        channels << n;
    QString label = BActText->item(ActPaste)->text() + QLatin1Char(' ') + gLanguage.Channel +
                    QLatin1Char(' ') + QString::number(first);
    if (last > first)
        label += QLatin1Char('-') + QString::number(last);
    QList<TPasteNote> notes;
    const TColumnLists lists = model_->Lists();
    Commit(label, [&] {
        // Cleared at the start of the store, so notes holds only what the store's last run
        // recorded.
        notes.clear();
        for (int n = first; n <= last; ++n)
            PasteChannelRow(gAll, n, rows.at(n - first), columns, lists, notes);
    });
    // Cells beyond the grid's last column have no field to go to: each is named.
    QStringList extra;
    // Cells past the visible columns have no field to go to; each such row is reported with its
    // extra values joined by commas.
    for (int n = first; n <= last; ++n) {
        const QStringList& cells = rows.at(n - first);
        if (cells.size() > columns.size())
            extra << FillIn(gLanguage.PasteExtra, n,
                            EchoedValue(cells.mid(columns.size()).join(QStringLiteral(", "))));
    }
    // A paste that stored every cell as typed, within the grid, ends without a message.
    if (notes.isEmpty() && dropped <= 0 && extra.isEmpty())
        return;
    QStringList lines{gLanguage.PasteChanged};
    for (const TPasteNote& note : notes)
        lines << FillIn(u"%1 %2 %3: %4 \u2192 %5", gLanguage.Channel, note.Channel,
                        Caption(note.Column), note.Typed, note.Stored);
    lines << extra;
    if (dropped > 0)
        lines << gLanguage.PasteDropped.arg(dropped);
    ShowMessageBox(gLanguage.Caution, lines.join(QLatin1Char('\n')), kMsgInfo);
}

void TfChInfo::DeleteChannels() {
    QList<int> channels;
    for (int r : SelectedRows()) {
        // Rows already empty are left out, so deleting only empty rows does nothing and records no
        // undo step.
        if (model_->InUse(r))
            channels << r + 1;
    }
    if (channels.isEmpty())
        return;
    FormDeactivate();
    QStringList numbers;
    for (int n : channels)
        numbers << QString::number(n);
    Commit(BActText->item(ActDelete)->text() + QLatin1Char(' ') + gLanguage.Channel +
               QLatin1Char(' ') + numbers.join(QLatin1Char(',')),
           [channels] {
               for (int n : channels) {
                   QString empty;
                   // Each channel is emptied by storing an empty receive frequency. Example label:
                   // "Delete Channel 3,5,9".
                   SetChannelField(n, fcRxFreq, empty);
               }
           });
}

void TfChInfo::AppendPrintRows(TReportRows& rows) {
    const QString heading = gLanguage.Channel + gLanguage.Info;
    // The group's heading row comes first, with no fields.
    rows.append({kReportGroupChannels, heading, {}, {}, {}, {}});
    // Two columns a line, as the report lays them out; busy lock, epilogue and the name stay out.
    static constexpr std::pair<int, int> kPairs[] = {{1, 2}, {3, 4},  {5, 6},
                                                     {7, 8}, {9, 10}, {11, -1}};
    for (int r = 0; r < model_->rowCount(); ++r) {
        // Channels with no receive frequency are left out of the report.
        if (model_->Shown(r, kColRxFreq).isEmpty())
            continue;
        rows.append({kReportGroupChannels,
                     heading,
                     Caption(kColNumber) + QString::number(r + 1),
                     {},
                     {},
                     {}});
        for (const auto& [a, b] : kPairs) {
            TReportRow row{kReportGroupChannels, heading, Caption(a), model_->Shown(r, a), {}, {}};
            // A second column of -1 leaves the row's second field empty, so column 11 stands alone
            // on its line.
            if (b >= 0) {
                row.BField = Caption(b);
                row.BValue = model_->Shown(r, b);
            }
            rows.append(row);
        }
    }
}

} // namespace kx5n
