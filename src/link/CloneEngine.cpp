#include "CloneEngine.h"

#include "ChannelSteps.h"
#include "CloneProtocol.h"
#include "Encodings.h"
#include "ImageCodec.h"
#include "MacType.h"

#include <algorithm>
#include <utility>

namespace kx5n {

namespace {

constexpr int kStartPauseMs = 450;  // lets the radio settle between attempts
constexpr int kClearPauseMs = 50;   // after emptying the buffers
constexpr int kIdentityPauseMs = 5; // between the radio's 0x06 and our 0x02
constexpr int kHandshakeByteMs = 2; // the write's handshake goes out byte by byte
constexpr int kNoAnswerPauseMs = 2500;
constexpr int kReadAnswerSize = 4 + kBlockSize;

} // namespace

int TimerInterval(CloneTimer timer) {
    switch (timer) {
    case CloneTimer::HeadTime:
        return kHeadTimeMs;
    case CloneTimer::TryTime:
        return kTryTimeMs;
    case CloneTimer::ReTime:
        return kReTimeMs;
    case CloneTimer::CloseTime:
        return kCloseTimeMs;
    }
    return 0;
}

CloneEngine::CloneEngine(CloneDirection direction, CloneEngineConfig config)
    : direction_(direction), config_(std::move(config)) {}

// --- inputs ---------------------------------------------------------------------------------

void CloneEngine::Prepare() {
    success_ = false;
    retryAllowed_ = true;
    linkLost_ = false;
    state_ = CloneState::Idle;
    run_ = CloneRun::Idle;
}

void CloneEngine::PortOpenFailed(const PortOpenError& error, const QString& device,
                                 const QString& group) {
    state_ = CloneState::Idle;
    SetRun(CloneRun::Halted);
    if (faultReported_) {
        StartTimer(CloneTimer::CloseTime);
        return;
    }
    faultReported_ = true;
    CloneOutcome refused;
    refused.What = CloneOutcome::Kind::PortRefused;
    refused.Port = error;
    refused.Device = device;
    refused.Group = group;
    Report(std::move(refused), [this] { StartTimer(CloneTimer::CloseTime); });
}

void CloneEngine::Start() {
    if (direction_ != CloneDirection::Read || attempt_ || pending_) {
        return;
    }
    StartAttempt();
}

void CloneEngine::Start(WriteSource source) {
    if (direction_ != CloneDirection::Write || attempt_ || pending_) {
        return;
    }
    source_ = std::move(source);
    StartAttempt();
}

void CloneEngine::BytesReceived(const QByteArray& bytes) {
    Input in{Input::Kind::Bytes, bytes};
    pending_ ? held_.push_back(std::move(in)) : Dispatch(in);
}

void CloneEngine::TimerExpired(CloneTimer timer) {
    Input in{Input::Kind::Timer, {}, timer};
    pending_ ? held_.push_back(std::move(in)) : Dispatch(in);
}

void CloneEngine::LineError() {
    Input in{Input::Kind::LineError, {}};
    pending_ ? held_.push_back(std::move(in)) : Dispatch(in);
}

void CloneEngine::LinkLost() {
    // Known at once, not only when the input's turn comes: a write that fails meanwhile belongs
    // to the lost link, not to a port that never opened.
    linkLost_ = true;
    Input in{Input::Kind::LinkLost, {}};
    pending_ ? held_.push_back(std::move(in)) : Dispatch(in);
}

void CloneEngine::WriteFailed() {
    // Not held back: a start that cannot reach the port is abandoned at once.
    OnWriteFailed();
}

void CloneEngine::AnswerForce(bool yes) {
    Input in{Input::Kind::Answer, {}};
    in.yes = yes;
    pending_ ? held_.push_back(std::move(in)) : Dispatch(in);
}

void CloneEngine::Resume(quint64 ticket) {
    if (!pending_ || ticket != ticket_) {
        return;
    }
    auto next = std::exchange(pending_, nullptr);
    next();
    Replay();
}

void CloneEngine::Cancel() {
    outbox_.clear();
    held_.clear();
    pending_ = nullptr;
    running_.fill(false);
    state_ = CloneState::Idle;
    run_ = CloneRun::Ended;
    attempt_ = false;
    questionAsked_ = false;
}

std::optional<CloneAction> CloneEngine::TakeAction() {
    if (outbox_.empty()) {
        return std::nullopt;
    }
    CloneAction a = std::move(outbox_.front());
    outbox_.pop_front();
    return a;
}

QByteArray CloneEngine::BlockStore() const {
    return QByteArray(reinterpret_cast<const char*>(store_.data()), kRadioSize);
}

QByteArray CloneEngine::SendBuffer() const {
    return QByteArray(reinterpret_cast<const char*>(send_.data()), kRadioSize);
}

void CloneEngine::Dispatch(const Input& input) {
    switch (input.kind) {
    case Input::Kind::Bytes:
        OnBytes(input.bytes);
        break;
    case Input::Kind::Timer:
        OnTimer(input.timer);
        break;
    case Input::Kind::LineError:
        OnLineError();
        break;
    case Input::Kind::LinkLost:
        OnLinkLost();
        break;
    case Input::Kind::Answer:
        OnAnswer(input.yes);
        break;
    }
}

void CloneEngine::Replay() {
    while (!pending_ && !held_.empty()) {
        Input in = std::move(held_.front());
        held_.pop_front();
        Dispatch(in);
    }
}

// --- outputs --------------------------------------------------------------------------------

void CloneEngine::Emit(CloneAction action) {
    outbox_.push_back(std::move(action));
}

void CloneEngine::Write(QByteArray bytes) {
    CloneAction a;
    a.kind = CloneAction::Kind::Write;
    a.bytes = std::move(bytes);
    Emit(std::move(a));
}

void CloneEngine::StartTimer(CloneTimer t) {
    // A restarted timer's earlier expiry, still held back, belongs to the old run.
    std::erase_if(held_,
                  [t](const Input& in) { return in.kind == Input::Kind::Timer && in.timer == t; });
    running_[std::size_t(t)] = true;
    CloneAction a;
    a.kind = CloneAction::Kind::StartTimer;
    a.timer = t;
    Emit(std::move(a));
}

void CloneEngine::StopTimer(CloneTimer t) {
    std::erase_if(held_,
                  [t](const Input& in) { return in.kind == Input::Kind::Timer && in.timer == t; });
    running_[std::size_t(t)] = false;
    CloneAction a;
    a.kind = CloneAction::Kind::StopTimer;
    a.timer = t;
    Emit(std::move(a));
}

void CloneEngine::Progress(int position) {
    CloneAction a;
    a.kind = CloneAction::Kind::Progress;
    a.value = std::clamp(position, 0, kProgressMax);
    Emit(std::move(a));
}

void CloneEngine::SetRun(CloneRun run) {
    if (run == run_) {
        return;
    }
    run_ = run;
    CloneAction a;
    a.kind = CloneAction::Kind::Run;
    a.run = run;
    Emit(std::move(a));
}

void CloneEngine::Finish(bool success) {
    if (!attempt_) {
        return;
    }
    attempt_ = false;
    CloneAction a;
    a.kind = CloneAction::Kind::Finished;
    a.value = success ? 1 : 0;
    Emit(std::move(a));
    if (run_ == CloneRun::Running) {
        SetRun(CloneRun::Halted);
    }
}

void CloneEngine::Block(CloneAction action, std::function<void()> next) {
    action.ticket = ++ticket_;
    pending_ = std::move(next);
    Emit(std::move(action));
}

void CloneEngine::Delay(int ms, std::function<void()> next) {
    CloneAction a;
    a.kind = CloneAction::Kind::Delay;
    a.value = ms;
    Block(std::move(a), std::move(next));
}

void CloneEngine::WaitOutputDrained(std::function<void()> next, int limitMs) {
    CloneAction a;
    a.kind = CloneAction::Kind::WaitDrained;
    a.value = limitMs > 0                          ? limitMs
              : direction_ == CloneDirection::Read ? kReadDrainMs
                                                   : kWriteDrainMs;
    Block(std::move(a), std::move(next));
}

void CloneEngine::Report(CloneOutcome::Kind what, std::function<void()> next) {
    CloneOutcome outcome;
    outcome.What = what;
    Report(std::move(outcome), std::move(next));
}

void CloneEngine::Report(CloneOutcome outcome, std::function<void()> next) {
    CloneAction a;
    a.kind = CloneAction::Kind::Report;
    a.outcome = std::move(outcome);
    Block(std::move(a), std::move(next));
}

void CloneEngine::ReportFault(CloneOutcome outcome, std::function<void()> next) {
    if (faultReported_) {
        return;
    }
    faultReported_ = true;
    Report(std::move(outcome), std::move(next));
}

// --- the exchange ---------------------------------------------------------------------------

void CloneEngine::StartAttempt() {
    attempt_ = true;
    identityTaken_ = false;
    questionAsked_ = false;
    success_ = false;
    readDamaged_ = false;
    serialStep_ = SerialStep::Off;
    radioSerial_.clear();
    SetRun(CloneRun::Running);
    if (direction_ == CloneDirection::Read) {
        state_ = CloneState::Idle;
        faultReported_ = false;
        progress_ = 0;
        Progress(0);
        Delay(kStartPauseMs, [this] { StartAttemptAfterDelay(); });
    } else {
        // The host has brought the identity block up to date in what it gave (TakeWriteSource).
        Delay(kStartPauseMs, [this] {
            state_ = CloneState::Idle;
            faultReported_ = false;
            progress_ = 0;
            Progress(0);
            StartAttemptAfterDelay();
        });
    }
}

void CloneEngine::StartAttemptAfterDelay() {
    received_ = 0;
    // Whatever the radio sent before this attempt is gone with the port's buffers.
    std::erase_if(held_, [](const Input& in) { return in.kind == Input::Kind::Bytes; });
    CloneAction clear;
    clear.kind = CloneAction::Kind::ClearBuffers;
    Emit(std::move(clear));
    Delay(kClearPauseMs, [this] {
        StartTimer(CloneTimer::HeadTime);
        SendProgram();
    });
}

void CloneEngine::SendProgram() {
    state_ = CloneState::AwaitHandshakeAck;
    expected_ = 1;
    if (direction_ == CloneDirection::Read) {
        received_ = 0;
        Write(QByteArray(kHandshake, kHandshakeSize));
    } else {
        SendHandshakeByte(0);
    }
}

void CloneEngine::SendHandshakeByte(int i) {
    Write(QByteArray(1, kHandshake[i]));
    if (i + 1 < kHandshakeSize) {
        Delay(kHandshakeByteMs, [this, i] { SendHandshakeByte(i + 1); });
    }
}

void CloneEngine::SendAck() {
    waitingAck_ = true;
    expected_ = 1;
    received_ = 0;
    Write(QByteArray(1, char(kAck)));
    WaitOutputDrained([this] { StartTimer(CloneTimer::TryTime); });
}

void CloneEngine::OnBytes(const QByteArray& bytes) {
    // Only bytes that really arrived are stored; the rest of an answer comes with a later
    // notification, and the running timer judges an answer that never completes.
    for (const char c : bytes) {
        if (received_ < kBufferLimit) {
            buffer_[std::size_t(received_)] = quint8(c);
            ++received_;
        }
    }
    if (received_ >= expected_ && received_ < kBufferLimit) {
        Step();
    }
}

void CloneEngine::Step() {
    switch (state_) {
    case CloneState::Idle:
        break;
    case CloneState::AwaitHandshakeAck:
        StepHandshake();
        break;
    case CloneState::AwaitIdentity:
        StepIdentity();
        break;
    case CloneState::Transfer:
        direction_ == CloneDirection::Read ? ReadBlockStep() : WriteBlockStep();
        break;
    }
}

void CloneEngine::StepHandshake() {
    // One stray byte ahead of the radio's 0x06 is forgiven; a position is looked at only once
    // a byte has arrived there, so an earlier answer's leftovers cannot pass for the 0x06.
    const bool ack =
        (received_ >= 1 && buffer_[0] == kAck) || (received_ >= 2 && buffer_[1] == kAck);
    if (!ack) {
        return;
    }
    waitingAck_ = false;
    StopTimer(CloneTimer::HeadTime);
    state_ = CloneState::AwaitIdentity;
    expected_ = kIdentitySize;
    received_ = 0;
    Delay(kIdentityPauseMs, [this] {
        Write(QByteArray(1, char(kIdentityRequest)));
        WaitOutputDrained([this] { StartTimer(CloneTimer::HeadTime); });
    });
}

QString CloneEngine::IdentityCode() const {
    QString code;
    for (int i = 1; i <= 4; ++i) {
        code.append(QChar(char16_t(buffer_[std::size_t(i)])));
    }
    return code;
}

void CloneEngine::StepIdentity() {
    // The identity is judged once per attempt: bytes that follow it, or arrive while the
    // force question is open, must not judge it again (nor ask again, nor send a second 'E').
    if (identityTaken_) {
        return;
    }
    identityTaken_ = true;
    StopTimer(CloneTimer::HeadTime);
    const QString code = IdentityCode();
    const TMacType* found = config_.FindModel(code);

    if (direction_ == CloneDirection::Read) {
        if (found != nullptr) {
            modelCode_ = code;
            std::copy_n(buffer_.begin(), kIdentityCheckSize, identity_.begin());
            state_ = CloneState::Transfer;
            block_ = -1;
            SendAck();
        } else {
            expected_ = 0;
            Write(QByteArray(1, char(kEnd)));
            ReportFault(FaultHere(CloneOutcome::Kind::WrongModel), [this] { Finish(false); });
        }
        return;
    }

    skipConversion_ = false;
    int verdict = 1;
    if (found != nullptr) {
        if (found->Code == source_.ModelCode) {
            verdict = (buffer_[kIdentityBandByte] & 0x0F) == (source_.BandCode & 0x0F) ? 2 : 4;
        } else if (found->ChannelCount == source_.ChannelCount) {
            verdict = 3;
        }
        // The one model that tunes the 5 kHz grid itself takes the records as they are.
        skipConversion_ = found->Code == QLatin1String("5N56");
        modelCode_ = found->Code;
    }

    switch (verdict) {
    case 1:
        expected_ = 0;
        Write(QByteArray(1, char(kEnd)));
        ReportFault(FaultHere(CloneOutcome::Kind::WrongModel), [this] {
            StartTimer(CloneTimer::CloseTime);
            Finish(false);
        });
        break;
    case 2:
        Proceed();
        break;
    default: {
        questionAsked_ = true;
        CloneAction a;
        a.kind = CloneAction::Kind::Question;
        a.mismatch = verdict == 3 ? CloneMismatch::Model : CloneMismatch::Band;
        Emit(std::move(a));
        break;
    }
    }
}

void CloneEngine::OnAnswer(bool yes) {
    if (!questionAsked_) {
        return;
    }
    questionAsked_ = false;
    // A line error while the question was open has ended the attempt already.
    if (!attempt_ || state_ != CloneState::AwaitIdentity) {
        return;
    }
    if (yes) {
        Proceed();
    } else {
        Finish(false);
    }
}

void CloneEngine::Proceed() {
    state_ = CloneState::Transfer;
    block_ = -1;
    if (source_.KeepRadioSerial) {
        // The stamp waits for the serial: a radio that is not written keeps no trace of it.
        serialStep_ = SerialStep::Due;
    } else {
        BeginBlocks();
    }
    SendAck();
}

void CloneEngine::BeginBlocks() {
    StoreStamp();
    FillSendBuffer();
}

void CloneEngine::StoreStamp() {
    // Taken once the write is certain to go ahead, so a refused write leaves no stamp; the data
    // keeps it as well as the radio, as the time of its last write.
    quint8* stamp = source_.Image.data() + kStampBase;
    StampTime(stamp, config_.Clock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    CloneAction a;
    a.kind = CloneAction::Kind::StoreStamp;
    a.bytes = QByteArray(reinterpret_cast<const char*>(stamp), kStampSize);
    Emit(std::move(a));
}

void CloneEngine::FillSendBuffer() {
    send_ = source_.Image;
    if (!skipConversion_) {
        ConvertChannelSteps(send_.data());
    }
}

void CloneEngine::ReadBlockStep() {
    if (!waitingAck_) {
        StopTimer(CloneTimer::TryTime);
        std::copy_n(buffer_.begin() + 4, kBlockSize,
                    store_.begin() + std::ptrdiff_t(block_) * kBlockSize);
        Progress(++progress_);
        SendAck();
        return;
    }
    if (buffer_[0] != kAck) {
        return; // TryTime decides
    }
    StopTimer(CloneTimer::TryTime);
    ++block_;
    if (block_ == kRadioBlocks) {
        FinishTransfer();
        return;
    }
    const int address = block_ * kBlockSize;
    QByteArray cmd;
    cmd.append('R').append(char(address >> 8)).append(char(address & 0xFF)).append(char(0x10));
    Write(cmd);
    expected_ = 20;
    received_ = 0;
    waitingAck_ = false;
    WaitOutputDrained([this] { StartTimer(CloneTimer::TryTime); });
}

void CloneEngine::WriteBlockStep() {
    if (serialStep_ == SerialStep::AwaitData) {
        SerialAnswerStep();
        return;
    }
    if (buffer_[0] != kAck) {
        return; // TryTime decides
    }
    StopTimer(CloneTimer::TryTime);
    if (serialStep_ == SerialStep::Due) {
        SendSerialRead();
        return;
    }
    if (serialStep_ == SerialStep::AwaitAck) {
        // The serial is in and acknowledged: only now is the write certain to go ahead.
        serialStep_ = SerialStep::Done;
        BeginBlocks();
    }
    ++block_;
    if (block_ == kRadioBlocks) {
        FinishTransfer();
        return;
    }
    const int address = block_ * kBlockSize;
    QByteArray cmd;
    cmd.append('W').append(char(address >> 8)).append(char(address & 0xFF)).append(char(0x10));
    cmd.append(reinterpret_cast<const char*>(send_.data()) + address, kBlockSize);
    Write(cmd);
    expected_ = 1;
    received_ = 0;
    WaitOutputDrained([this] {
        StartTimer(CloneTimer::TryTime);
        Progress(++progress_);
    });
}

// The radio answers a read command inside a write's session as it does in a read: the same
// command, answer and acknowledgement, under the read's timing.
void CloneEngine::SendSerialRead() {
    serialStep_ = SerialStep::AwaitData;
    constexpr int address = kSerialBlock * kBlockSize;
    QByteArray cmd;
    cmd.append('R').append(char(address >> 8)).append(char(address & 0xFF)).append(char(0x10));
    Write(cmd);
    expected_ = kReadAnswerSize;
    received_ = 0;
    waitingAck_ = false;
    WaitOutputDrained([this] { StartTimer(CloneTimer::TryTime); }, kReadDrainMs);
}

void CloneEngine::SerialAnswerStep() {
    StopTimer(CloneTimer::TryTime);
    static_assert(kSerialBase % kBlockSize == 0 && kSerialSize == kBlockSize);
    const quint8* serial = buffer_.data() + (kReadAnswerSize - kBlockSize);
    radioSerial_ = QByteArray(reinterpret_cast<const char*>(serial), kSerialSize);
    std::copy_n(serial, kSerialSize, source_.Image.begin() + kSerialBase);
    serialStep_ = SerialStep::AwaitAck;
    waitingAck_ = true;
    expected_ = 1;
    received_ = 0;
    Write(QByteArray(1, char(kAck)));
    WaitOutputDrained([this] { StartTimer(CloneTimer::TryTime); }, kReadDrainMs);
}

bool CloneEngine::ReadingSerial() const {
    return serialStep_ == SerialStep::AwaitData || serialStep_ == SerialStep::AwaitAck;
}

CloneStep CloneEngine::Awaited() const {
    // Idle here means a fault has just ended the transfer (the read's line error): the block
    // still names where it happened.
    switch (state_) {
    case CloneState::AwaitHandshakeAck:
        return {ClonePhase::Handshake};
    case CloneState::AwaitIdentity:
        return {ClonePhase::Identity};
    case CloneState::Idle:
    case CloneState::Transfer:
        break;
    }
    if (ReadingSerial()) {
        return {ClonePhase::SerialRead, kSerialBlock};
    }
    // The acknowledgement of the identity is awaited before the first block.
    if (block_ < 0) {
        return {ClonePhase::Identity};
    }
    return {ClonePhase::Block, block_};
}

CloneOutcome CloneEngine::FaultHere(CloneOutcome::Kind kind) const {
    CloneOutcome fault;
    fault.What = kind;
    fault.Where = Awaited();
    return fault;
}

CloneOutcome CloneEngine::Timeout() const {
    if (received_ == 0) {
        return FaultHere(CloneOutcome::Kind::NoAnswer);
    }
    // A one-byte acknowledgement (or the handshake's, after a stray byte) that came but was no
    // 0x06 is a wrong answer; a longer answer that stopped short is incomplete.
    const bool ackAwaited = expected_ == 1;
    if (ackAwaited || received_ >= expected_) {
        CloneOutcome wrong = FaultHere(CloneOutcome::Kind::WrongAnswer);
        wrong.Answer = QByteArray(reinterpret_cast<const char*>(buffer_.data()), received_);
        return wrong;
    }
    CloneOutcome incomplete = FaultHere(CloneOutcome::Kind::ShortAnswer);
    incomplete.Seen = received_;
    incomplete.Expected = expected_;
    return incomplete;
}

void CloneEngine::FinishTransfer() {
    if (direction_ == CloneDirection::Read) {
        readDamaged_ = !IdentityMatches();
    }
    Write(QByteArray(1, char(kEnd)));
    expected_ = 1;
    received_ = 0;
    waitingAck_ = false;
    WaitOutputDrained([this] {
        state_ = CloneState::Idle;
        Progress(kProgressMax);
        if (direction_ == CloneDirection::Read) {
            Report(CloneOutcome::Kind::ReadCompleted, [this] {
                StoreImage();
                success_ = true;
                const auto close = [this] {
                    StartTimer(CloneTimer::CloseTime);
                    Finish(true);
                };
                if (readDamaged_) {
                    // The image is kept all the same: the user decides whether to read again.
                    Report(CloneOutcome::Kind::ReadDamaged, close);
                } else {
                    close();
                }
            });
        } else {
            Report(CloneOutcome::Kind::WriteCompleted, [this] {
                Progress(0);
                // The same data may go to the next radio at once.
                SetRun(CloneRun::Idle);
                success_ = true;
                Finish(true);
            });
        }
    });
}

void CloneEngine::StoreImage() {
    // Only now, once the last block has come and the host has taken in that the read completed:
    // an aborted read leaves the configuration as it was.
    CloneAction a;
    a.kind = CloneAction::Kind::StoreImage;
    a.bytes = BlockStore();
    a.modelCode = modelCode_;
    Emit(std::move(a));
}

bool CloneEngine::IdentityMatches() const {
    return std::equal(identity_.begin(), identity_.end(), store_.begin() + kIdentityBase);
}

void CloneEngine::EndedWithError() {
    StartTimer(CloneTimer::CloseTime);
    Finish(false);
}

void CloneEngine::OnTimer(CloneTimer t) {
    if (!running_[std::size_t(t)]) {
        return; // stopped or restarted since it fired
    }
    running_[std::size_t(t)] = false;
    switch (t) {
    case CloneTimer::HeadTime: {
        CloneOutcome fault = Timeout();
        state_ = CloneState::Idle;
        if (!faultReported_) {
            Delay(kNoAnswerPauseMs, [this, fault = std::move(fault)] {
                faultReported_ = true;
                Report(fault, [this] { EndedWithError(); });
            });
        }
        break;
    }
    case CloneTimer::TryTime: {
        CloneOutcome fault = Timeout();
        state_ = CloneState::Idle;
        if (!faultReported_) {
            // A write that the radio stopped answering is open to another attempt while its
            // fault is told; the exchange ends after it all the same.
            if (direction_ == CloneDirection::Write) {
                SetRun(CloneRun::Idle);
            }
            faultReported_ = true;
            Report(std::move(fault), [this] { EndedWithError(); });
        }
        break;
    }
    case CloneTimer::ReTime:
        StartAttempt();
        break;
    case CloneTimer::CloseTime:
        SetRun(CloneRun::Ended);
        break;
    }
}

void CloneEngine::OnLineError() {
    // A fault on an idle line (before Ok, after the end) starts nothing and shows nothing.
    if (!attempt_) {
        return;
    }
    CloneOutcome fault = FaultHere(CloneOutcome::Kind::LineFault);
    state_ = CloneState::Idle;
    if (direction_ == CloneDirection::Write) {
        ReportFault(std::move(fault), [this] { Finish(false); });
        return;
    }
    std::erase_if(held_, [](const Input& in) { return in.kind == Input::Kind::Bytes; });
    CloneAction clear;
    clear.kind = CloneAction::Kind::ClearBuffers;
    Emit(std::move(clear));
    if (retryAllowed_) {
        faultReported_ = true; // the timers still running expire silently
        retryAllowed_ = false;
        StartTimer(CloneTimer::ReTime);
    } else {
        StartTimer(CloneTimer::TryTime);
    }
}

void CloneEngine::OnLinkLost() {
    // Before Ok nothing is said yet: the start that follows cannot write and says it then.
    if (!attempt_) {
        return;
    }
    CloneOutcome fault = FaultHere(CloneOutcome::Kind::LineLost);
    state_ = CloneState::Idle;
    // A retry would only find the port gone. The guard that the retry set silenced the timers
    // but reported nothing, so this attempt's one fault is still to come.
    if (running_[std::size_t(CloneTimer::ReTime)]) {
        faultReported_ = false;
    }
    for (const CloneTimer t : {CloneTimer::HeadTime, CloneTimer::TryTime, CloneTimer::ReTime}) {
        if (running_[std::size_t(t)]) {
            StopTimer(t);
        }
    }
    std::erase_if(held_, [](const Input& in) { return in.kind == Input::Kind::Bytes; });
    ReportFault(std::move(fault), [this] { EndedWithError(); });
}

void CloneEngine::OnWriteFailed() {
    // Only the handshake is written while AwaitHandshakeAck lasts: a port that takes no
    // "PROGRAM" ends the start. Later writes that fail are judged by the running timer.
    if (!attempt_ || state_ != CloneState::AwaitHandshakeAck) {
        return;
    }
    pending_ = nullptr; // the rest of the handshake is abandoned
    // A port that opened and then went is a broken link, not a port that cannot be opened. The
    // loss may have come before this attempt began, so no step of it is named.
    CloneOutcome fault;
    fault.What = linkLost_ ? CloneOutcome::Kind::LineLost : CloneOutcome::Kind::PortClosed;
    ReportFault(std::move(fault), [this] { Finish(false); });
}

} // namespace kx5n
