/*
 * Shows the comparison lines in a read-only, fixed-width, unwrapped view under a header naming
 * file B, with buttons to copy everything or close. The header and body texts are set once in the
 * constructor from Messages(). FormShow only hands the form to TranslateIfChosen. HeaderText and
 * Text read back what the widgets hold.
 */
#include "CompareDialog.h"

#include "TLanguage.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx5n {

namespace {
constexpr int kMinWidth = 560;
constexpr int kMinHeight = 320;
} // namespace

CompareDialog::CompareDialog(const TUiContext& context, const QString& file,
                             const QStringList& lines, QWidget* parent)
    : FormDialog(context, parent), header_(new QLabel(this)), text_(new QPlainTextEdit(this)),
      btnCopy_(new QPushButton(QStringLiteral("Copy &All"), this)),
      btnClose_(new QPushButton(QStringLiteral("&Close"), this)) {
    setObjectName(QStringLiteral("fCompare"));
    setWindowTitle(QStringLiteral("Compare With File"));
    btnCopy_->setObjectName(QStringLiteral("btnCopy"));
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    header_->setWordWrap(true);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Values and bytes line up in columns only in a fixed-width face.
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setMinimumSize(kMinWidth, kMinHeight);

    auto* main = new QVBoxLayout(this);
    main->addWidget(header_);
    main->addWidget(text_, 1);
    main->addLayout(ButtonRow({btnCopy_, btnClose_}));

    // Copies the whole text, whatever part the user has selected.
    connect(btnCopy_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Text()); });
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);
    btnClose_->setDefault(true);
    // Messages, already in the chosen language.
    header_->setText(Messages().CompareHeader.arg(QDir::toNativeSeparators(file)));
    // An empty list shows the CompareEqual message instead of a blank box, so Text then returns
    // that message, not an empty string.
    text_->setPlainText(lines.isEmpty() ? Messages().CompareEqual : lines.join(QLatin1Char('\n')));
}

CompareDialog::~CompareDialog() = default;

void CompareDialog::FormShow() {
    TranslateIfChosen(false);
}

QString CompareDialog::HeaderText() const {
    return header_->text();
}

QString CompareDialog::Text() const {
    return text_->toPlainText();
}

} // namespace kx5n
