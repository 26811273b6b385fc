#include "CloneDialog.h"

#include "CloneConfig.h"
#include "CloneEngine.h"
#include "CloneSession.h"
#include "Errors.h"
#include "LinkMessages.h"
#include "MessageText.h"
#include "PortDoctor.h"
#include "ProgramSettings.h"
#include "SafeSave.h"
#include "SerialTransport.h"
#include "TALL.h"
#include "TLanguage.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"
#include "link/DiagnoseDialog.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kx5n {

namespace {
constexpr int kProgressMinWidth = 320;
const char kLogSuffix[] = "txt";
} // namespace

CloneDialog::CloneDialog(const TUiContext& context, CloneDirection direction, const QString& name,
                         const QString& caption, std::unique_ptr<ISerialTransport> transport,
                         QWidget* parent)
    : FormDialog(context, parent),
      session_(transport ? new CloneSession(direction, std::move(transport),
                                            context.Services.NowSource(), this)
                         : new CloneSession(direction, context.Services.NowSource(), this)) {
    setObjectName(name);
    setWindowTitle(caption);

    pBar_ = new QProgressBar(this);
    pBar_->setObjectName(QStringLiteral("pBar"));
    pBar_->setRange(0, kProgressMax);
    pBar_->setValue(0);
    pBar_->setMinimumWidth(kProgressMinWidth);
    btnOk_ = new QPushButton(QStringLiteral("&OK"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setEnabled(false); // until the port is open
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnSaveLog_ = new QPushButton(QStringLiteral("Save communication &log..."), this);
    btnSaveLog_->setObjectName(QStringLiteral("btnSaveLog"));
    btnDiagnose_ = new QPushButton(QStringLiteral("&Diagnose..."), this);
    btnDiagnose_->setObjectName(QStringLiteral("btnDiagnose"));

    auto* main = new QVBoxLayout(this);
    main->addWidget(pBar_);
    main->addLayout(ButtonRow({btnOk_, btnCancel_, btnSaveLog_, btnDiagnose_}));
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOk_, &QPushButton::clicked, this, &CloneDialog::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, &CloneDialog::btnCancelClick);
    connect(btnSaveLog_, &QPushButton::clicked, this, &CloneDialog::btnSaveLogClick);
    connect(btnDiagnose_, &QPushButton::clicked, this, &CloneDialog::btnDiagnoseClick);
    connect(session_, &CloneSession::Progress, pBar_, &QProgressBar::setValue);
    connect(session_, &CloneSession::Reported, this, &CloneDialog::ShowOutcome);
    // The question is asked from the event loop, not from inside the exchange's own step, so
    // the exchange is never re-entered while the box is up.
    connect(session_, &CloneSession::ForceQuestion, this, &CloneDialog::AskForce,
            Qt::QueuedConnection);
    connect(session_, &CloneSession::StoreImageRequest, this,
            [this](const QByteArray& image, const QString& modelCode) {
                StoreReceivedImage(Config(), image, modelCode);
            });
    connect(session_, &CloneSession::StoreStampRequest, this,
            [this](const QByteArray& stamp) { StoreWriteStamp(Config(), stamp); });
    connect(session_, &CloneSession::Finished, this, [this](bool ok) {
        success_ = ok;
        // After the message boxes of the attempt, once nothing more is on the line.
        QTimer::singleShot(0, this, &CloneDialog::SaveLog);
    });
    connect(session_, &CloneSession::RunChanged, this, &CloneDialog::FollowRun);
}

CloneDialog::~CloneDialog() = default;

void CloneDialog::FormShow() {
    success_ = false;
    closing_ = false;
    diagnoseSuggested_ = false;
    TranslateIfChosen(true);
    // A reader announces the bar by the window's task, and its value as it moves.
    pBar_->setAccessibleName(windowTitle());
    pBar_->setMaximum(kProgressMax);
    // The port opens a moment after it was last closed (by the probe, by the last exchange);
    // the window is on screen and answers meanwhile.
    QTimer::singleShot(kOpenPauseMs, this, &CloneDialog::OpenPort);
}

void CloneDialog::OpenPort() {
    if (closing_)
        return;
    session_->SetLines(context_.Settings.PortLines);
    const bool open = session_->OpenPort(context_.Settings.PortName);
    btnOk_->setEnabled(open);
    // While OK waits for the port the keyboard is on Cancel, where Return would close the
    // window: once the port is open, Return starts the exchange, unless the user has moved on.
    if (open && (focusWidget() == nullptr || focusWidget() == btnCancel_)) {
        btnOk_->setDefault(true);
        btnOk_->setFocus();
    }
}

void CloneDialog::done(int result) {
    closing_ = true;
    session_->ClosePort();
    SaveLog();
    QDialog::done(result);
}

QString CloneDialog::LogText() const {
    return session_->Log().Text(Messages());
}

void CloneDialog::SaveLog() {
    if (logPath_.isEmpty())
        return;
    try {
        SaveFileBytes(logPath_, LogText().toUtf8(), QStringLiteral("log file"));
    } catch (const Error& e) {
        // Asked once: a file that cannot be written now will not be tried again.
        logPath_.clear();
        ShowErrorBox(context_.Services, e.message());
    }
}

void CloneDialog::btnSaveLogClick() {
    const QString path =
        GetSaveFileName(context_, this, btnSaveLog_->text().remove(QLatin1Char('&')), QString(),
                        FileFilter(Messages().FilterText, QString::fromLatin1(kLogSuffix)),
                        QString::fromLatin1(kLogSuffix));
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !ConfirmRisky(context_, Messages().FileExists))
        return;
    logPath_ = path;
    SaveLog();
}

void CloneDialog::btnOkClick() {
    success_ = false;
    btnOk_->setEnabled(false);
    StartOnConfiguration(*session_, Config());
}

void CloneDialog::btnCancelClick() {
    // Cancel ends the exchange at once; the radio gets no end marker.
    reject();
}

void CloneDialog::FollowRun(CloneRun run) {
    if (run == CloneRun::Ended) {
        // The exchange has let the port go: the window goes with it.
        if (!closing_)
            done(success_ ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    // Ok starts an attempt, so it is offered only where the exchange would take one.
    btnOk_->setEnabled(run == CloneRun::Idle);
}

void CloneDialog::btnDiagnoseClick() {
    // The check needs the port to itself: the exchange ends first, as Cancel ends it, and the
    // window closes after the check.
    closing_ = true;
    session_->ClosePort();
    DiagnoseDialog dialog(context_, {context_.Settings.PortName}, this);
    context_.Services.Run(dialog);
    reject();
}

void CloneDialog::ShowOutcome(const CloneOutcome& outcome) {
    diagnoseSuggested_ = diagnoseSuggested_ || DiagnoseMayHelp(outcome);
    const LinkNotice notice = LinkOutcomeNotice(Messages(), outcome);
    ShowMessageBox(context_.Services, Messages().Confirmation, notice.Text, kMsgInfo,
                   notice.Details);
}

void CloneDialog::AskForce(CloneMismatch mismatch) {
    if (closing_ || !session_->Busy())
        return;
    const bool force = ConfirmRisky(context_, LinkForceQuestion(Messages(), mismatch).Question);
    if (closing_)
        return;
    session_->AnswerForce(force);
}

} // namespace kx5n
