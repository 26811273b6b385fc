#pragma once
// The "Write To Radio" window: clones gAll.Image into the radio with progress.

#include <QDialog>

namespace kx5n {

class TfWriteRadio : public QDialog {
    Q_OBJECT
public:
    explicit TfWriteRadio(QWidget* parent = nullptr);
    ~TfWriteRadio() override;

    // True once the whole image was written and acknowledged.
    bool Success() const;

private:
    bool success_ = false;
};

} // namespace kx5n
