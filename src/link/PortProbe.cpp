#include "PortProbe.h"

#include "Errors.h"

namespace kx5n {

QStringList ListSerialPorts() {
    return {};
}

void ListSerialPorts(QStringList* list) {
    if (list != nullptr) {
        list->append(ListSerialPorts());
    }
}

QString PortDevice(const QString& portName) {
    if (portName.isEmpty()) {
        throw ConvertError(QStringLiteral("No serial port named"));
    }
    return portName.startsWith(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName;
}

} // namespace kx5n
