#pragma once
// Runs one clone exchange for the tool: the session's outcomes on standard error, the force
// question answered from the command line, a progress bar when standard error is a terminal.

#include "CloneOutcome.h"
#include "LineSetting.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace kx5n {
class AppendingFile;
class CloneSession;
} // namespace kx5n

namespace kx5n::cli {

struct CliContext;
struct Target;

// After a failed attempt the exchange may still have an end marker on its way out; the
// session's own close follows within CloseTime, and this bounds the wait when none comes.
inline constexpr int kSettleMs = 600;

// The log of --log, of every exchange a command runs. It is opened before the first exchange,
// as the command's other outputs are written (SaveFileBytes): a log that cannot be (a missing
// folder, a folder, a named pipe that no program starts reading within the same short while) is
// told before the radio is touched, FileError then. The exchanges' logs are kept as each ends and
// written when the command ends, after its data file, so that a log that fails then (a full
// disk) or waits for a slow reader never costs a read its data file; that failure is told.
class ExchangeLog {
public:
    // An empty path: no --log, nothing is kept.
    explicit ExchangeLog(const QString& path);
    // Writes what Finish has not: the command ended with an error.
    ~ExchangeLog();
    ExchangeLog(const ExchangeLog&) = delete;
    ExchangeLog& operator=(const ExchangeLog&) = delete;

    // One exchange's log, when the exchange is over.
    void Keep(const QString& text);
    // Writes the log at the end of a command that would exit with code: returns code, or
    // ExitFile when the log could not be written and code was lower.
    int Finish(int code);

private:
    bool Write(); // false when the log could not be written, which has been told

    std::unique_ptr<AppendingFile> file_;
    QByteArray kept_;
};

struct LinkOptions {
    bool Progress = false;            // draw the progress bar (only ever on a terminal)
    bool Force = false;               // answer the force question Yes
    QList<CloneOutcome::Kind> Silent; // outcomes the caller reports itself (ReadCompleted, ...)
    ExchangeLog* Log = nullptr;       // --log: keeps the exchange's log when it ends
    // DTR and RTS: those kept with the program's port when the exchange is on that port
    // (KeptLines), so that a cable that needs them works from the tool as from the windows.
    LineSetting Lines;
};

// The --log option of read and write.
QCommandLineOption LogOption();

// True when standard error is a terminal and the user did not ask for quiet.
bool WantProgress(bool quiet);

// Opens the port, runs one attempt on the event loop and returns whether it completed. A write
// sends the target's configuration and leaves its stamp there; a read stores its image there;
// what is told is worded by the target's messages. Every
// failure has been reported on standard error when it returns false. With a Log, the session's
// log is kept there once the attempt is over, however it ended.
bool RunExchange(CloneSession& session, const QString& port, const LinkOptions& options,
                 const Target& target);

// Compares two radio images block by block and prints a line on standard error for every
// block that differs, showing both sides under their names ("wrote", "radio holds"), then a
// summary. Returns the number of differing blocks.
int ReportDifferingBlocks(const QByteArray& first, const QByteArray& second,
                          const QString& firstName, const QString& secondName);

int CmdPorts(const CliContext& context, const QStringList& args);
int CmdRead(const CliContext& context, const QStringList& args);
int CmdWrite(const CliContext& context, const QStringList& args);
int CmdDoctor(const CliContext& context, const QStringList& args);

} // namespace kx5n::cli
