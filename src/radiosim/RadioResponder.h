#pragma once
// The radio's side of the clone exchange, one received byte at a time, with the scripted faults
// of the simulated radio. It owns no port and no clock: the caller sends the answers and paces
// them.

#include <QByteArray>
#include <QtGlobal>

#include <array>

#include "TALL.h"

namespace kx5n {

using RadioMemory = std::array<quint8, kImageSize>;

// Faults are counted by block number (address / 16) and apply in every session unless they say
// otherwise; -1 is off.
struct RadioSimFaults {
    int StrayBeforeAck = 0;       // bytes of 0x00 sent before the 0x06 that answers "PROGRAM"
    bool UnknownIdentity = false; // the identity carries a model code that no model has
    int SilenceAt = -1;           // asked for this block, the radio answers nothing until
                                  // "PROGRAM"
    int BadAckAt = -1;            // this block's acknowledgement (read) or write answer is 0x15
    int ShortAt = -1;             // half of this block's read answer; no answer to its write
    int HangupAt = -1;            // the radio drops the line when this block is asked for
    int LoseWriteAt = -1;         // this block's write is acknowledged but not stored
    // Noise: the first answer to this block's read carries a flipped bit (kFlipMask of its
    // first data byte); the memory keeps the right byte, and later reads of the block are sound.
    int FlipOnceAt = -1;
    // The cable, not the radio: every byte the program sends comes straight back to it, ahead
    // of the radio's answer, as on a cable whose send and receive lines are joined. The radio
    // behind it still answers.
    bool Echo = false;
};

struct RadioReply {
    QByteArray Answer;          // bytes to send, in order
    bool HangUp = false;        // drop the line; nothing more is answered
    bool SessionClosed = false; // an 'E' ended a session
    int BlocksRead = 0;         // of the session that just closed
    int BlocksWritten = 0;
};

class RadioResponder {
public:
    RadioResponder(RadioMemory& memory, const RadioSimFaults& faults);

    RadioReply Feed(quint8 byte);

    static constexpr quint8 kAck = 0x06;
    static constexpr quint8 kNak = 0x15;
    static constexpr quint8 kStray = 0x00;
    static constexpr quint8 kFlipMask = 0x01;
    // A code no registered model carries, sent by the unknown-identity fault.
    static constexpr char kUnknownCode[] = "5N00";

private:
    enum class State { WaitProgram, Handshaken, Open, Collecting, Silent };

    void NoteHistory(quint8 byte);
    bool ProgramSeen() const;
    void StartSession(RadioReply& reply);
    void RunBlockCommand(RadioReply& reply);
    QByteArray Identity() const;

    RadioMemory& memory_;
    RadioSimFaults faults_;
    State state_ = State::WaitProgram;
    std::array<quint8, 7> history_{};
    int historyCount_ = 0;
    QByteArray command_;
    int pendingAckBlock_ = -1; // the block whose data answer awaits the program's 0x06
    int blocksRead_ = 0;
    int blocksWritten_ = 0;
    bool flipped_ = false; // FlipOnceAt has struck
};

} // namespace kx5n
