#pragma once
// One read or write exchange with the radio, bound to a serial port and timers on the event
// loop. The read and write windows and the command-line tool all run their exchanges here.
//
// Life: construct, OpenPort, Start (again while RunChanged last said Idle), and ClosePort or
// destroy. Every wait is a timer: no member blocks the event loop. The session reports what
// happened (Reported, ForceQuestion, RunChanged, Finished), never what to show: the host words
// outcomes through LinkMessages.h and answers the question with AnswerForce. Reported may be
// handled by a modal box: the exchange holds its next step until the slot returns.
//
// The session keeps no reference to the configuration: a write's Start is given what it sends,
// and what the configuration must take in (a read's image, a write's stamp) is requested with a
// signal, which every host stores through CloneConfig.h.

#include "CloneDirection.h"
#include "CloneLog.h"
#include "CloneOutcome.h"
#include "LineSetting.h"

#include "Clock.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>

class QTimer;

namespace kx5n {

class CloneEngine;
class ISerialTransport;
struct CloneAction;
struct WriteSource;

class CloneSession : public QObject {
    Q_OBJECT
public:
    // Over a QSerialPort. clock dates the log and the time stamp a write leaves in the radio.
    CloneSession(CloneDirection direction, ClockFunction clock, QObject* parent = nullptr);
    // Over an injected transport (tests); the session owns it.
    CloneSession(CloneDirection direction, std::unique_ptr<ISerialTransport> transport,
                 ClockFunction clock, QObject* parent = nullptr);
    ~CloneSession() override;

    CloneDirection Direction() const { return direction_; }

    // Opens PortName (see PortDevice) at 2400 baud 8N2, no flow control; the exchange is Idle.
    // On failure reports PortRefused with the fault, the device and, for a user without
    // permission, the group that may use it; then Halted, and Ended after CloseTime; returns
    // false.
    bool OpenPort(const QString& portName);
    // The DTR and RTS that every later OpenPort sets, when not both high as the port opens.
    void SetLines(const LineSetting& setting) { lines_ = setting; }
    // Begins one attempt of a read: handshake, identity, 127 blocks, 'E', then
    // StoreImageRequest once ReadCompleted has been reported.
    void Start();
    // Begins one attempt of a write, sending source: handshake, identity verdict, the stamp
    // (StoreStampRequest), 127 blocks, 'E'. With SetKeepRadioSerial on (or the source's own
    // KeepRadioSerial), the radio's serial block is read first and its serial sent.
    void Start(const WriteSource& source);
    // The write window's "Keep the radio's own serial number": applies to every later Start.
    void SetKeepRadioSerial(bool on) { keepRadioSerial_ = on; }
    // Stops everything at once and closes the port; no end marker is sent, nothing is stored.
    void Cancel();
    // Same as Cancel: the window's FormClose.
    void ClosePort();
    bool IsOpen() const;
    // Where the exchange stands, as RunChanged last said.
    CloneRun Run() const;

    // Set once a read has handed over its image, or a write has sent its last block.
    bool Success() const;
    // True from Start until the attempt has ended (success, error, refusal, cancel).
    bool Busy() const;
    // True while a timer of the exchange, a delay or a drain poll is running: the session will
    // act again by itself. False when only the host or the line can move it on.
    bool TimerPending() const;

    // The host's answer to ForceQuestion: Yes writes on, No ends the attempt (no 'E').
    void AnswerForce(bool yes);

    // The 2032 bytes (127 blocks) sent by the last write, after step conversion.
    QByteArray SentImage() const;
    // The blocks received by the last read (2032 bytes; blocks not yet read are zero).
    QByteArray ReceivedImage() const;
    // The last completed read's image names another identity than the radio reported: the
    // read may be damaged (ReadDamaged was reported after ReadCompleted).
    bool ReadDamaged() const;

    // Everything on the line since the session was made, port openings and closings included,
    // with times, states and outcomes, for a person to read (Text) and to save. Kept in memory
    // only.
    const CloneLog& Log() const { return log_; }

signals:
    // Progress bar position, 0..126.
    void Progress(int position);
    // What came of the attempt, or of opening the port: a completion, or a fault with where it
    // happened. At most one fault per attempt.
    void Reported(const kx5n::CloneOutcome& outcome);
    // The radio differs from the data that a write sends: may it be written all the same? Answer
    // with AnswerForce.
    void ForceQuestion(kx5n::CloneMismatch mismatch);
    // Where the exchange stands has changed: Running from Start, Idle where another attempt
    // may start, Halted where none may, Ended (CloseTime after success or a fatal error) once
    // the session has closed the port.
    void RunChanged(kx5n::CloneRun run);
    // The attempt has ended: true after a completed read or write. Not emitted for the line
    // error that leads to the read's automatic retry, nor for Cancel.
    void Finished(bool success);
    // A read has completed: image (2032 bytes) and the model code of the radio's identity are
    // to be stored in the configuration now, before the exchange goes on.
    void StoreImageRequest(const QByteArray& image, const QString& modelCode);
    // A write has taken its stamp (kStampSize bytes), which the configuration's image keeps too.
    void StoreStampRequest(const QByteArray& stamp);

private:
    void Pump();
    void Execute(const CloneAction& action);
    void StopAllTimers();
    void PollDrained();
    void Note(CloneLog::Kind what, const QByteArray& bytes, const QString& text = {});
    QString StateText() const;

    CloneDirection direction_;
    std::unique_ptr<ISerialTransport> transport_;
    std::unique_ptr<CloneEngine> engine_;
    QTimer* timers_[4] = {};
    QTimer* delay_ = nullptr;
    QTimer* drainPoll_ = nullptr;
    quint64 waitTicket_ = 0;
    qint64 drainDeadline_ = 0;
    QElapsedTimer clock_;
    CloneLog log_;
    bool keepRadioSerial_ = false;
    LineSetting lines_;
};

} // namespace kx5n
