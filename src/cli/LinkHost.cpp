#include "LinkHost.h"

#include "BlockCompare.h"
#include "CliCommon.h"
#include "CloneConfig.h"
#include "CloneEngine.h"
#include "CloneSession.h"
#include "LinkMessages.h"
#include "MessageText.h"
#include "SafeSave.h"
#include "TALL.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <utility>

#include <unistd.h>

namespace kx5n::cli {

namespace {

class ProgressBar {
public:
    explicit ProgressBar(bool shown) : shown_(shown) {}
    ~ProgressBar() { Clear(); }

    // position runs 0..126 over the transfer.
    void Show(int position) {
        if (!shown_ || stopped_) {
            return;
        }
        constexpr int kWidth = 40;
        constexpr int kMax = kRadioBlocks - 1;
        const int p = std::clamp(position, 0, kMax);
        const int filled = p * kWidth / kMax;
        std::fprintf(stderr, "\r[%s%s] %3d%%", QByteArray(filled, '#').constData(),
                     QByteArray(kWidth - filled, '.').constData(), p * 100 / kMax);
        std::fflush(stderr);
        drawn_ = true;
    }
    // The write resets its bar after completion; the tool's bar ends full instead.
    void Stop() {
        stopped_ = true;
        Clear();
    }
    // Ends the bar's line so that a message starts on a fresh one.
    void Clear() {
        if (drawn_) {
            std::fputs("\n", stderr);
            drawn_ = false;
        }
    }

private:
    bool shown_;
    bool drawn_ = false;
    bool stopped_ = false;
};

// Keeps the session's log when the exchange is over, on every way out of RunExchange.
class LogKeeper {
public:
    LogKeeper(const CloneSession& session, ExchangeLog* log, const TLanguage& messages)
        : session_(session), log_(log), messages_(messages) {}
    ~LogKeeper() {
        if (log_ && !session_.Log().IsEmpty()) {
            log_->Keep(session_.Log().Text(messages_));
        }
    }
    LogKeeper(const LogKeeper&) = delete;
    LogKeeper& operator=(const LogKeeper&) = delete;

private:
    const CloneSession& session_;
    ExchangeLog* log_;
    const TLanguage& messages_;
};

} // namespace

ExchangeLog::ExchangeLog(const QString& path) {
    if (!path.isEmpty()) {
        file_ = std::make_unique<AppendingFile>(path, QStringLiteral("the log"));
    }
}

ExchangeLog::~ExchangeLog() {
    Write();
}

void ExchangeLog::Keep(const QString& text) {
    if (file_) {
        kept_ += text.toUtf8() + '\n';
    }
}

int ExchangeLog::Finish(int code) {
    return Write() ? code : std::max(code, int(ExitFile));
}

bool ExchangeLog::Write() {
    if (!file_ || kept_.isEmpty()) {
        return true;
    }
    const QByteArray text = std::exchange(kept_, QByteArray());
    // A reader of the pipe that went away must cost the write an error, which is told, not the
    // tool its life before it has said how the command went.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const auto restore = qScopeGuard([previous] { std::signal(SIGPIPE, previous); });
    try {
        file_->Append(text);
    } catch (const FileError& e) {
        PrintErr(e.message());
        return false;
    }
    return true;
}

QCommandLineOption LogOption() {
    return QCommandLineOption(
        QStringLiteral("log"),
        QStringLiteral("Save a log of the exchange to FILE: every byte sent and received with its "
                       "time in milliseconds and the state of the exchange, as plain text."),
        QStringLiteral("FILE"));
}

bool WantProgress(bool quiet) {
    return !quiet && ::isatty(STDERR_FILENO) == 1;
}

bool RunExchange(CloneSession& session, const QString& port, const LinkOptions& options,
                 const Target& target) {
    const LogKeeper log(session, options.Log, target.Messages);
    QEventLoop loop;
    ProgressBar bar(options.Progress);
    bool success = false;
    bool finished = false;
    QTimer settle;
    settle.setSingleShot(true);
    QObject::connect(&settle, &QTimer::timeout, &loop, &QEventLoop::quit);

    QObject::connect(&session, &CloneSession::Progress, &loop,
                     [&bar](int position) { bar.Show(position); });
    QObject::connect(&session, &CloneSession::StoreImageRequest, &loop,
                     [&target](const QByteArray& image, const QString& code) {
                         StoreReceivedImage(target.Config, image, code);
                     });
    QObject::connect(&session, &CloneSession::StoreStampRequest, &loop,
                     [&target](const QByteArray& stamp) { StoreWriteStamp(target.Config, stamp); });
    QObject::connect(&session, &CloneSession::Reported, &loop, [&](const CloneOutcome& outcome) {
        if (outcome.What == CloneOutcome::Kind::ReadCompleted ||
            outcome.What == CloneOutcome::Kind::WriteCompleted) {
            bar.Stop();
        }
        if (options.Silent.contains(outcome.What)) {
            return;
        }
        bar.Clear();
        const LinkNotice notice = LinkOutcomeNotice(target.Messages, outcome);
        PrintErr(notice.Text);
        if (!notice.Details.isEmpty()) {
            PrintErr(notice.Details);
        }
    });
    QObject::connect(&session, &CloneSession::ForceQuestion, &loop, [&](CloneMismatch mismatch) {
        bar.Clear();
        const QString question = LinkForceQuestion(target.Messages, mismatch).Question;
        PrintErr(options.Force ? question + QStringLiteral(" Yes (--force)")
                               : question + QStringLiteral(" No (use --force to write anyway)"));
        // The session expects its answer later, from the host's own turn of the loop.
        QTimer::singleShot(0, &session,
                           [&session, force = options.Force] { session.AnswerForce(force); });
    });
    QObject::connect(&session, &CloneSession::Finished, &loop, [&](bool ok) {
        finished = true;
        success = ok;
        if (ok) {
            // The end marker has left the port before the completion is announced.
            loop.quit();
        } else {
            settle.start(kSettleMs);
        }
    });
    QObject::connect(&session, &CloneSession::RunChanged, &loop, [&](CloneRun run) {
        if (run == CloneRun::Ended && finished) {
            loop.quit();
        }
    });

    // The port opens a moment after it was last closed (by another exchange, by the probe), as
    // the windows open theirs; the loop keeps running meanwhile.
    QTimer::singleShot(kOpenPauseMs, &loop, &QEventLoop::quit);
    loop.exec();
    session.SetLines(options.Lines);
    if (!session.OpenPort(port)) {
        return false;
    }
    StartOnConfiguration(session, target.Config);
    if (!finished || !success) {
        loop.exec();
    }
    bar.Clear();
    return success;
}

int ReportDifferingBlocks(const QByteArray& first, const QByteArray& second,
                          const QString& firstName, const QString& secondName) {
    const QList<int> differing = DifferingBlocks(first, second);
    for (const int block : differing) {
        PrintErr(BlockDifferenceLine(block, first, second, firstName, secondName));
    }
    if (!differing.isEmpty()) {
        PrintErr(FillIn(u"Verify failed: %1 of %2 blocks differ.", differing.size(), kRadioBlocks));
    }
    return int(differing.size());
}

} // namespace kx5n::cli
