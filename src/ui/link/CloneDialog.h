#pragma once
// What the read and write windows are: a progress bar, Ok and Cancel, and one CloneSession bound
// to the window's life, to the message boxes and to the configuration. The two windows differ
// only in their name, caption and direction.
//
// "Save communication log..." names a file for the log of the exchange: the log so far is
// saved at once, and again whenever an attempt ends and when the window closes, so a read that
// closes its window by itself still leaves its whole log. The file is never written while bytes
// are on the line.

#include "CloneDirection.h"
#include "CloneOutcome.h"
#include "common/FormDialog.h"

#include <QString>

#include <memory>

class QProgressBar;
class QPushButton;

namespace kx5n {

class CloneSession;
class ISerialTransport;

class CloneDialog : public FormDialog {
    Q_OBJECT
public:
    ~CloneDialog() override;

    // True once the last attempt completed: a read's image is in the document's image (the caller
    // then runs ResetAfterRead), or a write sent every block and the end marker.
    bool Success() const { return success_; }

    // The controls and the exchange, for callers that watch progress (tests, benchmark).
    CloneSession* Session() const { return session_; }
    QProgressBar* ProgressBar() const { return pBar_; }
    QPushButton* OkButton() const { return btnOk_; }
    QPushButton* CancelButton() const { return btnCancel_; }
    QPushButton* SaveLogButton() const { return btnSaveLog_; }
    QPushButton* DiagnoseButton() const { return btnDiagnose_; }
    // The port did not open or the radio did not answer: Diagnose may tell why, and the caller
    // offers it once the window has closed.
    bool DiagnoseSuggested() const { return diagnoseSuggested_; }
    // The file the log goes to; empty until the user has named one.
    QString LogPath() const { return logPath_; }

    // FormClose: however the window closes, the exchange stops and the port is closed.
    void done(int result) override;

protected:
    // name is the window's objectName, which the language files address; caption its title
    // until a translation replaces it. A null transport means the serial port that
    // the settings' PortName names.
    CloneDialog(const TUiContext& context, CloneDirection direction, const QString& name,
                const QString& caption, std::unique_ptr<ISerialTransport> transport,
                QWidget* parent);

    // Translation and progress maximum, then the port is opened once the window is on screen
    // (a failure shows its box over the visible window and closes it).
    void FormShow() override;

    // The text of the log: the session's, and a window with more sessions adds theirs.
    virtual QString LogText() const;
    // Saves LogText to the named file, if one is named; a failure is shown.
    void SaveLog();

private:
    void OpenPort();
    void btnOkClick();
    void btnCancelClick();
    // Ok and the window follow where the exchange stands.
    void FollowRun(CloneRun run);
    void ShowOutcome(const CloneOutcome& outcome);
    void AskForce(CloneMismatch mismatch);
    void btnSaveLogClick();
    void btnDiagnoseClick();

    CloneSession* session_;
    QProgressBar* pBar_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
    QPushButton* btnSaveLog_;
    QPushButton* btnDiagnose_;
    QString logPath_;
    bool success_ = false;
    bool closing_ = false;
    bool diagnoseSuggested_ = false;
};

} // namespace kx5n
