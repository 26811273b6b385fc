/*
 * Binds one CloneSession to a read or write dialog and builds that dialog's progress bar, Ok and
 * Cancel into it. The session's signals drive the bar, Ok's enabled state, the message boxes, the
 * force question and the dialog's close. The owning dialog calls FormShow when it is shown and
 * FormClose when it closes. The closing_ flag tells late queued calls and the session's close
 * request that the window is already going. success_ is set by Finished and read when the session
 * asks for the close.
 */
#include "CloneWindow.h"

#include "CloneEngine.h"
#include "CloneSession.h"
#include "Globals.h"
#include "SerialTransport.h"
#include "common/MessageBox.h"
#include "common/TranslateForm.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kx5n {

// Finds the key by a linear scan of a seven-entry table and returns the matching text of
// gLanguage: "ReadOk" gives gLanguage.ReadOk, while "Foo" gives "Foo" itself.
QString LinkMessageText(const QString& key) {
    const TLanguage& l = gLanguage;
    // The table holds pointers into gLanguage, so the text is read from the language loaded at the
    // time of the call.
    const std::pair<const char*, const QString*> table[] = {
        {"LPortError", &l.LPortError}, {"ComError", &l.ComError}, {"ModError", &l.ModError},
        {"FrqError", &l.FrqError},     {"Modforce", &l.Modforce}, {"ReadOk", &l.ReadOk},
        {"WriteOk", &l.WriteOk},
    };
    for (const auto& [name, text] : table) {
        if (key == QLatin1String(name))
            return *text;
    }
    return key;
}

// The window is this object's QObject parent, so the binding is destroyed with the dialog; the
// session's parent is this object.
CloneWindow::CloneWindow(QDialog* window, CloneDirection direction,
                         std::unique_ptr<ISerialTransport> transport)
    : QObject(window), window_(window),
      session_(transport ? new CloneSession(direction, std::move(transport), this)
                         : new CloneSession(direction, this)) {
    pBar_ = new QProgressBar(window);
    pBar_->setObjectName(QStringLiteral("pBar"));
    pBar_->setRange(0, 126);
    pBar_->setValue(0);
    pBar_->setMinimumWidth(320);
    btnOk_ = new QPushButton(QStringLiteral("&OK"), window);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setEnabled(false); // until the port is open
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), window);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    auto* main = new QVBoxLayout(window);
    main->addWidget(pBar_);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOk_, &QPushButton::clicked, this, &CloneWindow::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, &CloneWindow::btnCancelClick);
    connect(session_, &CloneSession::Progress, pBar_, &QProgressBar::setValue);
    connect(session_, &CloneSession::OkEnabled, btnOk_, &QPushButton::setEnabled);
    connect(session_, &CloneSession::MessageRequest, this, &CloneWindow::ShowMessage);
    // The question is asked from the event loop, not from inside the exchange's own step, so
    // the exchange is never re-entered while the box is up.
    connect(session_, &CloneSession::ForceQuestion, this, &CloneWindow::AskForce,
            Qt::QueuedConnection);
    // Kept for the close request below, which turns it into the dialog's result.
    connect(session_, &CloneSession::Finished, this, [this](bool ok) { success_ = ok; });
    connect(session_, &CloneSession::CloseRequest, this, [this] {
        // A close that FormClose has already begun is not started a second time.
        if (!closing_)
            window_->done(success_ ? QDialog::Accepted : QDialog::Rejected);
    });
}

CloneWindow::~CloneWindow() = default;

void CloneWindow::FormShow() {
    success_ = false;
    closing_ = false;
    // Only a language index above 0 translates; index 0 keeps the texts the controls were built
    // with.
    if (gAll.LanguageIndex > 0)
        TranslateForm(window_, gAll.LanguageName, true);
    pBar_->setMaximum(126);
    // The port opens a moment after it was last closed (by the probe, by the last exchange);
    // the window is on screen and answers meanwhile.
    QTimer::singleShot(kOpenPauseMs, this, &CloneWindow::OpenPort);
}

void CloneWindow::OpenPort() {
    if (closing_)
        return;
    // Ok can be pressed only when the port opened.
    btnOk_->setEnabled(session_->OpenPort(gAll.PortName));
}

void CloneWindow::FormClose() {
    // Set first, so that an OpenPort or AskForce still queued returns without touching the port.
    closing_ = true;
    session_->ClosePort();
}

void CloneWindow::btnOkClick() {
    success_ = false;
    btnOk_->setEnabled(false);
    // Ok stays disabled until the session enables it again through OkEnabled.
    session_->Start();
}

void CloneWindow::btnCancelClick() {
    // Cancel ends the exchange at once; the radio gets no end marker.
    session_->Cancel();
    window_->reject();
}

void CloneWindow::ShowMessage(const QString& key, int kind, const QString& detail) {
    ShowMessageBox(gLanguage.Confirmation, LinkMessageText(key), kind, detail);
}

void CloneWindow::AskForce(const QString& key) {
    // A question that arrives after the window began closing, or after the exchange stopped, is
    // dropped.
    if (closing_ || !session_->Busy())
        return;
    // The box text is the mismatch's message followed by the Modforce text.
    const int answer = ShowMessageBox(gLanguage.Confirmation,
                                      LinkMessageText(key) + gLanguage.Modforce, kMsgQuestion);
    // The window may have closed while the modal box was up; the answer is then not passed on.
    if (closing_)
        return;
    // Only a Yes forces the exchange on; any other answer is passed as a refusal.
    session_->AnswerForce(answer == kMsgYes);
}

} // namespace kx5n
