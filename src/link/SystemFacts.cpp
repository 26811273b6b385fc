#include "SystemFacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstring>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kx5n {

namespace {

// The largest text read from one system file: sysfs attributes and status files are far
// smaller; a rules file of a few hundred lines fits too.
constexpr qint64 kMaxTextSize = 1 << 20;

// Read and write bits of one class of a mode, and of an ACL entry's permission.
constexpr uint kReadWrite = 06;

// The tags of ACL entries in the extended attribute, as the kernel stores them.
constexpr quint16 kAclUser = 0x02;
constexpr quint16 kAclGroup = 0x08;
constexpr quint16 kAclMask = 0x10;
// The version the attribute's header must carry; an attribute with any other version is ignored
// and adds no ACL entries.
constexpr quint32 kAclVersion = 2;

class Root {
public:
    // cleanPath lets "/tmp/fx/" and "/tmp/fx" map paths alike, and keeps "/" as "/" so system
    // paths pass unchanged instead of becoming "//sys/...".
    explicit Root(const QString& root) : root_(QDir::cleanPath(root)) {}
    // The path under the root of a path as the system names it.
    QString operator()(const QString& systemPath) const {
        // With root "/tmp/fx", "/sys/class/tty" becomes "/tmp/fx/sys/class/tty".
        return root_ == QStringLiteral("/") ? systemPath : root_ + systemPath;
    }

private:
    QString root_;
};

// An unreadable file and an empty one both give an empty string; only the first kMaxTextSize bytes
// are read and decoded as UTF-8.
QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.read(kMaxTextSize));
}

QString ReadLine(const QString& path) {
    // sysfs attributes end in a newline: "12ab\n" gives "12ab".
    return ReadText(path).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// A symbolic link's target as it is written, not followed.
QString LinkText(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    std::array<char, 4096> buffer{};
    // readlink does not end the text with a NUL, so exactly n bytes are taken; a failure (-1),
    // such as on a path that is no link, gives an empty string.
    const ssize_t n = ::readlink(local.constData(), buffer.data(), buffer.size() - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buffer.data(), n)) : QString();
}

// The last part of a link's target: the name of the driver a "driver" link leads to.
QString LinkName(const QString& path) {
    const QString target = LinkText(path);
    // "../../../../bus/usb/drivers/ch341" gives "ch341"; a missing link gives an empty name.
    return target.isEmpty() ? QString() : target.section(QLatin1Char('/'), -1);
}

quint16 ReadHex(const QString& path) {
    bool ok = false;
    // The text is read as hex without a prefix: "12ab" gives 0x12ab. A missing or non-hex file
    // gives 0.
    const uint value = ReadLine(path).toUInt(&ok, 16);
    return ok ? quint16(value) : 0;
}

QStringList Entries(const QString& dir) {
    // Sorted by name so every listing, and every list built from one, comes out in a stable order;
    // System keeps special files such as device nodes in the list.
    return QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QList<UsbDeviceFacts> ReadUsb(const Root& root) {
    QList<UsbDeviceFacts> devices;
    const QString dir = root(QStringLiteral("/sys/bus/usb/devices"));
    const QStringList names = Entries(dir);
    for (const QString& name : names) {
        // Interfaces ("1-1:1.0") belong to their device; root hubs ("usb1") are no adapters.
        if (name.contains(QLatin1Char(':')) || name.startsWith(QStringLiteral("usb"))) {
            continue;
        }
        const QString path = dir + QLatin1Char('/') + name;
        UsbDeviceFacts device;
        device.Name = name;
        device.VendorId = ReadHex(path + QStringLiteral("/idVendor"));
        device.ProductId = ReadHex(path + QStringLiteral("/idProduct"));
        device.Manufacturer = ReadLine(path + QStringLiteral("/manufacturer"));
        device.Product = ReadLine(path + QStringLiteral("/product"));
        // A missing busnum or devnum reads as 0, which UsbfsNode then writes as "000".
        device.BusNumber = ReadLine(path + QStringLiteral("/busnum")).toInt();
        device.DeviceNumber = ReadLine(path + QStringLiteral("/devnum")).toInt();
        // Interfaces come from the same listing by prefix. The colon in the prefix keeps device
        // "1-1" from taking "1-10:1.0".
        for (const QString& entry : names) {
            if (entry.startsWith(name + QLatin1Char(':'))) {
                device.Interfaces.append(
                    {entry, LinkName(dir + QLatin1Char('/') + entry + QStringLiteral("/driver"))});
            }
        }
        devices.append(device);
    }
    return devices;
}

// The attribute is a 4-byte version followed by 8-byte entries of tag, permission and id, each
// copied in the reading machine's byte order. Only named user and group entries that keep both
// read and write after the mask are recorded.
void ReadAcl(const QString& path, DeviceNodeFacts& node) {
    const QByteArray local = QFile::encodeName(path);
    std::array<char, 1024> buffer{};
    const ssize_t n =
        ::getxattr(local.constData(), "system.posix_acl_access", buffer.data(), buffer.size());
    constexpr std::size_t kHeader = 4;
    constexpr std::size_t kEntry = 8;
    // A missing attribute (getxattr gives -1) or a header cut short leaves both lists empty.
    if (n < ssize_t(kHeader)) {
        return;
    }
    quint32 version = 0;
    std::memcpy(&version, buffer.data(), sizeof version);
    if (version != kAclVersion) {
        return;
    }
    // Without a mask entry the full read-write mask applies, so each entry's own permission
    // decides.
    uint mask = kReadWrite;
    struct Entry {
        quint16 Tag;
        quint16 Perm;
        quint32 Id;
    };
    QList<Entry> entries;
    // A partial entry at the end is skipped: with n = 28 the entries start at 4, 12 and 20.
    for (std::size_t at = kHeader; at + kEntry <= std::size_t(n); at += kEntry) {
        Entry e{};
        std::memcpy(&e.Tag, buffer.data() + at, sizeof e.Tag);
        std::memcpy(&e.Perm, buffer.data() + at + 2, sizeof e.Perm);
        std::memcpy(&e.Id, buffer.data() + at + 4, sizeof e.Id);
        if (e.Tag == kAclMask) {
            mask = e.Perm;
        }
        entries.append(e);
    }
    // A second pass is needed because the mask entry may come after the named entries. A user
    // entry with permission 6 under mask 4 keeps only read and is not listed.
    for (const Entry& e : entries) {
        if ((e.Perm & mask & kReadWrite) != kReadWrite) {
            continue;
        }
        if (e.Tag == kAclUser) {
            node.AclUsers.append(e.Id);
        } else if (e.Tag == kAclGroup) {
            node.AclGroups.append(e.Id);
        }
    }
}

// A fixture's stand-in for a device node: "uid=0 gid=20 mode=0660 acl=user:1000:rw".
void ReadStandIn(const QString& path, DeviceNodeFacts& node) {
    const QStringList fields = ReadLine(path).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& field : fields) {
        const QString key = field.section(QLatin1Char('='), 0, 0);
        // Everything after the first '=' is the value, so "acl=user:1000:rw" gives "user:1000:rw".
        const QString value = field.section(QLatin1Char('='), 1);
        if (key == QStringLiteral("uid")) {
            node.Owner = value.toUInt();
        } else if (key == QStringLiteral("gid")) {
            node.Group = value.toUInt();
        } else if (key == QStringLiteral("mode")) {
            // The mode is octal: "0660" gives 0660, read and write for owner and group.
            node.Mode = value.toUInt(nullptr, 8);
        } else if (key == QStringLiteral("acl")) {
            for (const QString& entry : value.split(QLatin1Char(','))) {
                const QStringList parts = entry.split(QLatin1Char(':'));
                // An entry needs exactly kind:id:permission with both r and w, so "user:1000:r" is
                // skipped. Any kind other than "user" is counted as a group.
                if (parts.size() != 3 || !parts[2].contains(QLatin1Char('r')) ||
                    !parts[2].contains(QLatin1Char('w'))) {
                    continue;
                }
                (parts[0] == QStringLiteral("user") ? node.AclUsers : node.AclGroups)
                    .append(parts[1].toUInt());
            }
        }
    }
}

DeviceNodeFacts ReadNode(const QString& path) {
    DeviceNodeFacts node;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return node;
    }
    node.Exists = true;
    if (S_ISREG(st.st_mode)) {
        ReadStandIn(path, node);
        return node;
    }
    node.Owner = st.st_uid;
    node.Group = st.st_gid;
    // 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    node.Mode = st.st_mode & 07777U;
    ReadAcl(path, node);
    return node;
}

// The by-id link, as the system names it, whose target ends in the tty's name.
QString StableNameOf(const Root& root, const QString& ttyName) {
    const QString dir = QStringLiteral("/dev/serial/by-id");
    for (const QString& link : Entries(root(dir))) {
        if (LinkName(root(dir) + QLatin1Char('/') + link) == ttyName) {
            return dir + QLatin1Char('/') + link;
        }
    }
    return {};
}

TtyFacts ReadTty(const Root& root, const QString& name) {
    TtyFacts tty;
    tty.Name = name;
    tty.Device = QStringLiteral("/dev/") + name;
    const QString classPath = root(QStringLiteral("/sys/class/tty/") + name);
    tty.DeviceNumbers = ReadLine(classPath + QStringLiteral("/dev"));
    // Walk up from the tty to the USB interface ("1-1:1.0") and device ("1-1") it hangs off.
    QDir dir(QFileInfo(classPath).canonicalFilePath());
    while (!dir.isRoot() && dir.dirName() != QStringLiteral("devices")) {
        const QString part = dir.dirName();
        // For ".../1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0" the walk finds the driver at "1-1:1.0" and
        // then stops at "1-1", the USB device. An interface's driver is kept over the device's
        // own.
        if (dir.exists(QStringLiteral("idVendor"))) {
            tty.UsbDevice = part;
            if (tty.Driver.isEmpty()) {
                tty.Driver = LinkName(dir.filePath(QStringLiteral("driver")));
            }
            break;
        }
        if (part.contains(QLatin1Char(':')) && tty.Driver.isEmpty()) {
            tty.Driver = LinkName(dir.filePath(QStringLiteral("driver")));
        }
        // cdUp fails when the parent cannot be entered; the walk ends there.
        if (!dir.cdUp()) {
            break;
        }
    }
    if (!tty.DeviceNumbers.isEmpty()) {
        // udev names its record "c" plus major:minor, as in "/run/udev/data/c188:0"; the ignore
        // mark counts only as that exact whole line.
        const QString record =
            ReadText(root(QStringLiteral("/run/udev/data/c") + tty.DeviceNumbers));
        tty.ModemManagerIgnores =
            record.split(QLatin1Char('\n')).contains(QStringLiteral("E:ID_MM_DEVICE_IGNORE=1"));
    }
    tty.StableName = StableNameOf(root, name);
    tty.Node = ReadNode(root(tty.Device));
    return tty;
}

QList<TtyFacts> ReadTtys(const Root& root) {
    QList<TtyFacts> ttys;
    const QString dir = root(QStringLiteral("/sys/class/tty"));
    for (const QString& name : Entries(dir)) {
        // Consoles and pseudo-terminals have no device behind them: no port.
        if (QFileInfo::exists(dir + QLatin1Char('/') + name + QStringLiteral("/device"))) {
            ttys.append(ReadTty(root, name));
        }
    }
    return ttys;
}

std::optional<uint> StatusUid(const QString& status) {
    // The first number on the "Uid:" line is the real uid; MultilineOption lets ^ match at each
    // line of the status text.
    static const QRegularExpression uidLine(QStringLiteral("^Uid:\\s*(\\d+)"),
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = uidLine.match(status);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return m.captured(1).toUInt();
}

SessionFacts ReadSession(const Root& root) {
    SessionFacts session;
    const QString status = ReadText(root(QStringLiteral("/proc/self/status")));
    const std::optional<uint> uid = StatusUid(status);
    // Without a Uid line, Known stays false and nothing else is filled in, and SessionMayUse then
    // allows every node.
    if (!uid) {
        return session;
    }
    session.Known = true;
    session.Uid = *uid;
    // The Gid line's first value and then each number on the Groups line go into Groups, so
    // "Gid:\t20 ..." with "Groups:\t20 46" gives 20, 20, 46; repeats are harmless to the checks.
    for (const QString& line : status.split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char(':'), 0, 0);
        const QStringList values =
            line.section(QLatin1Char(':'), 1)
                .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (key == QStringLiteral("Pid") && !values.isEmpty()) {
            session.Pid = values[0].toLongLong();
        } else if (key == QStringLiteral("Gid") && !values.isEmpty()) {
            session.Groups.append(values[0].toUInt());
        } else if (key == QStringLiteral("Groups")) {
            for (const QString& g : values) {
                session.Groups.append(g.toUInt());
            }
        }
    }
    return session;
}

QList<QStringList> DatabaseRows(const QString& path) {
    QList<QStringList> rows;
    // Blank and '#' lines are skipped; splitting on ':' keeps empty fields, so each field stays at
    // its position.
    for (const QString& line : ReadText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1Char('#'))) {
            rows.append(line.split(QLatin1Char(':')));
        }
    }
    return rows;
}

void ReadDatabases(const Root& root, SystemFacts& facts) {
    constexpr int kPasswdFields = 4; // name, password, uid, gid, ...
    for (const QStringList& row : DatabaseRows(root(QStringLiteral("/etc/passwd")))) {
        // Index 2 is the uid and 3 the gid; shorter rows are skipped.
        if (row.size() >= kPasswdFields) {
            facts.Accounts.append({row[0], row[2].toUInt(), row[3].toUInt()});
        }
    }
    constexpr int kGroupFields = 4; // name, password, gid, members
    for (const QStringList& row : DatabaseRows(root(QStringLiteral("/etc/group")))) {
        if (row.size() >= kGroupFields) {
            facts.Groups.append(
                {row[0], row[2].toUInt(), row[3].split(QLatin1Char(','), Qt::SkipEmptyParts)});
        }
    }
}

QList<UdevRuleFile> ReadUdevRules(const Root& root) {
    QList<UdevRuleFile> rules;
    // All four folders are read in this order and every .rules file is kept, even when the same
    // name appears in more than one folder.
    for (const char* dir :
         {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"}) {
        const QString systemDir = QString::fromLatin1(dir);
        for (const QString& name : Entries(root(systemDir))) {
            if (name.endsWith(QStringLiteral(".rules"))) {
                const QString path = systemDir + QLatin1Char('/') + name;
                rules.append({path, ReadText(root(path))});
            }
        }
    }
    return rules;
}

FlatpakFacts ReadFlatpak(const Root& root) {
    FlatpakFacts flatpak;
    const QString path = root(QStringLiteral("/.flatpak-info"));
    // Only the file's presence marks the sandbox; Application and Devices stay empty when the file
    // has no such keys.
    if (!QFileInfo::exists(path)) {
        return flatpak;
    }
    flatpak.Inside = true;
    QString section;
    for (const QString& raw : ReadText(path).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            section = line;
        } else if (section == QStringLiteral("[Application]") &&
                   line.startsWith(QStringLiteral("name="))) {
            flatpak.Application = line.section(QLatin1Char('='), 1);
        } else if (section == QStringLiteral("[Context]") &&
                   line.startsWith(QStringLiteral("devices="))) {
            // "devices=dri;all;" gives ["dri", "all"].
            flatpak.Devices =
                line.section(QLatin1Char('='), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    }
    return flatpak;
}

} // namespace

QString UsbfsNode(const UsbDeviceFacts& device) {
    // Bus 1, device 5 gives "/dev/bus/usb/001/005".
    return QStringLiteral("/dev/bus/usb/%1/%2")
        .arg(device.BusNumber, 3, 10, QLatin1Char('0'))
        .arg(device.DeviceNumber, 3, 10, QLatin1Char('0'));
}

SessionFacts ReadSessionFacts(const QString& rootPath) {
    return ReadSession(Root(rootPath));
}

QList<ProcessFacts> ReadProcesses(const QString& rootPath) {
    const Root root(rootPath);
    QList<ProcessFacts> processes;
    const QString dir = root(QStringLiteral("/proc"));
    for (const QString& name : Entries(dir)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        // Only numeric entries are processes; "self" and the rest are skipped.
        if (!number) {
            continue;
        }
        const QString path = dir + QLatin1Char('/') + name;
        ProcessFacts process;
        process.Pid = pid;
        process.Name = ReadLine(path + QStringLiteral("/comm"));
        process.Uid = StatusUid(ReadText(path + QStringLiteral("/status")));
        const QString fdDir = path + QStringLiteral("/fd");
        // The fd folder's permission is the first guess; any fd actually listed proves it
        // readable.
        process.FilesReadable = QFileInfo(fdDir).isReadable() && QDir(fdDir).isReadable();
        for (const QString& fd : Entries(fdDir)) {
            // Link text is kept as written, such as "/dev/ttyUSB0" or a socket's name, never
            // followed.
            process.OpenFiles.append(LinkText(fdDir + QLatin1Char('/') + fd));
        }
        if (!process.OpenFiles.isEmpty()) {
            process.FilesReadable = true;
        }
        processes.append(process);
    }
    // By number, as ps lists them: the order the findings name them in.
    std::sort(processes.begin(), processes.end(),
              [](const ProcessFacts& a, const ProcessFacts& b) { return a.Pid < b.Pid; });
    return processes;
}

SystemFacts ReadSystemFacts(const QString& rootPath) {
    const Root root(rootPath);
    SystemFacts facts;
    facts.Usb = ReadUsb(root);
    facts.Ttys = ReadTtys(root);
    // ReadProcesses takes the path and builds its own Root.
    facts.Processes = ReadProcesses(rootPath);
    facts.Session = ReadSession(root);
    ReadDatabases(root, facts);
    facts.UdevRules = ReadUdevRules(root);
    facts.Flatpak = ReadFlatpak(root);
    return facts;
}

// Reads only what SessionMayUse needs for one tty, with no USB, process, udev rule or sandbox
// facts.
SystemFacts ReadAccessFacts(const QString& rootPath, const QString& ttyName) {
    const Root root(rootPath);
    SystemFacts facts;
    facts.Session = ReadSession(root);
    ReadDatabases(root, facts);
    facts.Ttys.append(ReadTty(root, ttyName));
    return facts;
}

QList<ProcessFacts> ProcessesHolding(const QList<ProcessFacts>& processes, const QString& path,
                                     qint64 ownPid) {
    QList<ProcessFacts> holders;
    for (const ProcessFacts& process : processes) {
        // OpenFiles entries are compared as whole strings, so "/dev/ttyUSB0" matches only fd links
        // whose text is exactly that.
        if (process.Pid != ownPid && process.OpenFiles.contains(path)) {
            holders.append(process);
        }
    }
    return holders;
}

bool SessionMayUse(const SessionFacts& session, const DeviceNodeFacts& node) {
    // An unread session or uid 0 is allowed everything.
    if (!session.Known || session.Uid == 0) {
        return true;
    }
    constexpr uint kOwnerShift = 6;
    constexpr uint kGroupShift = 3;
    // When the session owns the node, only the owner bits decide: mode 0066 denies the owner even
    // if a group would allow it.
    if (node.Owner == session.Uid) {
        return ((node.Mode >> kOwnerShift) & kReadWrite) == kReadWrite;
    }
    if (node.AclUsers.contains(session.Uid)) {
        return true;
    }
    // Mode 0660 with group 20 and session groups [1000, 20] gives group bits 6, so use is allowed;
    // ACL groups already have the mask applied.
    for (const uint group : session.Groups) {
        if ((group == node.Group && ((node.Mode >> kGroupShift) & kReadWrite) == kReadWrite) ||
            node.AclGroups.contains(group)) {
            return true;
        }
    }
    // Other bits decide last: 0606 allows anyone neither owner nor a listed or matching group.
    return (node.Mode & kReadWrite) == kReadWrite;
}

// The first account with that uid; the pointer stays valid only while facts is neither changed nor
// destroyed, and it is null when none matches.
const AccountFacts* FindAccount(const SystemFacts& facts, uint uid) {
    for (const AccountFacts& account : facts.Accounts) {
        if (account.Uid == uid) {
            return &account;
        }
    }
    return nullptr;
}

// Same as FindAccount, over the groups by gid.
const GroupFacts* FindGroup(const SystemFacts& facts, uint gid) {
    for (const GroupFacts& group : facts.Groups) {
        if (group.Gid == gid) {
            return &group;
        }
    }
    return nullptr;
}

} // namespace kx5n
