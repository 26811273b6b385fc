/*
 * Gives the write window its direction, object name and title, then hands the transport to
 * TfCloneDialog.
 */
#include "TfWriteRadio.h"

#include "SerialTransport.h"

namespace kx5n {

TfWriteRadio::TfWriteRadio(QWidget* parent) : TfWriteRadio(nullptr, parent) {}

TfWriteRadio::TfWriteRadio(std::unique_ptr<ISerialTransport> transport, QWidget* parent)
    : TfCloneDialog(CloneDirection::Write, QStringLiteral("fWriteRadio"),
                    QStringLiteral("Write data to radio"), std::move(transport), parent) {}

TfWriteRadio::~TfWriteRadio() = default;

} // namespace kx5n
