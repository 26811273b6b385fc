#pragma once
// Feeds bytes into a FIFO from a thread, as "cat file > fifo" in a shell would: opening for
// writing waits until a reader opens the other end.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace kx5n::test {

class FifoWriter {
public:
    // repeat > 1 sends the bytes that many times, for an input larger than one buffer.
    FifoWriter(const QString& path, const QByteArray& bytes, int repeat = 1)
        : path_(QFile::encodeName(path)), thread_([this, bytes, repeat] {
              Feed(bytes, repeat);
              done_ = true;
          }) {}

    // A reader that never came would leave the writer waiting in open(); the destructor is that
    // reader then, and drains what the writer still sends, so the thread always ends. A reader
    // that stopped early costs the writer an EPIPE (the tests ignore SIGPIPE), not a hang.
    ~FifoWriter() {
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
        char sink[4096];
        while (!done_) {
            if (fd < 0 || ::read(fd, sink, sizeof sink) <= 0) {
                std::this_thread::yield();
            }
        }
        thread_.join();
        if (fd >= 0) {
            ::close(fd);
        }
    }

    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

private:
    void Feed(const QByteArray& bytes, int repeat) {
        const int fd = ::open(path_.constData(), O_WRONLY);
        if (fd < 0) {
            return;
        }
        for (int i = 0; i < repeat; ++i) {
            qsizetype written = 0;
            while (written < bytes.size()) {
                const ssize_t n =
                    ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
                if (n <= 0) {
                    ::close(fd);
                    return;
                }
                written += n;
            }
        }
        ::close(fd);
    }

    QByteArray path_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

} // namespace kx5n::test
