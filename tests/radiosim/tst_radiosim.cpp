// The simulated radio seen from the program's side of its device: a tiny client sends the
// clone exchange's bytes and checks what comes back.

#include "RadioSim.h"
#include "TestMain.h"

#include "DataFile.h"
#include "ImageCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using namespace kx5n;

namespace {

// The keyword a program sends to start a clone session; the radio answers it with a single
// acknowledgement byte.
const QByteArray kProgram("PROGRAM");
// The ASCII ACK control code, used in both directions: the radio acknowledges the keyword, block
// commands and the program's own acknowledgements with it.
const QByteArray kAck(1, '\x06');
// The ASCII NAK control code, which only a bad-acknowledgement fault sends.
const QByteArray kNak(1, '\x15');
// Long enough for any answer on a loaded machine; only silence checks wait it out in full.
constexpr int kAnswerTimeoutMs = 3000;
// How long a quiet line must stay quiet before a check counts the radio as silent, and how long
// fault tests wait for answers that may be cut short.
constexpr int kSilenceMs = 300;

// The program's end of the line: the device opened raw, as a serial port would be.
class Client {
public:
    // O_NOCTTY keeps the device from becoming the test's controlling terminal, and cfmakeraw turns
    // off echo, line buffering and byte translation so binary blocks pass unchanged. If open
    // fails, fd_ stays negative and isOpen() reports it.
    explicit Client(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0) {
            termios tio{};
            tcgetattr(fd_, &tio);
            cfmakeraw(&tio);
            tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~Client() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool isOpen() const { return fd_ >= 0; }

    // A short or failed write fails the comparison, since write's byte count must equal the whole
    // command.
    void send(const QByteArray& bytes) const {
        QCOMPARE(::write(fd_, bytes.constData(), size_t(bytes.size())), bytes.size());
    }
    // Up to n bytes, or fewer when the radio stops sending.
    QByteArray receive(int n, int timeoutMs = kAnswerTimeoutMs) {
        QByteArray got;
        while (got.size() < n) {
            pollfd pfd{fd_, POLLIN, 0};
            if (::poll(&pfd, 1, timeoutMs) <= 0) {
                break;
            }
            char buffer[64];
            const ssize_t r = ::read(fd_, buffer, size_t(std::min<qsizetype>(n - got.size(), 64)));
            if (r <= 0) {
                hungUp_ = true;
                break;
            }
            got.append(buffer, r);
        }
        return got;
    }
    // The answer's expected length is given up front, so one call cannot run on into bytes meant
    // for the next step.
    QByteArray exchange(const QByteArray& bytes, int n) {
        send(bytes);
        return receive(n);
    }
    // True when no byte arrives within kSilenceMs; a line the radio has closed also counts as
    // silent.
    bool silent() { return receive(1, kSilenceMs).isEmpty(); }
    bool hungUp() const { return hungUp_; }

private:
    int fd_ = -1;
    bool hungUp_ = false;
};

// Byte i holds (i * 7 + 3) truncated to 8 bits, e.g. 3, 10, 17 at 0, 1, 2 and 27 at 40. Because 7
// is odd, all 256 bytes in any aligned 256-byte stretch differ, so an answer from the wrong block
// cannot match by chance. The six identity bytes then overwrite the pattern at kIdentityBase; the
// literal's terminating zero is not copied.
RadioMemory PatternMemory() {
    RadioMemory memory;
    for (int i = 0; i < kImageSize; ++i) {
        memory[std::size_t(i)] = quint8(i * 7 + 3);
    }
    const char identity[] = "P5N46\xF2";
    std::copy(identity, identity + 6, memory.begin() + kIdentityBase);
    return memory;
}

QByteArray Bytes(const RadioMemory& memory, int offset, int n) {
    return QByteArray(reinterpret_cast<const char*>(memory.data() + offset), n);
}

// Four bytes: 'R', the address high byte then low byte, then the length. For example
// ReadCommand(0x7E0) gives 'R', 0x07, 0xE0 and the block size. The length is truncated to one
// byte.
QByteArray ReadCommand(int address, int length = kBlockSize) {
    QByteArray c("R");
    c.append(char(address >> 8)).append(char(address & 0xFF)).append(char(length));
    return c;
}

// The header always declares a full block whatever data holds; the data follows the four header
// bytes as given.
QByteArray WriteCommand(int address, const QByteArray& data) {
    QByteArray c("W");
    c.append(char(address >> 8)).append(char(address & 0xFF)).append(char(kBlockSize));
    return c + data;
}

// The radio answers a read in the same form as a write command, so the expected answer is a 'W'
// header followed by the block from memory. The tests read it as 20 bytes, four of header and one
// block.
QByteArray ReadAnswer(const RadioMemory& memory, int address) {
    QByteArray a("W");
    a.append(char(address >> 8)).append(char(address & 0xFF)).append(char(kBlockSize));
    return a + Bytes(memory, address, kBlockSize);
}

// The radio is returned running; tests declare it before their Client, so the client's descriptor
// is closed before the radio is destroyed.
std::unique_ptr<RadioSim> StartRadio(RadioSimOptions options) {
    auto radio = std::make_unique<RadioSim>(std::move(options));
    radio->start();
    return radio;
}

// Handshake and identity, leaving the radio ready for block commands.
bool OpenSession(Client& client, const RadioMemory& memory) {
    // The three steps run in order and stop at the first mismatch, so a failed keyword never sends
    // the identity request. The identity request is the byte 0x02, answered with the block at
    // kIdentityBase; the program's acknowledgement of it must be acknowledged back before block
    // commands are answered.
    return client.exchange(kProgram, 1) == kAck &&
           client.exchange("\x02", kBlockSize) == Bytes(memory, kIdentityBase, kBlockSize) &&
           client.exchange(kAck, 1) == kAck;
}

} // namespace

class TestRadioSim : public QObject {
    Q_OBJECT

private slots:
    void handshake_data();
    void handshake();
    void blockCommands_data();
    void blockCommands();
    void ignoredCommands_data();
    void ignoredCommands();
    void fullReadAndWrite();
    void resynchronises();
    void programInsideBlockDataIsData();
    void blockFaults_data();
    void blockFaults();
    void silenceLastsUntilProgram();
    void flipStrikesOnce();
    void hangUpEndsTheRadio();
    void sessionsEndTheRadioAndWritesAreSaved();
    void claimOfAKilledProgramIsReleased();
    void linkFollowsTheDevice();
    void linkNeverReplacesAFile();
    void executableRefusesBadArguments_data();
    void executableRefusesBadArguments();
};

// sent is what precedes the handshake, stray the number of zero bytes the radio is to emit before
// its acknowledgement, unknownIdentity whether it hides its model code, and pace whether it runs
// with pacing on.
void TestRadioSim::handshake_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("stray");
    QTest::addColumn<bool>("unknownIdentity");
    QTest::addColumn<bool>("pace");

    QTest::newRow("plain") << kProgram << 0 << false << false;
    QTest::newRow("paced") << kProgram << 0 << false << true;
    // Partial keywords before the full one must not stop the radio from recognising the complete
    // keyword at the end.
    QTest::newRow("noise before") << QByteArray("\x13PRPROPROGRAM") << 0 << false << false;
    QTest::newRow("one stray byte") << kProgram << 1 << false << false;
    QTest::newRow("two stray bytes") << kProgram << 2 << false << false;
    QTest::newRow("unknown identity") << kProgram << 0 << true << false;
}

void TestRadioSim::handshake() {
    QFETCH(QByteArray, sent);
    QFETCH(int, stray);
    QFETCH(bool, unknownIdentity);
    QFETCH(bool, pace);

    RadioSimOptions options;
    options.Memory = PatternMemory();
    options.Pace = pace;
    options.Faults.StrayBeforeAck = stray;
    options.Faults.UnknownIdentity = unknownIdentity;
    auto radio = StartRadio(options);
    Client client(radio->devicePath());
    QVERIFY(client.isOpen());

    // With stray set to 2 the expected answer is three bytes: two zero bytes, then ACK.
    QCOMPARE(client.exchange(sent, stray + 1), QByteArray(stray, '\0') + kAck);
    QVERIFY(client.silent());
    QByteArray identity = Bytes(options.Memory, kIdentityBase, kBlockSize);
    if (unknownIdentity) {
        // The four bytes after the first are replaced by the radio's unknown code, as the radio is
        // expected to send them.
        identity.replace(1, 4, RadioResponder::kUnknownCode);
    }
    QCOMPARE(client.exchange("\x02", kBlockSize), identity);
    QCOMPARE(client.exchange(kAck, 1), kAck);
    // The memory itself keeps its identity; only the answer is false.
    QCOMPARE(Bytes(radio->memory(), kIdentityBase, 6), QByteArray("P5N46\xF2"));
}

void TestRadioSim::blockCommands_data() {
    QTest::addColumn<int>("address");
    QTest::newRow("first block") << 0x000;
    QTest::newRow("identity block") << kIdentityBase;
    // The highest block address the radio answers; a read at 0x7F0 is refused in ignoredCommands.
    QTest::newRow("last block") << 0x7E0;
}

void TestRadioSim::blockCommands() {
    QFETCH(int, address);
    RadioSimOptions options;
    options.Memory = PatternMemory();
    auto radio = StartRadio(options);
    Client client(radio->devicePath());
    QVERIFY(OpenSession(client, options.Memory));

    // After a read answer the radio waits for the program's acknowledgement, which it acknowledges
    // in turn.
    QCOMPARE(client.exchange(ReadCommand(address), 20), ReadAnswer(options.Memory, address));
    QCOMPARE(client.exchange(kAck, 1), kAck);

    const QByteArray data("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 16);
    // A write gets a single acknowledgement, with no acknowledgement from the program afterwards.
    QCOMPARE(client.exchange(WriteCommand(address, data), 1), kAck);
    QCOMPARE(Bytes(radio->memory(), address, kBlockSize), data);
    // mid(4) drops the four header bytes so only the block's data is compared.
    QCOMPARE(client.exchange(ReadCommand(address), 20).mid(4), data);
}

void TestRadioSim::ignoredCommands_data() {
    QTest::addColumn<QByteArray>("command");
    // Each row is a command the radio must ignore without answering, ending the session or
    // touching memory.
    QTest::newRow("read past the radio's memory") << ReadCommand(0x7F0);
    QTest::newRow("read of another length") << ReadCommand(0x100, 8);
    QTest::newRow("read off a block boundary") << ReadCommand(0x108);
    QTest::newRow("write past the radio's memory")
        << WriteCommand(0x7F0, QByteArray(kBlockSize, '\x55'));
}

void TestRadioSim::ignoredCommands() {
    QFETCH(QByteArray, command);
    RadioSimOptions options;
    options.Memory = PatternMemory();
    auto radio = StartRadio(options);
    Client client(radio->devicePath());
    QVERIFY(OpenSession(client, options.Memory));

    client.send(command);
    QVERIFY(client.silent());
    QVERIFY(radio->memory() == options.Memory);
    // The radio is still listening.
    QCOMPARE(client.exchange(ReadCommand(0x010), 20), ReadAnswer(options.Memory, 0x010));
}

// The first session reads each block, acknowledging each answer, and ends with 'E'; the second
// writes every block back with a different pattern.
void TestRadioSim::fullReadAndWrite() {
    RadioSimOptions options;
    options.Memory = PatternMemory();
    auto radio = StartRadio(options);
    Client client(radio->devicePath());

    QVERIFY(OpenSession(client, options.Memory));
    QByteArray read;
    for (int block = 0; block < kRadioBlocks; ++block) {
        const QByteArray answer = client.exchange(ReadCommand(block * kBlockSize), 20);
        QCOMPARE(answer.size(), 20);
        read += answer.mid(4);
        QCOMPARE(client.exchange(kAck, 1), kAck);
    }
    client.send("E");
    QCOMPARE(read, Bytes(options.Memory, 0, kRadioSize));

    QVERIFY(OpenSession(client, options.Memory));
    QByteArray sent(kRadioSize, '\0');
    for (int i = 0; i < kRadioSize; ++i) {
        // 255 - i % 251 gives 255 at i = 0, 5 at 250 and 255 again at 251; since 251 is not a
        // multiple of 16, most blocks differ from their neighbours.
        sent[i] = char(255 - i % 251);
    }
    for (int block = 0; block < kRadioBlocks; ++block) {
        const int a = block * kBlockSize;
        QCOMPARE(client.exchange(WriteCommand(a, sent.mid(a, kBlockSize)), 1), kAck);
    }
    client.send("E");
    // 'E' gets no answer, so the test polls until the radio has counted both sessions closed
    // before reading its memory.
    QTRY_COMPARE(radio->sessionsClosed(), 2);
    const RadioMemory after = radio->memory();
    QCOMPARE(Bytes(after, 0, kRadioSize), sent);
    // The block that only data files carry is never reached by a write.
    QCOMPARE(Bytes(after, kRadioSize, kBlockSize), Bytes(options.Memory, kRadioSize, kBlockSize));
}

void TestRadioSim::resynchronises() {
    RadioSimOptions options;
    options.Memory = PatternMemory();
    auto radio = StartRadio(options);
    Client client(radio->devicePath());
    QVERIFY(OpenSession(client, options.Memory));
    // This read is left unacknowledged, leaving the session mid-transfer.
    QCOMPARE(client.exchange(ReadCommand(0x020), 20).size(), 20);

    // A program that gave up mid-transfer starts over without an 'E'.
    QVERIFY(OpenSession(client, options.Memory));
    QCOMPARE(client.exchange(ReadCommand(0x030), 20), ReadAnswer(options.Memory, 0x030));
    // Before the identity request nothing but the request is answered.
    QCOMPARE(client.exchange(kProgram, 1), kAck);
    client.send(ReadCommand(0x030));
    QVERIFY(client.silent());
    // Restarting with the keyword does not count as closing a session; only 'E' does.
    QCOMPARE(radio->sessionsClosed(), 0);
}

void TestRadioSim::programInsideBlockDataIsData() {
    RadioSimOptions options;
    options.Memory = PatternMemory();
    auto radio = StartRadio(options);
    Client client(radio->devicePath());
    QVERIFY(OpenSession(client, options.Memory));

    const QByteArray serial("PROGRAM PROGRAM ");
    // Asking for two bytes makes a second answer visible: a radio that took the text as its
    // keyword would acknowledge it on top of the write's ACK.
    QCOMPARE(client.exchange(WriteCommand(kSerialBase, serial), 2), kAck);
    QCOMPARE(Bytes(radio->memory(), kSerialBase, kSerialSize), serial);
}

void TestRadioSim::blockFaults_data() {
    QTest::addColumn<QString>("fault");
    // The remaining columns are the answer to block 1's write and whether block 1 ends up holding
    // the written data.
    QTest::addColumn<QByteArray>("readAnswer"); // to block 1's read and its acknowledgement
    QTest::addColumn<QByteArray>("writeAnswer");
    QTest::addColumn<bool>("stored");

    const RadioMemory memory = PatternMemory();
    const QByteArray block1 = ReadAnswer(memory, 0x010);
    QTest::newRow("bad acknowledgement") << "bad-ack" << block1 + kNak << kNak << false;
    QTest::newRow("short answer") << "short" << block1.left(10) + kAck << QByteArray() << false;
    QTest::newRow("silence") << "silence" << QByteArray() << QByteArray() << false;
    QTest::newRow("lost write") << "lose-write" << block1 + kAck << kAck << false;
    QByteArray flipped = block1;
    // Byte 4 is the first data byte after the four-byte header, the one the flip fault changes.
    flipped[4] = char(flipped[4] ^ RadioResponder::kFlipMask);
    QTest::newRow("flipped bit") << "flip" << flipped + kAck << kAck << true;
}

void TestRadioSim::blockFaults() {
    QFETCH(QString, fault);
    QFETCH(QByteArray, readAnswer);
    QFETCH(QByteArray, writeAnswer);
    QFETCH(bool, stored);

    RadioSimOptions options;
    options.Memory = PatternMemory();
    // The reference binds to the fault field named by the row; any name not listed, here
    // "silence", selects SilenceAt.
    int& at = fault == QLatin1String("bad-ack")      ? options.Faults.BadAckAt
              : fault == QLatin1String("short")      ? options.Faults.ShortAt
              : fault == QLatin1String("lose-write") ? options.Faults.LoseWriteAt
              : fault == QLatin1String("flip")       ? options.Faults.FlipOnceAt
                                                     : options.Faults.SilenceAt;
    // Block 1 is the block at address 0x010, so block 0 stays untouched and shows the fault starts
    // where it is placed.
    at = 1;
    auto radio = StartRadio(options);
    Client client(radio->devicePath());

    // Block 0 goes through untouched both ways.
    QVERIFY(OpenSession(client, options.Memory));
    QCOMPARE(client.exchange(ReadCommand(0x000), 20), ReadAnswer(options.Memory, 0x000));
    QCOMPARE(client.exchange(kAck, 1), kAck);
    client.send(ReadCommand(0x010));
    // Some faults cut the answer short: wait for no more than silence takes.
    QByteArray got = client.receive(20, kSilenceMs);
    // The acknowledgement is sent even after a short or missing answer; whatever the radio sends
    // back is appended to what was read.
    client.send(kAck);
    got += client.receive(1, kSilenceMs);
    QCOMPARE(got, readAnswer);
    QVERIFY(client.silent());

    // A new handshake is needed for the write half, and it also ends a silence that would
    // otherwise keep the radio quiet.
    QVERIFY(OpenSession(client, options.Memory));
    const QByteArray data(kBlockSize, '\x5A');
    QCOMPARE(client.exchange(WriteCommand(0x000, data), 1), kAck);
    client.send(WriteCommand(0x010, data));
    // Reading up to two bytes makes any answer beyond the single expected one show up.
    QCOMPARE(client.receive(2, kSilenceMs), writeAnswer);
    QCOMPARE(Bytes(radio->memory(), 0x000, kBlockSize), data);
    QCOMPARE(Bytes(radio->memory(), 0x010, kBlockSize) == data, stored);
}

void TestRadioSim::silenceLastsUntilProgram() {
    RadioSimOptions options;
    options.Memory = PatternMemory();
    // Block 5 is the block at address 0x050.
    options.Faults.SilenceAt = 5;
    auto radio = StartRadio(options);
    Client client(radio->devicePath());
    QVERIFY(OpenSession(client, options.Memory));

    // A later block asked for first (a write reads the serial's block ahead of block 0) is
    // answered: the silence begins where the fault says.
    QCOMPARE(client.exchange(ReadCommand(kSerialBase), 20),
             ReadAnswer(options.Memory, kSerialBase));
    QCOMPARE(client.exchange(kAck, 1), kAck);
    client.send(ReadCommand(0x050));
    QVERIFY(client.silent());
    // Earlier blocks and acknowledgements are not answered either, once the radio fell silent.
    client.send(ReadCommand(0x000));
    client.send(kAck);
    // Neither a block before the silent one nor a plain acknowledgement breaks the silence; only
    // the keyword does, as the next handshake shows.
    QVERIFY(client.silent());
    QVERIFY(OpenSession(client, options.Memory));
    QCOMPARE(client.exchange(ReadCommand(0x040), 20), ReadAnswer(options.Memory, 0x040));
}

// Noise on the line, not a bad memory: the next read of the block, in the same session or the
// next, is sound, and the memory never held the flipped bit.
void TestRadioSim::flipStrikesOnce() {
    RadioSimOptions options;
    options.Memory = PatternMemory();
    // Block 3 is the block at address 0x030.
    options.Faults.FlipOnceAt = 3;
    auto radio = StartRadio(options);
    Client client(radio->devicePath());
    const QByteArray sound = ReadAnswer(options.Memory, 0x030);

    QVERIFY(OpenSession(client, options.Memory));
    const QByteArray first = client.exchange(ReadCommand(0x030), 20);
    QCOMPARE(first.size(), 20);
    QVERIFY(first != sound);
    // The first answer differs from the stored block only in its first data byte, by exactly the
    // flip mask.
    QCOMPARE(first.at(4) ^ sound.at(4), char(RadioResponder::kFlipMask));
    QCOMPARE(first.mid(5), sound.mid(5));
    QCOMPARE(client.exchange(kAck, 1), kAck);
    QCOMPARE(client.exchange(ReadCommand(0x030), 20), sound);
    QCOMPARE(client.exchange(kAck, 1), kAck);
    client.send("E");
    // The flip is not armed again by a new session, as the read after the next handshake shows.
    QTRY_COMPARE(radio->sessionsClosed(), 1);

    QVERIFY(OpenSession(client, options.Memory));
    QCOMPARE(client.exchange(ReadCommand(0x030), 20), sound);
    QVERIFY(radio->memory() == options.Memory);
}

void TestRadioSim::hangUpEndsTheRadio() {
    QTemporaryDir dir;
    RadioSimOptions options;
    options.Memory = PatternMemory();
    // Block 2 is the block at address 0x020; block 1's read and acknowledgement still go through
    // first.
    options.Faults.HangupAt = 2;
    options.LinkPath = dir.filePath(QStringLiteral("radio"));
    auto radio = StartRadio(options);
    Client client(options.LinkPath);
    QVERIFY(OpenSession(client, options.Memory));
    QCOMPARE(client.exchange(ReadCommand(0x010), 20).size(), 20);
    QCOMPARE(client.exchange(kAck, 1), kAck);

    client.send(ReadCommand(0x020));
    // The radio closes the line instead of answering, so the read finds nothing and the client
    // records the hang-up.
    QVERIFY(client.receive(1).isEmpty());
    QVERIFY(client.hungUp());
    QVERIFY(radio->waitFinished(kAnswerTimeoutMs));
    // On ending, the radio removes the link it made to its device.
    QVERIFY(!QFileInfo(options.LinkPath).isSymLink());
}

void TestRadioSim::sessionsEndTheRadioAndWritesAreSaved() {
    QTemporaryDir dir;
    RadioSimOptions options;
    options.Memory = PatternMemory();
    // The radio finishes by itself after two sessions have been closed with 'E'.
    options.Sessions = 2;
    options.SavePath = dir.filePath(QStringLiteral("radio.dat"));
    auto radio = StartRadio(options);
    Client client(radio->devicePath());

    // A session that only reads leaves no file.
    QVERIFY(OpenSession(client, options.Memory));
    QCOMPARE(client.exchange(ReadCommand(0x000), 20).size(), 20);
    QCOMPARE(client.exchange(kAck, 1), kAck);
    client.send("E");
    QTRY_COMPARE(radio->sessionsClosed(), 1);
    QVERIFY(!QFile::exists(options.SavePath));
    // A zero timeout only checks that the radio is still running after the first session.
    QVERIFY(!radio->waitFinished(0));

    QVERIFY(OpenSession(client, options.Memory));
    const QByteArray data(kBlockSize, '\x21');
    QCOMPARE(client.exchange(WriteCommand(0x100, data), 1), kAck);
    client.send("E");
    QVERIFY(radio->waitFinished(kAnswerTimeoutMs));

    QFile file(options.SavePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QCOMPARE(saved.size(), kDataFileSize);
    // The saved file starts with the first five identity bytes; after kFileHeaderSize header bytes
    // comes the whole image with the written block in place.
    QCOMPARE(saved.left(5), QByteArray("P5N46"));
    RadioMemory expected = options.Memory;
    std::copy(data.begin(), data.end(), expected.begin() + 0x100);
    QCOMPARE(saved.mid(kFileHeaderSize), Bytes(expected, 0, kImageSize));
    // The saved file reads back as the same memory, including the block beyond the radio's
    // writable range.
    QVERIFY(ReadRadioMemoryFile(options.SavePath) == expected);
}

void TestRadioSim::claimOfAKilledProgramIsReleased() {
    RadioSimOptions options;
    options.Memory = PatternMemory();
    auto radio = StartRadio(options);
    const QByteArray device = QFile::encodeName(radio->devicePath());
    {
        // A serial port claims the device and dies before it gives the claim back.
        const int fd = ::open(device.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        // TIOCEXCL sets the terminal's exclusive mode, and closing the descriptor without TIOCNXCL
        // leaves the flag set, as a program killed while holding the port would.
        QCOMPARE(::ioctl(fd, TIOCEXCL), 0);
        ::close(fd);
    }
    const int fd = ::open(device.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    auto claimed = [fd] {
        int exclusive = -1;
        return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    };
    // The flag is read through TIOCGEXCL, and the check is retried until the radio has cleared it.
    QTRY_VERIFY(!claimed());
    ::close(fd);
}

void TestRadioSim::linkFollowsTheDevice() {
    QTemporaryDir dir;
    RadioSimOptions options;
    options.Memory = PatternMemory();
    options.LinkPath = dir.filePath(QStringLiteral("radio"));
    // A link left behind by an earlier run is replaced.
    QVERIFY(QFile::link(QStringLiteral("/nonexistent"), options.LinkPath));
    auto radio = StartRadio(options);
    QCOMPARE(QFileInfo(options.LinkPath).symLinkTarget(), radio->devicePath());
    Client client(options.LinkPath);
    QCOMPARE(client.exchange(kProgram, 1), kAck);
    radio->stop();
    QVERIFY(!QFileInfo(options.LinkPath).isSymLink());
    // Right after stop() the radio counts as finished without any wait.
    QVERIFY(radio->waitFinished(0));
}

void TestRadioSim::linkNeverReplacesAFile() {
    QTemporaryDir dir;
    RadioSimOptions options;
    options.LinkPath = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(options.LinkPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    RadioSim radio(options);
    // A regular file at the link path makes start() throw, and the file keeps its contents.
    QVERIFY_THROWS_EXCEPTION(RadioSimError, radio.start());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

void TestRadioSim::executableRefusesBadArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Exit code 1 marks an argument the radio refuses; exit code 2 marks an image file that cannot
    // be read.
    QTest::newRow("model code of 3 characters") << QStringList{"--model", "5N4"} << 1;
    QTest::newRow("latency not a number") << QStringList{"--latency", "soon"} << 1;
    QTest::newRow("negative fault block") << QStringList{"--fault-silence-at", "-2"} << 1;
    QTest::newRow("band code above 255") << QStringList{"--band-code", "256"} << 1;
    QTest::newRow("serial number of 17 characters")
        << QStringList{"--serial", "SERIAL-NUMBER-017"} << 1;
    QTest::newRow("stray argument") << QStringList{"radio.dat"} << 1;
    QTest::newRow("missing image") << QStringList{"--image", "/nonexistent/radio.dat"} << 2;
}

void TestRadioSim::executableRefusesBadArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QProcess process;
    // KX5N_BIN_DIR is a string literal joined to the executable's name at compile time.
    process.start(QStringLiteral(KX5N_BIN_DIR "/kx5n-radiosim"), arguments);
    QVERIFY(process.waitForFinished(10000));
    // NormalExit means the process returned an exit code instead of crashing, so the code compared
    // next is meaningful.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
}

KX5N_TEST_GUILESS_MAIN(TestRadioSim)
#include "tst_radiosim.moc"
