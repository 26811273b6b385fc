// The one-port exchange of Find Radio: what it sends at each step and the verdict it reaches,
// for radios, strangers, noise and silence. Nothing but the handshake, the identity request and
// the end marker is ever sent.

#include "CloneRig.h"
#include "RadioFinder.h"
#include "TestMain.h"

#include <QTest>

using namespace kx5n;
using namespace kx5n::testing;

class TestIdentityProbe : public QObject {
    Q_OBJECT
private slots:

    // Each row feeds the probe its chunks in order, mapping "T" to TimerExpired. It then compares
    // the concatenation of every step's Write with sent, so a byte written twice or out of order
    // fails the row.
    void verdicts_data() {
        QTest::addColumn<QList<QByteArray>>("inputs"); // bytes as they arrive; "T" a timer expiry
        QTest::addColumn<QByteArray>("sent");          // everything written, in order
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("model");
        const QByteArray program("PROGRAM");
        // Both replies are 16 bytes: P, a four-character model code, a band byte and ten zero
        // bytes; the literal macro keeps the embedded zeros in the length.
        const QByteArray identity = QByteArrayLiteral("P5N46\xF3\0\0\0\0\0\0\0\0\0\0");
        const QByteArray stranger = QByteArrayLiteral("P5N00\xF2\0\0\0\0\0\0\0\0\0\0");
        const QByteArray timer("T");
        // A full exchange writes PROGRAM, then 0x02 once the acknowledgement arrives, then E after
        // the whole identity; splitting the identity after three bytes checks that partial chunks
        // are gathered.
        QTest::newRow("a radio, its identity in pieces")
            << QList<QByteArray>{"\x06", identity.left(3), identity.mid(3)}
            << program + "\x02" + "E" << int(ProbeVerdict::Radio) << "5N46";
        QTest::newRow("one stray byte before the acknowledgement")
            << QList<QByteArray>{"\x55\x06", identity} << program + "\x02" + "E"
            << int(ProbeVerdict::Radio) << "5N46";
        QTest::newRow("a model nobody knows")
            << QList<QByteArray>{"\x06", stranger} << program + "\x02" + "E"
            << int(ProbeVerdict::Unknown) << "5N00";
        QTest::newRow("silence") << QList<QByteArray>{timer} << program
                                 << int(ProbeVerdict::NoAnswer) << "";
        QTest::newRow("noise instead of the acknowledgement")
            << QList<QByteArray>{"?!"} << program << int(ProbeVerdict::Garbage) << "";
        QTest::newRow("one odd byte, then silence")
            << QList<QByteArray>{"?", timer} << program << int(ProbeVerdict::Garbage) << "";
        // Nine of sixteen identity bytes, then a timer: the verdict is Garbage, yet E is still
        // written because the identity request was already sent.
        QTest::newRow("acknowledged, identity cut short")
            << QList<QByteArray>{"\x06", identity.left(9), timer} << program + "\x02" + "E"
            << int(ProbeVerdict::Garbage) << "";
        // The timer fires first, so the later acknowledgement and identity neither write 0x02 nor
        // change the NoAnswer verdict.
        QTest::newRow("late bytes after the verdict change nothing")
            << QList<QByteArray>{timer, "\x06", identity} << program << int(ProbeVerdict::NoAnswer)
            << "";
    }
    void verdicts() {
        QFETCH(QList<QByteArray>, inputs);
        QFETCH(QByteArray, sent);
        QFETCH(int, verdict);
        QFETCH(QString, model);
        IdentityProbe probe;
        QByteArray written;
        bool done = false;
        // done latches, so the test needs some step to report Done, not necessarily the last one.
        const auto take = [&](const IdentityProbe::Step& step) {
            written += step.Write;
            done = done || step.Done;
        };
        take(probe.Start());
        for (const QByteArray& in : inputs) {
            take(in == "T" ? probe.TimerExpired() : probe.Received(in));
        }
        QVERIFY(done);
        QCOMPARE(written, sent);
        QCOMPARE(int(probe.Verdict()), verdict);
        // ModelCode is checked only where a row names one; for an unknown model it still holds the
        // code read, 5N00.
        if (!model.isEmpty()) {
            QCOMPARE(probe.ModelCode(), model);
        }
    }
};

KX5N_TEST_GUILESS_MAIN(TestIdentityProbe)
#include "tst_identityprobe.moc"
