#pragma once
// What the system around the cable shows (USB adapters and their drivers, device permissions,
// the session's groups, processes holding the device, ModemManager, sandboxes), read through one
// root folder so that a fixture tree laid out as a real system can stand in for it.

#include "DoctorFinding.h"
#include "PortOpenError.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kx5n {

class TLanguage;

// The folder that system facts are read under: KX5N_SYSTEM_ROOT when set, else "/".
QString SystemRoot(const QProcessEnvironment& environment);

struct SystemDoctorInput {
    QString Root = QStringLiteral("/");
    QStringList Ports;               // devices the user asked about; empty: every one found
    QProcessEnvironment Environment; // SNAP variables and the like
};

// The findings about the system, one per fact worth telling, in the order the person at the
// keyboard should act on them. Reads only; never opens a port.
DoctorFindings DiagnoseSystem(const SystemDoctorInput& input, const TLanguage& messages);

// Why the port tty ("ttyUSB0") cannot be opened, as far as the system under root shows it: the
// session may not use it (PortsDenied), or named processes hold it (PortsHeld). Empty when the
// system shows neither.
QString PortBlockReason(const QString& root, const QString& tty, const TLanguage& messages);

// The processes under root that hold device open ("/dev/ttyUSB0"; on the running system a link
// such as its /dev/serial/by-id name counts as the device it leads to), but the one asking.
QList<PortHolder> PortHolders(const QString& root, const QString& device);

} // namespace kx5n
