#include "TfReadRadio.h"

#include "CloneWindow.h"
#include "SerialTransport.h"

#include <QShowEvent>

namespace kx5n {

TfReadRadio::TfReadRadio(QWidget* parent) : TfReadRadio(nullptr, parent) {}

TfReadRadio::TfReadRadio(std::unique_ptr<ISerialTransport> transport, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fReadRadio"));
    setWindowTitle(QStringLiteral("Read data From radio"));
    clone_ = new CloneWindow(this, CloneDirection::Read, std::move(transport));
}

TfReadRadio::~TfReadRadio() = default;

bool TfReadRadio::Success() const {
    return clone_->Success();
}

void TfReadRadio::showEvent(QShowEvent* event) {
    // A window restored from the task bar is not a new start.
    if (!event->spontaneous())
        clone_->FormShow();
    QDialog::showEvent(event);
}

void TfReadRadio::done(int result) {
    clone_->FormClose();
    QDialog::done(result);
}

} // namespace kx5n
