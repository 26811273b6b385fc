#pragma once
// The simulated radio: the radio's side of the clone exchange on a pseudo-terminal, served by a
// thread of its own so that the program under test keeps its event loop to itself.

#include "RadioResponder.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "Errors.h"

namespace kx5n {

// The pseudo-terminal or its link could not be made.
class RadioSimError : public Error {
public:
    using Error::Error;
};

struct RadioSimOptions {
    RadioMemory Memory{}; // the radio's memory; the identity it reports sits at 0x770
    QString LinkPath;     // a symbolic link to the device, made on start and removed on the end
    bool Pace = false;    // bytes move at the line rate of 2400 baud 8N2, both ways
    int LatencyMs = 0;    // time between the end of a command and the start of its answer
    QString SavePath;     // the memory as a data file, after every session that wrote blocks
    int Sessions = 0;     // end after this many sessions closed by 'E'; 0 = run until stopped
    RadioSimFaults Faults;
    // Called on the radio's thread with one line per event (start, session, save, hang-up).
    std::function<void(const QString&)> Log;
};

// One byte of 2400 baud 8N2 on the line: start bit, 8 data bits, 2 stop bits.
inline constexpr long long kByteNanoseconds = 11LL * 1000000000LL / 2400;

class RadioSim {
public:
    explicit RadioSim(RadioSimOptions options);
    ~RadioSim(); // stops the radio
    RadioSim(const RadioSim&) = delete;
    RadioSim& operator=(const RadioSim&) = delete;

    // Opens the pseudo-terminal, makes the link and starts the radio's thread. Throws
    // RadioSimError.
    void start();
    // Ends the radio's thread, closes the device and removes the link. Safe to call twice.
    void stop();
    // True once the radio has ended by itself (its sessions done, or a hang-up) or was stopped.
    bool waitFinished(int timeoutMs);

    QString devicePath() const { return device_; }
    QString linkPath() const { return options_.LinkPath; }
    RadioMemory memory() const;
    int sessionsClosed() const { return sessions_; }

private:
    void Run();
    void Serve(quint8 byte);
    void Send(const QByteArray& bytes);
    void SaveMemory();
    void Finish();
    void CloseDevice();
    void Log(const QString& line) const;

    RadioSimOptions options_;
    mutable std::mutex memoryMutex_;
    RadioResponder responder_;
    QString device_;
    int master_ = -1;
    int slaveHold_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<int> sessions_{0};
    bool hungUp_ = false;
    long long rxLineFree_ = 0; // monotonic ns at which the last received byte finished
    long long txLineFree_ = 0; // monotonic ns at which the last sent byte finished
    long long commandDone_ = 0;

    std::mutex finishMutex_;
    std::condition_variable finishedCv_;
    bool finished_ = false;
};

// The data file form of a radio memory, dated now: the 16-byte header and the 2048-byte image area.
QByteArray RadioMemoryFileBytes(const RadioMemory& memory, const QDateTime& now);
// The memory held in a data file; what a short file lacks stays 0xFF. Throws FileError.
RadioMemory ReadRadioMemoryFile(const QString& path);

} // namespace kx5n
