// A port that does not open: the text that says why and what to do, from the refusal the
// operating system gives through the session's outcome, and how the serial transport tells a
// user without permission from a port that another program holds.

#include "CloneSession.h"
#include "LinkMessages.h"
#include "PortOpenError.h"
#include "RefusingTransport.h"
#include "SerialTransport.h"
#include "TLanguage.h"
#include "TestClock.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kx5n;
using namespace kx5n::test;

// Lets PortFault values sit in QTest data columns and come back out through QFETCH in failureText
// and sessionSaysWhatToDo.
Q_DECLARE_METATYPE(kx5n::PortFault)

namespace {

// The expected text for /dev/ttyUSB0 with the group uucp and the reason Permission denied. Two
// rows share it, so a reason that ends in its own full stop, carriage return and line feed must
// lose them to give this very same text.
const QString kDeniedUucp = QStringLiteral(
    "Cannot open the port /dev/ttyUSB0: Permission denied. Your user account has no permission "
    "to use it: add it to the group \"uucp\", which owns the port (sudo usermod -aG uucp $USER), "
    "then log out and log in again.");

// The group a fixture file has: the test may run as any user.
QString GroupOf(const QString& path) {
    // QFileInfo::group() gives the owning group's name, or an empty string when the group cannot
    // be looked up, so expectations follow whatever group the runner's files get.
    return QFileInfo(path).group();
}

// A stand-in for a device: a file with the given permission bits.
bool MakeFile(const QString& path, int mode) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    // QFile creates the file with permissions cut by the umask; chmod then sets the exact bits
    // asked for, so a row's mode such as 0640 holds whatever the runner's umask is.
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

// Both markers are filled in one pass, so markers inside the values survive. Denied("%1", "%2")
// returns the template itself with %2 in both places, and sessionSaysWhatToDo fills it later with
// the real device and group.
QString Denied(const QString& port, const QString& group) {
    return QStringLiteral("Cannot open the port %1: Permission denied. Your user account has no "
                          "permission to use it: add it to the group \"%2\", which owns the port "
                          "(sudo usermod -aG %2 $USER), then log out and log in again.")
        .arg(port, group);
}

} // namespace

class TestPortOpen : public QObject {
    Q_OBJECT

private slots:
    // Every function below builds its files in dir_, so nothing runs if the temporary folder could
    // not be made.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void failureText_data() {
        QTest::addColumn<PortFault>("fault");
        QTest::addColumn<QString>("pattern"); // the language's template; empty: the default
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("text");
        const auto denied = PortFault::NoPermission;
        QTest::newRow("no permission, the group known") << denied << ""
                                                        << "/dev/ttyUSB0"
                                                        << "Permission denied"
                                                        << "uucp" << kDeniedUucp;
        // An empty group falls back to dialout, both in the group name and in the usermod command.
        QTest::newRow("no permission, the group unknown")
            << denied << ""
            << "/dev/ttyUSB0"
            << "Permission denied"
            << "" << Denied(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("dialout"));
        // Windows and some toolkits end their words with a full stop and a line break.
        QTest::newRow("a reason that ends a sentence of its own") << denied << ""
                                                                  << "/dev/ttyUSB0"
                                                                  << "Permission denied.\r\n"
                                                                  << "uucp" << kDeniedUucp;
        // The pattern shows the order of the values: %1 the port, %2 the reason, %3 the group. The
        // %3 in the port and the %1 in the reason are not replaced again, so the output is the
        // three values joined as given.
        QTest::newRow("markers inside the values stay as they are") << denied << "%1 | %2 | %3"
                                                                    << "/dev/tty%3"
                                                                    << "50% %1"
                                                                    << "g%2"
                                                                    << "/dev/tty%3 | 50% %1 | g%2";
        // With the pattern "%3: %1 %% 100%", the empty group becomes dialout and the reason (%2)
        // does not appear. Both %% and a lone trailing % pass through unchanged, giving "dialout:
        // COM3 %% 100%".
        QTest::newRow("a translation that orders the values otherwise and leaves one out")
            << denied << "%3: %1 %% 100%"
            << "COM3"
            << "Access is denied."
            << ""
            << "dialout: COM3 %% 100%";
        // For InUse, neither the reason nor the group reaches the text; only the port is named.
        QTest::newRow("in use: the toolkit's words would mislead and are left out")
            << PortFault::InUse << ""
            << "/dev/ttyUSB0"
            << "Permission error while locking the device"
            << ""
            << "Cannot open the port /dev/ttyUSB0: another program is using it. Close that "
               "program and try again.";
        // For Other, the port, reason and group are all dropped, although a group is given.
        QTest::newRow("any other refusal: the plain message, which names nothing")
            << PortFault::Other << ""
            << "/dev/ttyUSB0"
            << "No such file or directory"
            << "uucp"
            << "Cannot Open Communication Port.";
    }
    void failureText() {
        QFETCH(PortFault, fault);
        QFETCH(QString, pattern);
        QFETCH(QString, port);
        QFETCH(QString, reason);
        QFETCH(QString, group);
        QFETCH(QString, text);
        TLanguage language;
        // Only rows with a pattern override PortDenied. The rest, including the InUse and Other
        // rows, use the default TLanguage wording.
        if (!pattern.isEmpty())
            language.PortDenied = pattern;
        QCOMPARE(PortOpenFailureText(language, fault, port, reason, group), text);
    }

    void deviceGroup_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode"); // -1: no such file
        QTest::addColumn<bool>("known");
        // Only a group that may both read and write (0660) is named. Read-only access for the
        // group (0640), the owner alone (0600) and a missing file all give an empty group.
        QTest::newRow("the group may read and write") << "rw" << 0660 << true;
        QTest::newRow("the group may only read") << "r" << 0640 << false;
        QTest::newRow("the owner alone") << "owner" << 0600 << false;
        QTest::newRow("no device") << "missing" << -1 << false;
    }
    // Joining the group is advised only where it would help.
    void deviceGroup() {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(bool, known);
        // Each row uses its own name in the shared dir_, so files made by earlier rows do not
        // change later ones.
        const QString path = dir_.filePath(name);
        if (mode >= 0)
            QVERIFY(MakeFile(path, mode));
        QCOMPARE(PortDeviceGroup(path), known ? GroupOf(path) : QString());
    }

    void sessionSaysWhatToDo_data() {
        QTest::addColumn<PortFault>("fault");
        QTest::addColumn<QString>("device"); // in the test's folder; made when the mode is set
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");    // what a host shows; %1 the device, %2 its group
        QTest::addColumn<QString>("details"); // and as details
        // Rows ttyA and ttyB differ only in mode. With 0660 the file's own group is advised; with
        // 0600 the text falls back to dialout, as when no group is known.
        QTest::newRow("no permission: the device's group")
            << PortFault::NoPermission << "ttyA" << 0660 << "PortDenied"
            << Denied(QStringLiteral("%1"), QStringLiteral("%2")) << "";
        QTest::newRow("no permission: a group that could not use it either")
            << PortFault::NoPermission << "ttyB" << 0600 << "PortDenied"
            << Denied(QStringLiteral("%1"), QStringLiteral("dialout")) << "";
        QTest::newRow("in use")
            << PortFault::InUse << "ttyC" << 0660 << "PortInUse"
            << "Cannot open the port %1: another program is using it. Close that program and try "
               "again."
            << "";
        // No file is made for ttyD. With Other, the transport's reason goes to the details while
        // the text stays plain.
        QTest::newRow("no such device: the reason as details")
            << PortFault::Other << "ttyD" << -1 << "LPortError"
            << "Cannot Open Communication Port."
            << "Permission denied";
    }
    // One notice, then the session closes as after every port that does not open.
    void sessionSaysWhatToDo() {
        QFETCH(PortFault, fault);
        QFETCH(QString, device);
        QFETCH(int, mode);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, details);
        const QString path = dir_.filePath(device);
        if (mode >= 0)
            QVERIFY(MakeFile(path, mode));
        // RefusingTransport is handed the row's fault and the fixed reason Permission denied,
        // which is what the ttyD row expects as details. The file on disk only decides which group
        // the text names.
        CloneSession session(CloneDirection::Read,
                             std::make_unique<RefusingTransport>(
                                 PortOpenError{fault, QStringLiteral("Permission denied")}),
                             TestClock());
        std::vector<CloneOutcome> outcomes;
        // The lambda captures outcomes by reference, which holds because session and outcomes both
        // live until the end of this function.
        connect(&session, &CloneSession::Reported, this,
                [&outcomes](const CloneOutcome& outcome) { outcomes.push_back(outcome); });
        QVERIFY(!session.OpenPort(path));
        QCOMPARE(outcomes.size(), std::size_t(1));
        QCOMPARE(int(outcomes.front().Port.Fault), int(fault));
        QCOMPARE(LinkMessageKey(outcomes.front()), key);
        const LinkNotice notice = LinkOutcomeNotice(TLanguage(), outcomes.front());
        // Fills %1 with the device path and %2 with its group as QFileInfo reports it, so the
        // expectation matches the temporary file's real owner.
        QCOMPARE(notice.Text, text.arg(path, GroupOf(path)));
        QCOMPARE(notice.Details, details);
        // Waits up to 5000 ms, letting events run, for the session to reach Ended after the
        // refused open.
        QTRY_COMPARE_WITH_TIMEOUT(session.Run(), CloneRun::Ended, 5000);
    }

    // The production port: a device that another port holds is taken, not forbidden (the
    // toolkit calls both a permission error); what is not there is neither.
    void serialTransportTellsTheFaults() {
        // A pseudo-terminal pair gives a real tty to open without hardware. grantpt and unlockpt
        // must succeed before the slave side named by ptsname can be opened.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
        const QString slave = QString::fromLocal8Bit(ptsname(master));
        QSerialTransport holder;
        PortOpenError error;
        // The holder keeps the slave open, so the second transport meets a device that is taken.
        QVERIFY(holder.Open(slave, &error));

        QSerialTransport second;
        QVERIFY(!second.Open(slave, &error));
        // The second open is refused as InUse, not NoPermission, while the holder still has the
        // slave.
        QCOMPARE(int(error.Fault), int(PortFault::InUse));
        // Releases the slave; the same error object is reused for the next failing open.
        holder.Close();

        QVERIFY(!second.Open(dir_.filePath(QStringLiteral("no-such-tty")), &error));
        QCOMPARE(int(error.Fault), int(PortFault::Other));
        // A path that does not exist is Other, with the system's own wording kept as the reason.
        QCOMPARE(error.Reason, QStringLiteral("No such file or directory"));
        ::close(master);
    }

private:
    // One temporary folder serves the whole object: every row of every test function shares it,
    // and it is removed when the object is destroyed.
    QTemporaryDir dir_;
};

KX5N_TEST_GUILESS_MAIN(TestPortOpen)
#include "tst_port_open.moc"
