/*
 * Extends the clone dialog with two remembered check boxes and an optional verify that runs after
 * a successful write. The chain of steps is: WriteFinished, then StartReadBack on the next
 * event-loop turn, which closes the write port and makes a new read session. After kOpenPauseMs,
 * OpenReadBack runs; the session's Finished is deferred into EndReadBack, which closes, reports
 * the comparison and saves the log. After another pause, ReopenWritePort runs. done() sets
 * closing_, and every queued step checks it first, so timers that fire after the window closes do
 * nothing.
 */
#include "WriteRadioDialog.h"

#include "BlockCompare.h"
#include "CloneEngine.h"
#include "CloneSession.h"
#include "Errors.h"
#include "LinkMessages.h"
#include "ProgramSettings.h"
#include "SerialTransport.h"
#include "SysInfo.h"
#include "TLanguage.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kx5n {

namespace {
// Between the progress bar and the buttons.
constexpr int kVerifyRow = 1;
// Inserted after cbVerify_ has gone in at row 1, so it lands directly below it.
constexpr int kKeepSerialRow = 2;

// A choice that cannot be remembered still holds for this window; a message here would only
// stand between the user and the write.
void Remember(void (*save)(const ProgramSettings&, bool), const ProgramSettings& settings,
              bool on) {
    // Only Error is swallowed; any other exception type still leaves the slot.
    try {
        save(settings, on);
    } catch (const Error&) {
    }
}
} // namespace

WriteRadioDialog::WriteRadioDialog(const TUiContext& context, QWidget* parent)
    : WriteRadioDialog(context, nullptr, parent) {}

WriteRadioDialog::WriteRadioDialog(const TUiContext& context,
                                   std::unique_ptr<ISerialTransport> transport, QWidget* parent)
    : CloneDialog(context, CloneDirection::Write, QStringLiteral("fWriteRadio"),
                  QStringLiteral("Write data to radio"), std::move(transport), parent),
      cbVerify_(new QCheckBox(QStringLiteral("&Verify after writing"), this)),
      cbKeepSerial_(new QCheckBox(QStringLiteral("&Keep the radio's own serial number"), this)) {
    cbVerify_->setObjectName(QStringLiteral("cbVerify"));
    // The states are loaded before the toggled connections below exist, so loading them saves
    // nothing back.
    cbVerify_->setChecked(LoadVerifyAfterWriting(context_.Settings));
    cbKeepSerial_->setObjectName(QStringLiteral("cbKeepSerial"));
    cbKeepSerial_->setChecked(LoadKeepRadioSerial(context_.Settings));
    // The session learns the stored choice now, because toggled is not emitted for a state that
    // was only loaded.
    Session()->SetKeepRadioSerial(cbKeepSerial_->isChecked());
    // The boxes are placed only when the base dialog's layout is a QVBoxLayout.
    if (auto* main = qobject_cast<QVBoxLayout*>(layout())) {
        main->insertWidget(kVerifyRow, cbVerify_);
        main->insertWidget(kKeepSerialRow, cbKeepSerial_);
    }
    connect(cbVerify_, &QCheckBox::toggled, this,
            [this](bool on) { Remember(&SaveVerifyAfterWriting, context_.Settings, on); });
    connect(cbKeepSerial_, &QCheckBox::toggled, this, [this](bool on) {
        Session()->SetKeepRadioSerial(on);
        Remember(&SaveKeepRadioSerial, context_.Settings, on);
    });
    // Only the write session's Finished starts a verify.
    connect(Session(), &CloneSession::Finished, this, &WriteRadioDialog::WriteFinished);
}

WriteRadioDialog::~WriteRadioDialog() = default;

// closing_ is set before the base closes, so any step still queued returns instead of touching
// ports or showing messages.
void WriteRadioDialog::done(int result) {
    closing_ = true;
    if (readBack_)
        readBack_->ClosePort();
    CloneDialog::done(result);
}

// Each earlier read-back's log is preceded by a newline, and the current read-back's log comes
// last.
QString WriteRadioDialog::LogText() const {
    QString text = CloneDialog::LogText() + earlierReadBacks_;
    if (readBack_)
        text += QLatin1Char('\n') + readBack_->Log().Text(Messages());
    return text;
}

// A failed write or an unchecked box ends here. sent_ is taken now, as the image that the
// comparison will use.
void WriteRadioDialog::WriteFinished(bool ok) {
    if (!ok || !cbVerify_->isChecked())
        return;
    sent_ = Session()->SentImage();
    // No second write and no change of mind while the radio is read back.
    OkButton()->setEnabled(false);
    cbVerify_->setEnabled(false);
    cbKeepSerial_->setEnabled(false);
    // The write session hands over its port from outside its own step.
    QTimer::singleShot(0, this, &WriteRadioDialog::StartReadBack);
}

void WriteRadioDialog::StartReadBack() {
    if (closing_)
        return;
    // The write session gives up the port before the read session opens it.
    Session()->ClosePort();
    // The previous read-back's log is moved into earlierReadBacks_ before deletion, so LogText
    // still holds every verify of this window.
    if (readBack_)
        earlierReadBacks_ += QLatin1Char('\n') + readBack_->Log().Text(Messages());
    delete readBack_;
    // A fresh read session is made for each verify, owned by the dialog.
    readBack_ = new CloneSession(CloneDirection::Read, context_.Services.NowSource(), this);
    readBack_->SetLines(context_.Settings.PortLines);
    connect(readBack_, &CloneSession::Progress, ProgressBar(), &QProgressBar::setValue);
    connect(readBack_, &CloneSession::Reported, this, [this](const CloneOutcome& outcome) {
        // The verdict replaces the read's own completion notices; its errors are said.
        if (outcome.What == CloneOutcome::Kind::ReadCompleted ||
            outcome.What == CloneOutcome::Kind::ReadDamaged)
            return;
        const LinkNotice notice = LinkOutcomeNotice(Messages(), outcome);
        ShowMessageBox(context_.Services, Messages().Confirmation, notice.Text, kMsgInfo,
                       notice.Details);
    });
    connect(readBack_, &CloneSession::Finished, this, &WriteRadioDialog::ReadBackFinished);
    // The port opens a moment after it was closed, as for every exchange.
    QTimer::singleShot(kOpenPauseMs, this, &WriteRadioDialog::OpenReadBack);
}

void WriteRadioDialog::OpenReadBack() {
    if (closing_)
        return;
    // A port that fails to open is reported through the same path as a failed read.
    if (readBack_->OpenPort(context_.Settings.PortName))
        readBack_->Start();
    else
        ReadBackFinished(false);
}

void WriteRadioDialog::ReadBackFinished(bool ok) {
    // Reported from outside the read-back's own step, which is then free to close.
    QTimer::singleShot(0, this, [this, ok] { EndReadBack(ok); });
}

// closing_ is checked again after the report and the log, because the window may have been closed
// while they ran; then no reopen is scheduled.
void WriteRadioDialog::EndReadBack(bool ok) {
    if (closing_)
        return;
    readBack_->ClosePort();
    ReportVerify(ok);
    SaveLog();
    if (closing_)
        return;
    QTimer::singleShot(kOpenPauseMs, this, &WriteRadioDialog::ReopenWritePort);
}

// A failed read gives VerifyNotDone and identical images give VerifyOk. Otherwise the names of the
// differing blocks are joined with ", " into VerifyFailed, and the details hold one line per
// block. For example, two differing blocks give two names and two detail lines.
void WriteRadioDialog::ReportVerify(bool ok) {
    if (!ok) {
        ShowMessageBox(context_.Services, Messages().Confirmation, Messages().VerifyNotDone,
                       kMsgInfo);
        return;
    }
    const QByteArray held = readBack_->ReceivedImage();
    const QList<int> differing = DifferingBlocks(sent_, held);
    if (differing.isEmpty()) {
        ShowMessageBox(context_.Services, Messages().Confirmation, Messages().VerifyOk, kMsgInfo);
        return;
    }
    QStringList blocks;
    QStringList lines;
    for (const int block : differing) {
        blocks << BlockName(block);
        lines << BlockDifferenceLine(block, sent_, held, QStringLiteral("wrote"),
                                     QStringLiteral("radio holds"));
    }
    ShowMessageBox(context_.Services, Messages().Confirmation,
                   Messages().VerifyFailed.arg(blocks.join(QStringLiteral(", "))), kMsgInfo,
                   lines.join(QLatin1Char('\n')));
}

// The controls that WriteFinished disabled come back, and Ok returns only if the write port
// reopens.
void WriteRadioDialog::ReopenWritePort() {
    if (closing_)
        return;
    cbVerify_->setEnabled(true);
    cbKeepSerial_->setEnabled(true);
    ProgressBar()->setValue(0);
    OkButton()->setEnabled(Session()->OpenPort(context_.Settings.PortName));
}

} // namespace kx5n
