// The read and write windows over a port that refuses to open: the one box says why and what to
// do, in the chosen language, and the window closes as after every port that does not open.

#include "CloneSession.h"
#include "RefusingTransport.h"
#include "SysInfo.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "WindowRig.h"
#include "link/ReadRadioDialog.h"
#include "link/WriteRadioDialog.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kx5n;
using namespace kx5n::test;

// Registers PortFault with Qt's meta-type system so the data table can have a column of it and
// QFETCH can read it back.
Q_DECLARE_METATYPE(kx5n::PortFault)

namespace {

constexpr int kCloseMs = 5000; // bounds a hang only: the window closes 300 ms after the box

} // namespace

// Opens each clone window over a transport that refuses to open with a chosen fault, in English or
// Chinese, then checks the box the user saw and the state the window closed in.
class TestPortRefused : public QObject, private WindowRig {
    Q_OBJECT

private slots:
    // Runs once for the whole case: QFile::copy does not overwrite, so copying the language files
    // again for each row would fail.
    void initTestCase() {
        QVERIFY(programDir_.isValid());
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name),
                                programDir_.filePath(QLatin1String(name))));
    }
    void init() {
        SetUp();
        // Comes after SetUp so the languages load from the copies in the temporary folder.
        ReadProgramFolder(programDir_.path());
    }
    void cleanup() {
        // Puts English back before teardown, so a row that chose Chinese does not carry it into
        // the next row.
        AppSettings().LanguageIndex = 0;
        AppSettings().LanguageName = QStringLiteral("English");
        LoadCurrentLanguage();
        TearDown();
    }

    void boxSaysWhatToDo_data() {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("language");
        QTest::addColumn<PortFault>("fault");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text"); // %1 is the device
        const auto denied = PortFault::NoPermission;
        const auto inUse = PortFault::InUse;
        // The device does not exist here, so its group is unknown: the usual one is advised.
        QTest::newRow("read, no permission")
            << false << "English" << denied << "Confirmation"
            << "Cannot open the port %1: Permission denied. Your user account has no permission "
               "to use it: add it to the group \"dialout\", which owns the port (sudo usermod -aG "
               "dialout $USER), then log out and log in again.";
        QTest::newRow("write, no permission, in Chinese")
            << true << "Chinese" << denied << "确认"
            << "无法打开通信端口 %1：Permission denied。当前用户没有使用该端口的权限：请将用户加入"
               "拥有该端口的用户组“dialout”（sudo usermod -aG dialout "
               "$USER），然后注销并重新登录。";
        // The transport still carries "Permission denied", but the in-use text leaves that message
        // out.
        QTest::newRow("write, in use")
            << true << "English" << inUse << "Confirmation"
            << "Cannot open the port %1: another program is using it. Close that program and try "
               "again.";
        QTest::newRow("read, in use, in Chinese")
            << false << "Chinese" << inUse << "确认"
            << "无法打开通信端口 %1：该端口正被其他程序占用。请关闭该程序后重试。";
    }
    void boxSaysWhatToDo() {
        QFETCH(bool, write);
        QFETCH(QString, language);
        QFETCH(PortFault, fault);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        // Only these two language files are copied, so English is index 0 and Chinese is index 1.
        AppSettings().LanguageIndex = language == QLatin1String("English") ? 0 : 1;
        AppSettings().LanguageName = language;
        LoadCurrentLanguage();
        // No file by this name exists in the temporary folder, so the port's owning group cannot
        // be found and the text advises "dialout".
        const QString device = programDir_.filePath(QStringLiteral("ttyUSB0"));
        AppSettings().PortName = device;
        Boxes boxes(Services());

        // Ownership of the refusing transport moves into whichever window is built, so the window
        // holds it from then on.
        auto port = std::make_unique<RefusingTransport>(
            PortOpenError{fault, QStringLiteral("Permission denied")});
        std::unique_ptr<CloneDialog> window;
        if (write)
            window = std::make_unique<WriteRadioDialog>(Context(), std::move(port));
        else
            window = std::make_unique<ReadRadioDialog>(Context(), std::move(port));
        window->show();
        // Polls until the window hides itself and fails only if the timeout passes first.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), kCloseMs);

        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().caption, caption);
        QCOMPARE(boxes.shown.first().kind, kMsgInfo);
        QCOMPARE(boxes.shown.first().text, text.arg(device));
        // The box carries no details part.
        QVERIFY(boxes.shown.first().details.isEmpty()); // the reason is in the text already
        // After the refusal the window reports no success and leaves OK disabled.
        QVERIFY(!window->Success());
        QVERIFY(!window->OkButton()->isEnabled());
    }

private:
    // Holds the copied language files for the whole case and is deleted with them when the test
    // object is destroyed.
    QTemporaryDir programDir_;
};

KX5N_TEST_MAIN(TestPortRefused)
#include "tst_portrefused.moc"
