/*
 * Binds a CloneEngine to a serial transport and Qt timers on the event loop. Every input (arrived
 * bytes, line errors, loss of the port, timer expiries and host calls) is first noted in the log,
 * then handed to the engine. Pump then takes the engine's queued actions and Execute carries out
 * each one: it writes bytes, runs timers, runs delays and drain waits, and emits the host's
 * signals. Delays and drain waits carry a ticket from the engine, and the session gives that
 * ticket back through Resume when the wait ends.
 */
#include "CloneSession.h"

#include "Clock.h"
#include "CloneEngine.h"
#include "Errors.h"
#include "LinkMessages.h"
#include "MacType.h"
#include "PortOpenError.h"
#include "PortProbe.h"
#include "SerialTransport.h"

#include <QTimer>

#include <algorithm>
#include <iterator>
#include <utility>

namespace kx5n {

namespace {
// Drain polls are short so that a command's answer is awaited from the moment its last byte
// has left, not up to a coarse poll later.
constexpr int kDrainPollMs = 1;

// The index is a CloneTimer value cast to int, so it must lie in 0..kCloneTimerCount - 1 and the
// names must follow that order.
QString TimerName(int timer) {
    static const char* const names[kCloneTimerCount] = {"HeadTime", "TryTime", "ReTime",
                                                        "CloseTime"};
    return QString::fromLatin1(names[timer]);
}

// The engine looks up models by code among KnownModels and keeps the session's clock for its own
// use.
CloneEngineConfig SessionEngineConfig(ClockFunction clock) {
    CloneEngineConfig config;
    config.FindModel = [](const QString& code) { return KnownModels().FindByCode(code); };
    config.Clock = std::move(clock);
    return config;
}
} // namespace

CloneSession::CloneSession(CloneDirection direction, ClockFunction clock, QObject* parent)
    : CloneSession(direction, std::make_unique<QSerialTransport>(), std::move(clock), parent) {}

CloneSession::CloneSession(CloneDirection direction, std::unique_ptr<ISerialTransport> transport,
                           ClockFunction clock, QObject* parent)
    : QObject(parent), direction_(direction), transport_(std::move(transport)) {
    // The header's wall time comes from clock(), while entry times come from clock_, which starts
    // just after, so entries count from construction.
    log_.Begin(direction, clock());
    engine_ = std::make_unique<CloneEngine>(direction, SessionEngineConfig(std::move(clock)));
    clock_.start();
    // The timers are parented to the session, so Qt deletes them with it; precise timing keeps
    // short protocol waits from being coarsened.
    auto makeTimer = [this] {
        auto* t = new QTimer(this);
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        return t;
    };
    for (int i = 0; i < kCloneTimerCount; ++i) {
        timers_[i] = makeTimer();
        // The expiry is logged before the engine reacts, so the entry carries the state in which
        // the timer ran out.
        connect(timers_[i], &QTimer::timeout, this, [this, i] {
            Note(CloneLog::Kind::Event, {}, QStringLiteral("%1 expired").arg(TimerName(i)));
            engine_->TimerExpired(CloneTimer(i));
            Pump();
        });
    }
    delay_ = makeTimer();
    connect(delay_, &QTimer::timeout, this, [this] {
        // waitTicket_ holds the ticket of the latest Delay or WaitDrained action.
        engine_->Resume(waitTicket_);
        Pump();
    });
    drainPoll_ = makeTimer();
    connect(drainPoll_, &QTimer::timeout, this, &CloneSession::PollDrained);

    // Bytes go to the engine the moment they arrive: the radio's next answer is due at once.
    connect(transport_.get(), &ISerialTransport::ReadyRead, this, [this] {
        // Empty reads are dropped, so they reach neither the log nor the engine.
        const QByteArray bytes = transport_->ReadAll();
        if (!bytes.isEmpty()) {
            Note(CloneLog::Kind::Received, bytes);
            engine_->BytesReceived(bytes);
            Pump();
        }
    });
    connect(transport_.get(), &ISerialTransport::LineError, this, [this](const QString& reason) {
        Note(CloneLog::Kind::Event, {}, QStringLiteral("line error: %1").arg(reason));
        engine_->LineError();
        Pump();
    });
    connect(transport_.get(), &ISerialTransport::Lost, this, [this](const QString& reason) {
        Note(CloneLog::Kind::Event, {}, QStringLiteral("link lost: %1").arg(reason));
        engine_->LinkLost();
        Pump();
    });
}

CloneSession::~CloneSession() {
    StopAllTimers();
    // Disconnecting first keeps signals raised by Close from reaching the lambdas while the
    // session is being torn down.
    transport_->disconnect(this);
    transport_->Close();
}

bool CloneSession::OpenPort(const QString& portName) {
    // Reopening resets everything: pending timers stop, any running attempt is cancelled and the
    // old port closes before the engine is prepared afresh.
    StopAllTimers();
    engine_->Cancel();
    transport_->Close();
    engine_->Prepare();
    PortOpenError error;
    QString device;
    bool opened = false;
    try {
        // PortDevice may throw; the failure then becomes PortFault::Other with the error's
        // message, and device can stay empty.
        device = PortDevice(portName);
        opened = transport_->Open(device, &error);
    } catch (const Error& e) {
        error = PortOpenError{PortFault::Other, e.message()};
    }
    Note(CloneLog::Kind::Event, {},
         opened ? QStringLiteral("port %1 opened, 2400 baud 8N2").arg(device)
                : QStringLiteral("port %1 not opened: %2").arg(device, error.Reason));
    // A port kept with both lines high is left as it opens, as it was before lines were kept.
    if (opened && !lines_.IsDefault()) {
        // A setting the port cannot take is only logged as "(not settable)"; the port stays open.
        const bool set = transport_->SetLines(lines_);
        Note(CloneLog::Kind::Event, {},
             QStringLiteral("lines DTR %1, RTS %2%3")
                 .arg(lines_.Dtr ? 1 : 0)
                 .arg(lines_.Rts ? 1 : 0)
                 .arg(set ? QString() : QStringLiteral(" (not settable)")));
    }
    if (!opened) {
        // What to do about a refusal depends on the device's group, which is known only here,
        // beside the device.
        const QString group =
            error.Fault == PortFault::NoPermission ? PortDeviceGroup(device) : QString();
        // Pump runs whatever the engine queues for the refusal, such as the report and the change
        // of run state.
        engine_->PortOpenFailed(error, device, group);
        Pump();
    }
    return opened;
}

void CloneSession::Start() {
    Note(CloneLog::Kind::Event, {}, QStringLiteral("start"));
    engine_->Start();
    Pump();
}

void CloneSession::Start(const WriteSource& source) {
    // Two lowercase hex digits, zero-padded: a band code of 5 becomes "05" and 0x1a becomes "1a".
    const QString bandCode = QStringLiteral("%1").arg(source.BandCode, 2, 16, QLatin1Char('0'));
    Note(CloneLog::Kind::Event, {},
         QStringLiteral("start: model %1, band code %2").arg(source.ModelCode, bandCode));
    WriteSource sent = source;
    // The radio's serial is kept if either the source or the session setting asks for it.
    sent.KeepRadioSerial = sent.KeepRadioSerial || keepRadioSerial_;
    engine_->Start(std::move(sent));
    Pump();
}

void CloneSession::Cancel() {
    if (transport_->IsOpen()) {
        Note(CloneLog::Kind::Event, {}, QStringLiteral("port closed by the program"));
    }
    // Timers stop before the engine cancels, so none can fire into a cancelled attempt.
    StopAllTimers();
    engine_->Cancel();
    transport_->Close();
}

void CloneSession::ClosePort() {
    Cancel();
}

bool CloneSession::IsOpen() const {
    return transport_->IsOpen();
}

bool CloneSession::Success() const {
    return engine_->Success();
}

bool CloneSession::Busy() const {
    return engine_->Busy();
}

CloneRun CloneSession::Run() const {
    return engine_->Run();
}

bool CloneSession::TimerPending() const {
    const auto active = [](const QTimer* t) { return t->isActive(); };
    // The drain poll and the delay count too, since each leads to a Resume without any outside
    // input.
    return std::any_of(std::begin(timers_), std::end(timers_), active) || active(delay_) ||
           active(drainPoll_);
}

void CloneSession::AnswerForce(bool yes) {
    Note(CloneLog::Kind::Event, {},
         yes ? QStringLiteral("answer: yes") : QStringLiteral("answer: no"));
    engine_->AnswerForce(yes);
    Pump();
}

QByteArray CloneSession::SentImage() const {
    return engine_->SendBuffer();
}

QByteArray CloneSession::ReceivedImage() const {
    return engine_->BlockStore();
}

bool CloneSession::ReadDamaged() const {
    return engine_->ReadDamaged();
}

// Recording must cost the exchange nothing: the bytes are kept as they are and turned into text
// only when the log is read.
void CloneSession::Note(CloneLog::Kind what, const QByteArray& bytes, const QString& text) {
    log_.Add(clock_.elapsed(), what, StateText(), bytes, text);
}

QString CloneSession::StateText() const {
    switch (engine_->State()) {
    case CloneState::Idle:
        return QStringLiteral("idle");
    case CloneState::AwaitHandshakeAck:
        return QStringLiteral("handshake");
    case CloneState::AwaitIdentity:
        return QStringLiteral("identity");
    // Examples: a BlockIndex below 0 gives "transfer", 0 gives "block 1/…" with kRadioBlocks as
    // the total, and kRadioBlocks or more gives "end".
    case CloneState::Transfer:
        // Counted from 1, as a person counts the blocks of the progress bar.
        if (engine_->BlockIndex() < 0) {
            return QStringLiteral("transfer");
        }
        if (engine_->BlockIndex() >= kRadioBlocks) {
            return QStringLiteral("end");
        }
        return QStringLiteral("block %1/%2").arg(engine_->BlockIndex() + 1).arg(kRadioBlocks);
    }
    return {};
}

void CloneSession::StopAllTimers() {
    for (QTimer* t : timers_) {
        t->stop();
    }
    delay_->stop();
    drainPoll_->stop();
}

void CloneSession::Pump() {
    // Executing one action may feed the engine again (WriteFailed, Resume), and the actions that
    // queues are taken in this same loop.
    while (auto action = engine_->TakeAction()) {
        Execute(*action);
    }
}

void CloneSession::PollDrained() {
    // The wait ends when the output has drained or the deadline has passed, whichever comes first;
    // otherwise the port is polled again 1 ms later.
    if (transport_->OutputDrained() || clock_.elapsed() >= drainDeadline_) {
        engine_->Resume(waitTicket_);
        Pump();
        return;
    }
    drainPoll_->start(kDrainPollMs);
}

void CloneSession::Execute(const CloneAction& a) {
    using K = CloneAction::Kind;
    switch (a.kind) {
    case K::Write:
        Note(CloneLog::Kind::Sent, a.bytes);
        // A failed write is reported to the engine at once, and the actions that follow are taken
        // by the enclosing Pump.
        if (!transport_->Write(a.bytes)) {
            Note(CloneLog::Kind::Event, {}, QStringLiteral("write failed"));
            engine_->WriteFailed();
        }
        break;
    case K::ClearBuffers:
        Note(CloneLog::Kind::Event, {}, QStringLiteral("buffers cleared"));
        transport_->Clear();
        break;
    case K::StartTimer:
        // Starting an active QTimer restarts it, so the interval counts from this action.
        timers_[int(a.timer)]->start(TimerInterval(a.timer));
        break;
    case K::StopTimer:
        timers_[int(a.timer)]->stop();
        break;
    case K::Delay:
        waitTicket_ = a.ticket;
        delay_->start(a.value);
        break;
    case K::WaitDrained:
        waitTicket_ = a.ticket;
        // Example: with 40 ms elapsed and a value of 250, the wait gives up at 290 ms even if the
        // output has not drained.
        drainDeadline_ = clock_.elapsed() + a.value;
        if (transport_->OutputDrained()) {
            // If the output has already drained, the engine resumes here without a timer round
            // trip, and the enclosing Pump picks up its next actions.
            engine_->Resume(a.ticket);
        } else {
            drainPoll_->start(kDrainPollMs);
        }
        break;
    case K::Progress:
        emit Progress(a.value);
        break;
    case K::Report: {
        const quint64 ticket = a.ticket;
        // The outcome is logged before the host sees it, so the log holds it even if the slot
        // blocks in a modal box.
        log_.AddOutcome(clock_.elapsed(), StateText(), a.outcome);
        // The host may answer with a modal box; the engine holds its inputs until it returns.
        emit Reported(a.outcome);
        // Resume comes only after the signal's slots have returned, which is how the engine waits
        // out a modal answer.
        engine_->Resume(ticket);
        break;
    }
    case K::Question:
        Note(CloneLog::Kind::Event, {},
             QStringLiteral("question %1 + Modforce").arg(LinkMessageKey(a.mismatch)));
        // No Resume follows here: the engine moves on only when AnswerForce brings the host's
        // answer.
        emit ForceQuestion(a.mismatch);
        break;
    case K::Run:
        // The port is closed before RunChanged is emitted, so a host reacting to Ended already
        // finds IsOpen false.
        if (a.run == CloneRun::Ended) {
            Note(CloneLog::Kind::Event, {}, QStringLiteral("port closed"));
            StopAllTimers();
            transport_->Close();
        }
        emit RunChanged(a.run);
        break;
    case K::Finished:
        Note(CloneLog::Kind::Event, {},
             a.value != 0 ? QStringLiteral("finished: success")
                          : QStringLiteral("finished: failed"));
        // A nonzero value means success.
        emit Finished(a.value != 0);
        break;
    case K::StoreImage:
        emit StoreImageRequest(a.bytes, a.modelCode);
        break;
    case K::StoreStamp:
        emit StoreStampRequest(a.bytes);
        break;
    }
}

} // namespace kx5n
