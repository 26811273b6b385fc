#pragma once
// Finding the serial ports of the machine and turning a PortName into a device to open.

#include <QString>
#include <QStringList>

namespace kx5n {

// The ports that exist and can be opened now, in ascending order; a port held by another
// program is not listed. On Windows "COM1", "COM2", ...; elsewhere the device names
// ("ttyS0", "ttyUSB0"), as QSerialPortInfo names them.
QStringList ListSerialPorts();

// Whether a serial device can be opened now: false when it is missing or another program
// holds it. The device is closed again at once.
bool PortAvailable(const QString& device);

// Appends the found ports to *list; nothing happens for a null list.
void ListSerialPorts(QStringList* list);

// The device that a PortName stands for. Windows: "COM" and the number read from the fourth
// character on ("com12" gives "COM12"); elsewhere a device name ("ttyUSB0" gives
// "/dev/ttyUSB0") or a full path, kept as it is (a symbolic link opens its target).
// Throws ConvertError when the name gives no device (empty, or no number on Windows).
QString PortDevice(const QString& portName);

// The stored form of a port name: "COM" and a number in upper case ("Com1" gives "COM1"). Any
// other name is a device name or path, whose case matters, and is kept as it is.
QString NormalPortName(const QString& portName);

} // namespace kx5n
