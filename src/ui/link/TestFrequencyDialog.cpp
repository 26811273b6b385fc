#include "TestFrequencyDialog.h"

#include "Encodings.h"
#include "Errors.h"
#include "LanguageCatalogue.h"
#include "MessageText.h"
#include "TALL.h"
#include "TLanguage.h"
#include "common/ItemViewAccessible.h"
#include "common/MessageBox.h"
#include "common/TranslateForm.h"
#include "common/UiServices.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kx5n {

namespace {

constexpr int kChannelWidth = 60;
constexpr int kFrequencyWidth = 100;
constexpr int kFrequencyRowHeight = 22;
// The numeric cells take up to five integer digits and five decimals.
constexpr int kIntegerDigits = 5;
constexpr int kDecimals = 5;

// The warning's line break, written the way the window's caption has always carried it.
const QString kCaptionLineBreak = QStringLiteral("#10#13");

// The frequency cells: a numeric editor, and the window's check between the editor and the
// cell, so that what the cell keeps is what the check made of the typed text.
class FrequencyDelegate : public QStyledItemDelegate {
public:
    explicit FrequencyDelegate(TestFrequencyDialog* window)
        : QStyledItemDelegate(window), window_(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* editor =
            qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (!editor)
            editor = new QLineEdit(parent);
        const QString point = QRegularExpression::escape(QLocale().decimalPoint());
        const QRegularExpression number(
            FillIn(u"^[0-9]{0,%1}(%2[0-9]{0,%3})?$", kIntegerDigits, point, kDecimals));
        editor->setValidator(new QRegularExpressionValidator(number, editor));
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit)
            return;
        QString value = edit->text();
        window_->gvDataSetForeText(index.column(), index.row(), value);
        model->setData(index, value, Qt::EditRole);
    }

private:
    TestFrequencyDialog* window_;
};

} // namespace

TestFrequencyDialog::TestFrequencyDialog(const TUiContext& context, QWidget* parent)
    : FormDialog(context, parent) {
    setObjectName(QStringLiteral("fTestFrequency"));
    setWindowTitle(QStringLiteral("Test Frequency"));

    gvData = new ReadableTableWidget(kTestChannels, 3, this);
    gvData->setObjectName(QStringLiteral("gvData"));
    // The column titles are the program's own, the same in every language.
    gvData->setProperty("tag", kTagNoTranslate);
    gvData->setHorizontalHeaderLabels(
        {QStringLiteral("信道"), QStringLiteral("接收[MHz]"), QStringLiteral("发射[MHz]")});
    gvData->verticalHeader()->hide();
    gvData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gvData->verticalHeader()->setDefaultSectionSize(kFrequencyRowHeight);
    gvData->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    gvData->setColumnWidth(kColChannel, kChannelWidth);
    gvData->setColumnWidth(kColReceive, kFrequencyWidth);
    gvData->setColumnWidth(kColTransmit, kFrequencyWidth);
    gvData->setShowGrid(true);
    gvData->setContextMenuPolicy(Qt::NoContextMenu);
    gvData->setDragEnabled(false);
    gvData->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    gvData->setSelectionMode(QAbstractItemView::SingleSelection);
    gvData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gvData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gvData->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    const QBrush buttonFace = QApplication::palette(gvData).button();
    for (int row = 0; row < kTestChannels; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignCenter);
        number->setBackground(buttonFace);
        gvData->setItem(row, kColChannel, number);
        for (int column : {kColReceive, kColTransmit}) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gvData->setItem(row, column, cell);
        }
    }
    auto* delegate = new FrequencyDelegate(this);
    gvData->setItemDelegateForColumn(kColReceive, delegate);
    gvData->setItemDelegateForColumn(kColTransmit, delegate);

    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter commits a cell; it must not close the window on the way.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &TestFrequencyDialog::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TestFrequencyDialog::btnCancelClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gvData);
    layout->addLayout(ButtonRow({btnOk, btnCancel}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TestFrequencyDialog::FormShow() {
    TranslateIfChosen(true);
    changed_ = false;
}

void TestFrequencyDialog::gvDataSetForeText(int column, int row, QString& value) {
    (void)column;
    (void)row;
    if (value.trimmed().isEmpty())
        return; // an emptied cell holds no test frequency, and nothing was entered
    double f = 0;
    try {
        f = ParseDecimal(value);
    } catch (const ConvertError&) {
        // Only a lone decimal point gets past the editor: the cell keeps what it had.
        value = gvData->item(row, column) ? gvData->item(row, column)->text() : QString();
        return;
    }
    if (f > Config().UpperLimit) {
        f = Config().UpperLimit;
        ShowMessageBox(context_.Services, Messages().Caution, Messages().ErrRange, kMsgInfo);
    } else if (f < Config().LowerLimit) {
        f = Config().LowerLimit;
        ShowMessageBox(context_.Services, Messages().Caution, Messages().ErrRange, kMsgInfo);
    }
    value = FormatFreq(f);
    changed_ = true;
}

void TestFrequencyDialog::FormCloseQuery() {
    if (!changed_)
        return;
    // The caption keeps its line break as the characters that mark it; the box shows a break.
    // It is the section's "Label1.Caption", a text that no control of the window shows.
    QString warning = context_.Catalogue.Texts(objectName())
                          .Read(QStringLiteral("Label1.Caption"))
                          .value_or(QStringLiteral("Test Frequency mismatch.#10#13Execute read "
                                                   "data from radio or write to radio."));
    warning.replace(kCaptionLineBreak, QStringLiteral("\n"));
    ShowMessageBox(context_.Services, Messages().Confirmation, warning, kMsgInfo);
    // Told once: closing again (a second close request on the way out) says nothing more.
    changed_ = false;
}

void TestFrequencyDialog::done(int result) {
    FormCloseQuery();
    FormDialog::done(result);
}

void TestFrequencyDialog::btnOkClick() {
    accept();
}

void TestFrequencyDialog::btnCancelClick() {
    reject();
}

} // namespace kx5n
