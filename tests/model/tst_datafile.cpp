// Data files: the byte layout, the round trip of a configuration, and files that must be
// refused without touching the configuration already held.
#include "DataFile.h"
#include "Errors.h"
#include "FailingSync.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "ProgramStart.h"
#include "TALL.h"
#include "TLanguage.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#endif

using namespace kx5n;
using kx5n::test::ReadFile;
using kx5n::test::WriteFile;

Q_DECLARE_METATYPE(kx5n::ReadResult)

namespace {

// What new configurations and saved files are dated with here.
const QDateTime kSaveTime(QDate(2026, 12, 11), QTime(19, 30, 45));

// The parts of the configuration a data file can change.
struct Snapshot {
    // Copies every field the data-file code may write, so a refused or failed read can be checked
    // with one comparison.
    explicit Snapshot(const TALL& a)
        : Image(a.Image), ModelCode(a.ModelCode), BandCode(a.BandCode), BandText(a.BandText),
          Lower(a.LowerLimit), Upper(a.UpperLimit), Modified(a.Modified) {}
    // Defaulted equality compares the members in declaration order, the whole image included.
    bool operator==(const Snapshot&) const = default;
    std::array<quint8, kImageSize> Image;
    QString ModelCode;
    quint8 BandCode;
    QString BandText;
    double Lower;
    double Upper;
    bool Modified;
};

} // namespace

// Each slot starts from the configuration init builds; files go to one temporary folder that lives
// as long as the test object, so files from earlier rows and slots can still be there.
class TestDataFile : public QObject {
    Q_OBJECT

    TALL config_;
    const TLanguage messages_; // the built-in English

    // The clock the tests install is the system clock again when the test object goes.
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A saved 5N56 file with a recognisable file-only block.
    QByteArray SavedFile() {
        // Saving writes the file and, as layout checks, clears config_.Modified.
        const QString p = Path(QStringLiteral("saved.dat"));
        WriteDataFile(config_, p, kSaveTime);
        return ReadFile(p);
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void init() {
        QLocale::setDefault(QLocale::c());
        // Assigning a fresh TALL before StartNewConfiguration keeps one slot's changes from
        // reaching the next.
        config_ = TALL();
        StartNewConfiguration(config_, kSaveTime);
        // Each file-only byte holds the low byte of its own offset, so the block is recognisable:
        // with the block at 0x7F0, as layout's file offset 2048 = 16 + 0x7F0 implies, it reads
        // 0xF0 up to 0xFF.
        for (int i = kFileOnlyBase; i < kImageSize; ++i) {
            config_.Image[std::size_t(i)] = quint8(i);
        }
        // Set so that a save or read which clears it can be seen.
        config_.Modified = true;
    }

    void layout() {
        const QByteArray bytes = SavedFile();
        QCOMPARE(bytes.size(), kDataFileSize);
        QVERIFY(!config_.Modified);
        // Bytes 5 to 7 hold the limit digits as headerLimits checks, and the date and fill follow
        // the layout headerCodec traces.
        const QByteArray header = QByteArray::fromHex("50354e3536134174ea070c0b131effff");
        QCOMPARE(bytes.left(kFileHeaderSize).toHex(), header.toHex());
        const QByteArray image(reinterpret_cast<const char*>(config_.Image.data()), kImageSize);
        // The radio memory follows the 16-byte header; the file-only block starts at file offset
        // 2048, after header and radio memory.
        QCOMPARE(bytes.mid(16, kRadioSize), image.left(kRadioSize));
        QCOMPARE(bytes.mid(2048, 16), image.mid(kFileOnlyBase, 16));
        // The identity block is refreshed before saving.
        QCOMPARE(bytes.mid(16 + kIdentityBase, 6), QByteArray("P5N56\xF2"));
    }

    // Limits go into the header as whole megahertz, three digits each: 136.2 gives 136, 136.5
    // rounds up to 137, and 27 is padded to 027.
    void headerLimits_data() {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<QByteArray>("digits");
        QTest::newRow("134-174") << 134.0 << 174.0 << QByteArray("134174");
        QTest::newRow("user 136.2-170") << 136.2 << 170.0 << QByteArray("136170");
        QTest::newRow("half rounds up") << 136.5 << 169.5 << QByteArray("137170");
        QTest::newRow("two-digit lower") << 27.0 << 72.0 << QByteArray("027072");
    }
    void headerLimits() {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(QByteArray, digits);
        config_.LowerLimit = lower;
        config_.UpperLimit = upper;
        // The three limit bytes read as hex give the six digits back, so 134 and 174 are stored as
        // 13 41 74.
        QCOMPARE(SavedFile().mid(5, 3).toHex(), digits);
    }

    // Traced: the model text padded with spaces to five bytes (50 35 4e 20 20), the limit digits
    // two to a byte (40 04 80), the year 2031 = 0x07EF low byte first (ef 07), then month, day,
    // hour and minute one byte each, and two ff bytes.
    void headerCodec() {
        const FileHeader h = EncodeFileHeader(
            QStringLiteral("P5N"), QStringLiteral("2031-01-02 03:04"), QStringLiteral("400480"));
        const QByteArray raw(reinterpret_cast<const char*>(h.data()), kFileHeaderSize);
        QCOMPARE(raw.toHex(), QByteArray("50354e2020400480ef0701020304ffff"));
        const DecodedHeader d = DecodeFileHeader(h);
        QCOMPARE(d.ModelText, QStringLiteral("P5N  "));
        QCOMPARE(d.DateText, QStringLiteral("2031-01-02 03:04"));
        QCOMPARE(d.LimitsText, QStringLiteral("400480"));

        FileHeader damaged = h;
        damaged[6] = 0xAB;
        // Decoding does not check the digits, so byte 6 set to 0xAB shows as 40AB80, while
        // encoding refuses a limits text of four digits.
        QCOMPARE(DecodeFileHeader(damaged).LimitsText, QStringLiteral("40AB80"));
        QVERIFY_THROWS_EXCEPTION(ConvertError, EncodeFileHeader(QStringLiteral("P5N56"),
                                                                QStringLiteral("2031-01-02 03:04"),
                                                                QStringLiteral("4004")));
    }

    // Two configurations side by side: a file of another model is read and decoded into its
    // own configuration while the one in config_ stays exactly as it was.
    void secondConfigurationLeavesTheFirstAlone() {
        SetChannelField(config_, 1, fcRxFreq, QStringLiteral("145.50000"));
        const QString p = Path(QStringLiteral("uhf.dat"));
        TALL other = config_;
        const TMacType* uhf = KnownModels().Items(2);
        SelectModelBand(other, uhf->Code, uhf->DefaultBand, KnownBands().CodeOf(uhf->DefaultBand),
                        true);
        // NewImage replaces the copied image, so channel 1 set in config_ is not in the file, as
        // the check on the loaded copy shows.
        NewImage(other, kSaveTime);
        SetChannelField(other, 3, fcRxFreq, QStringLiteral("446.00625"));
        WriteDataFile(other, p, kSaveTime);
        const Snapshot before(config_);

        TALL loaded;
        QCOMPARE(ReadDataFile(loaded, p, messages_), ReadResult::Loaded);
        TChannel channel;
        QVERIFY(DecodeChannel(loaded, 3, channel));
        QCOMPARE(channel.RxFreq, 446.00625);
        QCOMPARE(loaded.ModelCode, uhf->Code);
        QVERIFY(!DecodeChannel(loaded, 1, channel));
        QVERIFY(Snapshot(config_) == before);
    }

    void userLimitsRoundTrip() {
        SelectModelBand(config_, QStringLiteral("5N56"), UserBandText(136.2, 170.0), 0xA2, true);
        const QString p = Path(QStringLiteral("user.dat"));
        WriteDataFile(config_, p, kSaveTime);
        QCOMPARE(ReadFile(p).mid(5, 3).toHex(), QByteArray("136170"));

        // Switch config_ to another model and mark it modified, so the read must restore model,
        // band code, band text and limits and clear the flag.
        SelectModelBand(config_, QStringLiteral("5N45"), QStringLiteral("400 - 480MHz"), 0xF5,
                        true);
        config_.Modified = true;
        QCOMPARE(ReadDataFile(config_, p, messages_), ReadResult::Loaded);
        QCOMPARE(config_.ModelCode, QStringLiteral("5N56"));
        QCOMPARE(int(config_.BandCode), 0xA2);
        QCOMPARE(config_.BandText, QStringLiteral("136.200 - 170.000MHz"));
        QCOMPARE(config_.LowerLimit, 136.2);
        QCOMPARE(config_.UpperLimit, 170.0);
        QVERIFY(!config_.Modified);
        // 0x7FF is the last file-only byte; init gave it 0xFF, the low byte of 0x7FF, and the
        // saved file carries that value back.
        QCOMPARE(config_.Image[0x7FF], quint8(0xFF));
    }

    // A 5N45 header over an image whose byte 0x775 (file offset 16 + 0x775) holds 0xF2: the read
    // ends with the 5N45 name, band code 0xF5, band 400 - 480MHz and lower limit 400, not band
    // 0xF2.
    void uhfHeaderWithMhfBand() {
        QByteArray bytes = SavedFile();
        bytes.replace(1, 4, "5N45");
        bytes[16 + 0x775] = char(0xF2);
        const QString p = Path(QStringLiteral("uhf.dat"));
        WriteFile(p, bytes);
        QCOMPARE(ReadDataFile(config_, p, messages_), ReadResult::Loaded);
        QCOMPARE(config_.ModelCode, QStringLiteral("5N45"));
        QCOMPARE(config_.ModelName, QStringLiteral("KX-5N(UHF)"));
        QCOMPARE(int(config_.BandCode), 0xF5);
        QCOMPARE(config_.BandText, QStringLiteral("400 - 480MHz"));
        QCOMPARE(config_.LowerLimit, 400.0);
    }

    // 2048 is the 16-byte header plus the radio memory; 2050 adds two file-only bytes, 2064 is the
    // whole file and 3000 has trailing bytes.
    void acceptedLengths_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("header and radio memory") << 2048;
        QTest::newRow("part of the file-only block") << 2050;
        QTest::newRow("whole") << 2064;
        QTest::newRow("trailing bytes ignored") << 3000;
    }
    void acceptedLengths() {
        QFETCH(int, length);
        QByteArray bytes = SavedFile();
        // Give the file-only bytes 0xC0 upward so they differ from the 0xF0 upward that init left
        // in config_.
        for (int i = 2048; i < 2064; ++i) {
            bytes[i] = char(0xC0 + i - 2048);
        }
        // With truncate true, leftJustified cuts to length or pads with 0x5A up to it.
        bytes = bytes.leftJustified(length, '\x5A', true);
        const QString p = Path(QStringLiteral("len.dat"));
        WriteFile(p, bytes);
        const auto before = config_.Image;
        QCOMPARE(ReadDataFile(config_, p, messages_), ReadResult::Loaded);
        // The file-only bytes the file holds are loaded; the rest keep what they held.
        for (int i = kFileOnlyBase; i < kImageSize; ++i) {
            // For length 2050, image offsets 0x7F0 and 0x7F1 sit at file offsets 2048 and 2049 and
            // load 0xC0 and 0xC1; from 0x7F2 on the image keeps its bytes.
            const int fileOffset = 16 + i;
            const quint8 expected =
                fileOffset < length ? quint8(0xC0 + i - kFileOnlyBase) : before[std::size_t(i)];
            QCOMPARE(config_.Image[std::size_t(i)], expected);
        }
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("failure"); // 0 UnknownModel, 1 FileError, 2 ConvertError

        // Build a valid 5N46 file from a scratch change to config_, then restore config_, so every
        // row shares one good file of a model other than the one held.
        QByteArray good;
        {
            // A valid 5N46 file from another configuration.
            const TALL keep = config_;
            SelectModelBand(config_, QStringLiteral("5N46"), QStringLiteral("400 - 520MHz"), 0xF6,
                            true);
            NewImage(config_, kSaveTime);
            good = SavedFile();
            config_ = keep;
        }
        QByteArray unknown = good;
        unknown.replace(1, 4, "9X99");
        QByteArray damaged = good;
        // Byte 6 holds the middle two limit digits; the file is otherwise valid, so only the
        // limits check can refuse it.
        damaged[6] = char(0x0B); // "400B20"
        QByteArray lowerCase = good;
        lowerCase.replace(1, 4, "5n46");

        QTest::newRow("empty") << QByteArray() << 0;
        // Fifteen bytes cannot hold a header and count as an unknown model, not a file error; at
        // 16 bytes, and at 2047, one short of header and radio memory, the file error applies.
        QTest::newRow("15 bytes of a good header") << good.left(15) << 0;
        QTest::newRow("unknown model") << unknown << 0;
        QTest::newRow("model codes are exact") << lowerCase << 0;
        QTest::newRow("header only") << good.left(16) << 1;
        QTest::newRow("one radio byte missing") << good.left(2047) << 1;
        QTest::newRow("damaged limit digits") << damaged << 2;
    }
    void refused() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, failure);
        const QString p = Path(QStringLiteral("refused.dat"));
        WriteFile(p, bytes);
        const Snapshot before(config_);
        switch (failure) {
        case 0:
            QCOMPARE(ReadDataFile(config_, p, messages_), ReadResult::UnknownModel);
            break;
        case 1:
            QVERIFY_THROWS_EXCEPTION(FileError, ReadDataFile(config_, p, messages_));
            break;
        default:
            QVERIFY_THROWS_EXCEPTION(ConvertError, ReadDataFile(config_, p, messages_));
            break;
        }
        // Whatever the refusal, every field the Snapshot copies must be as it was.
        QVERIFY(Snapshot(config_) == before);
    }

    void truncatedMessageNamesFile() {
        const QString p = Path(QStringLiteral("short.dat"));
        WriteFile(p, SavedFile().left(1000));
        try {
            ReadDataFile(config_, p, messages_);
            QFAIL("a truncated file was accepted");
        } catch (const FileError& e) {
            QVERIFY2(e.message().contains(p), qPrintable(e.message()));
        }
    }

    void missingFile() {
        const Snapshot before(config_);
        QVERIFY_THROWS_EXCEPTION(
            FileError, ReadDataFile(config_, Path(QStringLiteral("none.dat")), messages_));
        QVERIFY(Snapshot(config_) == before);
    }

    void saveFailureKeepsModified_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing folder") << QStringLiteral("no/such/folder/x.dat");
        QTest::newRow("folder is a file") << QStringLiteral("plain.txt/x.dat");
        QTest::newRow("target is a folder") << QStringLiteral("folder.dat");
    }
    void saveFailureKeepsModified() {
        QFETCH(QString, path);
        // Both obstacles are created for every row in the shared folder; mkpath succeeds when the
        // folder already exists.
        WriteFile(Path(QStringLiteral("plain.txt")), "text");
        QDir(dir_.path()).mkpath(QStringLiteral("folder.dat"));
        try {
            WriteDataFile(config_, Path(path), kSaveTime);
            QFAIL("the save reported success");
        } catch (const FileError& e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        // A failed save leaves Modified set and neither the file nor the folder in its way
        // changed.
        QVERIFY(config_.Modified);
        QCOMPARE(ReadFile(Path(QStringLiteral("plain.txt"))), QByteArray("text"));
        QVERIFY(QFileInfo(Path(QStringLiteral("folder.dat"))).isDir());
    }

#ifdef Q_OS_UNIX
    void saveFailingHalfWayKeepsPreviousFile() {
        const QString p = Path(QStringLiteral("previous.dat"));
        const QByteArray previous = SavedFile();
        WriteFile(p, previous);
        config_.Image[1] = 0x42;
        config_.Modified = true;
        // Hidden files are listed too, so a leftover temporary file would show in the comparison
        // below.
        const QStringList filesBefore = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);

        // Writes past 1000 bytes fail: the save breaks off in the middle of the image.
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 1000;
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool threw = false;
        try {
            WriteDataFile(config_, p, kSaveTime);
        } catch (const FileError&) {
            threw = true;
        }
        // Limit and handler are restored before any check, since a failing QVERIFY returns from
        // the slot at once.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(threw);
        QVERIFY(config_.Modified);
        QCOMPARE(ReadFile(p), previous);
        // No half-written temporary file is left beside it.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    }

    // The bytes may never reach the disk: a failed save, however complete the write looked.
    void syncFailureKeepsModified() {
        const QString p = Path(QStringLiteral("synced.dat"));
        const QByteArray previous = SavedFile();
        // The previous contents are on disk first, so the check below shows that a failed sync
        // leaves them in place.
        WriteFile(p, previous);
        config_.Image[1] = 0x42;
        config_.Modified = true;
        QVERIFY_THROWS_EXCEPTION(FileError,
                                 WriteDataFile(config_, p, kSaveTime, test::FailingSync(EIO)));
        QVERIFY(config_.Modified);
        QCOMPARE(ReadFile(p), previous);
    }
#endif
};

KX5N_TEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
