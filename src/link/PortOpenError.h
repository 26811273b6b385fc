#pragma once
// Why a serial port did not open, and what the person at the keyboard is told to do about it.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace kx5n {

class TLanguage;

enum class PortFault {
    Other,        // missing, not a serial device, ...: the reason says it
    NoPermission, // the user may not read and write the device
    InUse,        // another program holds the port
};

// A process that holds a device open: its program's name and its process number.
struct PortHolder {
    QString Name;
    qint64 Pid = 0;
};

struct PortOpenError {
    PortFault Fault = PortFault::Other;
    QString Reason; // the operating system's words, as the toolkit reports them
};

// The group that most systems give serial devices, for when the device's own group is unknown.
inline constexpr char kDefaultPortGroup[] = "dialout";

// The group that owns device (a symbolic link counts as its target) when that group may read
// and write it, so that joining it is the cure; empty otherwise, and when there is no device.
QString PortDeviceGroup(const QString& device);

// The message key of a fault: "LPortError", "PortDenied" or "PortInUse".
QString PortFaultKey(PortFault fault);

// The text for a port that refused to open for want of permission or because another program
// holds it: the language's template with %1 the port, %2 the reason, %3 the group (the default
// group when empty). A port held by processes that are known names them (PortHeldBy, %2 the
// processes) in place of PortInUse. Any other fault has the plain LPortError, which names
// neither.
QString PortOpenFailureText(const TLanguage& language, PortFault fault, const QString& port,
                            const QString& reason, const QString& group,
                            const QList<PortHolder>& holders = {});

} // namespace kx5n
