#pragma once
// What the system around a serial cable shows, read through one root folder ("/" on a running
// system, a fixture tree laid out as a real system in tests): USB devices and the drivers of
// their interfaces, tty devices and their device nodes, processes and their open files, the
// session's user and groups, the user and group databases, udev's records and rules, and the
// marks of a sandbox. Reading only; the doctor's judgement is elsewhere.
//
// A fixture cannot hold device nodes or give files another owner. Where a real system has a
// character device under dev/, a fixture has a plain file holding one line that says what the
// node's owner, group, mode and access-control list are:
//     uid=0 gid=20 mode=0660 acl=user:1000:rw,group:46:rw
// (acl may be left out). A real node is read with stat() and its system.posix_acl_access
// attribute. Links under proc/<pid>/fd are read as text, never followed, so that a fixture's
// "/dev/ttyUSB0" names the device as the real one does.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace kx5n {

struct UsbInterfaceFacts {
    QString Name;   // "1-1:1.0"
    QString Driver; // "ch341", "usbfs" (a program holds it), empty when none is bound
};

struct UsbDeviceFacts {
    QString Name; // "1-1", as /sys/bus/usb/devices names it
    quint16 VendorId = 0;
    quint16 ProductId = 0;
    QString Manufacturer;
    QString Product;
    int BusNumber = 0;
    int DeviceNumber = 0;
    QList<UsbInterfaceFacts> Interfaces;
};

// The node a program opens to talk to a USB device directly: "/dev/bus/usb/001/005".
QString UsbfsNode(const UsbDeviceFacts& device);

struct DeviceNodeFacts {
    bool Exists = false;
    uint Owner = 0;
    uint Group = 0;
    uint Mode = 0; // permission bits
    // Users and groups that an access-control list lets read and write, after its mask.
    QList<uint> AclUsers;
    QList<uint> AclGroups;
};

struct TtyFacts {
    QString Name;          // "ttyUSB0"
    QString Device;        // "/dev/ttyUSB0", as the system names it
    QString UsbDevice;     // the UsbDeviceFacts::Name it hangs off; empty for other ports
    QString Driver;        // the driver of the USB interface or device it hangs off
    QString DeviceNumbers; // "188:0"
    QString StableName;    // its /dev/serial/by-id link; empty when none names it
    bool ModemManagerIgnores = false; // udev's record has ID_MM_DEVICE_IGNORE=1
    DeviceNodeFacts Node;
};

struct ProcessFacts {
    qint64 Pid = 0;
    QString Name; // its comm
    std::optional<uint> Uid;
    bool FilesReadable = false; // false for other users' processes, unless we are root
    QStringList OpenFiles;      // the targets of its fd links, as text
};

struct AccountFacts {
    QString Name;
    uint Uid = 0;
    uint Gid = 0;
};

struct GroupFacts {
    QString Name;
    uint Gid = 0;
    QStringList Members;
};

struct SessionFacts {
    bool Known = false;
    qint64 Pid = 0; // the process reading: not a holder of anything it checks
    uint Uid = 0;
    QList<uint> Groups; // its group and supplementary groups, as this session has them
};

struct UdevRuleFile {
    QString Path; // as the system names it: "/usr/lib/udev/rules.d/85-example.rules"
    QString Text;
};

struct FlatpakFacts {
    bool Inside = false;
    QString Application; // [Application] name
    QStringList Devices; // [Context] devices: "all" gives serial devices
};

struct SystemFacts {
    QList<UsbDeviceFacts> Usb;
    QList<TtyFacts> Ttys;
    QList<ProcessFacts> Processes;
    SessionFacts Session;
    QList<AccountFacts> Accounts;
    QList<GroupFacts> Groups;
    QList<UdevRuleFile> UdevRules;
    FlatpakFacts Flatpak;
};

// Everything above, read under root. What cannot be read is left out, never an error.
SystemFacts ReadSystemFacts(const QString& root);

// Only the session: who is asking, with which groups.
SessionFacts ReadSessionFacts(const QString& root);

// Only the processes, for naming who holds a device.
QList<ProcessFacts> ReadProcesses(const QString& root);

// Only what decides whether the session may use a device: the session, the databases, and the
// node and stable name of the tty named by name ("ttyUSB0").
SystemFacts ReadAccessFacts(const QString& root, const QString& ttyName);

// The processes that hold path open, but the reading process itself (ownPid).
QList<ProcessFacts> ProcessesHolding(const QList<ProcessFacts>& processes, const QString& path,
                                     qint64 ownPid);

// Whether the session may read and write the node: owner, group, other and ACL entries.
bool SessionMayUse(const SessionFacts& session, const DeviceNodeFacts& node);

const AccountFacts* FindAccount(const SystemFacts& facts, uint uid);
const GroupFacts* FindGroup(const SystemFacts& facts, uint gid);

} // namespace kx5n
