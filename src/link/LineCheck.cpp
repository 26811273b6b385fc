#include "LineCheck.h"

#include "CloneEngine.h"
#include "CloneLog.h"
#include "Errors.h"
#include "PortOpenError.h"
#include "PortProbe.h"
#include "RadioFinder.h"
#include "SerialTransport.h"
#include "TLanguage.h"

#include <QTimer>

namespace kx5n {

namespace {

// After the lines change, a cable's level converter needs a moment to power up, and whatever
// the port held before is cleared meanwhile.
constexpr int kLineSettlePauseMs = 100;
constexpr int kLineDrainPollMs = 5;
// Noise is shown by its first bytes: enough to recognise, not enough to flood a line.
constexpr int kNoiseShownBytes = 8;

} // namespace

// One opening of the port under one setting.
struct LineCheck::Trial {
    LineSetting Setting;
    std::unique_ptr<ISerialTransport> Transport;
    IdentityProbe Exchange;
    // Written bytes whose echo has not come back yet; only looked for until the first byte
    // heard tells whether the cable echoes.
    QByteArray EchoDue;
    enum class Echo { Unknown, Yes, No } Echoing = Echo::Unknown;
    QByteArray Heard; // what came, the echo left out
    bool Lost = false;
    QString LostReason;
    bool Closed = false;
};

LineCheck::LineCheck(const QString& port, const TLanguage& messages, QObject* parent)
    : QObject(parent), port_(port), messages_(messages), timer_(new QTimer(this)),
      pause_(new QTimer(this)), drain_(new QTimer(this)) {
    for (QTimer* timer : {timer_, pause_, drain_}) {
        timer->setSingleShot(true);
    }
    connect(timer_, &QTimer::timeout, this, [this] {
        const IdentityProbe::Step step = trial_->Exchange.TimerExpired();
        Apply(step.Write, step.StartTimer, step.Done);
    });
    connect(pause_, &QTimer::timeout, this, [this] {
        const IdentityProbe::Step step = trial_->Exchange.Start();
        Apply(step.Write, step.StartTimer, step.Done);
    });
    connect(drain_, &QTimer::timeout, this, &LineCheck::CloseWhenDrained);
}

LineCheck::~LineCheck() {
    if (trial_ && trial_->Transport) {
        trial_->Transport->disconnect(this);
        trial_->Transport->Close();
    }
}

QList<LineSetting> LineCheck::TrialOrder(const LineSetting& first) {
    QList<LineSetting> order{first};
    for (const LineSetting setting : {LineSetting{true, true}, LineSetting{true, false},
                                      LineSetting{false, true}, LineSetting{false, false}}) {
        if (setting != first) {
            order.append(setting);
        }
    }
    return order;
}

void LineCheck::Start() {
    order_ = TrialOrder(first_);
    next_ = 0;
    linesFixed_ = false;
    failed_.clear();
    noise_.clear();
    result_ = LineCheckResult{};
    running_ = true;
    QTimer::singleShot(0, this, &LineCheck::RunTrial);
}

void LineCheck::Report(FindingKind kind, const QString& cause, const QString& remedy) {
    emit Found(DoctorFinding{kind, port_, cause, remedy});
}

void LineCheck::RunTrial() {
    trial_ = std::make_unique<Trial>();
    trial_->Setting = order_[next_++];
    trial_->Transport = factory_ ? factory_() : std::make_unique<QSerialTransport>();
    ISerialTransport& transport = *trial_->Transport;
    PortOpenError error;
    QString device;
    bool opened = false;
    try {
        device = PortDevice(port_);
        opened = transport.Open(device, &error);
    } catch (const Error& e) {
        error = PortOpenError{PortFault::Other, e.message()};
    }
    if (!opened) {
        trial_->Closed = true;
        if (error.Fault == PortFault::Other) {
            Report(FindingKind::Problem, messages_.LPortError + u' ' + error.Reason,
                   messages_.DoctorOpenRemedy);
        } else {
            const QString group =
                error.Fault == PortFault::NoPermission ? PortDeviceGroup(device) : QString();
            Report(FindingKind::Problem,
                   PortOpenFailureText(messages_, error.Fault, port_, error.Reason, group));
        }
        Finish();
        return;
    }
    if (!transport.SetLines(trial_->Setting)) {
        // The lines stay as the port opened them: the other settings cannot be tried.
        linesFixed_ = true;
        trial_->Setting = LineSetting{};
        Report(FindingKind::Note, messages_.DoctorLinesFixed);
    }
    connect(&transport, &ISerialTransport::ReadyRead, this, [this] {
        const QByteArray bytes = trial_->Transport->ReadAll();
        if (!bytes.isEmpty()) {
            Received(bytes);
        }
    });
    connect(&transport, &ISerialTransport::Lost, this, [this](const QString& reason) {
        if (trial_->Closed) {
            return;
        }
        timer_->stop();
        pause_->stop();
        trial_->Lost = true;
        trial_->LostReason = reason;
        TrialDone();
    });
    transport.Clear();
    pause_->start(kLineSettlePauseMs);
}

void LineCheck::Received(const QByteArray& bytes) {
    Trial& trial = *trial_;
    QByteArray rest = bytes;
    // An echo comes ahead of any answer to the same bytes: strip what was sent, byte by byte,
    // for as long as it matches.
    if (trial.Echoing == Trial::Echo::Unknown && !trial.EchoDue.isEmpty()) {
        trial.Echoing = rest.front() == trial.EchoDue.front() ? Trial::Echo::Yes : Trial::Echo::No;
    }
    if (trial.Echoing == Trial::Echo::Yes) {
        qsizetype matched = 0;
        while (matched < rest.size() && matched < trial.EchoDue.size() &&
               rest[matched] == trial.EchoDue[matched]) {
            ++matched;
        }
        trial.EchoDue.remove(0, matched);
        rest.remove(0, matched);
    }
    if (rest.isEmpty()) {
        return;
    }
    trial.Heard.append(rest);
    const IdentityProbe::Step step = trial.Exchange.Received(rest);
    Apply(step.Write, step.StartTimer, step.Done);
}

void LineCheck::Apply(const QByteArray& write, bool startTimer, bool done) {
    Trial& trial = *trial_;
    if (trial.Closed) {
        return;
    }
    if (!write.isEmpty()) {
        trial.Transport->Write(write);
        if (trial.Echoing != Trial::Echo::No) {
            trial.EchoDue.append(write);
        }
    }
    if (startTimer) {
        timer_->start(IdentityProbe::TimerMs());
    }
    if (done) {
        timer_->stop();
        drainPolls_ = 0;
        CloseWhenDrained();
    }
}

// The end marker leaves the port before it closes, within the read's own drain limit.
void LineCheck::CloseWhenDrained() {
    if (!trial_->Transport->OutputDrained() && drainPolls_ * kLineDrainPollMs < kReadDrainMs) {
        ++drainPolls_;
        drain_->start(kLineDrainPollMs);
        return;
    }
    TrialDone();
}

void LineCheck::TrialDone() {
    Trial& trial = *trial_;
    trial.Closed = true;
    drain_->stop();
    trial.Transport->disconnect(this);
    trial.Transport->Close();
    if (trial.Lost) {
        Report(FindingKind::Problem, messages_.DoctorLost.arg(trial.LostReason),
               messages_.DoctorLostRemedy);
        Finish();
        return;
    }
    const ProbeVerdict verdict = trial.Exchange.Verdict();
    if (trial.Echoing == Trial::Echo::Yes) {
        // The lines do not make an echo go away: the cable is built so.
        result_.Echo = true;
        QString cause = messages_.DoctorEcho;
        if (verdict == ProbeVerdict::Radio) {
            cause += u' ' + messages_.DoctorEchoRadio;
        }
        Report(FindingKind::Problem, cause, messages_.DoctorEchoRemedy);
        Finish();
        return;
    }
    if (verdict == ProbeVerdict::Radio) {
        result_.RadioAnswered = true;
        result_.Setting = trial.Setting;
        result_.ModelCode = trial.Exchange.ModelCode();
        result_.BandCode = trial.Exchange.BandCode();
        ProbeResult probe;
        probe.BandCode = result_.BandCode;
        Report(FindingKind::Good,
               messages_.DoctorRadio.arg(result_.ModelCode, ProbeBandText(probe),
                                         LineSettingText(trial.Setting, messages_)));
        // Only when the lines as the port opens them were tried is it known that they fail.
        result_.OnlyWithSetting = !trial.Setting.IsDefault() && failed_.contains(LineSetting{});
        if (result_.OnlyWithSetting) {
            Report(FindingKind::Note,
                   messages_.DoctorRadioLines.arg(LineSettingText(trial.Setting, messages_),
                                                  LineSettingText(LineSetting{}, messages_)));
        }
        Finish();
        return;
    }
    if (verdict == ProbeVerdict::Unknown) {
        Report(FindingKind::Problem,
               messages_.DoctorUnknown.arg(PrintableAscii(trial.Exchange.ModelCode())),
               messages_.DoctorUnknownRemedy);
        Finish();
        return;
    }
    // Noise or silence may be a cable without power: another setting may wake it.
    failed_.append(trial.Setting);
    if (noise_.isEmpty()) {
        noise_ = trial.Heard.left(kNoiseShownBytes);
    }
    if (!linesFixed_ && next_ < order_.size()) {
        RunTrial();
        return;
    }
    Conclude();
}

void LineCheck::Conclude() {
    if (!noise_.isEmpty()) {
        Report(FindingKind::Problem,
               messages_.DoctorNoise.arg(QString::fromLatin1(noise_.toHex(' ').toUpper())),
               messages_.DoctorNoiseRemedy);
    } else {
        QStringList tried;
        for (const LineSetting& setting : failed_) {
            tried.append(LineSettingText(setting, messages_));
        }
        Report(FindingKind::Problem, messages_.DoctorSilence.arg(tried.join(QStringLiteral("; "))),
               messages_.DoctorSilenceRemedy);
    }
    Finish();
}

void LineCheck::Finish() {
    running_ = false;
    emit Finished(result_);
}

} // namespace kx5n
