#include "CsvReportDialog.h"

#include "MessageText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx5n {

CsvReportDialog::CsvReportDialog(const TUiContext& context, QWidget* parent)
    : FormDialog(context, parent) {
    setObjectName(QStringLiteral("fCsvReport"));
    setWindowTitle(QStringLiteral("CSV Import Report"));
    resize(640, 320);

    mmReport = new QPlainTextEdit(this);
    mmReport->setObjectName(QStringLiteral("mmReport"));
    // Read-only, yet the text can be selected and copied with the keyboard and the mouse.
    mmReport->setReadOnly(true);
    mmReport->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    btnCopy = new QPushButton(QStringLiteral("Copy &All"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mmReport, 1);
    layout->addLayout(ButtonRow({btnCopy, btnClose}));

    connect(btnCopy, &QPushButton::clicked, this, &CsvReportDialog::btnCopyClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void CsvReportDialog::FormShow() {
    TranslateIfChosen(false);
}

// A line may repeat the file's name or a cell: a line break or a control character in one shows
// as an escape, so that every line of the report stays one line.
void CsvReportDialog::SetLines(const QStringList& lines) {
    QStringList shown;
    for (const QString& line : lines)
        shown << Visible(line);
    mmReport->setPlainText(shown.join(QLatin1Char('\n')));
}

QString CsvReportDialog::Text() const {
    return mmReport->toPlainText();
}

void CsvReportDialog::btnCopyClick() {
    QGuiApplication::clipboard()->setText(Text());
}

} // namespace kx5n
