// The connection doctor's system checks over fixture trees laid out as real systems
// (tests/data/system/<case>: sysfs, procfs, udev data, /dev, /etc), each with the findings it
// must give in both shipped languages; what kx5n-cli ports says of a port it cannot open; and the
// package's udev rule against the table of cable chips.

#include "CableChips.h"
#include "PortOpenError.h"
#include "ProgramSettings.h"
#include "SysInfo.h"
#include "SystemDoctor.h"
#include "TLanguage.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace kx5n;

Q_DECLARE_METATYPE(kx5n::FindingKind)

namespace {

// One finding as a test expects it: its kind and subject, and words that its cause or remedy
// must hold in each language.
struct Expected {
    FindingKind Kind;
    QString Subject;
    QStringList English;
    QStringList Chinese;
};

struct Case {
    const char* Name;
    const char* Tree;
    QStringList Ports;
    QStringList Environment; // NAME=value
    QList<Expected> Findings;
};

const QString kTty = QStringLiteral("/dev/ttyUSB0");
const QString kCh340 = QStringLiteral("1a86:7523");

QList<Case> Cases() {
    const Expected cableGood{FindingKind::Good,
                             kCh340,
                             {"CH340/CH341", "QinHeng Electronics USB Serial", "ch341",
                              "/dev/ttyUSB0 = /dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"},
                             {"已插入", "CH340/CH341", "ch341", "/dev/serial/by-id/"}};
    const Expected portGood{FindingKind::Good, kTty, {"is ready"}, {"可以使用"}};
    return {
        {"no cable",
         "no-cable",
         {},
         {},
         {{FindingKind::Problem, "USB", {"No USB serial cable", "lsusb"}, {"没有插入", "lsusb"}}}},
        // ModemManager runs, but the cable's udev record tells it to keep off; the doctor's own
        // process holds the port and is no holder.
        {"cable present and working", "cable-ok", {}, {}, {cableGood, portGood}},
        {"chip taken through usbfs by brltty",
         "brltty-usbfs",
         {},
         {},
         {{FindingKind::Problem,
           kCh340,
           {"CH340/CH341", "usbfs", "brltty (process 812 of user root)",
            "sed '\\|\"1a86/7523/|d' /usr/lib/udev/rules.d/85-brltty.rules | sudo tee "
            "/etc/udev/rules.d/85-brltty.rules",
            "sudo ln -s /dev/null /etc/udev/rules.d/85-brltty.rules", "sudo apt remove brltty"},
           {"usbfs", "brltty（用户 root 的进程 812）", "盲文显示器",
            "sed '\\|\"1a86/7523/|d' /usr/lib/udev/rules.d/85-brltty.rules",
            "sudo apt remove brltty"}}}},
        {"group in the database but not in this session",
         "group-not-in-session",
         {},
         {},
         {cableGood,
          {FindingKind::Problem,
           kTty,
           {"in the group dialout", "this session is not yet", "Log out and log in again"},
           {"dialout", "当前登录会话尚未生效", "注销并重新登录"}}}},
        {"group in neither",
         "group-not-member",
         {},
         {},
         {cableGood,
          {FindingKind::Problem,
           kTty,
           {"group dialout", "you are not in it", "sudo usermod -aG dialout ham"},
           {"dialout", "您不在该组中", "sudo usermod -aG dialout ham"}}}},
        // The desktop's access-control list stands in for the group.
        {"access through the desktop's ACL", "desktop-acl", {}, {}, {cableGood, portGood}},
        {"port held by ModemManager and another copy",
         "held-by-modemmanager",
         {},
         {},
         {cableGood,
          {FindingKind::Problem,
           kTty,
           {"held open by ModemManager (process 700 of user root), kx5n (process 2048)",
            "sudo systemctl stop ModemManager", "other copy of this program (process 2048)"},
           {"ModemManager（用户 root 的进程 700）", "kx5n（进程 2048）", "另一个副本"}},
          {FindingKind::Problem,
           kTty,
           {"ModemManager runs", "ATTRS{idVendor}==\"1a86\", ATTRS{idProduct}==\"7523\"",
            "ENV{ID_MM_DEVICE_IGNORE}=\"1\""},
           {"ModemManager 正在运行", "ATTRS{idVendor}==\"1a86\""}}}},
        {"ModemManager without the ignore flag",
         "modemmanager-no-ignore",
         {},
         {},
         {{FindingKind::Good, "0403:6001", {"FTDI", "ftdi_sio"}, {"FTDI", "ftdi_sio"}},
          {FindingKind::Problem,
           kTty,
           {"not marked", "ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\"",
            "61-kx5n-cable-local.rules", "udevadm control --reload-rules"},
           {"未被标记", "ATTRS{idProduct}==\"6001\""}}}},
        {"known chip without a driver",
         "no-driver",
         {},
         {},
         {{FindingKind::Problem,
           "067b:2303",
           {"PL2303", "no serial driver", "sudo modprobe pl2303"},
           {"PL2303", "没有串口驱动程序", "sudo modprobe pl2303"}}}},
        {"inside a snap",
         "cable-ok",
         {},
         {"SNAP_NAME=kx5n"},
         {{FindingKind::Problem,
           "snap",
           {"snap kx5n", "sudo snap connect kx5n:raw-usb"},
           {"snap kx5n", "sudo snap connect kx5n:raw-usb"}},
          cableGood,
          portGood}},
        {"inside a flatpak",
         "flatpak",
         {},
         {},
         {{FindingKind::Problem,
           "flatpak",
           {"flatpak sandbox org.kx5n.kx5n", "flatpak override --user --device=all org.kx5n.kx5n"},
           {"沙盒", "flatpak override --user --device=all org.kx5n.kx5n"}},
          cableGood,
          portGood}},
        // A port asked for by its stable name is the tty it leads to; one that is not there is
        // said to be missing, and the missing cable is then no finding of its own; a
        // pseudo-terminal is left to the line check.
        {"ports named",
         "cable-ok",
         {"/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0", "ttyS0", "ttyUSB7", "/dev/pts/3"},
         {},
         {cableGood,
          portGood,
          {FindingKind::Good, "/dev/ttyS0", {"/dev/ttyS0 is ready"}, {"/dev/ttyS0 可以使用"}},
          {FindingKind::Problem,
           "ttyUSB7",
           {"ttyUSB7 does not exist", "kx5n-cli ports"},
           {"ttyUSB7 不存在"}}}},
    };
}

QString Tree(const char* name) {
    return QStringLiteral(KX5N_TEST_DATA "/system/") + QLatin1String(name);
}

TLanguage Messages(const QString& language) {
    ProgramSettings settings;
    settings.ProgramDir = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
    TLanguage messages;
    ReadMessages(settings, language, messages);
    return messages;
}

QString Describe(const DoctorFindings& findings) {
    QString text;
    for (const DoctorFinding& f : findings) {
        text +=
            QStringLiteral("\n[%1] %2: %3 | %4").arg(int(f.Kind)).arg(f.Subject, f.Cause, f.Remedy);
    }
    return text;
}

} // namespace

class TestSystemDoctor : public QObject {
    Q_OBJECT

private slots:
    void findings_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("chinese");
        const QList<Case> cases = Cases();
        for (int i = 0; i < cases.size(); ++i) {
            QTest::addRow("%s, English", cases[i].Name) << i << false;
            QTest::addRow("%s, Chinese", cases[i].Name) << i << true;
        }
    }
    void findings() {
        QFETCH(int, index);
        QFETCH(bool, chinese);
        const Case c = Cases().at(index);
        SystemDoctorInput input;
        input.Root = Tree(c.Tree);
        input.Ports = c.Ports;
        for (const QString& variable : c.Environment) {
            input.Environment.insert(variable.section(QLatin1Char('='), 0, 0),
                                     variable.section(QLatin1Char('='), 1));
        }
        const DoctorFindings found = DiagnoseSystem(
            input, Messages(chinese ? QStringLiteral("Chinese") : QStringLiteral("English")));
        const QString all = Describe(found);
        QVERIFY2(found.size() == c.Findings.size(), qPrintable(all));
        for (int i = 0; i < found.size(); ++i) {
            const Expected& e = c.Findings[i];
            QVERIFY2(found[i].Kind == e.Kind, qPrintable(all));
            QCOMPARE(found[i].Subject, e.Subject);
            // Every finding that is a problem says what to do.
            QCOMPARE(found[i].Remedy.isEmpty(), e.Kind == FindingKind::Good);
            const QString text = found[i].Cause + QLatin1Char(' ') + found[i].Remedy;
            for (const QString& word : chinese ? e.Chinese : e.English) {
                QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" in") + all));
            }
        }
    }

    // kx5n-cli ports: why a port that is there does not open.
    void portBlockReason_data() {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("tty");
        QTest::addColumn<QString>("reason");
        QTest::newRow("held") << "held-by-modemmanager"
                              << "ttyUSB0"
                              << "in use by ModemManager (process 700 of user root), kx5n "
                                 "(process 2048)";
        QTest::newRow("not in the group")
            << "group-not-member"
            << "ttyUSB0"
            << "no permission (the port belongs to the group dialout)";
        // The group in the database is not yet the session's: still no permission now.
        QTest::newRow("group not in session")
            << "group-not-in-session"
            << "ttyUSB0"
            << "no permission (the port belongs to the group dialout)";
        // The reading process's own hold is none.
        QTest::newRow("free") << "cable-ok"
                              << "ttyUSB0"
                              << "";
        QTest::newRow("no such port") << "cable-ok"
                                      << "ttyUSB7"
                                      << "";
    }
    void portBlockReason() {
        QFETCH(QString, tree);
        QFETCH(QString, tty);
        QFETCH(QString, reason);
        QCOMPARE(PortBlockReason(Tree(qPrintable(tree)), tty, Messages(QStringLiteral("English"))),
                 reason);
    }

    // The message of a read or write whose port another program holds names that program.
    void portInUseNamesTheHolders_data() {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("held, English")
            << "held-by-modemmanager"
            << "English"
            << "Cannot open the port /dev/ttyUSB0: ModemManager (process 700), kx5n (process "
               "2048) is using it. Close that program and try again.";
        QTest::newRow("held, Chinese")
            << "held-by-modemmanager"
            << "Chinese"
            << "无法打开通信端口 /dev/ttyUSB0：该端口正被 ModemManager（进程 700）, kx5n（进程 "
               "2048）占用。请关闭该程序后重试。";
        // Only the asking process holds it, or the system hides the holder: the plain message.
        QTest::newRow("holder unseen")
            << "cable-ok"
            << "English"
            << "Cannot open the port /dev/ttyUSB0: another program is using it. Close that "
               "program and try again.";
    }
    void portInUseNamesTheHolders() {
        QFETCH(QString, tree);
        QFETCH(QString, language);
        QFETCH(QString, text);
        const QList<PortHolder> holders = PortHolders(Tree(qPrintable(tree)), kTty);
        QCOMPARE(PortOpenFailureText(Messages(language), PortFault::InUse, kTty,
                                     QStringLiteral("Device or resource busy"), {}, holders),
                 text);
    }

    // A real device node is read with stat() and its access-control list, as the desktop's
    // uaccess tag writes it: a FIFO stands in for the device, its list written as the kernel
    // stores it. The session neither owns the node nor is in its group, whoever runs the test:
    // its user and group are the runner's plus one, for which the table's 1000 stands (1001 for
    // yet another user).
    void realNodeAcl_data() {
        QTest::addColumn<QList<quint32>>("entries"); // tag, permission, id, ... in tag order
        QTest::addColumn<bool>("mayUse");
        constexpr quint32 any = 0xffffffff;
        const QList<quint32> owner{0x01, 6, any};
        const QList<quint32> group{0x04, 0, any};
        const QList<quint32> mask{0x10, 6, any};
        const QList<quint32> other{0x20, 0, any};
        QTest::newRow("no list") << QList<quint32>{} << false;
        QTest::newRow("the user") << owner + QList<quint32>{0x02, 6, 1000} + group + mask + other
                                  << true;
        QTest::newRow("the user, but the mask takes write away")
            << owner + QList<quint32>{0x02, 6, 1000} + group + QList<quint32>{0x10, 4, any} + other
            << false;
        QTest::newRow("another user")
            << owner + QList<quint32>{0x02, 6, 1001} + group + mask + other << false;
        QTest::newRow("the session's group")
            << owner + group + QList<quint32>{0x08, 6, 1000} + mask + other << true;
    }
    void realNodeAcl() {
        QFETCH(QList<quint32>, entries);
        QFETCH(bool, mayUse);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("proc/self")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("dev")));
        QFile status(root.filePath(QStringLiteral("proc/self/status")));
        QVERIFY(status.open(QIODevice::WriteOnly));
        const uint uid = ::getuid() + 1;
        const uint gid = ::getgid() + 1;
        status.write(QStringLiteral("Pid:\t77\nUid:\t%1\nGid:\t%2\nGroups:\t%2\n")
                         .arg(uid)
                         .arg(gid)
                         .toLatin1());
        status.close();
        const QByteArray node = QFile::encodeName(root.filePath(QStringLiteral("dev/ttyUSB0")));
        QVERIFY(::mkfifo(node.constData(), 0600) == 0);
        if (!entries.isEmpty()) {
            QByteArray acl;
            const auto put = [&acl](auto value) {
                acl.append(reinterpret_cast<const char*>(&value), sizeof value);
            };
            put(quint32(2));
            for (qsizetype i = 0; i + 2 < entries.size(); i += 3) {
                put(quint16(entries[i]));
                put(quint16(entries[i + 1]));
                const quint32 id = entries[i + 2];
                const quint32 named = entries[i] == 0x08 ? gid : uid + (id - 1000);
                put(id == 0xffffffff ? id : named);
            }
            if (::setxattr(node.constData(), "system.posix_acl_access", acl.constData(),
                           std::size_t(acl.size()), 0) != 0) {
                QSKIP("the file system keeps no access-control lists");
            }
        }
        const QString reason = PortBlockReason(root.path(), QStringLiteral("ttyUSB0"),
                                               Messages(QStringLiteral("English")));
        QVERIFY2(mayUse ? reason.isEmpty() : reason.startsWith(QStringLiteral("no permission")),
                 qPrintable(reason));
    }

    void systemRootComesFromTheEnvironment() {
        QProcessEnvironment environment;
        QCOMPARE(SystemRoot(environment), QStringLiteral("/"));
        environment.insert(QStringLiteral("KX5N_SYSTEM_ROOT"), QStringLiteral("/tmp/tree"));
        QCOMPARE(SystemRoot(environment), QStringLiteral("/tmp/tree"));
    }

    // The package's udev rule matches exactly the chips the doctor knows, each line keeping
    // ModemManager off and giving the desktop user access, for tty devices only.
    void udevRuleMatchesTheChipTable() {
        QFile file(QStringLiteral(KX5N_TEST_DATA "/../../packaging/60-kx5n-cable.rules"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("SUBSYSTEM!=\"tty\", GOTO=\"kx5n_cable_end\"")));
        QVERIFY(text.contains(QStringLiteral("LABEL=\"kx5n_cable_end\"")));
        static const QRegularExpression match(
            QStringLiteral("^ATTRS\\{idVendor\\}==\"([0-9a-f]{4})\", "
                           "ATTRS\\{idProduct\\}==\"([0-9a-f]{4})\", (.*)$"));
        QSet<QString> inRule;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
                line.contains(QStringLiteral("kx5n_cable_end"))) {
                continue;
            }
            const QRegularExpressionMatch m = match.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            QCOMPARE(m.captured(3),
                     QStringLiteral("ENV{ID_MM_DEVICE_IGNORE}=\"1\", TAG+=\"uaccess\""));
            QVERIFY2(!inRule.contains(m.captured(1) + ':' + m.captured(2)), qPrintable(line));
            inRule.insert(m.captured(1) + QLatin1Char(':') + m.captured(2));
        }
        QSet<QString> inTable;
        for (const CableChip& chip : kCableChips) {
            inTable.insert(UsbIdText(chip.VendorId, chip.ProductId));
        }
        QCOMPARE(inRule, inTable);
    }
};

KX5N_TEST_GUILESS_MAIN(TestSystemDoctor)
#include "tst_system_doctor.moc"
