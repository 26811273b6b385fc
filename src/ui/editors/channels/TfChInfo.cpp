#include "TfChInfo.h"

#include "ChannelControls.h"
#include "ChannelGridModel.h"
#include "Encodings.h"
#include "Globals.h"
#include "ImageCodec.h"
#include "common/MessageBox.h"
#include "common/TranslateForm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>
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
constexpr ColumnText kColumnTexts[kGridColumns] = {
    {"No.", 50, 2},        {"RX Frequency", 80, 3}, {"TX Frequency", 80, 3}, {"TX Stop", -1, 2},
    {"QT/DQT Dec", 80, 3}, {"QT/DQT Enc", 80, 3},   {"TX Power", 60, 2},     {"W/N", 60, 2},
    {"Scan Add", 60, 2},   {"Compander", 60, 2},    {"Scrambler", 60, 2},    {"Vox", 60, 2},
    {"Busy Lock", 60, 2},  {"Epilogue", 60, 2},     {"Name", 80, 1},
};

constexpr int kRowHeight = 20;
constexpr int kHeaderHeight = 23;
constexpr int kWidthMargin = 50; // the window is this much wider than its columns
constexpr int kOverlayInset = 2; // a list lies this far right of and below its cell's corner
constexpr int kDefaultHeight = 480;

// The names of the steps that work on several channels, after the hidden list's items.
enum ActionText { ActPaste = 0, ActDelete = 1 };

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

bool Printable(const QKeyEvent* key) {
    return !key->text().isEmpty() && key->text().at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Property on an in-place editor: the grid column it edits, for the key filter.
constexpr const char* kEditColumn = "gridColumn";

// In-place editors that carry their column and pass their keys through the window's filter.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(QObject* keyFilter, QObject* parent)
        : QStyledItemDelegate(parent), keyFilter_(keyFilter) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setProperty(kEditColumn, index.column());
        editor->installEventFilter(keyFilter_);
        return editor;
    }

private:
    QObject* keyFilter_;
};

} // namespace

// The grid, with a way to end in-place editing from outside.
class ChannelGridView : public QTableView {
public:
    using QTableView::QTableView;

    QWidget* Editor() const {
        if (state() != EditingState)
            return nullptr;
        for (auto* edit : viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
            if (edit->property(kEditColumn).isValid() && edit->isVisible())
                return edit;
        }
        return nullptr;
    }
    void EndEdit() {
        if (QWidget* editor = Editor()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

TfChInfo::TfChInfo(QWidget* parent) : TChildForm(parent) {
    setObjectName(QStringLiteral("fChInfo"));
    setWindowTitle(QStringLiteral("Channel Information"));
    BuildControls();
    // Filled when made, so that a window made only to print has its rows.
    Prepare();
}

void TfChInfo::BuildControls() {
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
    gvData = new ChannelGridView(this);
    gvData->setObjectName(QStringLiteral("gvData"));
    gvData->setModel(model_);
    gvData->setItemDelegate(new CellDelegate(this, gvData));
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
    gvData->setContextMenuPolicy(Qt::NoContextMenu);
    gvData->setDragEnabled(false);
    gvData->setWordWrap(false);
    gvData->verticalScrollBar()->setTracking(true);
    gvData->installEventFilter(this);
    model_->SetFixedColour(palette().color(QPalette::Button));

    const auto list = [this](const char* name, const QStringList& items) {
        QComboBox* box = MakeList(gvData->viewport(), name, items);
        box->hide();
        box->installEventFilter(this);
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
    cxQT->setEditable(true);
    cxQT->setInsertPolicy(QComboBox::NoInsert);
    cxQT->setCompleter(nullptr);
    cxQT->setMaxVisibleItems(20);
    // Only "None" is a word; the tones read alike in every language.
    cxQT->setProperty("tag", kTagFirstOnly);
    cxQT->lineEdit()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gvData);

    connect(model_, &ChannelGridModel::CellTextSet, this, &TfChInfo::gvDataSetForeText);
    connect(gvData->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { gvDataSelectCell(current); });
    connect(gvData, &QAbstractItemView::pressed, this, &TfChInfo::gvDataMouseDown);
    connect(gvData->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { HideOverlays(); });
    connect(gvData->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { HideOverlays(); });
    for (QComboBox* box : {cxYesNo, cxPower, cxWn, cxScan, cxHave, cxBclo, cxTxRev})
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { ComBoxSetData(box); });
    // The tone list's typed text is taken on Enter or when the list is left; a pick from its
    // drop-down is taken at once.
    connect(cxQT, &QComboBox::activated, this, [this] { ComBoxSetData(cxQT); });
}

void TfChInfo::Prepare() {
    TranslateIfChosen(this, true);
    SetupColumns();
    SetupRows();
    FillAllRows();
    gvData->setCurrentIndex(model_->index(0, kColRxFreq));
}

void TfChInfo::SetupColumns() {
    const int count = BColText->count() / 3;
    for (int c = 0; c < count && c < kGridColumns; ++c) {
        const auto at = std::size_t(c);
        model_->setHeaderData(c, Qt::Horizontal, BColText->item(c)->text(), Qt::DisplayRole);
        widths_.at(at) = BColText->item(count + c)->text().toInt();
        // A caption wider than its column in this font and language widens the column, so no
        // title is cut short.
        if (widths_.at(at) > 0)
            widths_.at(at) = qMax(widths_.at(at), gvData->horizontalHeader()->sectionSizeHint(c));
        model_->SetAlignment(c, AlignmentOf(BColText->item(2 * count + c)->text().toInt()));
        if (widths_.at(at) < 0) {
            gvData->setColumnHidden(c, true);
        } else {
            gvData->setColumnHidden(c, false);
            gvData->setColumnWidth(c, widths_.at(at));
        }
    }
    for (int c = 0; c < kGridColumns; ++c) {
        if (QComboBox* box = ListEditor(c)) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            lists_.at(std::size_t(c)) = items;
        }
    }
}

void TfChInfo::FormShow() {
    int width = kWidthMargin;
    for (int w : widths_)
        width += qMax(w, 0);
    QWidget* frame = parentWidget() ? parentWidget() : this;
    int height = kDefaultHeight;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
        height = qMax(200, sub->mdiArea()->viewport()->height() - 40);
    frame->resize(width, height);
    PlaceInWorkspace();
}

void TfChInfo::SetupRows() {
    HideOverlays();
    if (model_->rowCount() == gAll.ChannelCount) {
        model_->Suspend();
        for (int r = 0; r < model_->rowCount(); ++r)
            model_->ClearRow(r);
        model_->Resume();
    } else {
        model_->SetRowCount(gAll.ChannelCount);
    }
}

void TfChInfo::ShowChange(const TConfigChange& change) {
    if (change.Model) {
        FillAllRows();
        return;
    }
    if (!change.HasMemoryChannels())
        return;
    model_->Suspend();
    for (int n : change.Channels)
        FillRow(n);
    model_->Resume();
}

void TfChInfo::FillRow(int channel) {
    const int row = channel - 1;
    if (row < 0 || row >= model_->rowCount())
        return;
    if (const std::optional<TGridRow> texts = ChannelRow(gAll, channel, lists_))
        model_->SetRow(row, *texts);
    else
        model_->ClearRow(row);
}

void TfChInfo::FillAllRows() {
    // After undo a list would show a value the image no longer holds.
    HideOverlays();
    if (model_->rowCount() != gAll.ChannelCount)
        SetupRows();
    model_->Suspend();
    for (int n = 1; n <= model_->rowCount(); ++n)
        FillRow(n);
    model_->Resume();
}

QComboBox* TfChInfo::ListEditor(int column) const {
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
    std::set<int> rows;
    for (const QModelIndex& index : gvData->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && gvData->currentIndex().isValid())
        rows.insert(gvData->currentIndex().row());
    return {rows.begin(), rows.end()};
}

QString TfChInfo::StepLabel(int channel, int column, const QString& value) const {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(gLanguage.Channel)
        .arg(channel)
        .arg(Caption(column), value);
}

void TfChInfo::Commit(const QString& label, const QList<int>& channels,
                      const std::function<void()>& store) {
    CommitEdit(label, store);
    // The codec may round, move or refuse what was typed: show what the image holds, also when
    // the step changed nothing and so was not announced.
    model_->Suspend();
    for (int n : channels)
        FillRow(n);
    model_->Resume();
}

double TfChInfo::CheckFrequency(const QString& text) {
    const TFreqEntry checked = EnterFreq(gAll, text);
    switch (checked.verdict) {
    case TFreqEntry::InBand:
        return checked.value;
    case TFreqEntry::NotNumber:
        ShowMessageBox(gLanguage.Caution, gLanguage.OutRange, kMsgInfo);
        return checked.value; // the upper limit
    case TFreqEntry::Above:
    case TFreqEntry::Below:
        break;
    }
    ShowMessageBox(gLanguage.Caution, gLanguage.ErrRange, kMsgInfo);
    return checked.value;
}

void TfChInfo::gvDataSelectCell(const QModelIndex& current) {
    if (!current.isValid())
        return;
    if (current != QModelIndex(overlayCell_))
        HideOverlays();
    SelectChannel(current.row() + 1);
}

void TfChInfo::gvDataMouseDown(const QModelIndex& index) {
    // A click that extends the selection only selects.
    if (!index.isValid() ||
        (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    gvData->setFocus();
    if (model_->flags(index) & Qt::ItemIsEditable)
        gvData->edit(index);
    else if (ListEditor(index.column()))
        OpenOverlay(index);
}

bool TfChInfo::gvDataKeyPress(QKeyEvent* key) {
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
        if (key->key() == Qt::Key_F2 || altDown) {
            OpenOverlay(current);
            if (altDown && list->isVisible())
                list->showPopup();
            return true;
        }
        if (!Printable(key))
            return false;
        // A tone may be typed: the list opens with the key typed into it.
        if (list == cxQT && !DropKey(KeySet::Tone, key)) {
            OpenOverlay(current);
            if (cxQT->isVisible())
                cxQT->setEditText(key->text());
        }
        return true;
    }
    return DropKey(column == kColName ? KeySet::Name : KeySet::Frequency, key);
}

void TfChInfo::gvDataSetForeText(int row, int column, const QString& text) {
    if (committing_)
        return;
    committing_ = true;
    const int n = row + 1;
    const QString typed = text.trimmed();
    switch (column) {
    case kColRxFreq:
        if (typed.isEmpty()) {
            if (model_->InUse(row))
                Commit(BActText->item(ActDelete)->text() + QLatin1Char(' ') + gLanguage.Channel +
                           QLatin1Char(' ') + QString::number(n),
                       {n}, [n] {
                           QString empty;
                           SetChannelField(n, fcRxFreq, empty);
                       });
        } else {
            const QString value = FormatFreq(CheckFrequency(typed));
            Commit(StepLabel(n, column, value), {n}, [n, value] {
                if (ChannelInUse(n)) {
                    QString stored = value;
                    SetChannelField(n, fcRxFreq, stored);
                } else {
                    StoreNewChannel(gAll, n, value);
                }
            });
        }
        break;
    case kColTxFreq: {
        const QString value = typed.isEmpty() ? model_->Shown(row, kColRxFreq)
                                              : TxEntryText(gAll, n, CheckFrequency(typed));
        Commit(StepLabel(n, column, value), {n}, [n, value] {
            QString stored = value;
            SetChannelField(n, fcTxFreq, stored);
        });
        break;
    }
    case kColName: {
        const QString value = NameEntry(text);
        Commit(StepLabel(n, column, value), {n}, [n, value] {
            QString stored = value;
            SetChannelField(n, fcName, stored);
        });
        break;
    }
    default:
        break;
    }
    committing_ = false;
}

void TfChInfo::OpenOverlay(const QModelIndex& cell) {
    QComboBox* list = ListEditor(cell.column());
    if (!list || !model_->InUse(cell.row()))
        return;
    HideOverlays();
    const bool busy = listLoading_;
    listLoading_ = true;
    const QRect rect = gvData->visualRect(cell);
    list->setGeometry(rect.x() + kOverlayInset, rect.y() + kOverlayInset,
                      gvData->columnWidth(cell.column()), rect.height());
    list->show();
    list->raise();
    list->setFocus();
    const int value = model_->Value(cell.row(), cell.column()).toInt();
    list->setCurrentIndex(value);
    if (list == cxQT)
        cxQT->setEditText(model_->Shown(cell.row(), cell.column()));
    overlayCell_ = cell;
    listLoading_ = busy;
}

void TfChInfo::HideOverlays() {
    for (QComboBox* list : {cxYesNo, cxQT, cxPower, cxWn, cxScan, cxHave, cxBclo, cxTxRev}) {
        if (list && list->isVisible())
            ComBoxExit(list, false);
    }
}

void TfChInfo::ComBoxExit(QComboBox* list, bool backToGrid) {
    hiding_ = true;
    const bool hadFocus = list->hasFocus() || list->isAncestorOf(QApplication::focusWidget());
    list->hide();
    hiding_ = false;
    overlayCell_ = QPersistentModelIndex();
    if (backToGrid || hadFocus)
        gvData->setFocus();
}

void TfChInfo::StoreList(const QModelIndex& cell, int position) {
    const int n = cell.row() + 1;
    const int column = cell.column();
    const int code = GridColumns().at(std::size_t(column)).Code;
    QComboBox* list = ListEditor(column);
    Commit(StepLabel(n, column, list->itemText(position)), {n}, [n, code, position] {
        QString text = QString::number(position);
        SetChannelField(n, code, text);
    });
    // The list shows what the cell now holds.
    if (list->isVisible() && QModelIndex(overlayCell_) == cell) {
        const bool busy = listLoading_;
        listLoading_ = true;
        list->setCurrentIndex(model_->Value(cell.row(), column).toInt());
        if (list == cxQT)
            cxQT->setEditText(model_->Shown(cell.row(), column));
        listLoading_ = busy;
    }
}

void TfChInfo::ComBoxSetData(QComboBox* list) {
    if (listLoading_ || !overlayCell_.isValid() || ListEditor(overlayCell_.column()) != list)
        return;
    const int position = list->currentIndex();
    if (position < 0)
        return;
    StoreList(overlayCell_, position);
}

void TfChInfo::ToneEntry() {
    if (toneBusy_ || listLoading_ || !overlayCell_.isValid() ||
        ListEditor(overlayCell_.column()) != cxQT)
        return;
    toneBusy_ = true;
    const QModelIndex cell = overlayCell_;
    const QString shown = model_->Shown(cell.row(), cell.column());
    const QString typed = cxQT->currentText().trimmed();
    if (typed.compare(shown, Qt::CaseInsensitive) != 0) {
        if (const std::optional<int> position = ToneListPosition(cxQT, typed)) {
            StoreList(cell, *position);
        } else {
            // A position of -1 would reach the record as the first CTCSS tone; the channel
            // keeps its tone, shown again, and the user learns why.
            ShowMessageBox(gLanguage.Caution, gLanguage.ToneMissing, kMsgInfo);
            const bool busy = listLoading_;
            listLoading_ = true;
            cxQT->setEditText(shown);
            listLoading_ = busy;
        }
    }
    toneBusy_ = false;
}

void TfChInfo::ComBoxDblClick() {
    if (!overlayCell_.isValid())
        return;
    const QModelIndex cell = overlayCell_;
    if (const std::optional<int> tone = PickTone(this)) {
        const bool busy = listLoading_;
        listLoading_ = true;
        cxQT->setCurrentIndex(*tone);
        cxQT->setEditText(cxQT->itemText(*tone));
        listLoading_ = busy;
        StoreList(cell, *tone);
    }
}

bool TfChInfo::ComBoxKeyPress(QComboBox* list, QKeyEvent* key) {
    if (IsEnter(key)) {
        if (list == cxQT)
            ToneEntry();
        ComBoxExit(list, true);
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        if (list == cxQT && overlayCell_.isValid()) {
            const bool busy = listLoading_;
            listLoading_ = true;
            cxQT->setEditText(model_->Shown(overlayCell_.row(), overlayCell_.column()));
            listLoading_ = busy;
        }
        ComBoxExit(list, true);
        return true;
    }
    return list == cxQT && DropKey(KeySet::Tone, key);
}

void TfChInfo::FormDeactivate() {
    gvData->EndEdit();
    if (cxQT->isVisible())
        ToneEntry();
    HideOverlays();
}

bool TfChInfo::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == gvData && type == QEvent::KeyPress)
        return gvDataKeyPress(static_cast<QKeyEvent*>(event));
    if (const QVariant column = watched->property(kEditColumn);
        column.isValid() && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return DropKey(column.toInt() == kColName ? KeySet::Name : KeySet::Frequency, key);
    }
    QComboBox* list = qobject_cast<QComboBox*>(watched);
    if (!list && watched == cxQT->lineEdit())
        list = cxQT;
    // The lists lie on the grid; the in-place editors are handled above.
    if (!list || list->parentWidget() != gvData->viewport())
        return QWidget::eventFilter(watched, event);
    switch (type) {
    case QEvent::KeyPress:
        return ComBoxKeyPress(list, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonDblClick:
        if (list == cxQT) {
            ComBoxDblClick();
            return true;
        }
        break;
    case QEvent::FocusOut: {
        const auto* focus = static_cast<QFocusEvent*>(event);
        // Opening the drop-down and a message box of our own are no leaving.
        if (hiding_ || toneBusy_ || focus->reason() == Qt::PopupFocusReason || !list->isVisible())
            break;
        if (list->isAncestorOf(QApplication::focusWidget()))
            break;
        if (list == cxQT)
            ToneEntry();
        if (list->isVisible() && !toneBusy_)
            ComBoxExit(list, false);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QString TfChInfo::CopyText() const {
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
    QString label = BActText->item(ActPaste)->text() + QLatin1Char(' ') + gLanguage.Channel +
                    QLatin1Char(' ') + QString::number(first);
    if (last > first)
        label += QLatin1Char('-') + QString::number(last);
    QList<TPasteNote> notes;
    const TColumnLists lists = lists_;
    Commit(label, channels, [&] {
        notes.clear();
        for (int n = first; n <= last; ++n)
            PasteChannelRow(gAll, n, rows.at(n - first), columns, lists, notes);
    });
    if (notes.isEmpty() && dropped <= 0)
        return;
    QStringList lines{gLanguage.PasteChanged};
    for (const TPasteNote& note : notes)
        lines << QStringLiteral("%1 %2 %3: %4 \u2192 %5")
                     .arg(gLanguage.Channel)
                     .arg(note.Channel)
                     .arg(Caption(note.Column), note.Typed, note.Stored);
    if (dropped > 0)
        lines << gLanguage.PasteDropped.arg(dropped);
    ShowMessageBox(gLanguage.Caution, lines.join(QLatin1Char('\n')), kMsgInfo);
}

void TfChInfo::DeleteChannels() {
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
    Commit(BActText->item(ActDelete)->text() + QLatin1Char(' ') + gLanguage.Channel +
               QLatin1Char(' ') + numbers.join(QLatin1Char(',')),
           channels, [channels] {
               for (int n : channels) {
                   QString empty;
                   SetChannelField(n, fcRxFreq, empty);
               }
           });
}

void TfChInfo::AppendPrintRows(TReportRows& rows) {
    const QString heading = gLanguage.Channel + gLanguage.Info;
    rows.append({kReportGroupChannels, heading, {}, {}, {}, {}});
    // Two columns a line, as the report lays them out; busy lock, epilogue and the name stay out.
    static constexpr std::pair<int, int> kPairs[] = {{1, 2}, {3, 4},  {5, 6},
                                                     {7, 8}, {9, 10}, {11, -1}};
    for (int r = 0; r < model_->rowCount(); ++r) {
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
            if (b >= 0) {
                row.BField = Caption(b);
                row.BValue = model_->Shown(r, b);
            }
            rows.append(row);
        }
    }
}

} // namespace kx5n
