#pragma once
// What the desktop program's Diagnose and `kx5n-cli doctor` share around the line check: which
// ports to check, one finding as a line of text, and whether a setting that a check found is
// kept with the program's port.

#include "CloneOutcome.h"
#include "DoctorFinding.h"
#include "LineCheck.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kx5n {

class TLanguage;
struct ProgramSettings;

// The ports a doctor's line check tries: the ones asked about, or else the ones this machine lists
// when the system facts are this machine's (root "/"). Under another root (a fixture tree) only
// the ports asked about: this machine's ports are not the ones the facts describe.
QStringList DoctorPorts(const QStringList& asked, const QString& root);

// "Problem  /dev/ttyUSB0: what was found → what to do", one line, worded by messages.
QString DoctorFindingText(const DoctorFinding& finding, const TLanguage& messages);

// The lines port is used with: those kept for the program's port when port is that device,
// else both high, as a port opens.
LineSetting KeptLines(const ProgramSettings& settings, const QString& port);

// What becomes of the setting a line check of port found.
struct LineKeeping {
    bool Keep = false; // store Setting as the lines of the program's port
    LineSetting Setting;
    std::optional<DoctorFinding> Finding; // what the person is told about it
};
// The program's port (settings.PortName, the same device as port) keeps the setting under which
// the radio answered, when it differs from the kept one. A radio that answered on another port
// only under a setting of its own is told how to keep it; nothing is kept for that port, since a
// setting belongs to the program's port alone.
LineKeeping KeepFoundLines(const ProgramSettings& settings, const QString& port,
                           const LineCheckResult& result, const TLanguage& messages);

// A failure of a read or write that the doctor may explain: the port did not open, or the radio's
// answer did not come (or came wrong) at the start of the exchange.
bool DiagnoseMayHelp(const CloneOutcome& outcome);

} // namespace kx5n
