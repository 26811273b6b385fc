#pragma once
// Finding the serial ports of the machine and turning a PortName into a device to open.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kx5n {

// The ports that exist and can be opened now, in ascending order; a port held by another
// program is not listed. On Windows "COM1", "COM2", ...; elsewhere the device names
// ("ttyS0", "ttyUSB0"), as QSerialPortInfo names them.
QStringList ListSerialPorts();

// The names of the serial ports the system knows, in the order of ListSerialPorts, found
// without opening any: cheap and harmless enough to repeat while a window waits for a device to
// be plugged in or out. Ports that another program holds are among them.
QStringList SystemPortNames();

// Whether a serial device can be opened now: false when it is missing or another program
// holds it. The device is closed again at once.
bool PortAvailable(const QString& device);

// What the system knows of a port beside its name: for a USB adapter its vendor and product
// (numbers and texts) and serial number, and the stable name under /dev/serial/by-id that stays
// the same when the adapter comes back under another ttyUSB number.
struct TPortDetails {
    QString Name;       // as ListSerialPorts names it
    QString Device;     // the path that opens it
    QString StableName; // the by-id link to it; empty when there is none
    QString Vendor;     // maker's text
    QString Product;    // product text
    quint16 VendorId = 0;
    quint16 ProductId = 0;
    bool HasIds = false;
    QString SerialNumber;
};
// The ports of ListSerialPorts, with their details, in the same order.
QList<TPortDetails> DescribeSerialPorts();
// The link in byIdDir (by default /dev/serial/by-id) that names device; empty when none does.
QString StablePortName(const QString& device, const QString& byIdDir = QString());
// Whether name is a stable name of StablePortName: the choice of a cable, kept while the cable
// is unplugged.
bool IsStablePortName(const QString& name);
// One line for the tool: "ttyUSB0  /dev/serial/by-id/usb-...  0403:6001 maker product serial".
QString PortDetailsText(const TPortDetails& port);

// Appends the found ports to *list; nothing happens for a null list.
void ListSerialPorts(QStringList* list);

// Whether a PortName is a path to the device rather than a device name: it holds a '/'
// ("/dev/ttyUSB0", "./radio", "links/radio"). Never on Windows, where ports are COM names.
bool IsPortPath(const QString& portName);

// The device that a PortName stands for. Windows: "COM" and the number read from the fourth
// character on ("com12" gives "COM12"); elsewhere a device name ("ttyUSB0" gives
// "/dev/ttyUSB0") or a path (IsPortPath), taken as given: a relative one from the working
// folder ("./radio" gives "<working folder>/radio"), a symbolic link opening its target.
// Throws ConvertError when the name gives no device (empty, or no number on Windows).
QString PortDevice(const QString& portName);

// The stored form of a port name: "COM" and a number in upper case ("Com1" gives "COM1"). Any
// other name is a device name or path, whose case matters, and is kept as it is.
QString NormalPortName(const QString& portName);

} // namespace kx5n
