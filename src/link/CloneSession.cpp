#include "CloneSession.h"

#include "CloneEngine.h"
#include "Errors.h"
#include "Globals.h"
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
} // namespace

CloneSession::CloneSession(CloneDirection direction, QObject* parent)
    : CloneSession(direction, std::make_unique<QSerialTransport>(), parent) {}

CloneSession::CloneSession(CloneDirection direction, std::unique_ptr<ISerialTransport> transport,
                           QObject* parent)
    : QObject(parent), direction_(direction), transport_(std::move(transport)),
      engine_(std::make_unique<CloneEngine>(direction)) {
    clock_.start();
    auto makeTimer = [this] {
        auto* t = new QTimer(this);
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        return t;
    };
    for (int i = 0; i < kCloneTimerCount; ++i) {
        timers_[i] = makeTimer();
        connect(timers_[i], &QTimer::timeout, this, [this, i] {
            engine_->TimerExpired(CloneTimer(i));
            Pump();
        });
    }
    delay_ = makeTimer();
    connect(delay_, &QTimer::timeout, this, [this] {
        engine_->Resume(waitTicket_);
        Pump();
    });
    drainPoll_ = makeTimer();
    connect(drainPoll_, &QTimer::timeout, this, &CloneSession::PollDrained);

    // Bytes go to the engine the moment they arrive: the radio's next answer is due at once.
    connect(transport_.get(), &ISerialTransport::ReadyRead, this, [this] {
        const QByteArray bytes = transport_->ReadAll();
        if (!bytes.isEmpty()) {
            engine_->BytesReceived(bytes);
            Pump();
        }
    });
    connect(transport_.get(), &ISerialTransport::LineError, this, [this](const QString&) {
        engine_->LineError();
        Pump();
    });
    connect(transport_.get(), &ISerialTransport::Lost, this, [this](const QString&) {
        engine_->LinkLost();
        Pump();
    });
}

CloneSession::~CloneSession() {
    StopAllTimers();
    transport_->disconnect(this);
    transport_->Close();
}

bool CloneSession::OpenPort(const QString& portName) {
    StopAllTimers();
    engine_->Cancel();
    transport_->Close();
    engine_->Prepare();
    PortOpenError error;
    QString device;
    bool opened = false;
    try {
        device = PortDevice(portName);
        opened = transport_->Open(device, &error);
    } catch (const Error& e) {
        error = PortOpenError{PortFault::Other, e.message()};
    }
    if (!opened) {
        if (error.Fault == PortFault::Other) {
            engine_->PortOpenFailed(error.Reason);
        } else {
            // The text says what to do, which depends on the port, the reason and the group
            // of the device: it is made here, where they are known, rather than by every host.
            const QString group =
                error.Fault == PortFault::NoPermission ? PortDeviceGroup(device) : QString();
            engine_->PortOpenFailed(
                PortOpenFailureText(gLanguage, error.Fault, device, error.Reason, group),
                PortFaultKey(error.Fault));
        }
        Pump();
    }
    return opened;
}

void CloneSession::Start() {
    engine_->Start();
    Pump();
}

void CloneSession::Start(const WriteSource& source) {
    WriteSource sent = source;
    sent.KeepRadioSerial = sent.KeepRadioSerial || keepRadioSerial_;
    engine_->Start(std::move(sent));
    Pump();
}

void CloneSession::Cancel() {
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

bool CloneSession::TimerPending() const {
    const auto active = [](const QTimer* t) { return t->isActive(); };
    return std::any_of(std::begin(timers_), std::end(timers_), active) || active(delay_) ||
           active(drainPoll_);
}

void CloneSession::AnswerForce(bool yes) {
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

void CloneSession::StopAllTimers() {
    for (QTimer* t : timers_) {
        t->stop();
    }
    delay_->stop();
    drainPoll_->stop();
}

void CloneSession::Pump() {
    while (auto action = engine_->TakeAction()) {
        Execute(*action);
    }
}

void CloneSession::PollDrained() {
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
        if (!transport_->Write(a.bytes)) {
            engine_->WriteFailed();
        }
        break;
    case K::ClearBuffers:
        transport_->Clear();
        break;
    case K::StartTimer:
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
        drainDeadline_ = clock_.elapsed() + a.value;
        if (transport_->OutputDrained()) {
            engine_->Resume(a.ticket);
        } else {
            drainPoll_->start(kDrainPollMs);
        }
        break;
    case K::Progress:
        emit Progress(a.value);
        break;
    case K::Message: {
        const quint64 ticket = a.ticket;
        // The host may answer with a modal box; the engine holds its inputs until it returns.
        emit MessageRequest(a.key, a.value, a.detail);
        engine_->Resume(ticket);
        break;
    }
    case K::Question:
        emit ForceQuestion(a.key);
        break;
    case K::OkEnabled:
        emit OkEnabled(a.value != 0);
        break;
    case K::Close:
        StopAllTimers();
        transport_->Close();
        emit CloseRequest();
        break;
    case K::Finished:
        emit Finished(a.value != 0);
        break;
    case K::StoreImage:
        emit StoreImageRequest(a.bytes, a.key);
        break;
    case K::StoreStamp:
        emit StoreStampRequest(a.bytes);
        break;
    }
}

} // namespace kx5n
