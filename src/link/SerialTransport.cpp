#include "SerialTransport.h"

#include <QFile>
#include <QSerialPort>

#ifndef Q_OS_WIN
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace kx5n {

namespace {

PortFault OpenFault(QSerialPort::SerialPortError error, const QString& device) {
    if (error != QSerialPort::PermissionError) {
        return PortFault::Other;
    }
#ifdef Q_OS_WIN
    Q_UNUSED(device)
    // Windows denies access to a port that another program has open.
    return PortFault::InUse;
#else
    // A port locked or held exclusively by another program is a permission error to the
    // toolkit as well; only the device's own access rights tell the user's lack of permission
    // from a port that is taken.
    if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0) {
        return PortFault::InUse;
    }
    return errno == EACCES || errno == EPERM ? PortFault::NoPermission : PortFault::Other;
#endif
}

} // namespace

QSerialTransport::QSerialTransport(QObject* parent)
    : ISerialTransport(parent), port_(new QSerialPort(this)) {
    connect(port_, &QSerialPort::readyRead, this, &ISerialTransport::ReadyRead);
    connect(port_, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { OnError(int(e)); });
}

QSerialTransport::~QSerialTransport() = default;

void QSerialTransport::OnError(int error) {
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        // A device that hung up reads as end of file, which the port reports as a read error
        // and keeps reporting; only the device itself tells a dead line from a bad byte.
        if (DeviceGone()) {
            LoseDevice(port_->errorString());
        } else {
            emit LineError(port_->errorString());
        }
        break;
    case QSerialPort::ResourceError:
        LoseDevice(port_->errorString());
        break;
    default:
        break; // open errors are reported by Open, the rest are not line faults
    }
}

bool QSerialTransport::DeviceGone() const {
#ifndef Q_OS_WIN
    if (!port_->isOpen()) {
        return false;
    }
    pollfd device{int(port_->handle()), POLLIN, 0};
    return ::poll(&device, 1, 0) == 1 && (device.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    return false;
#endif
}

void QSerialTransport::LoseDevice(const QString& reason) {
    if (lost_) {
        return;
    }
    lost_ = true;
    // The error may come from inside the port's own notification or from inside a call that
    // the exchange made (a flush of the buffers): the port is closed and the loss reported
    // once that call has returned, so that neither the port nor the exchange is re-entered.
    QMetaObject::invokeMethod(
        this,
        [this, reason, generation = generation_] {
            if (generation != generation_) {
                return; // closed, or opened again, meanwhile
            }
            port_->close();
            emit Lost(reason);
        },
        Qt::QueuedConnection);
}

bool QSerialTransport::Open(const QString& device, PortOpenError* error) {
    ++generation_;
    lost_ = false;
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
        if (error != nullptr) {
            error->Fault = OpenFault(port_->error(), device);
            error->Reason = port_->errorString();
        }
        return false;
    }
    return true;
}

void QSerialTransport::Close() {
    ++generation_;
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
        ReadAll(); // whatever Qt had buffered already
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
    // Reading a closed port is harmless but makes Qt complain on standard error.
    return port_->isOpen() ? port_->readAll() : QByteArray();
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

bool QSerialTransport::SetLines(const LineSetting& setting) {
    if (!port_->isOpen()) {
        return false;
    }
    // The toolkit reports a refusal as an error of the port too; it is not a fault of the line,
    // and OnError ignores it.
    const bool dtr = port_->setDataTerminalReady(setting.Dtr);
    const bool rts = port_->setRequestToSend(setting.Rts);
    port_->clearError();
    return dtr && rts;
}

} // namespace kx5n
