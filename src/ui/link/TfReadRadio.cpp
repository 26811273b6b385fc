#include "TfReadRadio.h"

namespace kx5n {

TfReadRadio::TfReadRadio(QWidget* parent) : QDialog(parent) {}
TfReadRadio::~TfReadRadio() = default;

bool TfReadRadio::Success() const {
    return success_;
}

} // namespace kx5n
