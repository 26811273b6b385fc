#pragma once
// What the read and write windows share: the progress bar, Ok and Cancel, and the binding of
// one CloneSession to the window's life and to the message boxes.

#include "CloneDirection.h"

#include <QObject>
#include <QString>

#include <memory>

class QDialog;
class QProgressBar;
class QPushButton;

namespace kx5n {

class CloneSession;
class ISerialTransport;

class CloneWindow : public QObject {
    Q_OBJECT
public:
    // Builds pBar, btnOk and btnCancel into window. A null transport means the real serial port.
    CloneWindow(QDialog* window, CloneDirection direction,
                std::unique_ptr<ISerialTransport> transport = nullptr);
    ~CloneWindow() override;

    // The window's FormShow: translation, progress maximum, then the port is opened once the
    // window is on screen (a failure shows its box over the visible window and closes it).
    void FormShow();
    // The window's FormClose: stops any exchange and closes the port.
    void FormClose();

    bool Success() const { return success_; }
    CloneSession* Session() const { return session_; }
    QProgressBar* ProgressBar() const { return pBar_; }
    QPushButton* OkButton() const { return btnOk_; }
    QPushButton* CancelButton() const { return btnCancel_; }

private:
    void OpenPort();
    void btnOkClick();
    void btnCancelClick();
    void ShowMessage(const QString& key, int kind, const QString& detail);
    void AskForce(const QString& key);

    QDialog* window_;
    CloneSession* session_;
    QProgressBar* pBar_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
    bool success_ = false;
    bool closing_ = false;
};

// The message table's text for a message key of the radio link ("ComError", ...); an unknown
// key is shown as it is, so nothing is silently swallowed.
QString LinkMessageText(const QString& key);

} // namespace kx5n
