#pragma once
// What a clone exchange tells its host: where it stands, what came of an attempt and where a
// fault met it, and what it asks. Facts of the exchange only: the host words them
// (LinkMessages.h) and decides what its own controls do with them.

#include "PortOpenError.h"
#include "TALL.h"

#include <QByteArray>
#include <QString>

namespace kx5n {

// The step of the exchange that an answer was awaited in when a fault came.
enum class ClonePhase {
    None,       // no step is known: the port went before the exchange could begin
    Handshake,  // "PROGRAM" and the radio's 0x06
    Identity,   // the identity request, the identity, and the 0x06 that takes it
    Block,      // a block of the transfer
    SerialRead, // a write's read of the radio's own serial number, before its first block
};

struct CloneStep {
    ClonePhase Phase = ClonePhase::None;
    int Block = -1; // Block and SerialRead: 0..kRadioBlocks - 1

    int Address() const { return Block * kBlockSize; }
};

// Where the exchange stands for its host, which its controls follow.
enum class CloneRun {
    Idle,    // waiting for a start, which would begin an attempt
    Running, // an attempt is under way
    Halted,  // no attempt is under way and the exchange offers no other: the host ends it
    Ended,   // over: the port is let go
};

// How the radio differs from the data a write sends, which the user may write over.
enum class CloneMismatch {
    Model, // another model that takes as many channels
    Band,  // the same model in another band
};

struct CloneOutcome {
    enum class Kind {
        ReadCompleted,  // every block is in and the end marker sent
        ReadDamaged,    // ... but the image names another identity than the radio reported
        WriteCompleted, // every block is acknowledged and the end marker sent
        NoAnswer,       // nothing came before the step's timer ran out
        ShortAnswer,    // Seen of the Expected bytes came
        WrongAnswer,    // Answer came where the step takes something else
        LineFault,      // the port reported a fault on the line (framing, parity, overrun)
        LineLost,       // the port went away after it had opened
        WrongModel,     // the radio is of a model the data cannot go to, or of none known
        PortRefused,    // the port did not open: Port says why
        PortClosed,     // the start found no open port to write to
    };
    Kind What = Kind::NoAnswer;
    CloneStep Where;    // of a fault on the line
    int Seen = 0;       // ShortAnswer
    int Expected = 0;   // ShortAnswer
    QByteArray Answer;  // WrongAnswer: every byte that came
    PortOpenError Port; // PortRefused
    QString Device;     // PortRefused: the device the port name gave, when it gave one
    QString Group;      // PortRefused for want of permission: the group that may use the device

    // A fault of the line or of the radio's answers, as opposed to the port or the data.
    bool OnTheLine() const {
        return What == Kind::NoAnswer || What == Kind::ShortAnswer || What == Kind::WrongAnswer ||
               What == Kind::LineFault || What == Kind::LineLost;
    }
};

} // namespace kx5n
