#include "RadioInfoWindow.h"

#include "ImageCodec.h"
#include "ProgramSettings.h"
#include "RadioInfo.h"
#include "TALL.h"
#include "common/ConfigDocument.h"
#include "common/EditorHost.h"
#include "common/FormControls.h"
#include "common/ScreenReader.h"
#include "common/TranslateForm.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <utility>

namespace kx5n {

namespace {

// The serial guard: a change stores only once the window has been filled, never while it
// fills its own fields.
constexpr int kGuardUnfilled = 0;
constexpr int kGuardFilling = 1;
constexpr int kGuardFilled = 2;

constexpr int kSerialLength = kSerialSize;
const QSize kInfoClientSize(314, 183);

// Read-only fields wear the button face, so that they do not look like places to type.
void ShowEditable(QLineEdit* edit, bool editable) {
    edit->setReadOnly(!editable);
    const QPalette standard = QApplication::palette(edit);
    QPalette palette = standard;
    if (!editable)
        palette.setColor(QPalette::Base, standard.color(QPalette::Button));
    edit->setPalette(palette);
}

} // namespace

RadioInfoWindow::RadioInfoWindow(const TUiContext& context, QWidget* parent)
    : ChildForm(context, parent) {
    setObjectName(QStringLiteral("fInfoMsg"));
    setWindowTitle(QStringLiteral("Radio Information"));
    BuildControls();
}

void RadioInfoWindow::BuildControls() {
    const auto makeLabel = [this](InfoField field) {
        const TInfoCaption& c = InfoCaptions().at(std::size_t(field));
        return MakeLabel(this, qPrintable(c.Label), c.Caption);
    };
    modelLabel = makeLabel(InfoModel);
    bandLabel = makeLabel(InfoBand);
    serialLabel = makeLabel(InfoSerial);
    writeTimeLabel = makeLabel(InfoWriteTime);
    const auto makeEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        ShowEditable(edit, false);
        return edit;
    };
    cxModel = makeEdit("cxModel");
    cxFreq = makeEdit("cxFreq");
    cxSerial = makeEdit("cxSerial");
    cxRadioTime = makeEdit("cxRadioTime");
    cxSerial->setMaxLength(kSerialLength);
    KeepUpperCase(cxSerial);
    SetSerialGuard(kGuardUnfilled);

    // The window stores each change at once; its Ok button is never shown.
    btnOk = new QPushButton(QStringLiteral("&Ok"), NeverShown(this));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("&Close"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    const std::pair<QLabel*, QLineEdit*> rows[] = {{modelLabel, cxModel},
                                                   {bandLabel, cxFreq},
                                                   {serialLabel, cxSerial},
                                                   {writeTimeLabel, cxRadioTime}};
    int row = 0;
    for (const auto& [label, edit] : rows) {
        label->setBuddy(edit);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setFixedSize(kInfoClientSize);

    connect(cxSerial, &QLineEdit::textChanged, this, &RadioInfoWindow::cxSerialPropertiesChange);
    connect(btnOk, &QPushButton::clicked, this, &RadioInfoWindow::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &ChildForm::CloseFrame);
}

int RadioInfoWindow::SerialGuard() const {
    return cxSerial->property("tag").toInt();
}

void RadioInfoWindow::SetSerialGuard(int state) {
    cxSerial->setProperty("tag", state);
}

bool RadioInfoWindow::event(QEvent* event) {
    // The window keeps its size: its frame in the workspace offers no maximise button. Set
    // as the frame takes the window in, before the frame is first shown.
    if (event->type() == QEvent::ParentChange) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    }
    return QWidget::event(event);
}

void RadioInfoWindow::FormShow() {
    RefreshInfo();
    PlaceInWorkspace();
}

void RadioInfoWindow::RefreshInfo() {
    SetSerialGuard(kGuardFilling);
    TranslateIfChosen(this, context_.Settings, context_.Catalogue, true);
    LoadFields();
    SetSerialGuard(kGuardFilled);
}

void RadioInfoWindow::ShowChange(const TConfigChange& change) {
    if (change.Identity && !storing_)
        RefreshInfo();
}

void RadioInfoWindow::LoadFields() {
    cxModel->setText(Config().ModelName);
    cxFreq->setText(Config().BandText);
    ShowEditable(cxSerial, Config().SerialEditable);
    // Only a differing text is set: setting the same text again would move the cursor of a
    // user who is typing while an undo elsewhere refreshes the window.
    const QString serial = SerialFieldText(Config());
    if (cxSerial->text() != serial)
        cxSerial->setText(serial);
    cxRadioTime->setText(WriteTimeText(Config()));
}

void RadioInfoWindow::StoreSerial() {
    if (!Config().SerialEditable)
        return;
    const QString text = cxSerial->text();
    const QScopedValueRollback<bool> storing(storing_, true);
    // Typing the number is one step, however many keys it takes.
    context_.Document.EditTyping(
        (serialLabel->text() + QLatin1Char(' ') + text.trimmed()).trimmed(), cxSerial,
        [this, text] { kx5n::StoreSerial(Config(), text); });
}

void RadioInfoWindow::cxSerialPropertiesChange() {
    if (SerialGuard() == kGuardFilled)
        StoreSerial();
}

void RadioInfoWindow::btnOkClick() {
    StoreSerial();
    CloseFrame();
}

} // namespace kx5n
