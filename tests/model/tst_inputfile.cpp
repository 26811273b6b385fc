// Reading what the user named: what is refused unread (and that nothing waits on it), where
// reading stops, and which command-line names cannot be carried to the system unchanged.
#include "Errors.h"
#include "FifoWriter.h"
#include "InputFile.h"
#include "TLanguage.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

using namespace kx5n;
using kx5n::test::FifoWriter;
using kx5n::test::WriteFile;

Q_DECLARE_METATYPE(kx5n::InputKinds)

namespace {

constexpr qint64 kSmallLimit = 100;

TInputRules Rules(InputKinds accept, qint64 maxSize = kSmallLimit, qint64 readUpTo = -1) {
    return TInputRules{QStringLiteral("test file"), accept, maxSize, readUpTo};
}

} // namespace

class TestInputFile : public QObject {
    Q_OBJECT

    const TLanguage messages_; // the built-in English

    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // The message of the FileError that reading path throws; empty when it reads.
    QString ReadError(const QString& path, const TInputRules& rules,
                      QByteArray* bytes = nullptr) const {
        try {
            const QByteArray read = ReadInputFile(path, rules, messages_);
            if (bytes)
                *bytes = read;
        } catch (const FileError& e) {
            return e.message();
        }
        return QString();
    }

    QString Fifo() const {
        const QString fifo = Path(QStringLiteral("fifo"));
        QFile::remove(fifo);
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
            return QString();
        return fifo;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // A reader that refuses a pipe half-way costs the writer thread an error, not the test.
        std::signal(SIGPIPE, SIG_IGN);
    }

    // None of these may wait: a named pipe without a writer blocks a plain open() for ever, and a
    // device never ends.
    void refusesWhatIsNoFile_data() {
        QTest::addColumn<QString>("path"); // FIFO: a named pipe nobody writes to
        QTest::addColumn<InputKinds>("accept");
        QTest::addColumn<QString>("message");
        const TLanguage& l = messages_;
        QTest::newRow("folder") << "DIR" << InputKinds::FileOnly << l.InputFolder;
        QTest::newRow("folder, pipes taken") << "DIR" << InputKinds::FileOrPipe << l.InputFolder;
        QTest::newRow("pipe in a window") << "FIFO" << InputKinds::FileOnly << l.InputPipe;
        QTest::newRow("pipe, no writer") << "FIFO" << InputKinds::FileOrPipe << l.InputNoWriter;
        QTest::newRow("endless device") << "/dev/zero" << InputKinds::FileOrPipe << l.InputDevice;
        QTest::newRow("empty device") << "/dev/null" << InputKinds::FileOnly << l.InputDevice;
    }
    void refusesWhatIsNoFile() {
        QFETCH(QString, path);
        QFETCH(InputKinds, accept);
        QFETCH(QString, message);
        if (path == QLatin1String("DIR"))
            path = dir_.path();
        if (path == QLatin1String("FIFO"))
            path = Fifo();
        QVERIFY(!path.isEmpty());
        QCOMPARE(ReadError(path, Rules(accept)), message.arg(path));
    }

    // A regular file is measured before it is read; a format that ends early reads no further.
    void sizes_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("readUpTo");
        QTest::addColumn<qint64>("expected"); // -1: refused
        QTest::newRow("empty") << qint64{0} << qint64{-1} << qint64{0};
        QTest::newRow("at the limit") << kSmallLimit << qint64{-1} << kSmallLimit;
        QTest::newRow("one byte over") << kSmallLimit + 1 << qint64{-1} << qint64{-1};
        QTest::newRow("over, format ends early") << kSmallLimit + 1 << qint64{10} << qint64{-1};
        QTest::newRow("format ends early") << kSmallLimit << qint64{10} << qint64{10};
        QTest::newRow("shorter than the format") << qint64{5} << qint64{10} << qint64{5};
    }
    void sizes() {
        QFETCH(qint64, size);
        QFETCH(qint64, readUpTo);
        QFETCH(qint64, expected);
        const QString path = Path(QStringLiteral("sized"));
        QByteArray contents(qsizetype(size), 'x');
        for (qsizetype i = 0; i < contents.size(); ++i)
            contents[i] = char('a' + i % 26);
        WriteFile(path, contents);
        QByteArray bytes;
        const QString error =
            ReadError(path, Rules(InputKinds::FileOnly, kSmallLimit, readUpTo), &bytes);
        if (expected < 0) {
            QCOMPARE(error, messages_.InputTooLarge.arg(path, QStringLiteral("100 bytes")));
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(bytes, contents.left(qsizetype(expected)));
        }
    }

    // A pipe cannot be measured: it is read up to one byte past the limit and refused there, or
    // read only as far as the format goes.
    void pipes_data() {
        QTest::addColumn<int>("blocks"); // of 10 bytes
        QTest::addColumn<qint64>("readUpTo");
        QTest::addColumn<qint64>("expected"); // -1: refused
        QTest::newRow("empty, the writer closed") << 0 << qint64{-1} << qint64{0};
        QTest::newRow("at the limit") << 10 << qint64{-1} << kSmallLimit;
        QTest::newRow("past the limit") << 11 << qint64{-1} << qint64{-1};
        QTest::newRow("far past the limit") << 100000 << qint64{-1} << qint64{-1};
        QTest::newRow("far past, format ends") << 100000 << qint64{25} << qint64{25};
    }
    void pipes() {
        QFETCH(int, blocks);
        QFETCH(qint64, readUpTo);
        QFETCH(qint64, expected);
        const QString fifo = Fifo();
        QVERIFY(!fifo.isEmpty());
        const QByteArray block("0123456789");
        QByteArray bytes;
        QString error;
        {
            const FifoWriter writer(fifo, block, blocks);
            error = ReadError(fifo, Rules(InputKinds::FileOrPipe, kSmallLimit, readUpTo), &bytes);
        }
        if (expected < 0) {
            QCOMPARE(error, messages_.InputTooLarge.arg(fifo, QStringLiteral("100 bytes")));
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(bytes, block.repeated(blocks).left(qsizetype(expected)));
        }
    }

    void sizeText_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("csv limit") << kMaxCsvFileSize << "16 MiB";
        QTest::newRow("kibibytes") << qint64{64 * 1024} << "64 KiB";
        QTest::newRow("not whole") << qint64{1025} << "1025 bytes";
        QTest::newRow("small") << qint64{1} << "1 byte";
    }
    void sizeText() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(SizeText(bytes), text);
    }

    // Qt turns bytes that are not UTF-8 into U+FFFD in every locale, so such a name would reach
    // the system as another name.
    void unfaithfulArguments_data() {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QString>("shown"); // empty: taken
        QTest::newRow("ascii") << QByteArray("plain.dat") << QString();
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xe4\xb8\xad.dat") << QString();
        QTest::newRow("replacement char typed") << QByteArray("\xef\xbf\xbd.dat") << QString();
        QTest::newRow("latin-1") << QByteArray("latin\xe9.dat") << "latin\\xE9.dat";
        QTest::newRow("no utf-8 at all") << QByteArray("\xff\xfe.dat") << "\\xFF\\xFE.dat";
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << "a\\xC0\\xAF";
        QTest::newRow("surrogate half") << QByteArray("\xed\xa0\x80") << "\\xED\\xA0\\x80";
        QTest::newRow("cut sequence") << QByteArray("x\xe4\xb8") << "x\\xE4\\xB8";
    }
    void unfaithfulArguments() {
        QFETCH(QByteArray, argument);
        QFETCH(QString, shown);
        const char* argv[] = {"program", "--option", argument.constData()};
        const QString problem = UnfaithfulArgument(3, argv);
        if (shown.isEmpty()) {
            QCOMPARE(problem, QString());
        } else {
            QVERIFY2(problem.contains(QLatin1Char('\'') + shown + QLatin1Char('\'')),
                     qPrintable(problem));
            QVERIFY2(problem.contains(QStringLiteral("UTF-8")), qPrintable(problem));
        }
    }
};

KX5N_TEST_GUILESS_MAIN(TestInputFile)
#include "tst_inputfile.moc"
