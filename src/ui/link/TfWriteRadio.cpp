#include "TfWriteRadio.h"

namespace kx5n {

TfWriteRadio::TfWriteRadio(QWidget* parent) : QDialog(parent) {}
TfWriteRadio::~TfWriteRadio() = default;

bool TfWriteRadio::Success() const {
    return success_;
}

} // namespace kx5n
