#include "RadioSim.h"

#include "Clock.h"
#include "DataFile.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "MessageText.h"
#include "TLanguage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kx5n {

namespace {

constexpr int kIdleMs = 500;

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Absolute deadlines keep a long run of paced bytes from drifting: each byte is due at its own
// instant on the line, however late the previous wake-up was.
void SleepUntil(long long deadlineNs) {
    timespec ts{};
    ts.tv_sec = time_t(deadlineNs / 1000000000LL);
    ts.tv_nsec = long(deadlineNs % 1000000000LL);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

QString ErrnoText(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

quint32 ReadU32(const quint8* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// The whole-MHz band limits of the header: the user limits when the band code says so, else the
// limits of the band the code names.
QString LimitsText(const RadioMemory& memory) {
    const quint8 bandCode = memory[kIdentityBase + 5];
    double lower = 0;
    double upper = 0;
    if (IsUserBand(bandCode)) {
        lower = ReadU32(&memory[kIdentityBase + 8]) * 625.0 / 100000.0;
        upper = ReadU32(&memory[kIdentityBase + 12]) * 625.0 / 100000.0;
    } else if (KnownBands().Count() > 0) {
        try {
            const BandLimits limits = ParseBandText(KnownBands().TextOf(quint8(bandCode | 0xF0)));
            lower = limits.Lower;
            upper = limits.Upper;
        } catch (const Error&) {
        }
    }
    auto three = [](double mhz) {
        return QStringLiteral("%1").arg(qBound(0LL, std::llround(mhz), 999LL), 3, 10,
                                        QLatin1Char('0'));
    };
    return three(lower) + three(upper);
}

} // namespace

QByteArray RadioMemoryFileBytes(const RadioMemory& memory, const QDateTime& now) {
    const QString modelText =
        QStringLiteral("P") +
        QString::fromLatin1(reinterpret_cast<const char*>(&memory[kIdentityBase + 1]), 4);
    const FileHeader header = EncodeFileHeader(
        modelText, now.toString(QStringLiteral("yyyy-MM-dd HH:mm")), LimitsText(memory));
    QByteArray bytes(reinterpret_cast<const char*>(header.data()), kFileHeaderSize);
    bytes.append(reinterpret_cast<const char*>(memory.data()), kImageSize);
    return bytes;
}

RadioMemory ReadRadioMemoryFile(const QString& path) {
    // Named on the command line: a pipe is read as asked, a device or a huge file refused.
    const QByteArray bytes = ReadDataFileInput(path, TLanguage(), InputKinds::FileOrPipe);
    if (bytes.size() <= kFileHeaderSize) {
        throw FileError(QStringLiteral("%1 holds no memory image").arg(path));
    }
    RadioMemory memory;
    memory.fill(0xFF);
    const qsizetype n = std::min<qsizetype>(bytes.size() - kFileHeaderSize, kImageSize);
    std::memcpy(memory.data(), bytes.constData() + kFileHeaderSize, size_t(n));
    return memory;
}

RadioSim::RadioSim(RadioSimOptions options)
    : options_(std::move(options)), responder_(options_.Memory, options_.Faults) {}

RadioSim::~RadioSim() {
    stop();
}

void RadioSim::Log(const QString& line) const {
    if (options_.Log) {
        options_.Log(line);
    }
}

void RadioSim::start() {
    if (thread_.joinable()) {
        return;
    }
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        const QString reason = ErrnoText("pseudo-terminal");
        CloseDevice();
        throw RadioSimError(reason);
    }
    char name[128] = {};
    if (ptsname_r(master_, name, sizeof name) != 0) {
        const QString reason = ErrnoText("ptsname");
        CloseDevice();
        throw RadioSimError(reason);
    }
    device_ = QString::fromLocal8Bit(name);

    // Holding the device open keeps the master readable while no program has it open (a master
    // with no device side reports a hang-up on every poll), so a session can follow a session.
    slaveHold_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slaveHold_ < 0 || tcgetattr(slaveHold_, &tio) != 0) {
        const QString reason = ErrnoText("device");
        CloseDevice();
        throw RadioSimError(reason);
    }
    // Raw both ways: no echo, no line editing, no CR/LF translation, no XON/XOFF, 8 bits.
    cfmakeraw(&tio);
    cfsetispeed(&tio, B2400);
    cfsetospeed(&tio, B2400);
    tio.c_cflag |= CSTOPB | CLOCAL | CREAD;
    tcsetattr(slaveHold_, TCSANOW, &tio);
    // Answers must never block the radio: a program that stopped reading loses them.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

    if (!options_.LinkPath.isEmpty()) {
        const QByteArray link = QFile::encodeName(options_.LinkPath);
        // Only a stale link of an earlier run is replaced, never a file.
        if (QFileInfo(options_.LinkPath).isSymLink()) {
            ::unlink(link.constData());
        }
        if (::symlink(name, link.constData()) != 0) {
            const QString reason = ErrnoText(link.constData());
            CloseDevice();
            throw RadioSimError(reason);
        }
    }
    if (::pipe2(wake_, O_CLOEXEC) != 0) {
        const QString reason = ErrnoText("pipe");
        CloseDevice();
        throw RadioSimError(reason);
    }
    finished_ = false;
    thread_ = std::thread([this] { Run(); });
}

void RadioSim::stop() {
    if (thread_.joinable()) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
        thread_.join();
    }
    CloseDevice();
    for (int& fd : wake_) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

bool RadioSim::waitFinished(int timeoutMs) {
    std::unique_lock lock(finishMutex_);
    return finishedCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [this] { return finished_; });
}

RadioMemory RadioSim::memory() const {
    std::lock_guard lock(memoryMutex_);
    return options_.Memory;
}

void RadioSim::CloseDevice() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
    if (slaveHold_ >= 0) {
        ::close(slaveHold_);
        slaveHold_ = -1;
    }
    if (!options_.LinkPath.isEmpty() && QFileInfo(options_.LinkPath).isSymLink()) {
        ::unlink(QFile::encodeName(options_.LinkPath).constData());
    }
}

void RadioSim::Finish() {
    {
        std::lock_guard lock(finishMutex_);
        finished_ = true;
    }
    finishedCv_.notify_all();
}

void RadioSim::Run() {
    quint8 buffer[256];
    while (!hungUp_ && (options_.Sessions <= 0 || sessions_ < options_.Sessions)) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, kIdleMs);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            Log(ErrnoText("poll"));
            break;
        }
        if (ready == 0) {
            // A serial port library takes the device for itself and gives it back on close; a
            // program that was killed never gives it back, and since the held device keeps the
            // terminal open, the claim would outlive it and lock out the next program.
            ::ioctl(slaveHold_, TIOCNXCL);
            continue;
        }
        if (fds[1].revents != 0) {
            break;
        }
        if ((fds[0].revents & POLLIN) == 0) {
            // Only a hang-up without data is possible here, and the held device rules it out;
            // back off instead of spinning should it happen anyway.
            SleepUntil(MonotonicNs() + 10000000LL);
            continue;
        }
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            continue;
        }
        const long long now = MonotonicNs();
        for (ssize_t i = 0; i < n && !hungUp_; ++i) {
            if (options_.Pace) {
                // The byte is the radio's once its stop bits are in, behind any byte before it.
                rxLineFree_ = std::max(now, rxLineFree_) + kByteNanoseconds;
                SleepUntil(rxLineFree_);
                commandDone_ = rxLineFree_;
            } else {
                commandDone_ = now;
            }
            if (options_.Faults.Echo) {
                // The joined lines hand the byte back as it passes, before the radio has it.
                if (::write(master_, &buffer[i], 1) != 1) {
                    Log(ErrnoText("echo lost"));
                }
            }
            Serve(buffer[i]);
        }
    }
    if (hungUp_) {
        // The line is gone: the program sees its device hang up.
        CloseDevice();
    }
    Finish();
}

void RadioSim::Serve(quint8 byte) {
    RadioReply reply;
    {
        std::lock_guard lock(memoryMutex_);
        reply = responder_.Feed(byte);
    }
    if (reply.HangUp) {
        Log(QStringLiteral("hang-up"));
        hungUp_ = true;
        return;
    }
    if (!reply.Answer.isEmpty()) {
        Send(reply.Answer);
    }
    if (reply.SessionClosed) {
        const int session = ++sessions_;
        Log(FillIn(u"session %1 closed: %2 blocks read, %3 blocks written", session,
                   reply.BlocksRead, reply.BlocksWritten));
        if (reply.BlocksWritten > 0 && !options_.SavePath.isEmpty()) {
            SaveMemory();
        }
    }
}

void RadioSim::Send(const QByteArray& bytes) {
    const long long answerAt = commandDone_ + options_.LatencyMs * 1000000LL;
    if (!options_.Pace) {
        if (options_.LatencyMs > 0) {
            SleepUntil(answerAt);
        }
        if (::write(master_, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
            Log(ErrnoText("answer lost"));
        }
        return;
    }
    long long due = std::max(answerAt, txLineFree_);
    for (const char byte : bytes) {
        // A byte reaches the program when its last stop bit has left the radio.
        due += kByteNanoseconds;
        SleepUntil(due);
        if (::write(master_, &byte, 1) != 1) {
            Log(ErrnoText("answer lost"));
        }
    }
    txLineFree_ = due;
}

void RadioSim::SaveMemory() {
    const QByteArray bytes = RadioMemoryFileBytes(memory(), SystemNow());
    QSaveFile file(options_.SavePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Log(QStringLiteral("cannot save %1: %2").arg(options_.SavePath, file.errorString()));
        return;
    }
    Log(QStringLiteral("memory saved to %1").arg(options_.SavePath));
}

} // namespace kx5n
