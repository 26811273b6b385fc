#include "TfSetPort.h"

namespace kx5n {

TfSetPort::TfSetPort(QWidget* parent) : QDialog(parent) {}

void TfSetPort::SetPortProbe(PortProbe) {}

} // namespace kx5n
