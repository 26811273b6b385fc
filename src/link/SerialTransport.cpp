#include "SerialTransport.h"

#include <QSerialPort>

#ifndef Q_OS_WIN
#include <sys/ioctl.h>
#include <termios.h>
#endif

namespace kx5n {

QSerialTransport::QSerialTransport(QObject* parent)
    : ISerialTransport(parent), port_(new QSerialPort(this)) {
    connect(port_, &QSerialPort::readyRead, this, &ISerialTransport::ReadyRead);
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        switch (e) {
        case QSerialPort::ReadError:
        case QSerialPort::WriteError:
            emit LineError(port_->errorString());
            break;
        case QSerialPort::ResourceError: {
            // The device has gone (cable pulled, peer closed): the descriptor is dead.
            const QString reason = port_->errorString();
            port_->close();
            emit LineError(reason);
            break;
        }
        default:
            break; // open errors are reported by Open, the rest are not line faults
        }
    });
}

QSerialTransport::~QSerialTransport() = default;

bool QSerialTransport::Open(const QString& device, QString* errorDetail) {
    if (port_->isOpen()) {
        port_->close();
    }
    port_->setPortName(device);
    port_->setBaudRate(QSerialPort::Baud2400);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::TwoStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!port_->open(QIODevice::ReadWrite)) {
        if (errorDetail != nullptr) {
            *errorDetail = port_->errorString();
        }
        return false;
    }
    return true;
}

void QSerialTransport::Close() {
    if (port_->isOpen()) {
        port_->close();
    }
}

bool QSerialTransport::IsOpen() const {
    return port_->isOpen();
}

void QSerialTransport::Clear() {
    if (port_->isOpen()) {
        port_->clear(QSerialPort::AllDirections);
        port_->readAll(); // whatever Qt had buffered already
    }
}

bool QSerialTransport::Write(const QByteArray& bytes) {
    if (!port_->isOpen()) {
        return false;
    }
    if (port_->write(bytes) != bytes.size()) {
        return false;
    }
    // Hand the bytes to the driver now rather than on the next turn of the event loop, so
    // that they start on the line at once; flush() does not wait for them to leave.
    port_->flush();
    return true;
}

QByteArray QSerialTransport::ReadAll() {
    return port_->readAll();
}

bool QSerialTransport::OutputDrained() {
    if (!port_->isOpen()) {
        return true;
    }
    if (port_->bytesToWrite() > 0) {
        return false;
    }
#ifndef Q_OS_WIN
    int queued = 0;
    if (::ioctl(int(port_->handle()), TIOCOUTQ, &queued) == 0 && queued > 0) {
        return false;
    }
#endif
    return true;
}

} // namespace kx5n
