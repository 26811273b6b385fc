#pragma once
// The byte pipe under a clone exchange: a serial port opened at 2400 baud 8N2 without flow
// control, or a test double. Notifications arrive on the owning thread's event loop.

#include "LineSetting.h"
#include "PortOpenError.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSerialPort;

namespace kx5n {

class ISerialTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ISerialTransport() override = default;

    // Opens the device (a system location such as "/dev/ttyUSB0" or "COM3"); on failure returns
    // false and says why in *error: the kind of fault and the operating system's reason.
    virtual bool Open(const QString& device, PortOpenError* error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Empties the input and output buffers.
    virtual void Clear() = 0;
    // Queues the bytes without waiting; false when they cannot be queued (port closed).
    virtual bool Write(const QByteArray& bytes) = 0;
    // Takes every byte that has arrived so far.
    virtual QByteArray ReadAll() = 0;
    // True once every written byte has left the machine (not only the program's buffer).
    virtual bool OutputDrained() = 0;
    // Sets the open port's DTR and RTS; false when the device has no such lines (a
    // pseudo-terminal) or will not set them, which leaves them as they are. A transport without
    // lines keeps this default.
    virtual bool SetLines(const LineSetting& setting) {
        Q_UNUSED(setting)
        return false;
    }

signals:
    // Bytes are ready to be taken with ReadAll.
    void ReadyRead();
    // The line reported a fault (framing, parity, break) on a device that is still there;
    // reason for logs.
    void LineError(const QString& reason);
    // The device went away after it was opened (unplugged, the other end hung up): the port is
    // closed now. Emitted once per Open, from the event loop, never from inside a call to the
    // transport.
    void Lost(const QString& reason);
};

// The production transport over QSerialPort.
class QSerialTransport : public ISerialTransport {
    Q_OBJECT
public:
    explicit QSerialTransport(QObject* parent = nullptr);
    ~QSerialTransport() override;

    bool Open(const QString& device, PortOpenError* error) override;
    void Close() override;
    bool IsOpen() const override;
    void Clear() override;
    bool Write(const QByteArray& bytes) override;
    QByteArray ReadAll() override;
    bool OutputDrained() override;
    bool SetLines(const LineSetting& setting) override;

private:
    void OnError(int error);
    bool DeviceGone() const;
    void LoseDevice(const QString& reason);

    QSerialPort* port_;
    // Changes with every Open and Close: a loss is reported only while the opening it belongs
    // to lasts.
    quint64 generation_ = 0;
    bool lost_ = false;
};

} // namespace kx5n
