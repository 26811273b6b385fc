// The clone exchange's receive path on arbitrary input: bytes from the line in pieces of any
// size, timer expiries, line errors, answers to the force question and the ends of waits, in
// any order. The engine must never store past its receive buffer, never touch the
// configuration at all (it hands a completed read's image and a write's stamp back instead, once
// each and only then), and keep its counters in their ranges.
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
#include "ImageCodec.h"
#include "MacType.h"
#include "ProgramStart.h"
#include "TALL.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace kx5n;

namespace {

// New configurations are dated alike on every run, so that a finding replays.
const QDateTime kFuzzTime(QDate(2026, 1, 2), QTime(3, 4, 5));

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const TALL& Baseline() {
    static const TALL baseline = [] {
        TALL all;
        StartNewConfiguration(all, kFuzzTime);
        return all;
    }();
    return baseline;
}

// The registered models and the clock, as the program gives them to the engine.
CloneEngineConfig Config() {
    CloneEngineConfig config;
    config.FindModel = [](const QString& code) { return KnownModels().FindByCode(code); };
    config.Clock = [] { return kFuzzTime; };
    return config;
}

class Driver {
public:
    explicit Driver(CloneDirection direction) : engine(direction, Config()) {}

    // Carries out what the engine asked for; blocking waits stay pending until an operation
    // ends them, messages end at once.
    void Pump() {
        while (std::optional<CloneAction> a = engine.TakeAction()) {
            switch (a->kind) {
            case CloneAction::Kind::Delay:
            case CloneAction::Kind::WaitDrained:
                pending = a->ticket;
                break;
            case CloneAction::Kind::Report:
                engine.Resume(a->ticket);
                break;
            case CloneAction::Kind::Progress:
                Check(a->value >= 0 && a->value <= 126);
                break;
            case CloneAction::Kind::Write:
                Check(!a->bytes.isEmpty() && a->bytes.size() <= 20);
                break;
            case CloneAction::Kind::StoreImage:
                Check(engine.Direction() == CloneDirection::Read);
                Check(a->bytes.size() == kRadioSize &&
                      KnownModels().FindByCode(a->modelCode) != nullptr);
                ++images;
                break;
            case CloneAction::Kind::StoreStamp:
                Check(engine.Direction() == CloneDirection::Write);
                Check(a->bytes.size() == kStampSize);
                ++stamps;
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
    int images = 0;
    int stamps = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TALL config = Baseline();
    if (size == 0) {
        return 0;
    }
    const bool write = (data[0] & 1) != 0;
    SelectModelBand(config, QString::fromLatin1((data[0] & 2) != 0 ? "5N46" : "5N56"),
                    QStringLiteral("134 - 174MHz"), 0xF2, true);
    config.Modified = false;
    // What a host gives a write: the loaded data with its identity block brought up to date.
    WriteIdentity(config);
    WriteSource source;
    source.Image = config.Image;
    source.ModelCode = config.ModelCode;
    source.ChannelCount = config.ChannelCount;
    source.BandCode = config.BandCode;
    const TALL before = config;

    Driver d(write ? CloneDirection::Write : CloneDirection::Read);
    d.engine.Prepare();
    if (write) {
        d.engine.Start(source);
    } else {
        d.engine.Start();
    }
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

    // The configuration is the host's: whatever happened, it is exactly as it was.
    Check(config.Image == before.Image && config.ModelCode == before.ModelCode &&
          config.BandCode == before.BandCode && config.Model == before.Model &&
          config.Modified == before.Modified);
    // A read hands its image back once, when it has completed and only then; a write its stamp
    // once, when it went ahead, which a completed write did.
    if (write) {
        Check(d.stamps <= 1 && (!d.engine.Success() || d.stamps == 1));
    } else {
        Check(d.images == (d.engine.Success() ? 1 : 0));
    }
    return 0;
}
