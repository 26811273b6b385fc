#include "RadioResponder.h"

#include "ImageCodec.h"

#include <algorithm>
#include <cstring>

namespace kx5n {

namespace {

constexpr char kProgram[] = "PROGRAM";
constexpr int kProgramSize = 7;
constexpr quint8 kIdentityRequest = 0x02;
constexpr quint8 kEnd = 'E';
constexpr quint8 kRead = 'R';
constexpr quint8 kWrite = 'W';
constexpr int kReadCommandSize = 4;
constexpr int kWriteCommandSize = 4 + kBlockSize;

} // namespace

RadioResponder::RadioResponder(RadioMemory& memory, const RadioSimFaults& faults)
    : memory_(memory), faults_(faults) {}

void RadioResponder::NoteHistory(quint8 byte) {
    std::copy(history_.begin() + 1, history_.end(), history_.begin());
    history_.back() = byte;
    historyCount_ = std::min(historyCount_ + 1, kProgramSize);
}

bool RadioResponder::ProgramSeen() const {
    return historyCount_ == kProgramSize &&
           std::memcmp(history_.data(), kProgram, kProgramSize) == 0;
}

QByteArray RadioResponder::Identity() const {
    QByteArray identity(reinterpret_cast<const char*>(memory_.data() + kIdentityBase), kBlockSize);
    if (faults_.UnknownIdentity) {
        identity.replace(1, 4, kUnknownCode);
    }
    return identity;
}

void RadioResponder::StartSession(RadioReply& reply) {
    // A program that gave up half-way starts again with "PROGRAM"; whatever the radio was doing
    // is dropped, as a real radio does.
    state_ = State::Handshaken;
    historyCount_ = 0;
    pendingAckBlock_ = -1;
    blocksRead_ = 0;
    blocksWritten_ = 0;
    reply.Answer.append(faults_.StrayBeforeAck, char(kStray));
    reply.Answer.append(char(kAck));
}

RadioReply RadioResponder::Feed(quint8 byte) {
    RadioReply reply;
    if (state_ == State::Collecting) {
        command_.append(char(byte));
        const bool isRead = quint8(command_.at(0)) == kRead;
        // Block data may hold any byte, even "PROGRAM" in a serial number: no resync inside a
        // write. The 'R' of a "PROGRAM" sent mid-session starts a read, so reads keep watching.
        if (isRead) {
            NoteHistory(byte);
            if (ProgramSeen()) {
                StartSession(reply);
                return reply;
            }
        }
        const int need = isRead ? kReadCommandSize : kWriteCommandSize;
        if (command_.size() == need) {
            state_ = State::Open;
            RunBlockCommand(reply);
        }
        return reply;
    }

    NoteHistory(byte);
    if (ProgramSeen()) {
        StartSession(reply);
        return reply;
    }
    if (byte == kEnd && state_ != State::WaitProgram) {
        reply.SessionClosed = true;
        reply.BlocksRead = blocksRead_;
        reply.BlocksWritten = blocksWritten_;
        state_ = State::WaitProgram;
        historyCount_ = 0;
        return reply;
    }

    switch (state_) {
    case State::WaitProgram:
    case State::Silent:
    case State::Collecting:
        break;
    case State::Handshaken:
        if (byte == kIdentityRequest) {
            reply.Answer = Identity();
            state_ = State::Open;
        }
        break;
    case State::Open:
        if (byte == kIdentityRequest) {
            reply.Answer = Identity();
        } else if (byte == kAck) {
            const bool bad = pendingAckBlock_ >= 0 && pendingAckBlock_ == faults_.BadAckAt;
            reply.Answer.append(char(bad ? kNak : kAck));
            pendingAckBlock_ = -1;
        } else if (byte == kRead || byte == kWrite) {
            if (byte == kWrite) {
                historyCount_ = 0;
            }
            command_ = QByteArray(1, char(byte));
            state_ = State::Collecting;
        }
        break;
    }
    return reply;
}

void RadioResponder::RunBlockCommand(RadioReply& reply) {
    const auto* c = reinterpret_cast<const quint8*>(command_.constData());
    const int address = c[1] << 8 | c[2];
    const int block = address / kBlockSize;
    // Commands for addresses the radio does not have, or of another length, go unanswered.
    if (address % kBlockSize != 0 || block >= kRadioBlocks || c[3] != kBlockSize) {
        return;
    }
    if (block == faults_.HangupAt) {
        reply.HangUp = true;
        return;
    }
    // The block asked for, not the blocks after it: a write that reads the serial block first
    // goes silent only where the fault says.
    if (block == faults_.SilenceAt) {
        state_ = State::Silent;
        return;
    }
    quint8* data = memory_.data() + address;

    if (c[0] == kRead) {
        // The four leading bytes repeat the address as a write command would carry it; the
        // program does not examine them.
        reply.Answer.append(char(kWrite));
        reply.Answer.append(reinterpret_cast<const char*>(c + 1), 3);
        reply.Answer.append(reinterpret_cast<const char*>(data), kBlockSize);
        if (block == faults_.FlipOnceAt && !flipped_) {
            flipped_ = true;
            reply.Answer[kReadCommandSize] = char(reply.Answer[kReadCommandSize] ^ kFlipMask);
        }
        if (block == faults_.ShortAt) {
            reply.Answer.truncate(reply.Answer.size() / 2);
        }
        pendingAckBlock_ = block;
        ++blocksRead_;
        return;
    }

    if (block == faults_.ShortAt) {
        return;
    }
    if (block == faults_.BadAckAt) {
        reply.Answer.append(char(kNak));
        return;
    }
    if (block != faults_.LoseWriteAt) {
        std::copy(c + 4, c + 4 + kBlockSize, data);
    }
    ++blocksWritten_;
    reply.Answer.append(char(kAck));
}

} // namespace kx5n
