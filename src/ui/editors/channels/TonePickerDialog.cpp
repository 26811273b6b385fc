#include "TonePickerDialog.h"

#include "ChannelControls.h"
#include "Encodings.h"
#include "LanguageCatalogue.h"
#include "MessageText.h"
#include "common/ItemViewAccessible.h"
#include "common/TranslateForm.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kx5n {

namespace {

// The hidden value of a grid's row-1 cell: "1" marks the column whose cells may be chosen.
constexpr int kSelectableRole = Qt::UserRole;
// A cell's tone index in ToneTexts; absent on cells that name no tone of the tone list.
constexpr int kToneRole = Qt::UserRole + 1;

constexpr int kCtcssEntries = 42;
constexpr int kDcsEntries = 85;
constexpr int kBlankSlots = 3;

// The picker offers the 42 tones and 85 codes the radio's own keypad knows; two of the codes
// (D143, D525) are not in the 263-entry tone list the record is coded against.
const std::array<const char*, kCtcssEntries> kCtcssValues = {
    "01-67.0-XZ",  "02-69.3-WZ",  "03-71.9-XA",  "04-74.4-WA",  "05-77.0-XB",  "06-79.7-WB",
    "07-82.5-YZ",  "08-85.4-YA",  "09-88.5-YB",  "0A-91.5-ZZ",  "0B-94.8-ZA",  "0C-97.4-ZB",
    "0D-100.0-1Z", "0E-103.5-1A", "0F-107.2-1B", "10-110.9-2Z", "11-114.8-2A", "12-118.8-2B",
    "13-123.0-3Z", "14-127.3-3A", "15-131.8-3B", "16-136.5-4Z", "17-141.3-4A", "18-146.2-4B",
    "19-151.4-5Z", "1A-156.7-5A", "1B-162.2-5B", "1C-167.9-6Z", "1D-173.8-6A", "1E-179.9-6B",
    "1F-186.2-7Z", "20-192.8-7A", "21-203.5-M1", "22-206.5-8Z", "23-210.7-M2", "24-218.1-M3",
    "25-225.7-M4", "26-229.1-9Z", "27-233.6-M5", "28-241.8-M6", "29-250.3-M7", "2A-254.1-0Z"};

const std::array<const char*, kDcsEntries> kDcsCodes = {
    "D023", "D025", "D026", "D031", "D032", "D043", "D047", "D051", "D054", "D065", "D071",
    "D072", "D073", "D074", "D114", "D115", "D116", "D125", "D131", "D132", "D134", "D143",
    "D152", "D155", "D156", "D162", "D165", "D172", "D174", "D205", "D223", "D226", "D243",
    "D244", "D245", "D251", "D261", "D263", "D265", "D271", "D306", "D311", "D315", "D331",
    "D343", "D346", "D351", "D364", "D365", "D371", "D411", "D412", "D413", "D423", "D431",
    "D432", "D445", "D464", "D465", "D466", "D503", "D506", "D516", "D525", "D532", "D546",
    "D565", "D606", "D612", "D624", "D627", "D631", "D632", "D645", "D654", "D662", "D664",
    "D703", "D712", "D723", "D731", "D732", "D734", "D743", "D754"};

// One grid: groups of columns side by side, each group a column of ValueEntries cut at their
// dashes. Column 1 of each group is the tone (frequency or code), bold and the one to choose.
struct GridLayout {
    int groups;
    int rows;           // rows of entries per group
    int first;          // ValueEntries entry of group 1, row 1
    int rowHeight;      // pixels
    const char* suffix; // after a DCS code: its polarity
    std::vector<int> widths;
    std::vector<QColor> colours;
};

const GridLayout& LayoutOf(int tag) {
    static const std::array<GridLayout, 3> layouts = {{
        {5, 9, 0, 24, "", {32, 47, 32}, {QColor(249, 141, 227), Qt::white, QColor(225, 249, 112)}},
        {8, 11, kCtcssEntries + kBlankSlots, 20, "N", {23, 46}, {QColor(47, 231, 220), Qt::white}},
        {8, 11, kCtcssEntries + kBlankSlots, 20, "I", {23, 46}, {QColor(47, 231, 220), Qt::white}},
    }};
    return layouts.at(static_cast<size_t>(tag));
}

constexpr int kToneColumn = 1; // within a group

// The cells of one entry: number, frequency, code for a CTCSS entry; number, code with the
// polarity for a DCS entry. An empty entry gives empty cells.
QStringList SplitEntry(const QString& entry, int columns, const QString& suffix) {
    QStringList cells;
    if (entry.isEmpty()) {
        for (int i = 0; i < columns; ++i)
            cells << QString();
        return cells;
    }
    const qsizetype dash = entry.indexOf(QLatin1Char('-'));
    cells << entry.left(dash);
    QString rest = entry.mid(dash + 1);
    if (columns == 3) {
        const qsizetype second = rest.indexOf(QLatin1Char('-'));
        cells << rest.left(second);
        rest = rest.mid(second + 1);
    }
    cells << rest + suffix;
    return cells;
}

// The tone list's index of a shown tone. The tone list writes CTCSS tones in the user's locale
// ("67,0" where the comma is the decimal sign) while the tables keep "67.0".
std::optional<int> ToneIndexOf(const QString& shown) {
    const QStringList tones = ToneTexts();
    if (shown.startsWith(QLatin1Char('D'))) {
        const qsizetype i = tones.indexOf(shown);
        if (i > 50)
            return static_cast<int>(i);
        return std::nullopt;
    }
    bool ok = false;
    const double hz = QLocale::c().toDouble(shown, &ok);
    if (!ok)
        return std::nullopt;
    const qsizetype i = tones.indexOf(FormatDecimal(hz, 1));
    if (i >= 1 && i <= 50)
        return static_cast<int>(i);
    return std::nullopt;
}

// The entries the grids are built from, in the grids' order: the tones, a gap, the codes, a gap.
// Codes and frequencies are the same in every language, so they are no texts of the language file.
const QStringList& ValueEntries() {
    static const QStringList entries = [] {
        QStringList all;
        for (const char* entry : kCtcssValues)
            all << QLatin1String(entry);
        for (int i = 0; i < kBlankSlots; ++i)
            all << QString();
        for (int i = 0; i < kDcsEntries; ++i)
            all << FillIn(u"%1-%2", i + 1, QLatin1String(kDcsCodes.at(static_cast<size_t>(i))));
        for (int i = 0; i < kBlankSlots; ++i)
            all << QString();
        return all;
    }();
    return entries;
}

// The list group's caption for each radio button tag, "lbSel.<tag>" of the window's section.
constexpr std::array<const char*, 3> kListCaptions = {"CTCSS", "DCS-N", "DCS-I"};

QTableWidget* MakeGrid(const QString& name) {
    auto* grid = new ReadableTableWidget;
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setContextMenuPolicy(Qt::NoContextMenu);
    grid->setDragEnabled(false);
    // The language files count a fixed first row and column that carry no text; the views show
    // no headers, so cell (row r, column c) of those files is cell (r - 1, c - 1) here.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The widths are set to fit the texts; the headers' own minimum (larger than the
    // narrow number columns in some styles) would widen the columns past the grid's frame.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

} // namespace

TonePickerDialog::TonePickerDialog(const TUiContext& context, QWidget* parent)
    : FormDialog(context, parent) {
    setObjectName(QStringLiteral("fToneOption"));
    setWindowTitle(QStringLiteral("Channel Tone Option"));
    // A small dialog of a fixed size: nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    gbVoice = new QGroupBox(QStringLiteral("Channel Voice Selection"), this);
    gbVoice->setObjectName(QStringLiteral("gbVoice"));
    auto* voiceRow = new QHBoxLayout(gbVoice);
    const std::array<std::pair<QRadioButton**, const char*>, 3> buttons = {
        {{&rCTCSS, "rCTCSS"}, {&rDCSN, "rDCSN"}, {&rDCSI, "rDCSI"}}};
    const std::array<const char*, 3> captions = {"CTCSS", "DCS-N", "DCS-I"};
    for (int tag = 0; tag < 3; ++tag) {
        const auto& [member, name] = buttons.at(static_cast<size_t>(tag));
        auto* button =
            new QRadioButton(QLatin1String(captions.at(static_cast<size_t>(tag))), gbVoice);
        button->setObjectName(QLatin1String(name));
        button->setProperty("tag", tag);
        voiceRow->addWidget(button);
        *member = button;
    }
    voiceRow->addStretch();
    rCTCSS->setChecked(true);

    gbList = new QGroupBox(QStringLiteral(" Code List"), this);
    gbList->setObjectName(QStringLiteral("gbList"));
    stack_ = new QStackedWidget(gbList);
    gvCtcss = MakeGrid(QStringLiteral("gvCtcss"));
    gvDcsN = MakeGrid(QStringLiteral("gvDcsN"));
    gvDcsI = MakeGrid(QStringLiteral("gvDcsI"));
    for (QTableWidget* grid : {gvCtcss, gvDcsN, gvDcsI}) {
        // Each grid centred on a page of its own: the grids differ in width, the group does not.
        auto* page = new QWidget(stack_);
        auto* pageLayout = new QHBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(grid, 0, Qt::AlignCenter);
        stack_->addWidget(page);
    }
    auto* listLayout = new QVBoxLayout(gbList);
    listLayout->addWidget(stack_);

    auto* main = new QVBoxLayout(this);
    main->addWidget(gbVoice);
    main->addWidget(gbList);
    main->setSizeConstraint(QLayout::SetFixedSize);

    for (QRadioButton* button : {rCTCSS, rDCSN, rDCSI}) {
        // toggled rather than clicked: whatever checks a button, mouse, keyboard or code,
        // switches the list.
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            if (on)
                rCTCSSClick(button->property("tag").toInt());
        });
    }
    connect(gvCtcss, &QTableWidget::cellDoubleClicked, this, &TonePickerDialog::gvCtcssDblClick);
    connect(gvDcsN, &QTableWidget::cellDoubleClicked, this, &TonePickerDialog::gvDcsNDblClick);
    connect(gvDcsI, &QTableWidget::cellDoubleClicked, this, &TonePickerDialog::gvDcsIDblClick);
    // From the keyboard: the arrows move in a list, Enter chooses, as a double click does.
    for (QTableWidget* grid : {gvCtcss, gvDcsN, gvDcsI})
        grid->installEventFilter(this);
}

bool TonePickerDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* grid = qobject_cast<QTableWidget*>(watched);
    if (grid && event->type() == QEvent::KeyPress &&
        IsEnter(static_cast<const QKeyEvent*>(event))) {
        if (const QModelIndex cell = grid->currentIndex(); cell.isValid())
            Choose(grid, cell.row(), cell.column());
        return true;
    }
    return FormDialog::eventFilter(watched, event);
}

QTableWidget* TonePickerDialog::Grid(int tag) const {
    switch (tag) {
    case 0:
        return gvCtcss;
    case 1:
        return gvDcsN;
    case 2:
        return gvDcsI;
    default:
        return nullptr;
    }
}

void TonePickerDialog::FormShow() {
    BuildGrids();
    Result.clear();
    chosen_.reset();
    TranslateIfChosen(false);
    rCTCSSClick(0);
    // The grids took their sizes and the captions their texts after the dialog was laid out
    // for showing; lay it out again so that it opens at its final size.
    layout()->activate();
}

void TonePickerDialog::BuildGrids() {
    const QBrush text(Qt::black);
    // Codes the tone list lacks stay visible, so the table matches the radio's own list, but
    // read as unavailable.
    const QBrush unavailable(Qt::gray);
    for (int tag = 0; tag < 3; ++tag) {
        QTableWidget* grid = Grid(tag);
        const GridLayout& d = LayoutOf(tag);
        const int perGroup = static_cast<int>(d.widths.size());
        const QString suffix = QLatin1String(d.suffix);
        QFont bold = grid->font();
        bold.setBold(true);
        const QFontMetrics plainMetrics(grid->font());
        const QFontMetrics boldMetrics(bold);

        grid->setUpdatesEnabled(false);
        grid->clear();
        grid->setColumnCount(d.groups * perGroup);
        grid->setRowCount(d.rows);
        std::vector<int> widths(static_cast<size_t>(grid->columnCount()));
        for (int g = 0; g < d.groups; ++g) {
            for (int r = 0; r < d.rows; ++r) {
                const QString entry = ValueEntries().at(d.first + g * d.rows + r);
                const QStringList cells = SplitEntry(entry, perGroup, suffix);
                for (int k = 0; k < perGroup; ++k) {
                    const int column = g * perGroup + k;
                    const bool toneColumn = k == kToneColumn;
                    auto* item = new QTableWidgetItem(cells.at(k));
                    item->setTextAlignment(Qt::AlignCenter);
                    item->setBackground(d.colours.at(static_cast<size_t>(k)));
                    item->setForeground(text);
                    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    if (toneColumn) {
                        item->setFont(bold);
                        if (r == 0)
                            item->setData(kSelectableRole, QStringLiteral("1"));
                        if (const std::optional<int> tone = ToneIndexOf(cells.at(k))) {
                            item->setData(kToneRole, *tone);
                        } else if (!entry.isEmpty()) {
                            item->setForeground(unavailable);
                            item->setFont(grid->font());
                            item->setFlags(Qt::NoItemFlags);
                        }
                    }
                    grid->setItem(r, column, item);
                    // The minimum widths suit the default font; a larger one must not cut texts
                    // off.
                    const QFontMetrics& m = toneColumn ? boldMetrics : plainMetrics;
                    int& width = widths.at(static_cast<size_t>(column));
                    width = std::max({width, d.widths.at(static_cast<size_t>(k)),
                                      m.horizontalAdvance(cells.at(k)) + 8});
                }
            }
        }
        int totalWidth = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            grid->setColumnWidth(c, widths.at(static_cast<size_t>(c)));
            totalWidth += widths.at(static_cast<size_t>(c));
        }
        const int rowHeight = qMax(d.rowHeight, boldMetrics.height() + 4);
        for (int r = 0; r < grid->rowCount(); ++r)
            grid->setRowHeight(r, rowHeight);
        const int frame = 2 * grid->frameWidth();
        grid->setFixedSize(totalWidth + frame, rowHeight * grid->rowCount() + frame);
        grid->setUpdatesEnabled(true);
    }
}

void TonePickerDialog::rCTCSSClick(int tag) {
    gbList->setEnabled(false);
    // The stack shows the page of one grid and hides the others; it is as large as the largest
    // grid, so the dialog keeps its size between the lists.
    stack_->setCurrentWidget(Grid(tag)->parentWidget());
    gbList->setTitle(context_.Catalogue.Texts(objectName())
                         .Read(QStringLiteral("lbSel.") + QString::number(tag))
                         .value_or(QLatin1String(kListCaptions.at(static_cast<size_t>(tag)))));
    gbList->setEnabled(true);
}

void TonePickerDialog::gvCtcssDblClick(int row, int column) {
    Choose(gvCtcss, row, column);
}

void TonePickerDialog::gvDcsNDblClick(int row, int column) {
    Choose(gvDcsN, row, column);
}

void TonePickerDialog::gvDcsIDblClick(int row, int column) {
    Choose(gvDcsI, row, column);
}

void TonePickerDialog::Choose(QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* title = grid->item(0, column);
    if (!title || title->data(kSelectableRole).toString() != QLatin1String("1"))
        return;
    // An empty slot or a code without a place in the tone list: nothing to store, so nothing is
    // chosen and the dialog stays open.
    const QTableWidgetItem* cell = grid->item(row, column);
    if (!cell || !cell->data(kToneRole).isValid())
        return;
    Result = cell->text();
    chosen_ = cell->data(kToneRole).toInt();
    accept();
}

} // namespace kx5n
