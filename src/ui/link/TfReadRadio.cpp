/*
 * Gives the read window its direction, object name and title, then hands the transport to
 * TfCloneDialog.
 */
#include "TfReadRadio.h"

#include "SerialTransport.h"

namespace kx5n {

TfReadRadio::TfReadRadio(QWidget* parent) : TfReadRadio(nullptr, parent) {}

TfReadRadio::TfReadRadio(std::unique_ptr<ISerialTransport> transport, QWidget* parent)
    : TfCloneDialog(CloneDirection::Read, QStringLiteral("fReadRadio"),
                    QStringLiteral("Read data From radio"), std::move(transport), parent) {}

TfReadRadio::~TfReadRadio() = default;

} // namespace kx5n
