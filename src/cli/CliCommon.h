#pragma once
// What every subcommand of kx5n-cli shares: exit codes, the error that carries one, output to
// the two standard streams, and loading a data file into the configuration.

#include "Clock.h"
#include "DataFile.h"
#include "Errors.h"
#include "FileLock.h"
#include "LanguageCatalogue.h"
#include "ProgramSettings.h"

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;

namespace kx5n::cli {

enum ExitCode {
    ExitOk = 0,
    ExitUsage = 1,  // bad arguments or values
    ExitFile = 2,   // a file cannot be read or written, or holds an unknown model
    ExitLink = 3,   // port, no answer, model refused
    ExitVerify = 4, // the radio does not hold what was written
};

// Ends a subcommand with an exit code; the message goes to standard error.
class CliError : public Error {
public:
    CliError(int code, const QString& message) : Error(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// What every subcommand is handed: the tool's settings (SysInfo.Ini beside it) and the language
// they name, read once when the tool starts.
struct CliContext {
    ProgramSettings Settings;
    LanguageCatalogue Language;
    // What dates new configurations, saved files, backups and writes: the system clock, or the
    // instant SOURCE_DATE_EPOCH names for reproducible output.
    ClockFunction Clock = SystemNow;
    const TLanguage& Messages() const { return Language.Messages(); }
    QDateTime Now() const { return Clock(); }
};

// The configuration a subcommand works on, the message table its refusals are worded in and the
// clock that dates what it writes.
struct Target {
    TALL& Config;
    const TLanguage& Messages;
    ClockFunction Clock = SystemNow;
};

// The first line of a refused option value that the message table has no text for.
inline const QString kNotAccepted = QStringLiteral("Value not accepted.");

void PrintOut(const QString& text); // one line on standard output
void PrintErr(const QString& text); // one line on standard error

// Parses a subcommand's arguments (args[0] names the subcommand for the messages). Returns
// false when the help was asked for and printed; throws CliError(ExitUsage) on a bad argument.
bool ParseArguments(QCommandLineParser& parser, const QStringList& args);
// The single positional argument, a file name; throws CliError(ExitUsage) when not one.
QString OneFileArgument(const QCommandLineParser& parser, const QString& what);

// -o/--output, the option of every subcommand that writes a file: description says what it
// writes, valueName is how the help names the file.
QCommandLineOption OutputOption(const QString& description,
                                const QString& valueName = QStringLiteral("OUT"));
// The -o of a subcommand that edits the data file FILE: in place unless -o names another file.
QCommandLineOption InPlaceOutputOption();

// The file that -o names, as a subcommand checks it: an empty name is UsageError(command).
QString OutputName(const QString& command, const QString& name);
// What a subcommand that edits FILE writes: the file that -o names, else file itself.
QString InPlaceOutput(const QCommandLineParser& parser, const QCommandLineOption& output,
                      const QString& command, const QString& file);
// What a subcommand that prints its output by default writes: the file that -o names, nothing
// when -o is not given.
std::optional<QString> OptionalOutput(const QCommandLineParser& parser,
                                      const QCommandLineOption& output, const QString& command);
// What a subcommand that only makes a file writes: the file that -o names;
// CliError(ExitUsage) when -o names none.
QString RequiredOutput(const QCommandLineParser& parser, const QCommandLineOption& output,
                       const QString& command);

// A value the user typed as a message repeats it: cut to a few dozen characters with an
// ellipsis, so that a huge argument cannot flood the terminal, its control characters shown as
// escapes.
QString Echoed(const QString& text);

// Reads the data file at path into config and returns its header. The file is read
// once, so a pipe or FIFO works like a file. A file without a known model is CliError(ExitFile)
// with "Model Type Wrong." and a second line that names the file and says what is wrong;
// FileError passes through; a damaged header is CliError(ExitFile) naming the file.
DecodedHeader LoadDataFile(const QString& path, TALL& config, const TLanguage& messages);

// A usage error of command ("kx5n-cli set"): the message and a pointer to the command's help.
[[noreturn]] void UsageError(const QString& command, const QString& message);

// A command that writes FILE back in place (OUT = FILE) needs a regular file: a FIFO or
// /dev/stdin is used up by reading it, and writing "back" there would block or reach whoever
// reads next. Throws UsageError otherwise.
void RequireInPlaceFile(const QString& command, const QString& file, const QString& out);

// The lock an in-place command (OUT names the same file as FILE) holds from reading FILE to
// replacing it, so that parallel edits of one file run one after another and none is lost; no
// lock when OUT is another file. Throws FileError when another program keeps FILE locked for
// far longer than an edit takes.
FileLock LockInPlaceFile(const QString& file, const QString& out);

// A file that a subcommand reads or writes, with the name its usage gives it ("FILE", "-o",
// "--log"), as a message names it, and the path as the user typed it.
struct TCommandFile {
    QString Role;
    QString Path;
};

// Refuses an output that would replace one of the command's inputs or another of its outputs:
// CliError(ExitUsage) naming both, thrown before anything is read or written, so that nothing is
// touched. Two names are one file when they reach the same file, through symbolic or hard links
// alike; an output that does not exist yet is compared by the real path of its folder and its
// name (through a link that names it, by what the link names). Devices and pipes, written
// through rather than replaced, clash with nothing. A data file that a command edits in place
// (OUT defaults to FILE) is not among its inputs: replacing it is what the command is for.
void RefuseOutputOverInput(const QString& command, const QList<TCommandFile>& inputs,
                           const QList<TCommandFile>& outputs);

// The first character of text that keep refuses, as a message names it ("'.' (U+002E)", a
// control character by its number alone); empty when keep takes them all.
QString FirstRefusedChar(const QString& text, bool (*keep)(QChar));

// Subcommands: args[0] is "kx5n-cli <name>", the rest its arguments. They return the exit code
// or throw CliError, FileError or ConvertError.
int CmdNew(const CliContext& context, const QStringList& args);
int CmdInfo(const CliContext& context, const QStringList& args);
int CmdDump(const CliContext& context, const QStringList& args);
int CmdSet(const CliContext& context, const QStringList& args);
int CmdBatch(const CliContext& context, const QStringList& args);
int CmdExportCsv(const CliContext& context, const QStringList& args);
int CmdImportCsv(const CliContext& context, const QStringList& args);
int CmdDiff(const CliContext& context, const QStringList& args);
int CmdChannels(const CliContext& context, const QStringList& args);

} // namespace kx5n::cli
