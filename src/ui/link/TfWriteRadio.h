#pragma once
// The "Write data to radio" window: sends gAll.Image to the radio with progress, and leaves the
// write's stamp in it. Ok starts the exchange, Cancel ends it at any moment and closes the port.

#include "TfCloneDialog.h"

namespace kx5n {

class TfWriteRadio : public TfCloneDialog {
    Q_OBJECT
public:
    explicit TfWriteRadio(QWidget* parent = nullptr);
    // Over an injected transport instead of the serial port named by gAll.PortName.
    explicit TfWriteRadio(std::unique_ptr<ISerialTransport> transport, QWidget* parent = nullptr);
    ~TfWriteRadio() override;
};

} // namespace kx5n
