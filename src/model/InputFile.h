#pragma once
// Reading a file that the user named, without ever waiting on it and without reading more than
// the kind of file can hold. A named pipe nobody writes to, a terminal or a device would stall a
// command (and the window with it) in open() or read(); /dev/zero or a huge file would exhaust
// the memory. Every program reads its inputs through here.

#include <QByteArray>
#include <QString>

namespace kx5n {

class TLanguage;

// What a command accepts besides a regular file.
enum class InputKinds {
    // The windows: only a regular file, whatever the dialog returned.
    FileOnly,
    // The command line: also a pipe that the user named (a FIFO, /dev/stdin), read once to its
    // end. A named pipe that no program has opened for writing is refused, not waited for.
    FileOrPipe,
};

struct TInputRules {
    QString What; // names the input in messages: "data file", "CSV file"
    InputKinds Accept = InputKinds::FileOnly;
    qint64 MaxSize = 0;   // a regular file above this is refused before a byte is read, and so
                          // is a pipe once it has sent more
    qint64 ReadUpTo = -1; // where the format ends: bytes past it are left unread, not refused
                          // (-1: read to the end)
};

// The largest channel CSV file that is read: thousands of times what the radio's channels take.
inline constexpr qint64 kMaxCsvFileSize = qint64{16} * 1024 * 1024;

// The bytes of path as the rules allow. Throws FileError naming path: it cannot be opened or
// read, it is not a kind of file the rules accept (saying what it is), or it is too large; the
// messages word the last two.
QByteArray ReadInputFile(const QString& path, const TInputRules& rules, const TLanguage& messages);
// The standard input, which the user asked for whatever it is (a pipe, a terminal, a redirected
// file or device), read to its end; name stands for it in messages. Throws FileError as above.
QByteArray ReadStandardInput(const QString& name, const TInputRules& rules,
                             const TLanguage& messages);

// "16 MiB", "64 KiB", "100 bytes": a size as a message names it.
QString SizeText(qint64 bytes);

// A command-line argument is a file name for the system, byte for byte. The text that Qt makes
// of bytes that are not UTF-8 (in any locale) holds replacement characters instead, and would
// name another file. Returns a message naming the first such argument (its bytes shown as
// \xNN), empty when every argument survives the trip to text and back. argv[0] is skipped.
QString UnfaithfulArgument(int argc, const char* const* argv);

} // namespace kx5n
