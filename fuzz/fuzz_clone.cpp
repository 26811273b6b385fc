// The clone exchange's receive path on arbitrary input: bytes from the line in pieces of any
// size, timer expiries, line errors, answers to the force question and the ends of waits, in
// any order. The engine must never store past its receive buffer, never touch the
// configuration before a read has completed, and keep its counters in their ranges.
//
// Input: byte 0 picks the direction (bit 0: write) and the loaded model (bit 1: 5N46, else
// 5N56). Then operations, each one byte (op % 6) with its arguments:
//   0 n data...  n % 64 bytes from the radio
//   1 t          expiry of timer t % 4
//   2            line error
//   3 y          the force answer, y odd = Yes
//   4            the pending wait (delay, drain, message) ends
//   5 n          the radio's 0x06 repeated n % 8 + 1 times, one per notification
#include "CloneEngine.h"
#include "Globals.h"
#include "ImageCodec.h"
#include "MacType.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace kx5n;

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const TALL& Baseline() {
    static const TALL baseline = [] {
        RegisterBands();
        RegisterModels();
        StartNewConfiguration();
        return gAll;
    }();
    return baseline;
}

class Driver {
public:
    explicit Driver(CloneDirection direction) : engine(direction) {}

    // Carries out what the engine asked for; blocking waits stay pending until an operation
    // ends them, messages end at once.
    void Pump() {
        while (std::optional<CloneAction> a = engine.TakeAction()) {
            switch (a->kind) {
            case CloneAction::Kind::Delay:
            case CloneAction::Kind::WaitDrained:
                pending = a->ticket;
                break;
            case CloneAction::Kind::Message:
                engine.Resume(a->ticket);
                break;
            case CloneAction::Kind::Progress:
                Check(a->value >= 0 && a->value <= 126);
                break;
            case CloneAction::Kind::Write:
                Check(!a->bytes.isEmpty() && a->bytes.size() <= 20);
                break;
            default:
                break;
            }
            Invariants();
        }
    }

    void Invariants() const {
        Check(engine.ReceivedCount() >= 0 && engine.ReceivedCount() <= CloneEngine::kBufferLimit);
        Check(engine.BlockIndex() >= -1 && engine.BlockIndex() <= kRadioBlocks);
    }

    CloneEngine engine;
    quint64 pending = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gAll = Baseline();
    if (size == 0) {
        return 0;
    }
    const bool write = (data[0] & 1) != 0;
    SelectModelBand(QString::fromLatin1((data[0] & 2) != 0 ? "5N46" : "5N56"),
                    QStringLiteral("134 - 174MHz"), 0xF2, true);
    gAll.Modified = false;
    const TALL before = gAll;

    Driver d(write ? CloneDirection::Write : CloneDirection::Read);
    d.engine.Prepare();
    d.engine.Start();
    d.Pump();

    std::size_t i = 1;
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        switch (next() % 6) {
        case 0: {
            const int n = next() % 64;
            QByteArray bytes;
            for (int k = 0; k < n && i < size; ++k) {
                bytes.append(char(next()));
            }
            d.engine.BytesReceived(bytes);
            break;
        }
        case 1:
            d.engine.TimerExpired(CloneTimer(next() % kCloneTimerCount));
            break;
        case 2:
            d.engine.LineError();
            break;
        case 3:
            d.engine.AnswerForce((next() & 1) != 0);
            break;
        case 4:
            d.engine.Resume(d.pending);
            break;
        case 5: {
            const int n = next() % 8 + 1;
            for (int k = 0; k < n; ++k) {
                d.engine.BytesReceived(QByteArray(1, '\x06'));
                d.Pump();
            }
            break;
        }
        }
        d.Pump();
    }

    if (!write && !d.engine.Success()) {
        // An unfinished read leaves the configuration exactly as it was.
        Check(gAll.Image == before.Image && gAll.ModelCode == before.ModelCode &&
              gAll.BandCode == before.BandCode && !gAll.Modified);
    }
    if (write) {
        // A write changes the image only in the identity block and the stamp.
        for (int k = 0; k < kImageSize; ++k) {
            const bool identity = k >= kIdentityBase && k < kIdentityBase + kBlockSize;
            const bool stamp = k >= kStampBase && k < kStampBase + 7;
            Check(identity || stamp || gAll.Image[std::size_t(k)] == before.Image[std::size_t(k)]);
        }
        Check(gAll.Modified == before.Modified);
    }
    if (d.engine.Success() && !write) {
        Check(gAll.Model != nullptr && gAll.Model == gMacList.FindByCode(gAll.ModelCode));
    }
    return 0;
}
