/*
 * Builds the FM radio window from two tabs. The first holds the current-frequency field above the
 * settings lists that SettingsWindow makes from the table. The second holds a 10-row grid of the
 * 20 memory channels. A finished edit in the field or in a frequency cell is checked by
 * CheckFmFrequency, then written to the image through Commit as one undo step. Commit then calls
 * ShowSettings, which refills the field and the grid from the image, so typed text never stays in
 * a cell as typed. loading_ and the two busy flags stop a refill or an open message box from
 * starting a second commit.
 */
#include "FmRadioWindow.h"

#include "Encodings.h"
#include "FmCheck.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "TALL.h"
#include "TLanguage.h"
#include "common/FormControls.h"
#include "common/ItemViewAccessible.h"
#include "common/MessageBox.h"
#include "common/ScreenReader.h"
#include "common/TranslateForm.h"
#include "common/UiServices.h"
#include "editors/channels/ChannelControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace kx5n {

namespace {

// The grid: ten rows, each with two channels beside their numbers.
constexpr int kGridRows = 10;
// Columns 0 and 2 hold channel numbers, and 1 and 3 the frequencies to their right; ChannelAt,
// IsFreqColumn and SetupGrid all rely on this pairing.
constexpr int kNumberColumns[] = {0, 2};
constexpr int kFreqColumns[] = {1, 3};
// Pixel widths of the four columns in order: their sum of 300 plus twice the grid's frame width
// gives the grid's fixed width.
constexpr int kColumnWidths[] = {50, 100, 50, 100};
constexpr int kFmHeaderHeight = 23;
constexpr int kFmRowHeight = 22;

bool IsFreqColumn(int column) {
    return column == kFreqColumns[0] || column == kFreqColumns[1];
}

// FM channel k (0..19) is row k of the first frequency column, or row k - 10 of the second.
int ChannelAt(int row, int column) {
    // Any column other than the first frequency column counts as the second, so callers pass a
    // frequency column; SetupGrid passes a number column plus one. Example: row 3 of column 3 is
    // channel 13, which shows as number 14.
    return column == kFreqColumns[0] ? row : row + kGridRows;
}

// The in-place editor of a frequency cell: it takes digits and the decimal point only, and hands
// the committed text to the window instead of writing it into the grid, which the window then
// fills from the image.
class TFmCellDelegate : public QStyledItemDelegate {
public:
    using Commit = std::function<void(int row, int column, const QString& text)>;
    // commit receives the row, column and text of each finished edit; the window passes them on to
    // gvDataSetForeText.
    TFmCellDelegate(Commit commit, QObject* parent)
        : QStyledItemDelegate(parent), commit_(std::move(commit)) {}

    // The model is left untouched: the cell keeps its old text until the window's Commit refills
    // the grid from the image, which then shows the value as CheckFmFrequency made it.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        Q_UNUSED(model);
        // Only a line-edit editor hands on its text; with any other editor nothing is committed.
        if (const auto* edit = qobject_cast<QLineEdit*>(editor))
            commit_(index.row(), index.column(), edit->text());
    }

protected:
    // A key press that DropKey refuses for a frequency is swallowed before the editor sees it;
    // every other event takes the normal delegate path, where Enter commits and Escape cancels.
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            DropKey(KeySet::Frequency, static_cast<QKeyEvent*>(event)))
            return true;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    Commit commit_;
};

} // namespace

FmRadioWindow::FmRadioWindow(const TUiContext& context, QWidget* parent)
    : SettingsWindow(context, QStringLiteral("fFmFun"), QStringLiteral("FM Information"), parent) {
    cxFmInfo = new QTabWidget(this);
    cxFmInfo->setObjectName(QStringLiteral("cxFmInfo"));
    cxtbBase = MakeTab(cxFmInfo, "cxtbBase", QStringLiteral("Information"));
    cxChannel = MakeTab(cxFmInfo, "cxChannel", QStringLiteral("Memory Channel"));

    L0 = MakeLabel(cxtbBase, "L0", QStringLiteral("Freq. Channel[MHz]"));
    eRx = MakeNumberEdit(cxtbBase, "eRx");
    // The window's own eventFilter drops the keys a frequency cannot contain from this field.
    eRx->installEventFilter(this);
    L0->setBuddy(eRx);
    auto* rows = new QGridLayout;
    rows->addWidget(L0, 0, 0);
    rows->addWidget(eRx, 0, 1);
    // The grid already holds the frequency row, so PlaceRows appends the table's visible lists
    // below it on this tab.
    PlaceRows(rows);
    auto* base = new QVBoxLayout(cxtbBase);
    base->addLayout(rows);
    base->addStretch(1);
    // Its value is kept, but the window has no place for it.
    beatShift = MakeCheck(NeverShown(this), "chpppy", QStringLiteral("Beat Shift"));

    gvData = new ReadableTableWidget(kGridRows, int(std::size(kColumnWidths)), cxChannel);
    gvData->setObjectName(QStringLiteral("gvData"));
    gvData->setProperty("tag", kTagNoTranslate);
    gvData->setItemDelegate(new TFmCellDelegate(
        [this](int row, int column, const QString& text) { gvDataSetForeText(row, column, text); },
        gvData));
    // AnyKeyPressed lets typing on a selected frequency cell start an edit at once.
    gvData->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    gvData->setContextMenuPolicy(Qt::NoContextMenu);
    gvData->setDragEnabled(false);
    gvData->setSelectionMode(QAbstractItemView::SingleSelection);
    gvData->verticalHeader()->setVisible(false);
    gvData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gvData->verticalHeader()->setDefaultSectionSize(kFmRowHeight);
    gvData->horizontalHeader()->setFixedHeight(kFmHeaderHeight);
    gvData->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gvData->horizontalHeader()->setSectionsClickable(false);
    gvData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gvData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off, so the fixed size must fit every cell. The width is the frame on
    // both sides plus the column widths. The height is the 23-pixel header plus ten 22-pixel rows,
    // 243 pixels, plus the frame.
    int width = 2 * gvData->frameWidth();
    for (const int w : kColumnWidths)
        width += w;
    gvData->setFixedSize(width,
                         kFmHeaderHeight + kGridRows * kFmRowHeight + 2 * gvData->frameWidth());
    auto* channels = new QVBoxLayout(cxChannel);
    channels->addWidget(gvData);
    channels->addStretch(1);
    // A click on a frequency puts it straight into editing.
    connect(gvData, &QTableWidget::cellPressed, this, [this](int row, int column) {
        if (IsFreqColumn(column))
            gvData->editItem(gvData->item(row, column));
    });
    // SetupGrid runs here so that the cells exist before ShowSettings sets their texts;
    // SetupControls runs it again after each translation.
    SetupGrid();

    Body()->addWidget(cxFmInfo);
    // editingFinished comes on Return or when the field loses focus, for instance to a message
    // box, which is why the handler guards itself with rxBusy_.
    connect(eRx, &QLineEdit::editingFinished, this, &FmRadioWindow::eRxPropertiesEditValueChanged);
}

QString FmRadioWindow::NumberWord() const {
    return context_.Catalogue.Texts(objectName())
        .Caption(QStringLiteral("LNo"), QStringLiteral("No."));
}

void FmRadioWindow::SetupGrid() {
    // The grid's column titles are the section's "LNo.Caption" and "LFreq.Caption", the
    // captions of labels the window no longer has.
    const QString no = NumberWord();
    const QString freq = context_.Catalogue.Texts(objectName())
                             .Caption(QStringLiteral("LFreq"), QStringLiteral("Frequency[MHz]"));
    gvData->setHorizontalHeaderLabels({no, freq, no, freq});
    for (int c = 0; c < gvData->columnCount(); ++c)
        gvData->setColumnWidth(c, kColumnWidths[c]);
    for (int row = 0; row < kGridRows; ++row) {
        for (const int column : kNumberColumns) {
            // Number cells are made anew on every call. Example: row 4 of column 2 gives
            // ChannelAt(4, 3) + 1 = 15.
            auto* number = new QTableWidgetItem(QString::number(ChannelAt(row, column + 1) + 1));
            // The numbers name the channels; only the frequencies beside them take edits.
            number->setFlags(Qt::ItemIsEnabled);
            number->setTextAlignment(Qt::AlignCenter);
            number->setBackground(palette().button());
            gvData->setItem(row, column, number);
        }
        for (const int column : kFreqColumns) {
            // Frequency cells are made only once, so a repeat call after translation keeps the
            // texts that ShowSettings put in them.
            if (!gvData->item(row, column)) {
                auto* cell = new QTableWidgetItem;
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                gvData->setItem(row, column, cell);
            }
        }
    }
}

void FmRadioWindow::ShowSettings() {
    SettingsWindow::ShowSettings();
    // Held true while the field and the cells are refilled, so that an edit handler reached
    // meanwhile returns at once.
    const QScopedValueRollback loading(loading_, true);
    // The current frequency is read like a channel, under kFmCurrent, but unlike a memory channel
    // it is formatted even when it is not above zero.
    eRx->setText(FormatFreq(ReadFmChannel(Config(), kFmCurrent)));
    for (int k = 0; k < kFmChannels; ++k) {
        const double f = ReadFmChannel(Config(), k);
        // Channels 0 to 9 fill the first frequency column and 10 to 19 the second: channel 13 goes
        // to row 3 of column 3. A value of zero or less shows as an empty cell.
        const int column = k < kGridRows ? kFreqColumns[0] : kFreqColumns[1];
        gvData->item(k % kGridRows, column)->setText(f > 0 ? FormatFreq(f) : QString());
    }
}

QString FmRadioWindow::CheckFmFrequency(const QString& text) {
    const FmCheckResult checked = kx5n::CheckFmFrequency(text);
    // The message box only informs the user: the checked text is returned, and the caller stores
    // it either way.
    if (checked.OutRange)
        ShowMessageBox(context_.Services, Messages().Caution, Messages().OutRange, kMsgInfo);
    return checked.Text;
}

void FmRadioWindow::eRxPropertiesEditValueChanged() {
    if (loading_ || rxBusy_)
        return;
    const QScopedValueRollback busy(rxBusy_, true);
    const QString typed = eRx->text().trimmed();
    // The current frequency has no empty state: a cleared field is the band's lower end.
    const QString text = typed.isEmpty() ? FormatFreq(kFmLowestMHz) : CheckFmFrequency(typed);
    // The undo step is named by the field's label and the checked text. The store writes that
    // text, and Commit then shows the image again.
    Commit(L0->text() + QLatin1Char(' ') + text,
           [this, text] { WriteFmChannel(Config(), kFmCurrent, text); });
}

void FmRadioWindow::gvDataSetForeText(int row, int column, const QString& text) {
    // A number column is ignored, because ChannelAt would take any column but the first frequency
    // column as the second.
    if (loading_ || cellBusy_ || !IsFreqColumn(column))
        return;
    const QScopedValueRollback busy(cellBusy_, true);
    QString value = text.trimmed();
    // Only a non-empty text is checked, so clearing a cell raises no message box and stores an
    // empty text.
    if (!value.isEmpty())
        value = CheckFmFrequency(value);
    // For the cell at row 3 of column 3, the step is named "No. 14: 98.500", or "No. 14: -" for a
    // cleared cell.
    const int k = ChannelAt(row, column);
    // An empty text empties the channel.
    Commit(NumberWord() + QLatin1Char(' ') + QString::number(k + 1) + QStringLiteral(": ") +
               (value.isEmpty() ? QStringLiteral("-") : value),
           [this, k, value] { WriteFmChannel(Config(), k, value); });
}

bool FmRadioWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in eRx are filtered here; the grid's editors are filtered by their
    // delegate.
    if (watched == eRx && event->type() == QEvent::KeyPress &&
        DropKey(KeySet::Frequency, static_cast<QKeyEvent*>(event)))
        return true;
    return SettingsWindow::eventFilter(watched, event);
}

} // namespace kx5n
