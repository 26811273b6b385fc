#pragma once
// The clone exchange with the radio, read or write, as a state machine that owns no port,
// thread or clock. Inputs are bytes, timer expiries, line errors and the host's answers; the
// outputs are actions that an adapter carries out in order (CloneSession over a serial port,
// or a test over a virtual clock). It keeps no reference to the configuration: a write is given
// what it sends (WriteSource), and what must change in the configuration, a read's image or a
// write's stamp, is handed back as an action for the host to store. What it needs of the world
// around it, the registered models and the time, comes in its CloneEngineConfig.
//
// It reports what happened, never what a window or a terminal should make of it: outcomes
// (CloneOutcome.h), the force question as the kind of mismatch, and where the exchange stands
// (CloneRun), from which its host decides its controls and its texts.
//
// Three actions block: Delay, WaitDrained and Report. After one of them the engine emits
// nothing more until Resume(ticket) is called, and it holds every input that arrives meanwhile
// until then, as if the wait had kept the line's notifications back.

#include "CloneDirection.h"
#include "CloneOutcome.h"
#include "ImageCodec.h"
#include "TALL.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>
#include <deque>
#include <functional>
#include <optional>

namespace kx5n {

class TMacType;

enum class CloneState { Idle = 0, AwaitHandshakeAck = 1, AwaitIdentity = 2, Transfer = 3 };

enum class CloneTimer { HeadTime = 0, TryTime = 1, ReTime = 2, CloseTime = 3 };
inline constexpr int kCloneTimerCount = 4;

inline constexpr int kHeadTimeMs = 500;
inline constexpr int kTryTimeMs = 450;
inline constexpr int kReTimeMs = 500;
inline constexpr int kCloseTimeMs = 300;
// The progress bar runs from 0 to kProgressMax, a step a block.
inline constexpr int kProgressMax = 126;
// The pause before a port is opened, after it was last closed: hosts wait it (on a timer) before
// CloneSession::OpenPort.
inline constexpr int kOpenPauseMs = 50;
// Longest wait for the output to leave the port.
inline constexpr int kReadDrainMs = 1000;
inline constexpr int kWriteDrainMs = 5000;
// The leading bytes of the radio's identity that its image repeats at kIdentityBase: 'P', the
// four characters of the model code and the band code.
inline constexpr int kIdentityCheckSize = 6;
// The write stamp at kStampBase: year (two bytes, little-endian), month, day, hour, minute,
// second.
inline constexpr int kStampSize = 7;

int TimerInterval(CloneTimer timer);

// What a write sends and what its identity verdict compares with: the loaded data as the host
// takes it from the configuration when Ok is pressed (TakeWriteSource). The engine works on its
// own copy and never looks at the configuration itself.
struct WriteSource {
    std::array<quint8, kImageSize> Image{}; // identity block already brought up to date
    QString ModelCode;                      // the loaded data's model ...
    int ChannelCount = 0;                   // ... its channel count ...
    quint8 BandCode = 0;                    // ... and band
    // The radio keeps its own serial number: before the first block the write reads the block
    // that holds it, in the same session, and sends that serial in place of the image's. A
    // radio whose serial cannot be read is not written (a fault in the SerialRead phase).
    bool KeepRadioSerial = false;
};

// What the engine takes from the world around it.
struct CloneEngineConfig {
    // The registered model of a model code that a radio's identity names; null for a code that
    // no model has.
    std::function<const TMacType*(const QString& code)> FindModel;
    // The local time, for a write's stamp.
    std::function<QDateTime()> Clock;
};

// The block that holds the serial number, which a write that keeps the radio's own serial reads.
inline constexpr int kSerialBlock = kSerialBase / kBlockSize;

struct CloneAction {
    enum class Kind {
        Write,        // bytes: queue them on the line without waiting
        ClearBuffers, // empty the port's input and output buffers
        StartTimer,   // timer: (re)start it with TimerInterval
        StopTimer,    // timer
        Delay,        // value ms, then Resume(ticket)
        WaitDrained,  // until the output has left the port, at most value ms, then Resume(ticket)
        Progress,     // value: progress bar position 0..126
        Report,       // outcome: what came of the attempt; Resume(ticket) once the host has
                      // taken it in
        Question,     // mismatch: may the write go on all the same? Answered by AnswerForce
        Run,          // run: where the exchange stands now; Ended once the port is to be let go
        Finished,     // value 0 / 1: the attempt has ended, successfully or not
        StoreImage,   // read: bytes = the 2032 bytes received, modelCode = the model code found;
                      // the host stores them in the configuration (StoreReceivedImage)
        StoreStamp,   // write: bytes = the kStampSize bytes of the stamp just taken; the host
                      // keeps them in the configuration's image too (StoreWriteStamp)
    };
    Kind kind = Kind::Write;
    QByteArray bytes;
    CloneTimer timer = CloneTimer::HeadTime;
    int value = 0;
    QString modelCode;
    CloneOutcome outcome;
    CloneMismatch mismatch = CloneMismatch::Model;
    CloneRun run = CloneRun::Idle;
    quint64 ticket = 0;
};

class CloneEngine {
public:
    static constexpr int kBufferSize = 51;
    static constexpr int kBufferLimit = 49; // positions 0..48 are filled, later bytes dropped

    CloneEngine(CloneDirection direction, CloneEngineConfig config);

    // --- inputs
    // The port is about to open: clears success, allows the read's one automatic retry, and
    // the exchange is Idle.
    void Prepare();
    // The port could not be opened: Halted, the PortRefused outcome under the guard (device as
    // the port name gave it, group the one that may use the device, both for the texts), then
    // CloseTime and Ended.
    void PortOpenFailed(const PortOpenError& error, const QString& device = {},
                        const QString& group = {});
    // Begins a read's attempt; ignored while an attempt is running, and by a write.
    void Start();
    // Begins a write's attempt with what it sends; ignored while an attempt is running, and by
    // a read.
    void Start(WriteSource source);
    void BytesReceived(const QByteArray& bytes);
    void TimerExpired(CloneTimer timer);
    void LineError();
    // The port has gone after it was opened (device unplugged, the other end hung up), and
    // with it the link: during an attempt LineLost under the guard, no retry, then CloseTime.
    // Before a start it is remembered, and the start that follows ends with LineLost.
    void LinkLost();
    // A Write action could not be queued (the port is closed).
    void WriteFailed();
    void AnswerForce(bool yes);
    // A blocking action is over. Tickets of waits that were abandoned are ignored.
    void Resume(quint64 ticket);
    // Cancel or close: everything stops at once, timers are forgotten, the exchange is Ended
    // without a word of it; success is kept.
    void Cancel();

    // --- outputs
    std::optional<CloneAction> TakeAction();
    bool HasActions() const { return !outbox_.empty(); }

    // --- observation
    CloneDirection Direction() const { return direction_; }
    CloneState State() const { return state_; }
    bool Success() const { return success_; }
    bool Busy() const { return attempt_; }
    CloneRun Run() const { return run_; }
    // What an answer is awaited for now, or what the fault that has just ended the attempt
    // interrupted.
    CloneStep Awaited() const;
    bool FaultReported() const { return faultReported_; }
    bool RetryAllowed() const { return retryAllowed_; }
    bool TimerRunning(CloneTimer t) const { return running_[std::size_t(t)]; }
    int ExpectedCount() const { return expected_; }
    int ReceivedCount() const { return received_; }
    int BlockIndex() const { return block_; }
    QString ModelCode() const { return modelCode_; }
    // The last completed read's image names another identity ('P', model code, band code) than
    // the radio sent in the handshake: the exchange has no checksum, so a byte was damaged on
    // the way and more may be. Reported as ReadDamaged after ReadCompleted.
    bool ReadDamaged() const { return readDamaged_; }
    // The 127 blocks received so far by a read.
    QByteArray BlockStore() const;
    // The 127 blocks of the last write's send buffer: the stamped image, steps converted, the
    // radio's own serial in place when it was kept.
    QByteArray SendBuffer() const;
    // The kSerialSize bytes the last write read from the radio; empty when it read none.
    QByteArray RadioSerial() const { return radioSerial_; }

private:
    struct Input {
        enum class Kind { Bytes, Timer, LineError, LinkLost, Answer } kind;
        QByteArray bytes;
        CloneTimer timer = CloneTimer::HeadTime;
        bool yes = false;
    };

    void Dispatch(const Input& input);
    void Replay();

    void Emit(CloneAction action);
    void Write(QByteArray bytes);
    void StartTimer(CloneTimer t);
    void StopTimer(CloneTimer t);
    void Progress(int position);
    // Emits run when it differs from where the exchange stands.
    void SetRun(CloneRun run);
    // The attempt has ended: Finished, and an attempt that has not been offered another is
    // Halted.
    void Finish(bool success);
    void Delay(int ms, std::function<void()> next);
    // limitMs 0: the direction's own limit.
    void WaitOutputDrained(std::function<void()> next, int limitMs = 0);
    void Report(CloneOutcome::Kind what, std::function<void()> next);
    void Report(CloneOutcome outcome, std::function<void()> next);
    // Reports a fault unless this attempt has reported one already; next runs only when
    // reported.
    void ReportFault(CloneOutcome outcome, std::function<void()> next);
    void Block(CloneAction action, std::function<void()> next);

    void StartAttempt();
    void StartAttemptAfterDelay();
    void SendProgram();
    void SendHandshakeByte(int i);
    void SendAck();
    void OnBytes(const QByteArray& bytes);
    void Step();
    void StepHandshake();
    void StepIdentity();
    QString IdentityCode() const;
    void ReadBlockStep();
    void WriteBlockStep();
    void SendSerialRead();
    void SerialAnswerStep();
    bool ReadingSerial() const;
    // A fault of kind in the step awaited now.
    CloneOutcome FaultHere(CloneOutcome::Kind kind) const;
    // What the expired timer leaves: no answer, a short one or a wrong one.
    CloneOutcome Timeout() const;
    void Proceed();
    void BeginBlocks();
    void FillSendBuffer();
    void FinishTransfer();
    void StoreImage();
    void StoreStamp();
    bool IdentityMatches() const;
    void OnTimer(CloneTimer t);
    void OnLineError();
    void OnLinkLost();
    void OnWriteFailed();
    void OnAnswer(bool yes);
    void EndedWithError();

    CloneDirection direction_;
    CloneEngineConfig config_;
    CloneState state_ = CloneState::Idle;
    CloneRun run_ = CloneRun::Idle;
    int expected_ = 0;
    std::array<quint8, kBufferSize> buffer_{};
    int received_ = 0;
    bool waitingAck_ = false;
    int block_ = -1;
    int progress_ = 0;
    std::array<quint8, kImageSize> store_{};
    WriteSource source_;
    std::array<quint8, kImageSize> send_{};
    bool skipConversion_ = false;
    enum class SerialStep { Off, Due, AwaitData, AwaitAck, Done };
    SerialStep serialStep_ = SerialStep::Off;
    QByteArray radioSerial_;
    QString modelCode_;
    std::array<quint8, kIdentityCheckSize> identity_{}; // as the radio sent it
    bool readDamaged_ = false;
    bool linkLost_ = false;      // since the port was opened
    bool faultReported_ = false; // by this attempt, or by the port that did not open
    bool retryAllowed_ = true;
    bool success_ = false;
    bool attempt_ = false;       // from Start until the attempt has ended
    bool identityTaken_ = false; // the identity of this attempt has been judged
    bool questionAsked_ = false;
    std::array<bool, kCloneTimerCount> running_{};

    std::deque<CloneAction> outbox_;
    std::function<void()> pending_;
    quint64 ticket_ = 0;
    std::deque<Input> held_;
};

} // namespace kx5n
