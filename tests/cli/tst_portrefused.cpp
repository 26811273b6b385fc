// kx5n-cli over a port that refuses to open: what it says on standard error. The exchange runs
// in this process over a port double, since the refusal of a user without permission cannot be
// staged for the tool as a process; the exit code of a port failure is the one any port that
// does not open gives (see tst_linkargs).

#include "CliCommon.h"
#include "CloneSession.h"
#include "LinkHost.h"
#include "RefusingTransport.h"
#include "TALL.h"
#include "TLanguage.h"
#include "TestClock.h"
#include "TestMain.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace kx5n;
using namespace kx5n::test;

Q_DECLARE_METATYPE(kx5n::PortFault)

namespace {

// Everything written to standard error while it lives, for Text() once it has ended.
class StderrCapture {
public:
    StderrCapture() {
        if (file_.open()) {
            std::fflush(stderr);
            saved_ = ::dup(STDERR_FILENO);
            ::dup2(int(file_.handle()), STDERR_FILENO);
        }
    }
    ~StderrCapture() { Restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QString Text() {
        Restore();
        file_.seek(0);
        return QString::fromUtf8(file_.readAll());
    }

private:
    void Restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace

class TestPortRefused : public QObject {
    Q_OBJECT

private slots:
    void saysWhatToDo_data() {
        QTest::addColumn<PortFault>("fault");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("err");
        QTest::newRow("no permission")
            << PortFault::NoPermission << "Permission denied"
            << "Cannot open the port /nonexistent/ttyUSB0: Permission denied. Your user account "
               "has no permission to use it: add it to the group \"dialout\", which owns the port "
               "(sudo usermod -aG dialout $USER), then log out and log in again.\n";
        QTest::newRow("in use")
            << PortFault::InUse << "Permission error while locking the device"
            << "Cannot open the port /nonexistent/ttyUSB0: another program is using it. Close "
               "that program and try again.\n";
        QTest::newRow("any other refusal: the message, then the reason")
            << PortFault::Other << "No such file or directory"
            << "Cannot Open Communication Port.\nNo such file or directory\n";
    }
    void saysWhatToDo() {
        QFETCH(PortFault, fault);
        QFETCH(QString, reason);
        QFETCH(QString, err);
        CloneSession session(CloneDirection::Read,
                             std::make_unique<RefusingTransport>(PortOpenError{fault, reason}),
                             TestClock());
        StderrCapture capture;
        TALL config;
        const TLanguage messages;
        const bool ok = cli::RunExchange(session, QStringLiteral("/nonexistent/ttyUSB0"),
                                         cli::LinkOptions{}, cli::Target{config, messages});
        QCOMPARE(capture.Text(), err);
        QVERIFY(!ok);
    }
};

KX5N_TEST_GUILESS_MAIN(TestPortRefused)
#include "tst_portrefused.moc"
