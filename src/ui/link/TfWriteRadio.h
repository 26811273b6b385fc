#pragma once
// The "Write data to radio" window: sends gAll.Image to the radio with progress.
// Ok starts the exchange, Cancel ends it at any moment and closes the port.

#include <QDialog>

#include <memory>

namespace kx5n {

class CloneWindow;
class ISerialTransport;

class TfWriteRadio : public QDialog {
    Q_OBJECT
public:
    explicit TfWriteRadio(QWidget* parent = nullptr);
    // Over an injected transport instead of the serial port named by gAll.PortName.
    TfWriteRadio(std::unique_ptr<ISerialTransport> transport, QWidget* parent = nullptr);
    ~TfWriteRadio() override;

    // True once the last write sent every block and the end marker.
    bool Success() const;

    // The shared controls and the exchange, for callers that watch progress (tests, benchmark).
    CloneWindow* Clone() const { return clone_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CloneWindow* clone_;
};

} // namespace kx5n
