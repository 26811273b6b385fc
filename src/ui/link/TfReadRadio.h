#pragma once
// The "Read From Radio" window: clones the radio's memory into gAll.Image with progress.

#include <QDialog>

namespace kx5n {

class TfReadRadio : public QDialog {
    Q_OBJECT
public:
    explicit TfReadRadio(QWidget* parent = nullptr);
    ~TfReadRadio() override;

    // True once a whole image was read and taken into gAll.Image.
    bool Success() const;

private:
    bool success_ = false;
};

} // namespace kx5n
