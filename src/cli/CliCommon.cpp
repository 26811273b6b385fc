#include "CliCommon.h"

#include "DataFile.h"
#include "MessageText.h"
#include "TALL.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <variant>

#include <sys/stat.h>

namespace kx5n::cli {

namespace {
// How long an in-place command waits for another one on the same file: each holds the lock for
// one read and one save, so only a program that keeps the file locked runs into this.
constexpr std::chrono::seconds kInPlaceLockWait{60};
// Links that name links: the kernel gives up after 40, and so does a save.
constexpr int kMaxLinkDepth = 40;

// What makes two names one file: the device and inode of a regular file that exists, which hard
// and symbolic links share; for a name that does not exist yet, the real path of the file a save
// would create there.
using FileIdentity = std::variant<std::pair<dev_t, ino_t>, QString>;

// The identity of the file a save to path replaces or creates; none for a device, a pipe or a
// folder, which a save writes through or refuses.
std::optional<FileIdentity> IdentityOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            return std::nullopt;
        }
        return FileIdentity(std::pair(st.st_dev, st.st_ino));
    }
    // A dangling link is followed to the missing file it names, which the save then creates.
    QString target = path;
    for (int depth = 0; depth < kMaxLinkDepth && QFileInfo(target).isSymLink(); ++depth) {
        target = QFileInfo(target).symLinkTarget();
    }
    const QFileInfo file(target);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return FileIdentity(folder.isEmpty() ? file.absoluteFilePath()
                                         : QDir(folder).filePath(file.fileName()));
}

} // namespace

// A line may repeat a file name or a value from a file: a NUL in it would end the line early and
// an escape sequence would act on the terminal, so control characters go out as escapes.
void PrintOut(const QString& text) {
    std::fputs((VisibleMessage(text) + QLatin1Char('\n')).toUtf8().constData(), stdout);
}

void PrintErr(const QString& text) {
    std::fflush(stdout);
    std::fputs((VisibleMessage(text) + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

bool ParseArguments(QCommandLineParser& parser, const QStringList& args) {
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(args)) {
        // The parser's own text repeats an unknown option whole, however long it is.
        const QStringList unknown = parser.unknownOptionNames();
        const QString reason =
            unknown.isEmpty() ? parser.errorText()
                              : QStringLiteral("unknown option '%1'").arg(Echoed(unknown.first()));
        throw CliError(ExitUsage, QStringLiteral("%1: %2").arg(args.value(0), reason));
    }
    if (parser.isSet(help)) {
        // helpText() names the program as it was started; the subcommand belongs in the usage.
        QString text = parser.helpText();
        text.replace(QCoreApplication::arguments().value(0), args.value(0));
        std::fputs(text.toUtf8().constData(), stdout);
        return false;
    }
    return true;
}

QString OneFileArgument(const QCommandLineParser& parser, const QString& what) {
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        throw CliError(ExitUsage, FillIn(u"%1 expects one file, got %2", what, files.size()));
    }
    return files.first();
}

QCommandLineOption OutputOption(const QString& description, const QString& valueName) {
    return QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")}, description,
                              valueName);
}

QCommandLineOption InPlaceOutputOption() {
    return OutputOption(QStringLiteral("The data file to write (default: FILE)."));
}

QString OutputName(const QString& command, const QString& name) {
    if (name.isEmpty()) {
        UsageError(command, QStringLiteral("-o needs a file name"));
    }
    return name;
}

QString InPlaceOutput(const QCommandLineParser& parser, const QCommandLineOption& output,
                      const QString& command, const QString& file) {
    return OutputName(command, parser.isSet(output) ? parser.value(output) : file);
}

std::optional<QString> OptionalOutput(const QCommandLineParser& parser,
                                      const QCommandLineOption& output, const QString& command) {
    if (!parser.isSet(output)) {
        return std::nullopt;
    }
    return OutputName(command, parser.value(output));
}

QString RequiredOutput(const QCommandLineParser& parser, const QCommandLineOption& output,
                       const QString& command) {
    QString out = parser.value(output);
    if (out.isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("%1: -o FILE is required").arg(command));
    }
    return out;
}

QString Echoed(const QString& text) {
    return EchoedValue(text);
}

DecodedHeader LoadDataFile(const QString& path, TALL& config, const TLanguage& messages) {
    const QByteArray bytes = ReadDataFileInput(path, messages, InputKinds::FileOrPipe);
    ReadResult result = ReadResult::UnknownModel;
    try {
        result = ReadDataFileBytes(config, bytes, path);
    } catch (const ConvertError& e) {
        // A damaged header is a fault of the file, not of what the user typed.
        throw CliError(ExitFile, QStringLiteral("%1: %2").arg(path, e.message()));
    }
    if (result == ReadResult::UnknownModel) {
        throw CliError(
            ExitFile,
            QStringLiteral("%1\n%2: %3").arg(messages.ModError, path, UnknownModelReason(bytes)));
    }
    // A loaded file holds a whole header.
    FileHeader header{};
    std::copy_n(reinterpret_cast<const quint8*>(bytes.constData()), kFileHeaderSize,
                header.begin());
    return DecodeFileHeader(header);
}

void UsageError(const QString& command, const QString& message) {
    throw CliError(ExitUsage, QStringLiteral("%1: %2\nTry '%1 --help'.").arg(command, message));
}

void RequireInPlaceFile(const QString& command, const QString& file, const QString& out) {
    const QFileInfo input(file);
    if (out == file && input.exists() && !input.isFile()) {
        UsageError(command, QStringLiteral("'%1' is not a regular file; give -o OUT").arg(file));
    }
}

FileLock LockInPlaceFile(const QString& file, const QString& out) {
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (out != file && (canonical.isEmpty() || QFileInfo(out).canonicalFilePath() != canonical)) {
        return FileLock();
    }
    return FileLock(file, kInPlaceLockWait, QStringLiteral("data file"));
}

void RefuseOutputOverInput(const QString& command, const QList<TCommandFile>& inputs,
                           const QList<TCommandFile>& outputs) {
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const TCommandFile& output = outputs.at(i);
        const std::optional<FileIdentity> written = IdentityOf(output.Path);
        if (!written) {
            continue;
        }
        const auto clash = [&](const TCommandFile& other, const QString& consequence) {
            if (IdentityOf(other.Path) == written) {
                throw CliError(ExitUsage, QStringLiteral("%1: %2 '%3' and %4 '%5' are the same "
                                                         "file: %6. Nothing was done.")
                                              .arg(command, output.Role, output.Path, other.Role,
                                                   other.Path, consequence));
            }
        };
        for (const TCommandFile& input : inputs) {
            clash(input,
                  QStringLiteral("writing %1 would replace %2").arg(output.Role, input.Role));
        }
        for (qsizetype j = i + 1; j < outputs.size(); ++j) {
            clash(outputs.at(j), QStringLiteral("one would replace the other"));
        }
    }
}

// The first character of text that keep refuses, as a message names it ("'.' (U+002E)", a
// control character by its number alone); empty when keep takes them all.
QString FirstRefusedChar(const QString& text, bool (*keep)(QChar)) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (keep(text.at(i))) {
            continue;
        }
        char32_t code = text.at(i).unicode();
        qsizetype length = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        const QString number =
            QStringLiteral("U+%1").arg(QString::number(code, 16).toUpper(), 4, QLatin1Char('0'));
        return QChar::isPrint(code) ? QStringLiteral("'%1' (%2)").arg(text.mid(i, length), number)
                                    : number;
    }
    return QString();
}

} // namespace kx5n::cli
