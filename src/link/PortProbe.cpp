/*
 * Finds and names serial ports. ListSerialPorts keeps only the ports that open right now: on
 * Windows it tries COM1 to COM256, elsewhere it tries the toolkit's ports sorted by name and
 * trailing number. SystemPortNames lists the toolkit's ports without opening them.
 * DescribeSerialPorts adds maker, product, ids, serial number and the by-id link for each listed
 * port, and PortDetailsText joins these into one line. PortDevice and NormalPortName turn a typed
 * name into a device path or an upper-case COM name.
 */
#include "PortProbe.h"

#include "Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kx5n {

namespace {

// Where udev links each serial device under a name made of its maker, product and serial number.
constexpr char kStableDir[] = "/dev/serial/by-id";

#ifdef Q_OS_WIN
QStringList ProbeComPorts() {
    QStringList found;
    for (int n = 1; n <= 256; ++n) {
        const QString device =
            n <= 9 ? QStringLiteral("COM%1").arg(n) : QStringLiteral("\\\\.\\COM%1").arg(n);
        // No sharing: a port that another program holds does not open and is not listed.
        HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(device.utf16()),
                               GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // A port that is absent, held or refused fails to open alike, so it is not listed.
        if (h != INVALID_HANDLE_VALUE) {
            found.append(QStringLiteral("COM%1").arg(n));
            CloseHandle(h);
        }
    }
    return found;
}
#else
// "ttyS10" after "ttyS9": the name's text, then its trailing number.
bool PortLess(const QString& a, const QString& b) {
    // Example: "ttyS10" splits into ("ttyS", 10) and "ttyS9" into ("ttyS", 9), so ttyS9 sorts
    // first. A name without digits gets the number 0.
    auto split = [](const QString& s) {
        qsizetype i = s.size();
        while (i > 0 && s.at(i - 1).isDigit()) {
            --i;
        }
        return std::pair(s.left(i), s.mid(i).toLongLong());
    };
    return split(a) < split(b);
}

QStringList ProbeDevices() {
    QStringList found;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        // Each port is briefly opened and closed to be listed.
        if (PortAvailable(info.systemLocation())) {
            found.append(info.portName());
        }
    }
    std::sort(found.begin(), found.end(), PortLess);
    return found;
}
#endif

} // namespace

bool IsStablePortName(const QString& name) {
    // The trailing slash keeps the by-id directory itself from counting as a stable name.
    return name.startsWith(QLatin1String(kStableDir) + QLatin1Char('/'));
}

bool PortAvailable(const QString& device) {
    // The open test drops ports that another program holds (lock file or exclusive use).
    QSerialPort port;
    port.setPortName(device);
    // Any failure counts, so ports the user may not open are dropped as well as held ones.
    if (!port.open(QIODevice::ReadWrite)) {
        return false;
    }
    port.close();
    return true;
}

QStringList SystemPortNames() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        names.append(info.portName());
    }
#ifndef Q_OS_WIN
    // On Windows the toolkit's own order is kept.
    std::sort(names.begin(), names.end(), PortLess);
#endif
    return names;
}

QStringList ListSerialPorts() {
#ifdef Q_OS_WIN
    return ProbeComPorts();
#else
    return ProbeDevices();
#endif
}

void ListSerialPorts(QStringList* list) {
    if (list != nullptr) {
        // Appends to the list and keeps what it already held. A null list is ignored.
        list->append(ListSerialPorts());
    }
}

QString StablePortName(const QString& device, const QString& byIdDir) {
    const QDir dir(byIdDir.isEmpty() ? QLatin1String(kStableDir) : byIdDir);
    // Empty when the device does not exist, so no link can match.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty()) {
        return {};
    }
    // In name order, the first link whose target resolves to the same device wins.
    for (const QFileInfo& link : dir.entryInfoList(QDir::System | QDir::Files, QDir::Name)) {
        if (link.isSymLink() && link.canonicalFilePath() == target) {
            return link.absoluteFilePath();
        }
    }
    return {};
}

QList<TPortDetails> DescribeSerialPorts() {
    const QStringList names = ListSerialPorts();
    QList<TPortDetails> ports;
    for (const QString& name : names) {
        TPortDetails d;
        d.Name = name;
        const QSerialPortInfo info(name);
        d.Device = info.systemLocation();
        d.Vendor = info.manufacturer();
        d.Product = info.description();
        // The ids are shown only when both are known.
        d.HasIds = info.hasVendorIdentifier() && info.hasProductIdentifier();
        d.VendorId = info.vendorIdentifier();
        d.ProductId = info.productIdentifier();
        d.SerialNumber = info.serialNumber();
        d.StableName = StablePortName(d.Device);
        ports.append(d);
    }
    return ports;
}

QString PortDetailsText(const TPortDetails& port) {
    QStringList parts{port.Name};
    if (!port.StableName.isEmpty()) {
        parts << port.StableName;
    }
    if (port.HasIds) {
        // Example: vendor 0x403 and product 0x6001 give "0403:6001".
        parts << QStringLiteral("%1:%2")
                     .arg(port.VendorId, 4, 16, QLatin1Char('0'))
                     .arg(port.ProductId, 4, 16, QLatin1Char('0'));
    }
    for (const QString& text : {port.Vendor, port.Product}) {
        if (!text.isEmpty()) {
            parts << text;
        }
    }
    if (!port.SerialNumber.isEmpty()) {
        parts << QStringLiteral("serial ") + port.SerialNumber;
    }
    return parts.join(QStringLiteral("  "));
}

bool IsPortPath(const QString& portName) {
#ifdef Q_OS_WIN
    Q_UNUSED(portName)
    return false;
#else
    // Elsewhere, a name holding a slash is a path, as in "./ttyX". On Windows no name is.
    return portName.trimmed().contains(QLatin1Char('/'));
#endif
}

QString PortDevice(const QString& portName) {
#ifdef Q_OS_WIN
    bool ok = false;
    // The first three characters are skipped, whatever they are. Example: "COM07" gives 7 and then
    // "COM7", while "COM0" throws.
    const int n = portName.mid(3).toInt(&ok);
    if (!ok || n < 1) {
        throw ConvertError(QStringLiteral("'%1' is not a serial port name").arg(portName));
    }
    return QStringLiteral("COM%1").arg(n);
#else
    const QString name = portName.trimmed();
    if (name.isEmpty()) {
        throw ConvertError(QStringLiteral("No serial port is named"));
    }
    // Made absolute here: the serial port would put "/dev/" before any relative path but one
    // that starts with "./" or "../".
    return IsPortPath(name) ? QFileInfo(name).absoluteFilePath() : QStringLiteral("/dev/") + name;
#endif
}

QString NormalPortName(const QString& portName) {
    static const QRegularExpression comName(QStringLiteral("^com\\d+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The match is anchored and ignores case. Example: "com3" becomes "COM3", while "com3x" and
    // "ttyS0" stay as given.
    return comName.match(portName).hasMatch() ? portName.toUpper() : portName;
}

} // namespace kx5n
