// The line check of the connection doctor: against the simulated radio on a pseudo-terminal
// (a radio, an echoing cable, noise, silence, an unknown model) and, since a pseudo-terminal has
// no modem lines, against a cable double that carries bytes only under one DTR/RTS setting: the
// search finds that setting, and read and write then open the port with it.

#include "CloneRig.h"
#include "CloneSession.h"
#include "FakePtyDevice.h"
#include "LineBoundTransport.h"
#include "LineCheck.h"
#include "PortDoctor.h"
#include "ProgramSettings.h"
#include "RadioSim.h"
#include "TLanguage.h"
#include "TestClock.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QTest>

using namespace kx5n;
using namespace kx5n::testing;
using kx5n::test::FakePtyDevice;
using kx5n::test::LineBoundRadio;
using kx5n::test::LineBoundTransport;

Q_DECLARE_METATYPE(kx5n::LineSetting)
Q_DECLARE_METATYPE(kx5n::RadioSimFaults)

namespace {

// Bound on each wait for Finished; a check that never ends makes the wait return false and leaves
// CheckRun::Ended false instead of blocking the test.
constexpr int kCheckTimeoutMs = 20000;
// LineSetting is {DTR, RTS}: the rows pair kHighLow with RTS low and kLowHigh with DTR low.
const LineSetting kHighHigh{true, true};
const LineSetting kHighLow{true, false};
const LineSetting kLowHigh{false, true};
const LineSetting kLowLow{false, false};

// One check's outcome: Findings in the order Found emitted them, and Result from Finished, filled
// only when Ended.
struct CheckRun {
    bool Ended = false;
    LineCheckResult Result;
    QList<DoctorFinding> Findings;
    // Renders each finding as kind: cause, leaving out Remedy and Subject; any kind other than
    // Good and Problem prints as note.
    QStringList Lines() const {
        QStringList lines;
        for (const DoctorFinding& f : Findings) {
            const char* kind = f.Kind == FindingKind::Good      ? "good"
                               : f.Kind == FindingKind::Problem ? "problem"
                                                                : "note";
            lines.append(QStringLiteral("%1: %2").arg(QLatin1String(kind), f.Cause));
        }
        return lines;
    }
};

// Found is connected and the spy created before Start, so findings and a Finished emitted during
// Start are not lost. Result is the first argument of the first Finished.
CheckRun RunCheck(LineCheck& check) {
    CheckRun run;
    QObject::connect(&check, &LineCheck::Found,
                     [&run](const DoctorFinding& finding) { run.Findings.append(finding); });
    QSignalSpy finished(&check, &LineCheck::Finished);
    check.Start();
    run.Ended = finished.wait(kCheckTimeoutMs);
    if (run.Ended) {
        run.Result = finished.first().first().value<LineCheckResult>();
    }
    return run;
}

// A zeroed radio memory whose leading bytes are the image Loaded builds for that code and band, so
// the simulated radio answers with that identity.
RadioMemory RadioWithIdentity(const char* code, quint8 band) {
    RadioMemory memory{};
    const WriteSource source = Loaded(code, band);
    std::copy(source.Image.begin(), source.Image.end(), memory.begin());
    return memory;
}

// Expected first finding on a pseudo-terminal: its lines cannot be set, so only the opening
// setting, both high, is tried.
const QString kLinesFixed = QStringLiteral(
    "note: The port's DTR and RTS lines cannot be set (a pseudo-terminal or a driver without "
    "them): only the lines as the port opens them were tried.");

} // namespace

class TestLineCheck : public QObject {
    Q_OBJECT
private slots:
    // Registered so the spy can carry Finished's LineCheckResult argument in a QVariant.
    void initTestCase() { qRegisterMetaType<LineCheckResult>(); }

    // finding is compared as a prefix of the last finding's text, so a row can stop before parts
    // that vary between runs.
    void simulatedRadio_data() {
        QTest::addColumn<RadioSimFaults>("faults");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("echo");
        QTest::addColumn<QString>("finding"); // how the last finding begins
        RadioSimFaults none;
        // Only this row counts as a radio answering; the good finding names the model, the band
        // and the setting used.
        QTest::newRow("a radio answers")
            << none << true << false
            << QStringLiteral("good: A radio answers the handshake of a read: model 5N56, band "
                              "134 - 174MHz, with DTR high, RTS high.");
        // Behind an echo the radio is mentioned, but RadioAnswered stays false and only Echo is
        // set, since a read cannot pass the echo.
        RadioSimFaults echo;
        echo.Echo = true;
        QTest::newRow("an echoing cable, a radio behind it")
            << echo << false << true
            << QStringLiteral("problem: The cable echoes: every byte sent comes straight back to "
                              "the computer. A radio answers behind the echo, but a read cannot "
                              "work through it.");
        // With two stray bytes the text stops after the first bytes shown, since whether the 06 is
        // listed too depends on how the bytes arrive.
        RadioSimFaults noise;
        noise.StrayBeforeAck = 2;
        QTest::newRow("noise ahead of the answer")
            << noise << false
            << false
            // The 06 behind the noise may come in the same notification, or after the verdict.
            << QStringLiteral("problem: Bytes come that are neither an echo nor a radio's answer "
                              "(00 00");
        RadioSimFaults unknown;
        unknown.UnknownIdentity = true;
        QTest::newRow("a model no one knows")
            << unknown << false << false
            << QStringLiteral("problem: Something answers the handshake, but its identity names "
                              "no known model (5N00).");
    }
    // On a pseudo-terminal every row yields exactly two findings, the lines note then the verdict.
    // Setting stays both high with OnlyWithSetting false, as no other setting is tried.
    void simulatedRadio() {
        QFETCH(RadioSimFaults, faults);
        QFETCH(bool, answered);
        QFETCH(bool, echo);
        QFETCH(QString, finding);
        RadioSimOptions options;
        options.Memory = RadioWithIdentity("5N56", 0xF2);
        options.Faults = faults;
        RadioSim radio(std::move(options));
        radio.start();
        const TLanguage messages;
        LineCheck check(radio.devicePath(), messages);
        const CheckRun run = RunCheck(check);
        QVERIFY(run.Ended);
        // The verdict is the last finding; it begins so.
        QCOMPARE(run.Lines().size(), 2);
        QCOMPARE(run.Lines()[0], kLinesFixed);
        QVERIFY2(run.Lines()[1].startsWith(finding), qPrintable(run.Lines()[1]));
        QCOMPARE(run.Result.RadioAnswered, answered);
        QCOMPARE(run.Result.Echo, echo);
        QCOMPARE(run.Result.Setting, kHighHigh);
        QVERIFY(!run.Result.OnlyWithSetting);
    }

    // A pseudo-terminal that returns no bytes: the handshake goes unanswered under the one setting
    // tried, and the problem lists that setting.
    void silentPort() {
        FakePtyDevice silent{QByteArray()};
        const TLanguage messages;
        LineCheck check(silent.Path(), messages);
        const CheckRun run = RunCheck(check);
        QVERIFY(run.Ended);
        QCOMPARE(run.Lines(),
                 (QStringList{kLinesFixed, QStringLiteral("problem: Nothing answers the handshake "
                                                          "(tried: DTR high, RTS high).")}));
        QVERIFY(!run.Result.RadioAnswered);
    }

    // A port that cannot be opened yields a single problem and no lines note. Its cause starts
    // with the port error text, its remedy is the open remedy and its subject the path as given.
    void missingPort() {
        const TLanguage messages;
        LineCheck check(QStringLiteral("/nonexistent/ttyKX"), messages);
        const CheckRun run = RunCheck(check);
        QVERIFY(run.Ended);
        QCOMPARE(run.Findings.size(), 1);
        QCOMPARE(run.Findings[0].Kind, FindingKind::Problem);
        QVERIFY2(run.Findings[0].Cause.startsWith(messages.LPortError), qPrintable(run.Lines()[0]));
        QCOMPARE(run.Findings[0].Remedy, messages.DoctorOpenRemedy);
        QCOMPARE(run.Findings[0].Subject, QStringLiteral("/nonexistent/ttyKX"));
    }

    // tried is the exact order of settings applied: the first setting, then high/high, high/low,
    // low/high and low/low, skipping any already tried and stopping at the first that answers. For
    // example, first low/low with needed high/low tries low/low, high/high, then high/low.
    void searchFindsTheOneSetting_data() {
        QTest::addColumn<LineSetting>("first");
        QTest::addColumn<LineSetting>("needed");
        QTest::addColumn<QList<LineSetting>>("tried");
        QTest::addColumn<bool>("only");
        QTest::newRow("as the port opens")
            << kHighHigh << kHighHigh << QList<LineSetting>{kHighHigh} << false;
        QTest::newRow("RTS low") << kHighHigh << kHighLow << QList<LineSetting>{kHighHigh, kHighLow}
                                 << true;
        QTest::newRow("DTR low") << kHighHigh << kLowHigh
                                 << QList<LineSetting>{kHighHigh, kHighLow, kLowHigh} << true;
        QTest::newRow("both low") << kHighHigh << kLowLow
                                  << QList<LineSetting>{kHighHigh, kHighLow, kLowHigh, kLowLow}
                                  << true;
        // The kept setting is tried first; that the default fails is then not known.
        QTest::newRow("the kept setting works")
            << kLowHigh << kLowHigh << QList<LineSetting>{kLowHigh} << false;
        QTest::newRow("the kept setting no longer works")
            << kLowLow << kHighLow << QList<LineSetting>{kLowLow, kHighHigh, kHighLow} << true;
    }
    // In these rows only is true where the first setting tried failed, and then a second finding
    // is added. No lines note appears, because this transport can set the lines.
    void searchFindsTheOneSetting() {
        QFETCH(LineSetting, first);
        QFETCH(LineSetting, needed);
        QFETCH(QList<LineSetting>, tried);
        QFETCH(bool, only);
        // LineBoundRadio carries bytes only under Needed and records each setting applied in
        // SetSettings; the factory makes the check use it instead of opening ttyUSB7.
        auto radio = std::make_shared<LineBoundRadio>();
        radio->Needed = needed;
        radio->Memory = RadioWithIdentity("5N56", 0xF2);
        const TLanguage messages;
        LineCheck check(QStringLiteral("ttyUSB7"), messages);
        check.SetFirstSetting(first);
        check.UseTransports(LineBoundTransport::Factory(radio));
        const CheckRun run = RunCheck(check);
        QVERIFY(run.Ended);
        QVERIFY(run.Result.RadioAnswered);
        QCOMPARE(run.Result.Setting, needed);
        QCOMPARE(run.Result.OnlyWithSetting, only);
        QCOMPARE(radio->SetSettings, tried);
        QCOMPARE(run.Findings.first().Kind, FindingKind::Good);
        QCOMPARE(run.Findings.first().Subject, QStringLiteral("ttyUSB7"));
        QCOMPARE(run.Findings.size(), only ? 2 : 1);
    }

    // With no radio present, all four settings are tried and listed in the single problem finding,
    // whose remedy is the silence remedy.
    void noSettingWakesTheCable() {
        auto radio = std::make_shared<LineBoundRadio>();
        radio->Needed = kLowLow;
        radio->Memory = RadioWithIdentity("5N56", 0xF2);
        radio->Present = false;
        const TLanguage messages;
        LineCheck check(QStringLiteral("ttyUSB7"), messages);
        check.UseTransports(LineBoundTransport::Factory(radio));
        const CheckRun run = RunCheck(check);
        QVERIFY(run.Ended);
        QCOMPARE(run.Lines(),
                 QStringList{QStringLiteral(
                     "problem: Nothing answers the handshake (tried: DTR high, RTS "
                     "high; DTR high, RTS low; DTR low, RTS high; DTR low, RTS low).")});
        QCOMPARE(run.Findings[0].Remedy, messages.DoctorSilenceRemedy);
    }

    void readAndWriteOpenWithTheFoundSetting_data() {
        QTest::addColumn<bool>("write");
        QTest::newRow("read") << false;
        QTest::newRow("write") << true;
    }
    void readAndWriteOpenWithTheFoundSetting() {
        QFETCH(bool, write);
        auto radio = std::make_shared<LineBoundRadio>();
        radio->Needed = kLowHigh;
        radio->Memory = RadioWithIdentity("5N56", 0xF2);
        const TLanguage messages;
        LineCheck check(QStringLiteral("ttyUSB7"), messages);
        check.UseTransports(LineBoundTransport::Factory(radio));
        const CheckRun run = RunCheck(check);
        QVERIFY(run.Result.RadioAnswered);
        // Cleared so that SetSettings then holds only what the session applies, expected to be one
        // call with the setting the check found.
        radio->SetSettings.clear();

        // The session gets its own transport on the same LineBoundRadio, so it can reach the radio
        // only if it applies low/high.
        CloneSession session(write ? CloneDirection::Write : CloneDirection::Read,
                             std::make_unique<LineBoundTransport>(radio), test::TestClock());
        session.SetLines(run.Result.Setting);
        QVERIFY(session.OpenPort(QStringLiteral("ttyUSB7")));
        QSignalSpy finished(&session, &CloneSession::Finished);
        const WriteSource source = Loaded("5N56", 0xF2);
        if (write) {
            session.Start(source);
        } else {
            session.Start();
        }
        QVERIFY(finished.wait(kCheckTimeoutMs));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(radio->SetSettings, QList<LineSetting>{kLowHigh});
        // Write: the radio now holds the loaded identity and data; read: the received image has
        // the radio's byte at 0x10.
        if (write) {
            QCOMPARE(radio->Memory[kIdentityBase + 1], quint8('5'));
            QCOMPARE(radio->Memory[0x10], source.Image[0x10]);
        } else {
            QCOMPARE(session.ReceivedImage().at(0x10), char(radio->Memory[0x10]));
        }
    }

    // Across these rows a setting is kept only when a radio answered, the port is the program's
    // port (a short name matches too), and the setting differs from the one kept. Another port is
    // told it is not kept only when its setting is not both high.
    void foundSettingIsKeptWithTheProgramsPortOnly_data() {
        QTest::addColumn<LineSetting>("kept");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<LineSetting>("found");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("told"); // the finding's cause; empty: none
        const QString kept = QStringLiteral(
            "This setting is now kept with the port: read, write and Find Radio use it.");
        const QString notKept =
            QStringLiteral("This port is not the program's port, so the setting is not kept.");
        QTest::newRow("the program's port, by its short name")
            << kHighHigh << "ttyUSB0" << true << kLowHigh << true << kept;
        QTest::newRow("the setting it already keeps")
            << kLowHigh << "/dev/ttyUSB0" << true << kLowHigh << false << QString();
        QTest::newRow("back to the lines as the port opens")
            << kLowHigh << "/dev/ttyUSB0" << true << kHighHigh << true << kept;
        QTest::newRow("another port that needs its own")
            << kHighHigh << "/dev/ttyUSB1" << true << kLowLow << false << notKept;
        QTest::newRow("another port as it opens")
            << kHighHigh << "/dev/ttyUSB1" << true << kHighHigh << false << QString();
        QTest::newRow("no radio answered")
            << kHighHigh << "/dev/ttyUSB0" << false << kLowHigh << false << QString();
    }
    void foundSettingIsKeptWithTheProgramsPortOnly() {
        QFETCH(LineSetting, kept);
        QFETCH(QString, port);
        QFETCH(bool, answered);
        QFETCH(LineSetting, found);
        QFETCH(bool, keep);
        QFETCH(QString, told);
        ProgramSettings settings;
        settings.PortName = QStringLiteral("/dev/ttyUSB0");
        settings.PortLines = kept;
        LineCheckResult result;
        result.RadioAnswered = answered;
        result.Setting = found;
        const TLanguage messages;
        const LineKeeping keeping = KeepFoundLines(settings, port, result, messages);
        QCOMPARE(keeping.Keep, keep);
        QCOMPARE(keeping.Finding ? keeping.Finding->Cause : QString(), told);
        // The returned setting is compared only when it is kept; otherwise the rows place no rule
        // on it.
        if (keep) {
            QCOMPARE(keeping.Setting, found);
        }
    }

    void sessionLeavesDefaultLinesAlone() {
        // A port kept with both lines high opens exactly as it did before lines were kept.
        auto radio = std::make_shared<LineBoundRadio>();
        radio->Memory = RadioWithIdentity("5N56", 0xF2);
        // No SetLines call, so the session opens with its default lines.
        CloneSession session(CloneDirection::Read, std::make_unique<LineBoundTransport>(radio),
                             test::TestClock());
        QVERIFY(session.OpenPort(QStringLiteral("ttyUSB7")));
        QVERIFY(radio->SetSettings.isEmpty());
    }
};

KX5N_TEST_GUILESS_MAIN(TestLineCheck)
#include "tst_linecheck.moc"
