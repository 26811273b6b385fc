#pragma once
// The "Read data From radio" window: clones the radio's memory into gAll.Image with progress.
// Ok starts the exchange, Cancel ends it at any moment and closes the port.

#include "TfCloneDialog.h"

namespace kx5n {

class TfReadRadio : public TfCloneDialog {
    Q_OBJECT
public:
    explicit TfReadRadio(QWidget* parent = nullptr);
    // Over an injected transport instead of the serial port named by gAll.PortName.
    explicit TfReadRadio(std::unique_ptr<ISerialTransport> transport, QWidget* parent = nullptr);
    ~TfReadRadio() override;
};

} // namespace kx5n
