#pragma once
// The "Read data From radio" window: clones the radio's memory into gAll.Image with progress.
// Ok starts the exchange, Cancel ends it at any moment and closes the port.

#include <QDialog>

#include <memory>

namespace kx5n {

class CloneWindow;
class ISerialTransport;

class TfReadRadio : public QDialog {
    Q_OBJECT
public:
    explicit TfReadRadio(QWidget* parent = nullptr);
    // Over an injected transport instead of the serial port named by gAll.PortName.
    TfReadRadio(std::unique_ptr<ISerialTransport> transport, QWidget* parent = nullptr);
    ~TfReadRadio() override;

    // True once a whole image was read and stored into gAll.Image (the caller then runs
    // ResetAfterRead).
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
