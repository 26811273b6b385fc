/*
 * Runs the doctor and holds its helpers. DoctorRun::Start sends the system's findings first, picks
 * the ports with DoctorPorts, then checks them one at a time. Each check is its own LineCheck,
 * which starts from the setting KeptLines gives. When a check finishes, PortDone adds its answer
 * to answered_, asks KeepFoundLines whether the found setting is stored and told, and moves to the
 * next port. Finished comes once next_ passes the last port. Stop clears running_ and deletes the
 * current check, so no later step starts another.
 */
#include "PortDoctor.h"

#include "Errors.h"
#include "PortProbe.h"
#include "TLanguage.h"

#include <QDir>

namespace kx5n {

namespace {

// Two names of one device: "ttyUSB0" and "/dev/ttyUSB0" are the same port.
bool SamePort(const QString& first, const QString& second) {
    // When PortDevice throws an Error, the two names are compared as written.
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
    // The QDir comparison tells this machine's root from a fixture tree. A fixture tree yields no
    // ports unless some were asked for.
    return QDir(root) == QDir::root() ? ListSerialPorts() : QStringList();
}

QString DoctorFindingText(const DoctorFinding& finding, const TLanguage& messages) {
    // Any kind other than Good or Problem is worded as a note.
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
    // Example: PortName "ttyUSB0" and port "/dev/ttyUSB0" give the kept lines. Any other port gets
    // a default LineSetting.
    return SamePort(port, settings.PortName) ? settings.PortLines : LineSetting{};
}

LineKeeping KeepFoundLines(const ProgramSettings& settings, const QString& port,
                           const LineCheckResult& result, const TLanguage& messages) {
    LineKeeping keeping;
    keeping.Setting = result.Setting;
    // With no radio answering, nothing is kept and nothing is told.
    if (!result.RadioAnswered) {
        return keeping;
    }
    if (SamePort(port, settings.PortName)) {
        // A found setting equal to the kept one needs neither storing nor telling.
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
    // Example: NoAnswer during a Block step gives false, and so does WrongModel at Identity.
    return atStart && (outcome.What == Kind::NoAnswer || outcome.What == Kind::WrongAnswer ||
                       outcome.What == Kind::ShortAnswer || outcome.What == Kind::LineFault);
}

DoctorRun::DoctorRun(SystemDoctorInput system, ProgramSettings settings, const TLanguage& messages,
                     QObject* parent)
    : QObject(parent), system_(std::move(system)), settings_(std::move(settings)),
      messages_(messages) {}

DoctorRun::~DoctorRun() {
    Stop();
}

void DoctorRun::Start() {
    // Reset so that a new run reports only its own ports.
    running_ = true;
    answered_ = false;
    for (const DoctorFinding& finding : DiagnoseSystem(system_, messages_)) {
        emit Found(finding);
    }
    ports_ = DoctorPorts(system_.Ports, system_.Root);
    if (ports_.isEmpty() && QDir(system_.Root) == QDir::root()) {
        // Named as the place where ports appear: the finding reads the same in every language.
        emit Found(DoctorFinding{FindingKind::Problem, QStringLiteral("/dev"),
                                 messages_.DoctorNoPorts, messages_.DoctorNoPortsRemedy});
    }
    // Sent even for zero ports. CheckNextPort then sends Finished at once.
    emit PortsListed(int(ports_.size()));
    next_ = 0;
    CheckNextPort();
}

void DoctorRun::Stop() {
    running_ = false;
    // A check in progress closes its port as it goes.
    delete check_;
    check_ = nullptr;
}

void DoctorRun::CheckNextPort() {
    // After Stop, nothing more starts.
    if (!running_) {
        return;
    }
    if (next_ >= ports_.size()) {
        running_ = false;
        emit Finished(answered_);
        return;
    }
    const QString port = ports_[next_];
    emit CheckingPort(port, next_);
    check_ = new LineCheck(port, messages_, this);
    check_->SetFirstSetting(KeptLines(settings_, port));
    if (transports_) {
        check_->UseTransports(transports_);
    }
    // Forwarded signal to signal, so each check's findings reach listeners in the order they are
    // made.
    connect(check_, &LineCheck::Found, this, &DoctorRun::Found);
    connect(check_, &LineCheck::Finished, this, &DoctorRun::PortDone);
    check_->Start();
}

void DoctorRun::PortDone(const LineCheckResult& result) {
    const QString port = check_->Port();
    // deleteLater rather than delete, because this slot runs inside the check's own Finished
    // signal.
    check_->deleteLater();
    check_ = nullptr;
    answered_ = answered_ || result.RadioAnswered;
    const LineKeeping keeping = KeepFoundLines(settings_, port, result, messages_);
    bool told = keeping.Finding.has_value();
    if (keeping.Keep) {
        // Stored before the keeper is asked, even if it fails. A later port naming the same device
        // then starts from this setting.
        settings_.PortLines = keeping.Setting;
        // With a keeper that could not store the setting, the person is not told it was kept.
        told = told && (!keeper_ || keeper_(keeping.Setting));
    }
    if (told) {
        emit Found(*keeping.Finding);
    }
    emit PortChecked(port, result);
    ++next_;
    CheckNextPort();
}

} // namespace kx5n
