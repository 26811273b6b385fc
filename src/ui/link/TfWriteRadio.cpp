#include "TfWriteRadio.h"

#include "CloneWindow.h"
#include "SerialTransport.h"

#include <QShowEvent>

namespace kx5n {

TfWriteRadio::TfWriteRadio(QWidget* parent) : TfWriteRadio(nullptr, parent) {}

TfWriteRadio::TfWriteRadio(std::unique_ptr<ISerialTransport> transport, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fWriteRadio"));
    setWindowTitle(QStringLiteral("Write data to radio"));
    clone_ = new CloneWindow(this, CloneDirection::Write, std::move(transport));
}

TfWriteRadio::~TfWriteRadio() = default;

bool TfWriteRadio::Success() const {
    return clone_->Success();
}

void TfWriteRadio::showEvent(QShowEvent* event) {
    // A window restored from the task bar is not a new start.
    if (!event->spontaneous())
        clone_->FormShow();
    QDialog::showEvent(event);
}

void TfWriteRadio::done(int result) {
    clone_->FormClose();
    QDialog::done(result);
}

} // namespace kx5n
