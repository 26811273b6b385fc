#include "FleetWrite.h"

#include "BlockCompare.h"
#include "CliCommon.h"
#include "CloneConfig.h"
#include "CloneEngine.h"
#include "CloneSession.h"
#include "LinkHost.h"
#include "LinkMessages.h"
#include "PortDoctor.h"
#include "PortProbe.h"
#include "SerialNumbers.h"
#include "TALL.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kx5n::cli {

namespace {

// The progress lines: a port column no wider than this keeps a line within 80 columns.
constexpr qsizetype kPortColumnMax = 32;
constexpr int kBarWidth = 20;

enum class Phase { Waiting, Writing, Verifying, Done };

// One port of the fleet: its write and, when asked, its read-back, each a CloneSession moved on
// by the session's own signals. Everything it has to say is kept for the report at the end, so
// that the ports' messages never interleave.
class PortJob : public QObject {
public:
    PortJob(QString port, WriteSource source, const FleetOptions& options, const Target& target,
            std::function<void()> changed)
        : port_(std::move(port)), source_(std::move(source)), options_(options), target_(target),
          changed_(std::move(changed)) {
        outcome_.Port = port_;
        settle_.setSingleShot(true);
        connect(&settle_, &QTimer::timeout, this, &PortJob::ExchangeEnded);
    }

    // The port opens a moment after the command starts, as for one radio.
    void Begin() {
        QTimer::singleShot(kOpenPauseMs, this, [this] { StartExchange(CloneDirection::Write); });
    }

    Phase CurrentPhase() const { return phase_; }
    int Position() const { return position_; }
    const FleetOutcome& Outcome() const { return outcome_; }

private:
    void StartExchange(CloneDirection direction) {
        phase_ = direction == CloneDirection::Write ? Phase::Writing : Phase::Verifying;
        position_ = 0;
        ended_ = false;
        succeeded_ = false;
        failure_.clear();
        session_ = std::make_unique<CloneSession>(direction, target_.Clock);
        CloneSession* session = session_.get();
        connect(session, &CloneSession::Progress, this, [this](int position) {
            position_ = position;
            changed_();
        });
        connect(session, &CloneSession::StoreStampRequest, this,
                [this](const QByteArray& stamp) { StoreWriteStamp(target_.Config, stamp); });
        connect(session, &CloneSession::Reported, this, &PortJob::OnOutcome);
        connect(session, &CloneSession::ForceQuestion, this, &PortJob::AnswerQuestion);
        connect(session, &CloneSession::Finished, this, [this](bool ok) {
            ended_ = true;
            succeeded_ = ok;
            if (ok) {
                // The end marker has left the port; the session is let go outside its signal.
                QTimer::singleShot(0, this, &PortJob::ExchangeEnded);
            } else {
                settle_.start(kSettleMs);
            }
        });
        connect(session, &CloneSession::RunChanged, this, [this](CloneRun run) {
            if (run == CloneRun::Ended && ended_) {
                settle_.stop();
                QTimer::singleShot(0, this, &PortJob::ExchangeEnded);
            }
        });
        changed_();

        session->SetLines(KeptLines(options_.Settings, port_));
        if (!session->OpenPort(port_)) {
            ended_ = true;
            QTimer::singleShot(0, this, &PortJob::ExchangeEnded);
            return;
        }
        if (direction == CloneDirection::Write) {
            session->Start(source_);
        } else {
            session->Start();
        }
    }

    // No one is asked: with several radios at once a question could not say which one it
    // means. The command line has answered it for every radio.
    void AnswerQuestion(CloneMismatch mismatch) {
        const LinkQuestion question = LinkForceQuestion(target_.Messages, mismatch);
        if (options_.Force) {
            forced_ = question.Mismatch;
        } else {
            failure_ = question.Question + QStringLiteral(" No (use --force to write anyway)");
        }
        // The session expects its answer later, from the host's own turn of the loop.
        CloneSession* session = session_.get();
        QTimer::singleShot(0, session,
                           [session, yes = options_.Force] { session->AnswerForce(yes); });
    }

    void OnOutcome(const CloneOutcome& outcome) {
        if (outcome.What == CloneOutcome::Kind::WriteCompleted ||
            outcome.What == CloneOutcome::Kind::ReadCompleted) {
            return;
        }
        const LinkNotice notice = LinkOutcomeNotice(target_.Messages, outcome);
        // A damaged read-back shows in the block comparison; the warning is one more clue.
        if (outcome.What == CloneOutcome::Kind::ReadDamaged) {
            outcome_.Details << notice.Text;
            return;
        }
        if (failure_.isEmpty()) {
            failure_ = notice.Text;
            // What went wrong on the line tells a radio that hung up from one that answered
            // wrongly: the result line says it, as one radio's write does.
            if (outcome.OnTheLine() && !notice.Details.isEmpty()) {
                failure_ += QLatin1Char(' ') + notice.Details;
            }
        }
        if (!notice.Details.isEmpty()) {
            outcome_.Details << notice.Details;
        }
    }

    void ExchangeEnded() {
        if (!ended_ || !session_) {
            return;
        }
        ended_ = false;
        settle_.stop();
        if (failure_.isEmpty()) {
            failure_ = target_.Messages.ComError;
        }
        if (phase_ == Phase::Writing) {
            sent_ = session_->SentImage();
            // Closes the port: the read-back opens it afresh.
            session_.reset();
            if (!succeeded_) {
                Conclude(ExitLink, failure_);
                return;
            }
            written_ = QStringLiteral("%1 Serial number: %2.")
                           .arg(target_.Messages.WriteOk,
                                SerialShown(sent_.mid(kSerialBase, kSerialSize)));
            if (!forced_.isEmpty()) {
                written_ += QStringLiteral(" Forced over: %1").arg(forced_);
            }
            if (!options_.Verify) {
                Conclude(ExitOk, written_);
                return;
            }
            phase_ = Phase::Verifying;
            position_ = 0;
            changed_();
            QTimer::singleShot(kOpenPauseMs, this, [this] { StartExchange(CloneDirection::Read); });
            return;
        }
        const QByteArray received = session_->ReceivedImage();
        session_.reset();
        if (!succeeded_) {
            Conclude(ExitLink, QStringLiteral("%1 Read-back failed: %2").arg(written_, failure_));
            return;
        }
        const QList<int> differing = DifferingBlocks(sent_, received);
        for (const int block : differing) {
            outcome_.Details << BlockDifferenceLine(block, sent_, received, QStringLiteral("wrote"),
                                                    QStringLiteral("radio holds"));
        }
        if (!differing.isEmpty()) {
            Conclude(ExitVerify, QStringLiteral("%1 Verify failed: %2 of %3 blocks differ.")
                                     .arg(written_, QString::number(differing.size()),
                                          QString::number(kRadioBlocks)));
            return;
        }
        Conclude(ExitOk, QStringLiteral("%1 Verified: the radio holds all %2 blocks as written.")
                             .arg(written_, QString::number(kRadioBlocks)));
    }

    void Conclude(int code, const QString& text) {
        phase_ = Phase::Done;
        outcome_.Code = code;
        outcome_.Text = text;
        changed_();
    }

    QString port_;
    WriteSource source_;
    FleetOptions options_;
    Target target_;
    std::function<void()> changed_;
    std::unique_ptr<CloneSession> session_;
    QTimer settle_;
    Phase phase_ = Phase::Waiting;
    int position_ = 0;
    bool ended_ = false; // the current exchange is over and waits to be let go
    bool succeeded_ = false;
    QString failure_; // the first message of the current exchange
    QString forced_;  // the mismatch that --force wrote over
    QString written_; // the write's outcome, which the read-back adds to
    QByteArray sent_;
    FleetOutcome outcome_;
};

using Jobs = std::vector<std::unique_ptr<PortJob>>;

// One line per port on standard error, redrawn in place: the cursor goes back up over the
// block and every line is written afresh. The lines stay on the terminal at the end, above the
// result lines.
class ProgressBoard {
public:
    ProgressBoard(bool shown, const QStringList& ports) : shown_(shown) {
        for (const QString& port : ports) {
            portWidth_ = std::max(portWidth_, std::min(port.size(), kPortColumnMax));
        }
    }

    void Draw(const Jobs& jobs) {
        if (!shown_) {
            return;
        }
        QStringList lines;
        for (const auto& job : jobs) {
            lines << Line(*job);
        }
        if (lines == lines_) {
            return;
        }
        QByteArray out;
        if (!lines_.isEmpty()) {
            out += "\x1b[" + QByteArray::number(lines_.size()) + 'A';
        }
        for (const QString& line : lines) {
            out += '\r' + line.toUtf8() + "\x1b[K\n";
        }
        std::fputs(out.constData(), stderr);
        std::fflush(stderr);
        lines_ = lines;
    }

private:
    QString Line(const PortJob& job) const {
        QString port = job.Outcome().Port;
        if (port.size() > portWidth_) {
            // The end of a device path tells the ports apart.
            port = QChar(u'\u2026') + port.right(portWidth_ - 1);
        }
        const Phase phase = job.CurrentPhase();
        const bool done = phase == Phase::Done && job.Outcome().Code == ExitOk;
        const int position = done ? kProgressMax : std::clamp(job.Position(), 0, kProgressMax);
        const int filled = position * kBarWidth / kProgressMax;
        QString state;
        switch (phase) {
        case Phase::Waiting:
            state = QStringLiteral("waiting");
            break;
        case Phase::Writing:
            state = QStringLiteral("writing");
            break;
        case Phase::Verifying:
            state = QStringLiteral("verifying");
            break;
        case Phase::Done:
            state = done ? QStringLiteral("done") : QStringLiteral("failed");
            break;
        }
        return QStringLiteral("%1 [%2%3] %4% %5")
            .arg(port.leftJustified(portWidth_), QString(filled, QLatin1Char('#')),
                 QString(kBarWidth - filled, QLatin1Char('.')),
                 QString::number(position * 100 / kProgressMax).rightJustified(3), state);
    }

    bool shown_;
    qsizetype portWidth_ = 0;
    QStringList lines_;
};

} // namespace

QString PortIdentity(const QString& portName) {
    const QString device = PortDevice(portName);
    const QString canonical = QFileInfo(device).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(device) : canonical;
}

void RefuseRepeatedPorts(const QString& command, const QStringList& ports) {
    QHash<QString, QString> named; // identity -> the name that first reached it
    for (const QString& port : ports) {
        QString identity;
        try {
            identity = PortIdentity(port);
        } catch (const ConvertError& e) {
            throw CliError(ExitUsage, QStringLiteral("%1: %2").arg(command, e.message()));
        }
        const auto first = named.constFind(identity);
        if (first == named.constEnd()) {
            named.insert(identity, port);
            continue;
        }
        throw CliError(
            ExitUsage,
            *first == port
                ? QStringLiteral("%1: port '%2' is named twice").arg(command, Echoed(port))
                : QStringLiteral("%1: '%2' and '%3' are the same port")
                      .arg(command, Echoed(*first), Echoed(port)));
    }
}

QList<FleetOutcome> WriteFleet(const QStringList& ports, const FleetOptions& options,
                               const Target& target) {
    // Every radio gets the same configuration; each exchange stamps its own copy.
    const WriteSource source = TakeWriteSource(target.Config);
    QEventLoop loop;
    ProgressBoard board(options.Progress, ports);
    Jobs jobs;
    const auto changed = [&] {
        board.Draw(jobs);
        const bool allDone = std::all_of(jobs.begin(), jobs.end(), [](const auto& job) {
            return job->CurrentPhase() == Phase::Done;
        });
        if (allDone) {
            loop.quit();
        }
    };
    for (qsizetype i = 0; i < ports.size(); ++i) {
        WriteSource own = source;
        own.KeepRadioSerial = options.KeepSerial;
        if (i < options.Serials.size()) {
            const QByteArray serial = SerialFieldBytes(options.Serials[i]);
            std::copy(serial.begin(), serial.end(), own.Image.begin() + kSerialBase);
        }
        jobs.push_back(
            std::make_unique<PortJob>(ports[i], std::move(own), options, target, changed));
    }
    board.Draw(jobs);
    for (const auto& job : jobs) {
        job->Begin();
    }
    loop.exec();

    QList<FleetOutcome> outcomes;
    for (const auto& job : jobs) {
        outcomes << job->Outcome();
    }
    return outcomes;
}

int ReportFleet(const QList<FleetOutcome>& outcomes) {
    for (const FleetOutcome& outcome : outcomes) {
        for (const QString& detail : outcome.Details) {
            PrintErr(QStringLiteral("%1: %2").arg(outcome.Port, detail));
        }
    }
    int code = ExitOk;
    for (const FleetOutcome& outcome : outcomes) {
        PrintOut(outcome.Code == ExitOk
                     ? QStringLiteral("%1: ok: %2").arg(outcome.Port, outcome.Text)
                     : QStringLiteral("%1: exit %2: %3")
                           .arg(outcome.Port, QString::number(outcome.Code), outcome.Text));
        code = std::max(code, outcome.Code);
    }
    std::fflush(stdout);
    return code;
}

} // namespace kx5n::cli
