#include "SerialTransport.h"

#include <QSerialPort>

namespace kx5n {

QSerialTransport::QSerialTransport(QObject* parent)
    : ISerialTransport(parent), port_(new QSerialPort(this)) {}

QSerialTransport::~QSerialTransport() = default;

bool QSerialTransport::Open(const QString&, QString*) {
    return false;
}
void QSerialTransport::Close() {}
bool QSerialTransport::IsOpen() const {
    return port_->isOpen();
}
void QSerialTransport::Clear() {}
bool QSerialTransport::Write(const QByteArray&) {
    return false;
}
QByteArray QSerialTransport::ReadAll() {
    return {};
}
bool QSerialTransport::OutputDrained() {
    return true;
}

} // namespace kx5n
