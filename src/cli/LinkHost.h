#pragma once
// Runs one clone exchange for the tool: the session's messages on standard error, the force
// question answered from the command line, a progress bar when standard error is a terminal.

#include <QByteArray>
#include <QCommandLineOption>
#include <QString>
#include <QStringList>

namespace kx5n {
class CloneSession;
}

namespace kx5n::cli {

// After a failed attempt the exchange may still have an end marker on its way out; the
// session's own close follows within CloseTime, and this bounds the wait when none comes.
inline constexpr int kSettleMs = 600;

struct LinkOptions {
    bool Progress = false;  // draw the progress bar (only ever on a terminal)
    bool Force = false;     // answer the force question Yes
    QStringList SilentKeys; // message keys the caller reports itself ("ReadOk", ...)
    QString LogFile;        // the exchange's log is appended here when it ends (--log)
};

// Creates or empties the log file of --log before any exchange, so that a file that cannot be
// written is told before the radio is touched: CliError(ExitFile) then.
void StartLogFile(const QString& path);
// The --log option of read and write.
QCommandLineOption LogOption();

// True when standard error is a terminal and the user did not ask for quiet.
bool WantProgress(bool quiet);

// Opens the port, runs one attempt on the event loop and returns whether it completed. A write
// sends the configuration and leaves its stamp there; a read stores its image there. Every
// failure has been reported on standard error when it returns false. With a LogFile, the
// session's log is appended to it once the attempt is over, however it ended.
bool RunExchange(CloneSession& session, const QString& port, const LinkOptions& options);

// Compares two radio images block by block and prints a line on standard error for every
// block that differs, showing both sides under their names ("wrote", "radio holds"), then a
// summary. Returns the number of differing blocks.
int ReportDifferingBlocks(const QByteArray& first, const QByteArray& second,
                          const QString& firstName, const QString& secondName);

int CmdPorts(const QStringList& args);
int CmdRead(const QStringList& args);
int CmdWrite(const QStringList& args);

} // namespace kx5n::cli
