/*
 * Asks several serial ports at once whether a radio answers, each port through its own
 * IdentityProbe. Find builds a Probe for every port, opens each one, connects the transport's
 * ReadyRead and Lost signals and the probe's two timers, and starts the exchange after a short
 * pause. Each event goes through IdentityProbe, and Apply carries out the Step it returns: bytes
 * written, the timer restarted, or the verdict copied and the port closed once its output has
 * drained. Done closes a probe exactly once and counts open_ down. Finished follows when open_
 * reaches zero, or straight from the event loop when no port opened.
 */
#include "RadioFinder.h"

#include "CloneEngine.h"
#include "CloneLog.h"
#include "CloneProtocol.h"
#include "Errors.h"
#include "MacType.h"
#include "PortOpenError.h"
#include "PortProbe.h"
#include "SerialTransport.h"

#include <QTimer>

namespace kx5n {

namespace {

constexpr int kProbeClearPauseMs = 50;
// Interval of the drain poll; CloseWhenDrained counts polls of this length against kReadDrainMs.
constexpr int kProbeDrainPollMs = 5;
// Upper four bits set on every band code before the band table is asked; see ProbeBandText.
constexpr quint8 kStandardBand = 0xF0;

} // namespace

// Every answer, handshake and identity alike, gets this same limit.
int IdentityProbe::TimerMs() {
    return kHeadTimeMs;
}

// Returns the handshake to send, with the answer timer started; no port is touched here.
IdentityProbe::Step IdentityProbe::Start() {
    phase_ = Phase::Handshake;
    buffer_.clear();
    return Step{QByteArray(kHandshake, kHandshakeSize), true, false};
}

// Bytes that arrive before Start or after the verdict give an empty Step, which Apply treats as
// nothing to do. Chunks accumulate in buffer_ because one answer may arrive split over several
// ReadyRead signals.
IdentityProbe::Step IdentityProbe::Received(const QByteArray& bytes) {
    if (phase_ != Phase::Handshake && phase_ != Phase::Identity) {
        return {};
    }
    heardAnything_ = true;
    buffer_.append(bytes);
    if (phase_ == Phase::Handshake) {
        // As the read: one stray byte ahead of the 0x06 is forgiven.
        if (buffer_.left(2).contains(char(kAck))) {
            phase_ = Phase::Identity;
            // The handshake bytes are dropped so that the identity starts at buffer_[0].
            buffer_.clear();
            return Step{QByteArray(1, char(kIdentityRequest)), true, false};
        }
        // Two bytes have come and neither is the acknowledgement, so the exchange ends as Garbage
        // without the end marker. A single unmatched byte waits for a second byte or for the
        // timer.
        if (buffer_.size() >= 2) {
            return Finish(ProbeVerdict::Garbage, false);
        }
        return {};
    }
    // The identity is judged only once kIdentitySize bytes have come; extra bytes in the same
    // chunk are ignored.
    if (buffer_.size() < kIdentitySize) {
        return {};
    }
    // Bytes 1 to 4 are the model code, so an answer starting "P5N56" gives "5N56"; the band code
    // is the single byte at kIdentityBandByte.
    modelCode_ = QString::fromLatin1(buffer_.mid(1, 4));
    bandCode_ = quint8(buffer_[kIdentityBandByte]);
    // A full identity whose first byte is not 'P', or whose code is not in the model table, is
    // Unknown; Apply later keeps the code as the reason.
    const bool known = buffer_[0] == 'P' && KnownModels().FindByCode(modelCode_) != nullptr;
    return Finish(known ? ProbeVerdict::Radio : ProbeVerdict::Unknown, true);
}

// In the handshake phase, one unmatched byte makes the verdict Garbage and silence makes it
// NoAnswer. Neither sends the end marker, because nothing was acknowledged. An expiry before Start
// or after Done does nothing.
IdentityProbe::Step IdentityProbe::TimerExpired() {
    if (phase_ == Phase::Handshake) {
        return Finish(heardAnything_ ? ProbeVerdict::Garbage : ProbeVerdict::NoAnswer, false);
    }
    if (phase_ == Phase::Identity) {
        // It answered the handshake: whatever listens is left as a read leaves it.
        return Finish(ProbeVerdict::Garbage, true);
    }
    return {};
}

// Every verdict passes through here. The returned Step never restarts the timer and tells the
// caller to close once any end marker has left.
IdentityProbe::Step IdentityProbe::Finish(ProbeVerdict verdict, bool sendEnd) {
    phase_ = Phase::Done;
    verdict_ = verdict;
    return Step{sendEnd ? QByteArray(1, char(kEnd)) : QByteArray(), false, true};
}

// Per-port state. Lambdas capture a Probe by reference, and that reference stays valid while
// probes_ holds the Probe, because the vector moves only the unique_ptrs. Closed marks a port that
// is shut or was never opened; after that, no event changes the probe.
struct RadioFinder::Probe {
    ProbeResult Result;
    std::unique_ptr<ISerialTransport> Transport;
    IdentityProbe Exchange;
    QTimer* Timer = nullptr;
    QTimer* Drain = nullptr;
    int DrainPolls = 0;
    bool Closed = false;
};

RadioFinder::RadioFinder(QObject* parent) : QObject(parent) {}

// Disconnects before closing, so that no signal from a transport reaches the probes that are about
// to be destroyed.
RadioFinder::~RadioFinder() {
    for (auto& probe : probes_) {
        if (probe->Transport) {
            probe->Transport->disconnect(this);
            probe->Transport->Close();
        }
    }
}

// Kept until the next Find, which hands them to the ports in order and discards any left over.
void RadioFinder::UseTransports(std::vector<std::unique_ptr<ISerialTransport>> transports) {
    injected_ = std::move(transports);
}

void RadioFinder::SetLines(const QString& port, const LineSetting& setting) {
    linesPort_ = port;
    lines_ = setting;
}

bool RadioFinder::Busy() const {
    return open_ > 0;
}

QList<ProbeResult> RadioFinder::Results() const {
    QList<ProbeResult> results;
    for (const auto& probe : probes_) {
        results.append(probe->Result);
    }
    return results;
}

// Starts a new round and drops earlier results. An empty list gives Finished with an empty result
// list.
void RadioFinder::Find(const QStringList& ports) {
    probes_.clear();
    open_ = 0;
    std::size_t next = 0;
    for (const QString& port : ports) {
        auto probe = std::make_unique<Probe>();
        probe->Result.Port = port;
        // Ports beyond the injected transports get a real serial transport.
        probe->Transport = next < injected_.size() ? std::move(injected_[next++])
                                                   : std::make_unique<QSerialTransport>();
        probe->Timer = new QTimer(this);
        probe->Timer->setSingleShot(true);
        probe->Drain = new QTimer(this);
        probe->Drain->setSingleShot(true);
        probes_.push_back(std::move(probe));
    }
    injected_.clear();
    // Every port is opened before any is asked, so that all answers are awaited together.
    for (auto& owned : probes_) {
        Probe& probe = *owned;
        PortOpenError error;
        bool opened = false;
        // PortDevice throws for a name that gives no device; such a port counts as one that cannot
        // be opened, with the error's message as the reason.
        try {
            opened = probe.Transport->Open(PortDevice(probe.Result.Port), &error);
        } catch (const Error& e) {
            error = PortOpenError{PortFault::Other, e.message()};
        }
        if (!opened) {
            // Only a port held by another program is Busy; every other open failure is Refused.
            // Such a probe is Closed from the start and is never counted in open_.
            probe.Result.Verdict =
                error.Fault == PortFault::InUse ? ProbeVerdict::Busy : ProbeVerdict::Refused;
            probe.Result.Reason = error.Reason;
            probe.Closed = true;
            continue;
        }
        ++open_;
        // Only the port named in SetLines, compared as given, gets its DTR and RTS set, and only
        // when that setting differs from the default.
        if (probe.Result.Port == linesPort_ && !lines_.IsDefault()) {
            probe.Transport->SetLines(lines_);
        }
        // ReadyRead may come with nothing to read; an empty read is not passed on, so it cannot
        // count as having heard something.
        connect(probe.Transport.get(), &ISerialTransport::ReadyRead, this, [this, &probe] {
            const QByteArray bytes = probe.Transport->ReadAll();
            if (!bytes.isEmpty()) {
                Apply(probe, probe.Exchange.Received(bytes));
            }
        });
        // When Lost arrives the transport has already closed the port, so the probe goes straight
        // to Done without draining, keeping the transport's reason.
        const auto lost = [this, &probe](const QString& reason) {
            if (probe.Closed) {
                return;
            }
            probe.Timer->stop();
            probe.Result.Verdict = ProbeVerdict::Refused;
            probe.Result.Reason = reason;
            Done(probe);
        };
        connect(probe.Transport.get(), &ISerialTransport::Lost, this, lost);
        connect(probe.Timer, &QTimer::timeout, this,
                [this, &probe] { Apply(probe, probe.Exchange.TimerExpired()); });
        connect(probe.Drain, &QTimer::timeout, this, [this, &probe] { CloseWhenDrained(probe); });
        probe.Transport->Clear();
        // What the port held before is gone; the read waits as long before its handshake.
        QTimer::singleShot(kProbeClearPauseMs, this, [this, &probe] {
            // Lost may arrive during the pause, and a probe closed by then never sends its
            // handshake.
            if (!probe.Closed) {
                Apply(probe, probe.Exchange.Start());
            }
        });
    }
    if (open_ == 0) {
        // Deferred so that Finished comes from the event loop after Find has returned, just as it
        // does when ports answer.
        QTimer::singleShot(0, this, [this] { emit Finished(Results()); });
    }
}

// A single Step may both write and finish (the end marker), so the write happens before the drain
// that leads to the close begins.
void RadioFinder::Apply(Probe& probe, const IdentityProbe::Step& step) {
    if (probe.Closed) {
        return;
    }
    if (!step.Write.isEmpty()) {
        probe.Transport->Write(step.Write);
    }
    if (step.StartTimer) {
        probe.Timer->start(IdentityProbe::TimerMs());
    }
    if (step.Done) {
        probe.Timer->stop();
        probe.Result.Verdict = probe.Exchange.Verdict();
        probe.Result.ModelCode = probe.Exchange.ModelCode();
        probe.Result.BandCode = probe.Exchange.BandCode();
        // For Unknown, the reason is the raw model code, which ProbeResultText prints through
        // PrintableAscii.
        if (probe.Result.Verdict == ProbeVerdict::Unknown) {
            probe.Result.Reason = probe.Result.ModelCode;
        }
        // The drain count restarts for this close. A Step without an end marker finds the output
        // drained at once, unless earlier bytes are still queued.
        probe.DrainPolls = 0;
        CloseWhenDrained(probe);
    }
}

// The end marker leaves the port before it closes, within the read's own drain limit.
void RadioFinder::CloseWhenDrained(Probe& probe) {
    // Polls every kProbeDrainPollMs until the output has left. After n polls the wait is n times 5
    // ms, and once that reaches kReadDrainMs the port is closed regardless.
    if (!probe.Transport->OutputDrained() && probe.DrainPolls * kProbeDrainPollMs < kReadDrainMs) {
        ++probe.DrainPolls;
        probe.Drain->start(kProbeDrainPollMs);
        return;
    }
    Done(probe);
}

// Idempotent through Closed, because both the lost lambda and the drain can reach this point.
// Finished is emitted by whichever probe brings open_ to zero.
void RadioFinder::Done(Probe& probe) {
    if (probe.Closed) {
        return;
    }
    probe.Closed = true;
    probe.Drain->stop();
    probe.Transport->disconnect(this);
    probe.Transport->Close();
    if (--open_ == 0) {
        emit Finished(Results());
    }
}

QString ProbeBandText(const ProbeResult& result) {
    // Keeps the low four bits of the band code and sets the high four, so 0x32 gives 0xF2, which
    // is the value the band table is asked about.
    return KnownBands().TextOf(quint8((result.BandCode & 0x0F) | kStandardBand));
}

QString ProbeResultText(const ProbeResult& r) {
    switch (r.Verdict) {
    // The band code is printed as two upper-case hex digits, so 10 gives "0A".
    case ProbeVerdict::Radio:
        return QStringLiteral("%1: radio %2, band code 0x%3 (%4)")
            .arg(r.Port, r.ModelCode,
                 QStringLiteral("%1").arg(r.BandCode, 2, 16, QLatin1Char('0')).toUpper(),
                 ProbeBandText(r));
    case ProbeVerdict::Unknown:
        return QStringLiteral("%1: answers, but names no known model (%2)")
            .arg(r.Port, PrintableAscii(r.ModelCode));
    case ProbeVerdict::Garbage:
        return QStringLiteral("%1: answers, but not as a radio").arg(r.Port);
    case ProbeVerdict::NoAnswer:
        return QStringLiteral("%1: no answer").arg(r.Port);
    case ProbeVerdict::Busy:
        return QStringLiteral("%1: held by another program").arg(r.Port);
    case ProbeVerdict::Refused:
        return QStringLiteral("%1: cannot be opened: %2").arg(r.Port, r.Reason);
    // Pending, a port never asked, falls through to the line after the switch.
    case ProbeVerdict::Pending:
        break;
    }
    return QStringLiteral("%1: not asked").arg(r.Port);
}

} // namespace kx5n
