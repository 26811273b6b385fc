#include "AboutDialog.h"

#include "LanguageCatalogue.h"
#include "MacType.h"
#include "ProgramSettings.h"
#include "common/TranslateForm.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>

namespace kx5n {

namespace {

// The text box is at least this wide; the labels above it may make the box wider.
constexpr int kMemoWidth = 380;

} // namespace

AboutDialog::AboutDialog(const TUiContext& context, QWidget* parent) : FormDialog(context, parent) {
    setObjectName(QStringLiteral("fFrmAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    Image1->installEventFilter(this);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    const char* names[] = {"Label1", "Label2", "Label3", "Label8", "Label4", "Label9"};
    const char* captions[] = {"1", "2", "3", "4", "5", "6"};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QLatin1String(captions[i]), this);
        label->setObjectName(QLatin1String(names[i]));
        label->installEventFilter(this);
        column->addWidget(label);
    }

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMinimumWidth(kMemoWidth);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(column, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Memo1, 1);
    // As large as its texts in the program's font, whatever the language: a label is one line,
    // never cut, and the box cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutDialog::FormShow() {
    Image1->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    // Every label comes from the language file, whichever language is current.
    TranslateForm(this, context_.Catalogue, false);
    setWindowTitle(ProductName() + VersionText());
    // The text box's lines are texts of the section that no label shows: the first two, an empty
    // line, the note.
    const auto line = [this](const char* name, const char* builtIn) {
        return context_.Catalogue
            .Read(objectName(), QLatin1String(name) + QStringLiteral(".Caption"))
            .value_or(QLatin1String(builtIn));
    };
    Memo1->clear();
    Memo1->appendPlainText(line("Label5", "7"));
    Memo1->appendPlainText(line("Label6", "8"));
    Memo1->appendPlainText(QString());
    Memo1->appendPlainText(line("Label7", "9"));
    // Tall enough for its lines as they wrap, and read from the first: appending leaves the
    // view at the end.
    layout()->activate();
    Memo1->setFixedHeight(MemoHeight());
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->ensureCursorVisible();
}

int AboutDialog::MemoHeight() const {
    // Each line laid out as the box lays it out: wrapped at the width inside its frame and
    // margins, each line with its leading.
    const int margin = qCeil(Memo1->document()->documentMargin());
    const qreal width =
        Memo1->width() - 2 * Memo1->frameWidth() - 2 * margin - Memo1->cursorWidth();
    qreal height = 0;
    for (const QString& line : Memo1->toPlainText().split(QLatin1Char('\n'))) {
        QTextLayout layout(line, Memo1->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLeadingIncluded(true);
            row.setLineWidth(width);
            height += row.height();
        }
        layout.endLayout();
    }
    // The box wants a pixel free below its last line, or it offers to scroll.
    return qCeil(height) + 2 * margin + 2 * Memo1->frameWidth() + 1;
}

void AboutDialog::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    FormMouseDown();
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on the icon is swallowed: only the background and the labels close the box.
        if (watched != Image1)
            FormMouseDown();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::FormMouseDown() {
    accept();
}

} // namespace kx5n
