#pragma once
// A virtual clock and a scripted radio around one CloneEngine: the engine's actions are
// carried out at once, timers and waits fire on simulated milliseconds, and the radio answers
// each command after its latency, with the faults a test asks for. A write is given the image
// the test puts in source; what the engine hands back for the configuration (a read's image,
// a write's stamp) is collected, never stored anywhere. Outcomes are kept as the engine
// reported them, named (Describe) and worded as an English host shows them.

#include "Clock.h"
#include "CloneEngine.h"
#include "ImageCodec.h"
#include "LinkMessages.h"
#include "MacType.h"
#include "TALL.h"
#include "TLanguage.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace kx5n::testing {

inline constexpr char kStray = 0x55;

// The radio's side of the exchange. Block numbers in the faults are 0..126; -1 means never.
struct ScriptedRadio {
    std::array<quint8, 2048> memory{};
    QByteArray identity;
    int latency = 3;           // ms from a command to its answer
    bool deaf = false;         // never answers "PROGRAM"
    int strayBeforeAck = 0;    // bytes sent ahead of the handshake's 0x06
    bool strayApart = false;   // ... in a notification of their own
    int identityLength = 16;   // fewer bytes: a short identity
    int silentAt = -1;         // no answer to this block's command
    int wrongAckAt = -1;       // 0x15 in place of 0x06 (read: after the block's data)
    int shortAt = -1;          // read: only 19 bytes of this block's answer
    int strayAfterAckAt = -1;  // read: a stray byte ahead of the 0x06 that follows this block
    int chunk = 0;             // answers cut into notifications of this many bytes
    bool trailingJunk = false; // read: two extra bytes after every data answer
    std::set<int> lineErrorAt; // a line fault in place of this block's answer (once each)
    int hangUpAt = -1;         // the line drops for good in place of this block's answer
    bool lineErrorAtIdentity = false;         // once, in place of the identity
    std::optional<QByteArray> laterHandshake; // the answer to every "PROGRAM" after the first
    QByteArray afterIdentity;                 // sent 20 ms after the identity

    // What it saw.
    QByteArray heard;
    int handshakes = 0;
    int ends = 0;
    int blocksWritten = 0;

    // Filled by the rig.
    std::function<void(QByteArray, int)> send;
    std::function<void(int)> lineError;
    std::function<void(int)> hangUp;

    QByteArray pendingIn;
    int lastDataBlock = -1;
    bool afterData = false;

    ScriptedRadio() {
        for (int i = 0; i < 2048; ++i) {
            memory[std::size_t(i)] = quint8((i * 7 + i / 16) & 0xFF);
        }
        SetIdentity("5N56", 0xF2);
    }

    void SetIdentity(const char* code, quint8 band) {
        identity = QByteArray(16, '\0');
        identity[0] = 'P';
        for (int i = 0; i < 4; ++i) {
            identity[1 + i] = code[i];
        }
        identity[5] = char(band);
        // The identity block in memory agrees, as a real radio's does.
        for (int i = 0; i < 16; ++i) {
            memory[std::size_t(kIdentityBase + i)] = quint8(identity[i]);
        }
    }

    void Answer(QByteArray bytes, int extraDelay = 0) {
        if (chunk <= 0) {
            send(bytes, latency + extraDelay);
            return;
        }
        for (qsizetype i = 0; i < bytes.size(); i += chunk) {
            send(bytes.mid(i, chunk), latency + extraDelay + int(i / chunk));
        }
    }

    void Hear(const QByteArray& bytes) {
        heard += bytes;
        pendingIn += bytes;
        for (;;) {
            if (pendingIn.isEmpty()) {
                return;
            }
            const char c = pendingIn.at(0);
            if (c == 'P') {
                if (pendingIn.size() < 7) {
                    return;
                }
                pendingIn.remove(0, 7);
                OnProgram();
            } else if (c == 0x02) {
                pendingIn.remove(0, 1);
                if (std::exchange(lineErrorAtIdentity, false)) {
                    lineError(latency);
                    continue;
                }
                Answer(identity.left(identityLength));
                if (!afterIdentity.isEmpty()) {
                    Answer(afterIdentity, 20);
                }
            } else if (c == 0x06) {
                pendingIn.remove(0, 1);
                OnAck();
            } else if (c == 'R') {
                if (pendingIn.size() < 4) {
                    return;
                }
                const int address = quint8(pendingIn[1]) << 8 | quint8(pendingIn[2]);
                pendingIn.remove(0, 4);
                OnRead(address / 16);
            } else if (c == 'W') {
                if (pendingIn.size() < 20) {
                    return;
                }
                const int address = quint8(pendingIn[1]) << 8 | quint8(pendingIn[2]);
                OnWrite(address / 16, pendingIn.mid(4, 16));
                pendingIn.remove(0, 20);
            } else {
                if (c == 'E') {
                    ++ends;
                }
                pendingIn.remove(0, 1);
            }
        }
    }

    void OnProgram() {
        ++handshakes;
        lastDataBlock = -1;
        afterData = false;
        if (deaf) {
            return;
        }
        if (laterHandshake && handshakes > 1) {
            Answer(*laterHandshake);
            return;
        }
        QByteArray strays(strayBeforeAck, kStray);
        if (strayApart && strayBeforeAck > 0) {
            Answer(strays);
            Answer(QByteArray(1, 0x06), 5);
        } else {
            Answer(strays + QByteArray(1, 0x06));
        }
    }

    void OnAck() {
        if (afterData) {
            afterData = false;
            const int n = lastDataBlock;
            if (n == wrongAckAt) {
                Answer(QByteArray(1, 0x15));
            } else if (n == strayAfterAckAt) {
                Answer(QByteArray(1, kStray) + QByteArray(1, 0x06));
            } else {
                Answer(QByteArray(1, 0x06));
            }
            return;
        }
        Answer(QByteArray(1, 0x06));
    }

    bool Fault(int n) {
        // A dying line may report a fault first, then the loss.
        const bool lineFault = lineErrorAt.erase(n) > 0;
        if (lineFault) {
            lineError(latency);
        }
        if (n == hangUpAt) {
            hangUp(latency);
            return true;
        }
        return lineFault || n == silentAt;
    }

    void OnRead(int n) {
        if (Fault(n)) {
            return;
        }
        QByteArray answer;
        answer.append('W').append(char(n * 16 >> 8)).append(char(n * 16 & 0xFF)).append(0x10);
        answer.append(reinterpret_cast<const char*>(memory.data()) + n * 16, 16);
        if (n == shortAt) {
            answer.chop(1);
        }
        if (trailingJunk) {
            answer.append(2, kStray);
        }
        lastDataBlock = n;
        afterData = true;
        Answer(answer);
    }

    void OnWrite(int n, const QByteArray& data) {
        if (Fault(n)) {
            return;
        }
        std::copy(data.begin(), data.end(), memory.begin() + n * 16);
        ++blocksWritten;
        Answer(QByteArray(1, n == wrongAckAt ? 0x15 : 0x06));
    }
};

// What a host gives a write for the loaded data code / band: an image with a pattern that no
// radio here holds, carrying the identity block that WriteIdentity would give it, and the
// model's registered channel count.
inline WriteSource Loaded(const char* code, quint8 band) {
    WriteSource source;
    for (int i = 0; i < kImageSize; ++i) {
        source.Image[std::size_t(i)] = quint8((i * 11 + i / 16 + 5) & 0xFF);
    }
    source.Image[kIdentityBase] = 'P';
    for (int i = 0; i < 4; ++i) {
        source.Image[std::size_t(kIdentityBase + 1 + i)] = quint8(code[i]);
    }
    source.Image[kIdentityBase + 5] = band;
    source.ModelCode = QString::fromLatin1(code);
    const TMacType* model = KnownModels().FindByCode(source.ModelCode);
    source.ChannelCount = model != nullptr ? model->ChannelCount : 0;
    source.BandCode = band;
    return source;
}

// The time the rig's clock shows: what a write stamps into the radio.
inline const QDateTime kRigTime(QDate(2026, 3, 4), QTime(5, 6, 7));

// The engine's configuration as the program gives it: the known models (or the test's own) and
// a clock.
inline CloneEngineConfig RigConfig(const TMacList& models, ClockFunction clock) {
    CloneEngineConfig config;
    config.FindModel = [&models](const QString& code) { return models.FindByCode(code); };
    config.Clock = std::move(clock);
    return config;
}

// An outcome in a few words: its kind and, for a fault on the line, the step it met ("no answer
// at block 40", "wrong answer at the handshake", "wrong model").
inline QString Describe(const CloneOutcome& outcome) {
    using K = CloneOutcome::Kind;
    static const std::map<K, const char*> names = {
        {K::ReadCompleted, "read completed"},   {K::ReadDamaged, "read damaged"},
        {K::WriteCompleted, "write completed"}, {K::NoAnswer, "no answer"},
        {K::ShortAnswer, "short answer"},       {K::WrongAnswer, "wrong answer"},
        {K::LineFault, "line fault"},           {K::LineLost, "line lost"},
        {K::WrongModel, "wrong model"},         {K::PortRefused, "port refused"},
        {K::PortClosed, "port closed"},
    };
    QString text = QString::fromLatin1(names.at(outcome.What));
    if (!outcome.OnTheLine()) {
        return text;
    }
    const CloneStep& step = outcome.Where;
    switch (step.Phase) {
    case ClonePhase::None:
        break;
    case ClonePhase::Handshake:
        text += QStringLiteral(" at the handshake");
        break;
    case ClonePhase::Identity:
        text += QStringLiteral(" at the identity");
        break;
    case ClonePhase::Block:
        text += QStringLiteral(" at block %1").arg(step.Block);
        break;
    case ClonePhase::SerialRead:
        text += QStringLiteral(" at the serial read of block %1").arg(step.Block);
        break;
    }
    return text;
}

inline QString Describe(CloneMismatch mismatch) {
    return mismatch == CloneMismatch::Model ? QStringLiteral("other model")
                                            : QStringLiteral("other band");
}

class CloneRig {
public:
    explicit CloneRig(CloneDirection direction, const TMacList& models = KnownModels())
        : engine(direction, RigConfig(models, [this] { return clock(); })) {
        radio.send = [this](QByteArray bytes, int delay) {
            Schedule(now + delay, Event::Bytes, std::move(bytes));
        };
        radio.lineError = [this](int delay) { Schedule(now + delay, Event::LineError, {}); };
        radio.hangUp = [this](int delay) { LoseLink(now + delay); };
    }

    CloneEngine engine;
    ScriptedRadio radio;
    qint64 now = 0;
    // What the engine asks the time of: kRigTime unless a test makes it move.
    ClockFunction clock = [] { return kRigTime; };
    // What a write sends: by default data of the scripted radio's own model and band, so that
    // it goes ahead without a question.
    WriteSource source = Loaded("5N56", 0xF2);

    // What the host saw.
    std::vector<CloneOutcome> outcomes;
    QStringList reports; // the outcomes, described, in order
    QStringList details; // the outcomes' details, as an English host shows them
    QStringList questions;
    std::vector<int> progress;
    std::vector<bool> finished;
    std::vector<QByteArray> writes;
    // Handed back for the configuration: a read's image and model code, a write's stamp.
    struct Stored {
        QByteArray image;
        QString modelCode;
    };
    std::vector<Stored> stored;
    std::vector<QByteArray> stamps;
    int closes = 0; // the exchange has Ended
    int clears = 0;
    std::vector<CloneRun> runs;      // every change of where the exchange stands
    std::optional<bool> forceAnswer; // answered 10 ms after the question; none: left open
    bool portClosed = false;         // every write fails
    bool slowDrain = false;          // the output never drains: each wait runs to its limit
    // "<ms> <event>" in the order things happened: writes, buffer clears, timer starts, stops
    // and expiries, line errors, lost links, reports, questions, what is handed back for the
    // configuration and the end.
    QStringList timeline;

    // Whether the exchange has offered another attempt: it says Idle only after a start.
    bool Offered() const {
        return std::find(runs.begin(), runs.end(), CloneRun::Idle) != runs.end();
    }

    // Ok (a write sends source), and run until nothing is left to happen (or the limit passes).
    void RunAttempt(qint64 limitMs = 120000) {
        if (engine.Direction() == CloneDirection::Write) {
            engine.Start(source);
        } else {
            engine.Start();
        }
        Run(limitMs);
    }

    void Run(qint64 limitMs = 120000) {
        const qint64 end = now + limitMs;
        Pump();
        while (auto next = NextEvent()) {
            if (next->at > end) {
                break;
            }
            now = next->at;
            Fire(*next);
            Pump();
        }
    }

    bool Sent(char c) const { return radio.heard.contains(c); }

    // The port goes away at that moment: the engine is told, and every write fails from then on.
    void LoseLink(qint64 at) { Schedule(at, Event::LinkLost, {}); }

private:
    struct Event {
        enum Kind { Bytes, LineError, LinkLost, Resume, Timer, Answer } kind;
        qint64 at = 0;
        quint64 seq = 0;
        QByteArray bytes;
        quint64 ticket = 0;
        CloneTimer timer = CloneTimer::HeadTime;
    };

    void Schedule(qint64 at, Event::Kind kind, QByteArray bytes, quint64 ticket = 0) {
        Event e{kind, at, ++seq_, std::move(bytes), ticket};
        events_.emplace(std::pair(at, e.seq), std::move(e));
    }

    std::optional<Event> NextEvent() {
        std::optional<Event> best;
        if (!events_.empty()) {
            best = events_.begin()->second;
        }
        for (int t = 0; t < kCloneTimerCount; ++t) {
            if (timerDue_[std::size_t(t)] >= 0 && (!best || timerDue_[std::size_t(t)] < best->at)) {
                best = Event{Event::Timer, timerDue_[std::size_t(t)], 0, {}, 0, CloneTimer(t)};
            }
        }
        if (best && best->kind != Event::Timer) {
            events_.erase(events_.begin());
        }
        return best;
    }

    static QString TimerName(CloneTimer t) {
        static const char* const names[] = {"HeadTime", "TryTime", "ReTime", "CloseTime"};
        return QString::fromLatin1(names[int(t)]);
    }

    // Text as it stands when printable, else up to four bytes in hex and the count of the rest.
    static QString Bytes(const QByteArray& bytes) {
        const bool printable =
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
        if (printable) {
            return QString::fromLatin1(bytes);
        }
        QString text = QString::fromLatin1(bytes.left(4).toHex(' '));
        if (bytes.size() > 4) {
            text += QStringLiteral(" +%1").arg(bytes.size() - 4);
        }
        return text;
    }

    void Log(const QString& what) { timeline.append(QStringLiteral("%1 %2").arg(now).arg(what)); }

    void Fire(const Event& e) {
        switch (e.kind) {
        case Event::Bytes:
            engine.BytesReceived(e.bytes);
            break;
        case Event::LineError:
            Log(QStringLiteral("line error"));
            engine.LineError();
            break;
        case Event::LinkLost:
            Log(QStringLiteral("link lost"));
            portClosed = true;
            engine.LinkLost();
            break;
        case Event::Resume:
            engine.Resume(e.ticket);
            break;
        case Event::Timer:
            timerDue_[std::size_t(e.timer)] = -1;
            Log(QStringLiteral("expire ") + TimerName(e.timer));
            engine.TimerExpired(e.timer);
            break;
        case Event::Answer:
            engine.AnswerForce(*forceAnswer);
            break;
        }
    }

    void Pump() {
        while (auto a = engine.TakeAction()) {
            using K = CloneAction::Kind;
            switch (a->kind) {
            case K::Write:
                if (portClosed) {
                    engine.WriteFailed();
                    break;
                }
                writes.push_back(a->bytes);
                Log(QStringLiteral("write ") + Bytes(a->bytes));
                radio.Hear(a->bytes);
                break;
            case K::ClearBuffers:
                ++clears;
                Log(QStringLiteral("clear"));
                DropIncoming();
                break;
            case K::StartTimer:
                timerDue_[std::size_t(a->timer)] = now + TimerInterval(a->timer);
                Log(QStringLiteral("start ") + TimerName(a->timer));
                break;
            case K::StopTimer:
                if (timerDue_[std::size_t(a->timer)] >= 0) {
                    Log(QStringLiteral("stop ") + TimerName(a->timer));
                }
                timerDue_[std::size_t(a->timer)] = -1;
                break;
            case K::Delay:
                Schedule(now + a->value, Event::Resume, {}, a->ticket);
                break;
            case K::WaitDrained:
                // The pipe has no line time: drained at once, unless the test holds it back.
                Schedule(slowDrain ? now + a->value : now, Event::Resume, {}, a->ticket);
                break;
            case K::Progress:
                progress.push_back(a->value);
                break;
            case K::Report:
                outcomes.push_back(a->outcome);
                reports.append(Describe(a->outcome));
                details.append(LinkOutcomeNotice(TLanguage(), a->outcome).Details);
                Log(QStringLiteral("report ") + Describe(a->outcome));
                engine.Resume(a->ticket);
                break;
            case K::Question:
                questions.append(Describe(a->mismatch));
                Log(QStringLiteral("question ") + Describe(a->mismatch));
                if (forceAnswer) {
                    Schedule(now + 10, Event::Answer, {});
                }
                break;
            case K::Run:
                runs.push_back(a->run);
                if (a->run == CloneRun::Ended) {
                    ++closes;
                    Log(QStringLiteral("ended"));
                }
                break;
            case K::Finished:
                finished.push_back(a->value != 0);
                break;
            case K::StoreImage:
                stored.push_back({a->bytes, a->modelCode});
                Log(QStringLiteral("store image"));
                break;
            case K::StoreStamp:
                stamps.push_back(a->bytes);
                Log(QStringLiteral("store stamp"));
                break;
            }
        }
    }

    // Emptying the input buffer loses what had arrived, not what is still on its way.
    void DropIncoming() {
        for (auto it = events_.begin(); it != events_.end();) {
            it = it->second.kind == Event::Bytes && it->first.first <= now ? events_.erase(it)
                                                                           : std::next(it);
        }
    }

    std::map<std::pair<qint64, quint64>, Event> events_;
    std::array<qint64, kCloneTimerCount> timerDue_{-1, -1, -1, -1};
    quint64 seq_ = 0;
};

// What the radio holds, as the bytes a read should store.
inline QByteArray RadioPart(const ScriptedRadio& radio) {
    return QByteArray(reinterpret_cast<const char*>(radio.memory.data()), kRadioSize);
}

// Data-driven tests vary the scripted radio or the whole rig by a function of their row.
using RadioSetup = std::function<void(ScriptedRadio&)>;
using RigSetup = std::function<void(CloneRig&)>;

} // namespace kx5n::testing

Q_DECLARE_METATYPE(kx5n::testing::RadioSetup)
Q_DECLARE_METATYPE(kx5n::testing::RigSetup)
Q_DECLARE_METATYPE(kx5n::CloneDirection)
