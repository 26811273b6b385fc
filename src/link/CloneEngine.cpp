#include "CloneEngine.h"

#include "ChannelSteps.h"
#include "Clock.h"
#include "Encodings.h"
#include "Globals.h"
#include "ImageCodec.h"

#include <algorithm>
#include <utility>

namespace kx5n {

namespace {

constexpr quint8 kAck = 0x06;
constexpr quint8 kIdentityRequest = 0x02;
constexpr quint8 kEnd = 0x45; // 'E'
constexpr char kHandshake[] = "PROGRAM";
constexpr int kHandshakeSize = 7;
constexpr int kProgressMax = 126;

constexpr int kStartPauseMs = 450;  // lets the radio settle between attempts
constexpr int kClearPauseMs = 50;   // after emptying the buffers
constexpr int kIdentityPauseMs = 5; // between the radio's 0x06 and our 0x02
constexpr int kHandshakeByteMs = 2; // the write's handshake goes out byte by byte
constexpr int kNoAnswerPauseMs = 2500;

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

CloneEngine::CloneEngine(CloneDirection direction) : direction_(direction) {}

// --- inputs ---------------------------------------------------------------------------------

void CloneEngine::Prepare() {
    success_ = false;
    retryAllowed_ = true;
    state_ = CloneState::Idle;
}

void CloneEngine::PortOpenFailed(const QString& detail) {
    state_ = CloneState::Idle;
    if (messageShown_) {
        StartTimer(CloneTimer::CloseTime);
        return;
    }
    messageShown_ = true;
    Message(
        QStringLiteral("LPortError"), [this] { StartTimer(CloneTimer::CloseTime); }, detail);
}

void CloneEngine::Start() {
    if (attempt_ || pending_) {
        return;
    }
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

void CloneEngine::OkEnabled(bool on) {
    CloneAction a;
    a.kind = CloneAction::Kind::OkEnabled;
    a.value = on ? 1 : 0;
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

void CloneEngine::WaitOutputDrained(std::function<void()> next) {
    CloneAction a;
    a.kind = CloneAction::Kind::WaitDrained;
    a.value = direction_ == CloneDirection::Read ? kReadDrainMs : kWriteDrainMs;
    Block(std::move(a), std::move(next));
}

void CloneEngine::Message(const QString& key, std::function<void()> next, const QString& detail) {
    CloneAction a;
    a.kind = CloneAction::Kind::Message;
    a.key = key;
    a.value = 1;
    a.detail = detail;
    Block(std::move(a), std::move(next));
}

void CloneEngine::ErrorMessage(const QString& key, std::function<void()> next,
                               const QString& detail) {
    if (messageShown_) {
        return;
    }
    messageShown_ = true;
    Message(key, std::move(next), detail);
}

// --- the exchange ---------------------------------------------------------------------------

void CloneEngine::StartAttempt() {
    attempt_ = true;
    identityTaken_ = false;
    questionAsked_ = false;
    success_ = false;
    OkEnabled(false);
    if (direction_ == CloneDirection::Read) {
        state_ = CloneState::Idle;
        messageShown_ = false;
        progress_ = 0;
        Progress(0);
        Delay(kStartPauseMs, [this] { StartAttemptAfterDelay(); });
    } else {
        WriteIdentity();
        Delay(kStartPauseMs, [this] {
            state_ = CloneState::Idle;
            messageShown_ = false;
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
    expected_ = 16;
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
    const TMacType* found = gMacList.FindByCode(code);

    if (direction_ == CloneDirection::Read) {
        if (found != nullptr) {
            modelCode_ = code;
            state_ = CloneState::Transfer;
            block_ = -1;
            SendAck();
        } else {
            expected_ = 0;
            Write(QByteArray(1, char(kEnd)));
            ErrorMessage(QStringLiteral("ModError"), [this] { Finish(false); });
        }
        return;
    }

    skipConversion_ = false;
    const QString loadedCode = gAll.Model != nullptr ? gAll.Model->Code : gAll.ModelCode;
    const int loadedCount = gAll.Model != nullptr ? gAll.Model->ChannelCount : gAll.ChannelCount;
    int verdict = 1;
    if (found != nullptr) {
        if (found->Code == loadedCode) {
            verdict = (buffer_[5] & 0x0F) == (gAll.BandCode & 0x0F) ? 2 : 4;
        } else if (found->ChannelCount == loadedCount) {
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
        ErrorMessage(QStringLiteral("ModError"), [this] {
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
        a.key = verdict == 3 ? QStringLiteral("ModError") : QStringLiteral("FrqError");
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
    StampTime(gAll.Image.data() + kStampBase,
              Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    state_ = CloneState::Transfer;
    block_ = -1;
    FillSendBuffer();
    SendAck();
}

void CloneEngine::FillSendBuffer() {
    send_ = gAll.Image;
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

void CloneEngine::FinishTransfer() {
    Write(QByteArray(1, char(kEnd)));
    expected_ = 1;
    received_ = 0;
    waitingAck_ = false;
    WaitOutputDrained([this] {
        state_ = CloneState::Idle;
        Progress(kProgressMax);
        if (direction_ == CloneDirection::Read) {
            Message(QStringLiteral("ReadOk"), [this] {
                StoreImage();
                gAll.Modified = true;
                success_ = true;
                StartTimer(CloneTimer::CloseTime);
                Finish(true);
            });
        } else {
            Message(QStringLiteral("WriteOk"), [this] {
                Progress(0);
                OkEnabled(true);
                success_ = true;
                Finish(true);
            });
        }
    });
}

void CloneEngine::StoreImage() {
    std::copy_n(store_.begin(), kRadioSize, gAll.Image.begin());
    DecodeBand(modelCode_);
    ValidateSettings();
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
    case CloneTimer::HeadTime:
        state_ = CloneState::Idle;
        if (!messageShown_) {
            Delay(kNoAnswerPauseMs, [this] {
                messageShown_ = true;
                Message(QStringLiteral("ComError"), [this] { EndedWithError(); });
            });
        }
        break;
    case CloneTimer::TryTime:
        state_ = CloneState::Idle;
        if (!messageShown_) {
            if (direction_ == CloneDirection::Write) {
                OkEnabled(true);
            }
            messageShown_ = true;
            Message(QStringLiteral("ComError"), [this] { EndedWithError(); });
        }
        break;
    case CloneTimer::ReTime:
        StartAttempt();
        break;
    case CloneTimer::CloseTime: {
        CloneAction a;
        a.kind = CloneAction::Kind::Close;
        Emit(std::move(a));
        break;
    }
    }
}

void CloneEngine::OnLineError() {
    // A fault on an idle line (before Ok, after the end) starts nothing and shows nothing.
    if (!attempt_) {
        return;
    }
    state_ = CloneState::Idle;
    if (direction_ == CloneDirection::Write) {
        ErrorMessage(QStringLiteral("ComError"), [this] { Finish(false); });
        return;
    }
    std::erase_if(held_, [](const Input& in) { return in.kind == Input::Kind::Bytes; });
    CloneAction clear;
    clear.kind = CloneAction::Kind::ClearBuffers;
    Emit(std::move(clear));
    if (retryAllowed_) {
        messageShown_ = true; // the timers still running expire silently
        retryAllowed_ = false;
        StartTimer(CloneTimer::ReTime);
    } else {
        StartTimer(CloneTimer::TryTime);
    }
}

void CloneEngine::OnWriteFailed() {
    // Only the handshake is written while AwaitHandshakeAck lasts: a port that takes no
    // "PROGRAM" ends the start. Later writes that fail are judged by the running timer.
    if (!attempt_ || state_ != CloneState::AwaitHandshakeAck) {
        return;
    }
    pending_ = nullptr; // the rest of the handshake is abandoned
    ErrorMessage(QStringLiteral("LPortError"), [this] { Finish(false); });
}

} // namespace kx5n
