#pragma once
// A device on a pseudo-terminal that is not a radio, for the tests that look for the radio among
// other ports.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace kx5n::test {

// A device on a pseudo-terminal that is not a radio: silent (nobody reads the other end) or
// answering every byte it hears with noise.
class FakePtyDevice {
public:
    explicit FakePtyDevice(const QByteArray& answer) : answer_(answer) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            path_ = QString::fromLocal8Bit(ptsname(master_));
        }
        if (!answer_.isEmpty() && !path_.isEmpty()) {
            thread_ = std::thread([this] { Loop(); });
        }
    }
    ~FakePtyDevice() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    FakePtyDevice(const FakePtyDevice&) = delete;
    FakePtyDevice& operator=(const FakePtyDevice&) = delete;

    QString Path() const { return path_; }

private:
    void Loop() {
        constexpr int kPollMs = 20;
        char buffer[64];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, kPollMs) > 0 && (p.revents & POLLIN) != 0 &&
                ::read(master_, buffer, sizeof buffer) > 0) {
                [[maybe_unused]] const ssize_t n =
                    ::write(master_, answer_.constData(), std::size_t(answer_.size()));
            }
        }
    }

    QByteArray answer_;
    int master_ = -1;
    QString path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

} // namespace kx5n::test
