#pragma once
// What the desktop program's Diagnose and `kx5n-cli doctor` share: the run itself (the system
// first, then each port's line check), which ports to check, one finding as a line of text, and
// whether a setting that a check found is kept with the program's port.

#include "CloneOutcome.h"
#include "DoctorFinding.h"
#include "LineCheck.h"
#include "ProgramSettings.h"
#include "SystemDoctor.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kx5n {

class TLanguage;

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

// One run of the doctor on the event loop: the system's findings, then the line check of each
// port in turn. Found comes for every finding as it is made, in the order it is to be read;
// Finished once, at the end or when no port is there to check.
class DoctorRun : public QObject {
    Q_OBJECT
public:
    // Stores a setting under which the radio answered on the program's port; false when it could
    // not be stored, and then the person is not told that it was kept.
    using LinesKeeper = std::function<bool(const LineSetting&)>;

    // system.Ports: the ports asked about, empty for every one (DoctorPorts); settings: the
    // program's port and the lines kept with it.
    DoctorRun(SystemDoctorInput system, ProgramSettings settings, const TLanguage& messages,
              QObject* parent = nullptr);
    ~DoctorRun() override;

    void KeepLinesWith(LinesKeeper keeper) { keeper_ = std::move(keeper); }
    // Tests: where each line check's transport comes from, instead of a serial port.
    void UseTransports(LineCheck::TransportFactory factory) { transports_ = std::move(factory); }

    void Start();
    // Ends the run where it is, closing the port being checked; Finished does not come.
    void Stop();
    bool Running() const { return running_; }
    bool RadioAnswered() const { return answered_; }

signals:
    void Found(const kx5n::DoctorFinding& finding);
    // The system has been looked at; count ports are checked next.
    void PortsListed(int count);
    // The check of the index-th port (from 0) starts.
    void CheckingPort(const QString& port, int index);
    void PortChecked(const QString& port, const kx5n::LineCheckResult& result);
    void Finished(bool radioAnswered);

private:
    void CheckNextPort();
    void PortDone(const LineCheckResult& result);

    SystemDoctorInput system_;
    ProgramSettings settings_;
    const TLanguage& messages_;
    LinesKeeper keeper_;
    LineCheck::TransportFactory transports_;
    QStringList ports_;
    int next_ = 0;
    bool running_ = false;
    bool answered_ = false;
    LineCheck* check_ = nullptr;
};

} // namespace kx5n
