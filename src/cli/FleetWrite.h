#pragma once
// Writing one data file into several radios at once: every port runs its own exchange on the
// one event loop, all started together, so a fleet takes about as long as one radio.

#include "ProgramSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kx5n::cli {

struct Target;

struct FleetOptions {
    bool Force = false;    // a radio of another model or band is written all the same
    bool Verify = false;   // each radio is read back and compared after its write
    bool Progress = false; // one progress line per port, redrawn in place (a terminal only)
    // Each radio keeps its own serial number: read in the write's session and sent in place of
    // the file's.
    bool KeepSerial = false;
    QStringList Serials; // one per port, in port order: the serial each radio gets; or none
    // The program's port and the lines kept for it, which that port of the fleet is used with.
    ProgramSettings Settings;
};

// How one port of the fleet ended.
struct FleetOutcome {
    QString Port;
    int Code = 0;        // the exit code this port alone would give
    QString Text;        // the outcome in the message table's words, with the serial written
    QStringList Details; // further lines: the system's reason, the differing blocks
};

// The device a port name reaches, for telling whether two names are one radio: "ttyUSB0" and
// "/dev/ttyUSB0" are one, and so are two symbolic links to the same device. Throws ConvertError
// for a name that gives no device.
QString PortIdentity(const QString& portName);

// Refuses (CliError, exit 1) a port list that names one port twice, before anything is sent:
// two exchanges on one line would garble each other.
void RefuseRepeatedPorts(const QString& command, const QStringList& ports);

// Writes the configuration into every port at once and returns each port's outcome, in the
// order of ports. Nothing is printed but the progress lines. The configuration is not changed
// by the serial numbers the radios get, only by the write's stamp.
QList<FleetOutcome> WriteFleet(const QStringList& ports, const FleetOptions& options,
                               const Target& target);

// Prints the outcomes: the detail lines of every port on standard error, then one result line
// per port on standard output ("PORT: ok: TEXT" or "PORT: exit N: TEXT"). Returns 0 when every
// port succeeded, otherwise the highest exit code of a port.
int ReportFleet(const QList<FleetOutcome>& outcomes);

} // namespace kx5n::cli
