// What the tool refuses before it can hurt: an input larger than any channel CSV, memory that
// runs out in the middle of a command, and file names it could not pass on unchanged.

#include "CliRunner.h"
#include "InputFile.h"
#include "TestMain.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

using namespace kx5n;

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitFile = 2;
// Room for the tool to start and to import a small file, far less than a large import takes.
constexpr rlim_t kDataLimit = rlim_t{160} * 1024 * 1024;
// Rows in the CSV that a limited tool cannot import: about 8 MiB, under the size limit.
constexpr int kManyRows = 80000;

// Runs the tool with its standard input read from a file (a device, for an endless input) and,
// when dataLimit is not 0, with that much memory for its data.
CliResult RunLimited(const QStringList& args, const QString& stdinFile, rlim_t dataLimit) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::number(kEpoch));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    process.setProcessEnvironment(env);
    if (!stdinFile.isEmpty())
        process.setStandardInputFile(stdinFile);
    if (dataLimit != 0) {
        process.setChildProcessModifier([dataLimit] {
            const rlimit limit{dataLimit, dataLimit};
            ::setrlimit(RLIMIT_DATA, &limit);
        });
    }
    process.start(QStringLiteral(KX5N_BIN_DIR "/kx5n-cli"), args);
    CliResult result;
    if (!process.waitForFinished(60000)) {
        result.Err = process.errorString();
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Runs the tool through the shell, so that arguments may hold bytes that are no text: each
// argument is given to printf(1) as its format ("latin\351.dat"). locale "C" leaves LANG and
// LC_ALL unset, as on a bare build machine.
CliResult RunWithRawNames(const QStringList& printfArgs, const QString& workDir,
                          const QString& locale) {
    QString script = QStringLiteral("exec \"$KX5N_CLI\"");
    for (const QString& arg : printfArgs)
        script += QStringLiteral(" \"$(printf '%1')\"").arg(arg);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LC_ALL", "LC_CTYPE", "LANGUAGE"})
        env.remove(QLatin1String(name));
    if (locale != QLatin1String("C"))
        env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("KX5N_CLI"), QStringLiteral(KX5N_BIN_DIR "/kx5n-cli"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workDir);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    CliResult result;
    if (!process.waitForFinished(60000))
        return result;
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

class TestLimits : public QObject {
    Q_OBJECT

    TLanguage messages_;

    QTemporaryDir dir_;
    QString file_;
    QByteArray bytes_;
    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        messages_ = ToolMessages();
        QVERIFY(dir_.isValid());
        file_ = Path(QStringLiteral("radio.dat"));
        RUN_OK(RunCli({"new", "-o", file_}));
        bytes_ = ReadAllBytes(file_);
    }

    // A file is measured before a byte of it is read; standard input, which cannot be, is read
    // no further than one byte past the limit. Either way the data file is left alone.
    void csvLargerThanTheLimit_data() {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("stdinFile");
        QTest::addColumn<QString>("named");
        QTest::newRow("file one byte over") << "BIG" << QString() << "BIG";
        QTest::newRow("endless standard input") << "-"
                                                << "/dev/zero"
                                                << "standard input";
    }
    void csvLargerThanTheLimit() {
        QFETCH(QString, csv);
        QFETCH(QString, stdinFile);
        QFETCH(QString, named);
        const QString big = Path(QStringLiteral("big.csv"));
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(kMaxCsvFileSize + 1)); // sparse: costs no disk
        }
        csv.replace(QStringLiteral("BIG"), big);
        named.replace(QStringLiteral("BIG"), big);
        const CliResult result = RunLimited({"import-csv", file_, csv}, stdinFile, 0);
        QCOMPARE(result.ExitCode, kExitFile);
        QCOMPARE(result.Err,
                 messages_.InputTooLarge.arg(named, QStringLiteral("16 MiB")) + QLatin1Char('\n'));
        QCOMPARE(ReadAllBytes(file_), bytes_);
    }

    // Memory that runs out half-way is a message and exit code 2, not an abort, and the file the
    // command would have replaced is as it was.
    void outOfMemoryEndsTheCommandCleanly() {
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer reserves its shadow memory at start: under a data limit the tool
        // cannot start at all, so the limit proves nothing there. The normal build runs this.
        QSKIP("a memory limit leaves no room for AddressSanitizer's shadow memory");
#endif
        const QString one = Path(QStringLiteral("one.csv"));
        RUN_OK(RunCli(
            {"set", file_, "-o", Path(QStringLiteral("one.dat")), "--channel", "1", "rx=145.5"}));
        RUN_OK(RunCli({"export-csv", Path(QStringLiteral("one.dat")), "-o", one}));
        const QList<QByteArray> lines = ReadAllBytes(one).split('\n');
        QVERIFY(lines.size() >= 2);
        const QByteArray many = lines.at(0) + '\n' + (lines.at(1) + '\n').repeated(kManyRows);
        QVERIFY(many.size() < kMaxCsvFileSize);
        const QString csv = Path(QStringLiteral("many.csv"));
        QVERIFY(WriteAllBytes(csv, many));

        // The same tool with the same limit imports a small file: the limit leaves room to run.
        const QString small = Path(QStringLiteral("small.dat"));
        RUN_OK(RunLimited({"import-csv", file_, one, "-o", small}, QString(), kDataLimit));

        const CliResult result = RunLimited({"import-csv", file_, csv}, QString(), kDataLimit);
        QCOMPARE(result.ExitCode, kExitFile);
        QCOMPARE(result.Err, messages_.OutOfMemory + QLatin1Char('\n'));
        QCOMPARE(ReadAllBytes(file_), bytes_);
    }

    // Qt turns bytes that are not UTF-8 into U+FFFD whatever the locale says; the tool must not
    // then report a file missing that is there, nor create one of another name.
    void namesThatAreNoText_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("utf-8 locale") << "C.UTF-8";
        QTest::newRow("no locale set") << "C";
    }
    void namesThatAreNoText() {
        QFETCH(QString, locale);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QByteArray latin = QFile::encodeName(work.path()) + "/latin\xe9.dat";
        const QString ascii = work.filePath(QStringLiteral("x.dat"));
        QVERIFY(QFile::copy(file_, ascii));
        QCOMPARE(::rename(QFile::encodeName(ascii).constData(), latin.constData()), 0);
        const QStringList before = QDir(work.path()).entryList(QDir::Files);

        const CliResult info = RunWithRawNames({"info", "latin\\351.dat"}, work.path(), locale);
        QCOMPARE(info.ExitCode, kExitUsage);
        QVERIFY2(info.Err.contains(QStringLiteral("'latin\\xE9.dat'")), qPrintable(info.Err));
        QVERIFY2(info.Err.contains(QStringLiteral("UTF-8")), qPrintable(info.Err));

        const CliResult created =
            RunWithRawNames({"new", "-o", "\\377\\376.dat"}, work.path(), locale);
        QCOMPARE(created.ExitCode, kExitUsage);
        QVERIFY2(created.Err.contains(QStringLiteral("'\\xFF\\xFE.dat'")), qPrintable(created.Err));
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), before);
        QCOMPARE(::access(latin.constData(), F_OK), 0);
    }
};

KX5N_TEST_GUILESS_MAIN(TestLimits)
#include "tst_limits.moc"
