#include "PortDoctor.h"

#include "Errors.h"
#include "PortProbe.h"
#include "ProgramSettings.h"
#include "TLanguage.h"

#include <QDir>

namespace kx5n {

namespace {

// Two names of one device: "ttyUSB0" and "/dev/ttyUSB0" are the same port.
bool SamePort(const QString& first, const QString& second) {
    try {
        return PortDevice(first) == PortDevice(second);
    } catch (const Error&) {
        return first == second;
    }
}

} // namespace

QStringList DoctorPorts(const QStringList& asked, const QString& root) {
    if (!asked.isEmpty())
        return asked;
    return QDir(root) == QDir::root() ? ListSerialPorts() : QStringList();
}

QString DoctorFindingText(const DoctorFinding& finding, const TLanguage& messages) {
    const QString& kind = finding.Kind == FindingKind::Good      ? messages.DoctorGood
                          : finding.Kind == FindingKind::Problem ? messages.DoctorProblem
                                                                 : messages.DoctorNote;
    QString text = messages.DoctorFindingLine.arg(kind, finding.Subject, finding.Cause);
    if (!finding.Remedy.isEmpty()) {
        text += u' ' + messages.DoctorRemedyLine.arg(finding.Remedy);
    }
    return text;
}

LineSetting KeptLines(const ProgramSettings& settings, const QString& port) {
    return SamePort(port, settings.PortName) ? settings.PortLines : LineSetting{};
}

LineKeeping KeepFoundLines(const ProgramSettings& settings, const QString& port,
                           const LineCheckResult& result, const TLanguage& messages) {
    LineKeeping keeping;
    keeping.Setting = result.Setting;
    if (!result.RadioAnswered) {
        return keeping;
    }
    if (SamePort(port, settings.PortName)) {
        if (result.Setting != settings.PortLines) {
            keeping.Keep = true;
            keeping.Finding = DoctorFinding{FindingKind::Note, port, messages.DoctorLinesKept, {}};
        }
    } else if (!result.Setting.IsDefault()) {
        keeping.Finding = DoctorFinding{FindingKind::Note, port, messages.DoctorLinesNotKept,
                                        messages.DoctorLinesKeepHow};
    }
    return keeping;
}

bool DiagnoseMayHelp(const CloneOutcome& outcome) {
    using Kind = CloneOutcome::Kind;
    if (outcome.What == Kind::PortRefused) {
        return true;
    }
    // Later in the exchange the radio has answered already: the cable and the lines work.
    const bool atStart =
        outcome.Where.Phase == ClonePhase::Handshake || outcome.Where.Phase == ClonePhase::Identity;
    return atStart && (outcome.What == Kind::NoAnswer || outcome.What == Kind::WrongAnswer ||
                       outcome.What == Kind::ShortAnswer || outcome.What == Kind::LineFault);
}

} // namespace kx5n
