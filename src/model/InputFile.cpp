#include "InputFile.h"

#include "Errors.h"
#include "TLanguage.h"

#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kx5n {

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = kKiB * 1024;
// A read asks for at most this much at a time, so that an endless input grows the buffer in
// steps towards the limit instead of in one request the size of the limit.
constexpr qint64 kReadChunk = 64 * kKiB;
// Bytes below this are shown as \xNN in a name: the control characters and DEL.
constexpr uchar kFirstPrintable = 0x20;
constexpr uchar kDeleteByte = 0x7F;
// How long a named pipe's writer may take to open its end.
constexpr qint64 kWriterGraceMs = 2000;

// The largest number of bytes a read may take in: one past the largest accepted size, to see
// that an input is too large, or where the format ends.
qint64 ReadBudget(const TInputRules& rules) {
    return rules.ReadUpTo >= 0 ? std::min(rules.ReadUpTo, rules.MaxSize + 1) : rules.MaxSize + 1;
}

[[noreturn]] void TooLarge(const QString& path, const TInputRules& rules,
                           const TLanguage& messages) {
    throw FileError(messages.InputTooLarge.arg(path, SizeText(rules.MaxSize)));
}

#ifdef Q_OS_UNIX

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The message for a file that is neither a regular file nor an accepted pipe.
[[noreturn]] void NotAFile(const QString& path, mode_t mode, const TLanguage& messages) {
    if (S_ISDIR(mode)) {
        throw FileError(messages.InputFolder.arg(path));
    }
    if (S_ISFIFO(mode)) {
        throw FileError(messages.InputPipe.arg(path));
    }
    if (S_ISSOCK(mode)) {
        throw FileError(messages.InputSocket.arg(path));
    }
    throw FileError(messages.InputDevice.arg(path));
}

// A named pipe opened without waiting reads as ended both when its writer has come and gone and
// when no writer has come yet; only in the first case does poll() report the hang-up. A writer
// that is slow to open its end is given a short while, so that a script may start the two sides
// in either order; it is never waited for longer.
bool WriterHasBeen(int fd) {
    pollfd p{fd, POLLIN, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    return n > 0 && (p.revents & (POLLHUP | POLLIN)) != 0;
}

// Until a writer sends a byte or closes its end, or the time is up.
void AwaitWriter(int fd, const QDeadlineTimer& deadline) {
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, int(deadline.remainingTime())) < 0 && errno == EINTR) {
    }
}

void MakeBlocking(int fd, const QString& path, const QString& what) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ThrowFileError(QStringLiteral("read"), what, path, SystemErrorText(errno));
    }
}

// Reads to the end or to the budget, through short reads and interruptions. A named pipe is
// open without waiting until its writer shows itself; then it waits as any pipe reader does.
QByteArray ReadDescriptor(int fd, const QString& path, const TInputRules& rules,
                          const TLanguage& messages, bool namedPipe, qint64 expected) {
    const qint64 budget = ReadBudget(rules);
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(budget, std::max<qint64>(expected, 0))));
    bool writerSeen = !namedPipe;
    const QDeadlineTimer writerDeadline(namedPipe ? kWriterGraceMs : 0);
    while (bytes.size() < budget) {
        const qint64 want = std::min(kReadChunk, budget - bytes.size());
        const qsizetype had = bytes.size();
        bytes.resize(had + qsizetype(want));
        ssize_t n = 0;
        do {
            n = ::read(fd, bytes.data() + had, std::size_t(want));
        } while (n < 0 && errno == EINTR);
        const int error = errno;
        bytes.resize(had + std::max<qsizetype>(n, 0));
        if (n > 0 || (n < 0 && error == EAGAIN && !writerSeen)) {
            // Bytes came, or a writer holds the pipe open without any yet: it is waited for.
            if (!writerSeen) {
                MakeBlocking(fd, path, rules.What);
                writerSeen = true;
            }
            continue;
        }
        if (n < 0) {
            ThrowFileError(QStringLiteral("read"), rules.What, path, SystemErrorText(error));
        }
        if (writerSeen || WriterHasBeen(fd)) {
            break;
        }
        if (writerDeadline.hasExpired()) {
            throw FileError(messages.InputNoWriter.arg(path));
        }
        AwaitWriter(fd, writerDeadline);
    }
    if (rules.ReadUpTo < 0 && bytes.size() > rules.MaxSize) {
        TooLarge(path, rules, messages);
    }
    return bytes;
}

#endif

} // namespace

QString SizeText(qint64 bytes) {
    if (bytes >= kMiB && bytes % kMiB == 0) {
        return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    }
    if (bytes >= kKiB && bytes % kKiB == 0) {
        return QStringLiteral("%1 KiB").arg(bytes / kKiB);
    }
    return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
}

QString UnfaithfulArgument(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        if (QFile::encodeName(QFile::decodeName(raw)) == raw) {
            continue;
        }
        QString shown;
        for (const char c : raw) {
            const auto byte = uchar(c);
            shown += byte >= kFirstPrintable && byte < kDeleteByte
                         ? QString(QLatin1Char(c))
                         : QStringLiteral("\\x%1").arg(QString::number(byte, 16).toUpper(), 2,
                                                       QLatin1Char('0'));
        }
        return QStringLiteral("the argument '%1' is not UTF-8 text; file names are taken only in "
                              "UTF-8: rename the file")
            .arg(shown);
    }
    return QString();
}

#ifdef Q_OS_UNIX

QByteArray ReadInputFile(const QString& path, const TInputRules& rules, const TLanguage& messages) {
    if (path.isEmpty()) {
        // No name is no file: the toolkit's own words say so ("No file name specified").
        QFile none;
        static_cast<void>(none.open(QIODevice::ReadOnly));
        ThrowFileError(QStringLiteral("open"), rules.What, path, none.errorString());
    }
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a named pipe without a writer, or a serial line without its carrier,
    // would otherwise wait for ever. O_NOCTTY: a terminal must not become ours.
    int fd = -1;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // A socket cannot be opened at all; say what it is rather than "no such device".
        struct stat st {};
        if (error == ENXIO && ::stat(native.constData(), &st) == 0) {
            NotAFile(path, st.st_mode, messages);
        }
        ThrowFileError(QStringLiteral("open"), rules.What, path, SystemErrorText(error));
    }
    const Descriptor file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ThrowFileError(QStringLiteral("read"), rules.What, path, SystemErrorText(errno));
    }
    const bool pipe = S_ISFIFO(st.st_mode) && rules.Accept == InputKinds::FileOrPipe;
    if (!S_ISREG(st.st_mode) && !pipe) {
        NotAFile(path, st.st_mode, messages);
    }
    if (S_ISREG(st.st_mode)) {
        if (st.st_size > rules.MaxSize) {
            TooLarge(path, rules, messages);
        }
        // A regular file never makes a read wait; the flag only matters for pipes.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) {
            (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        }
    }
    return ReadDescriptor(fd, path, rules, messages, pipe, S_ISREG(st.st_mode) ? st.st_size : 0);
}

QByteArray ReadStandardInput(const QString& name, const TInputRules& rules,
                             const TLanguage& messages) {
    struct stat st {};
    if (::fstat(STDIN_FILENO, &st) != 0) {
        ThrowFileError(QStringLiteral("read"), rules.What, name, SystemErrorText(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        NotAFile(name, st.st_mode, messages);
    }
    if (S_ISREG(st.st_mode) && st.st_size > rules.MaxSize) {
        TooLarge(name, rules, messages);
    }
    // The standard input was asked for: a terminal or a pipe is waited for as any filter does.
    return ReadDescriptor(STDIN_FILENO, name, rules, messages, false,
                          S_ISREG(st.st_mode) ? st.st_size : 0);
}

#else

namespace {

QByteArray ReadDevice(QFile& file, const QString& path, const TInputRules& rules,
                      const TLanguage& messages) {
    const QByteArray bytes = file.read(ReadBudget(rules));
    if (file.error() != QFileDevice::NoError) {
        ThrowFileError(QStringLiteral("read"), rules.What, path, file.errorString());
    }
    if (rules.ReadUpTo < 0 && bytes.size() > rules.MaxSize) {
        TooLarge(path, rules, messages);
    }
    return bytes;
}

} // namespace

QByteArray ReadInputFile(const QString& path, const TInputRules& rules, const TLanguage& messages) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ThrowFileError(QStringLiteral("open"), rules.What, path, file.errorString());
    }
    if (file.size() > rules.MaxSize) {
        TooLarge(path, rules, messages);
    }
    return ReadDevice(file, path, rules, messages);
}

QByteArray ReadStandardInput(const QString& name, const TInputRules& rules,
                             const TLanguage& messages) {
    QFile file;
    if (!file.open(stdin, QIODevice::ReadOnly)) {
        ThrowFileError(QStringLiteral("open"), rules.What, name, file.errorString());
    }
    return ReadDevice(file, name, rules, messages);
}

#endif

} // namespace kx5n
