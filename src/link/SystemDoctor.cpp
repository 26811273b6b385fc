/*
 * Finds and explains what keeps a serial cable from working on this machine. Facts are read under
 * a root directory (SystemRoot: KX5N_SYSTEM_ROOT, else "/"), so a fixture tree can stand in for
 * the system. DiagnoseSystem runs the sandbox, adapter and port checks in that order, and each
 * appends findings of kind, subject, text and remedy to one shared list. Texts come from TLanguage
 * templates filled through FillIn. PortBlockReason and PortHolders answer narrower questions about
 * one port and read only the facts they need.
 */
#include "SystemDoctor.h"

#include "CableChips.h"
#include "MessageText.h"
#include "SystemFacts.h"
#include "TLanguage.h"

#include <QDir>
#include <QFileInfo>

namespace kx5n {

namespace {

// The process name of the service that probes new serial ports for modems.
constexpr char kModemManager[] = "ModemManager";

// Falls back to the number itself when no account has that uid, so texts never show an empty name.
QString UserName(const SystemFacts& facts, uint uid) {
    const AccountFacts* account = FindAccount(facts, uid);
    return account ? account->Name : QString::number(uid);
}

// As UserName, for groups.
QString GroupName(const SystemFacts& facts, uint gid) {
    const GroupFacts* group = FindGroup(facts, gid);
    return group ? group->Name : QString::number(gid);
}

// "brltty (process 812)", or "... of user root" when another user runs it.
QString ProcessText(const SystemFacts& facts, const ProcessFacts& process,
                    const TLanguage& messages) {
    // The owner is named only when the process's uid and the session are both known and they
    // differ; otherwise the shorter template is used.
    const QString pid = QString::number(process.Pid);
    if (process.Uid && facts.Session.Known && *process.Uid != facts.Session.Uid) {
        return FillIn(messages.DoctorProcessOf, {process.Name, pid, UserName(facts, *process.Uid)});
    }
    return FillIn(messages.DoctorProcess, {process.Name, pid});
}

// One ProcessText for each process, in list order, joined with ", ".
QString ProcessesText(const SystemFacts& facts, const QList<ProcessFacts>& processes,
                      const TLanguage& messages) {
    QStringList names;
    for (const ProcessFacts& process : processes) {
        names.append(ProcessText(facts, process, messages));
    }
    return names.join(QStringLiteral(", "));
}

// Any process whose name starts with kx5n counts as one of these programs.
bool IsOwnProgram(const QString& name) {
    return name.startsWith(QStringLiteral("kx5n"));
}

// What to do about one process that holds a port.
QString ReleaseRemedy(const SystemFacts& facts, const ProcessFacts& process,
                      const TLanguage& messages) {
    // Chosen in order: ModemManager is stopped whoever runs it, this program's own instances are
    // closed by pid, and any other program gets a text that depends on whether another user runs
    // it.
    const QString pid = QString::number(process.Pid);
    if (process.Name == QLatin1String(kModemManager)) {
        return messages.DoctorStopModemManager;
    }
    if (IsOwnProgram(process.Name)) {
        return FillIn(messages.DoctorCloseSelf, {pid});
    }
    const bool otherUser = process.Uid && facts.Session.Known && *process.Uid != facts.Session.Uid;
    return FillIn(otherUser ? messages.DoctorCloseOther : messages.DoctorCloseProgram,
                  {process.Name, pid});
}

// Looked up in the cable chip table by vendor and product id; an adapter missing from the table
// gets the generic text.
QString ChipName(const UsbDeviceFacts& device, const TLanguage& messages) {
    const std::optional<CableChip> chip = FindCableChip(device.VendorId, device.ProductId);
    return chip ? QString::fromLatin1(chip->Name) : messages.DoctorUnknownChip;
}

// Both parts empty give an empty string, and one empty part leaves no stray space: "" and "FT232R"
// give "FT232R".
QString MakerText(const UsbDeviceFacts& device) {
    return QStringList{device.Manufacturer, device.Product}.join(QLatin1Char(' ')).trimmed();
}

QString UsbId(const UsbDeviceFacts& device) {
    return UsbIdText(device.VendorId, device.ProductId);
}

// A Flatpak sandbox without the "all" device permission is a problem. Any snap name in the
// environment is reported, with SNAP_INSTANCE_NAME preferred over SNAP_NAME.
void CheckSandbox(const SystemFacts& facts, const QProcessEnvironment& environment,
                  const TLanguage& messages, DoctorFindings& findings) {
    if (facts.Flatpak.Inside && !facts.Flatpak.Devices.contains(QStringLiteral("all"))) {
        const QString app = facts.Flatpak.Application;
        findings.append({FindingKind::Problem, QStringLiteral("flatpak"),
                         FillIn(messages.DoctorFlatpak, {app}),
                         FillIn(messages.DoctorFlatpakFix, {app})});
    }
    const QString snap = environment.value(QStringLiteral("SNAP_INSTANCE_NAME"),
                                           environment.value(QStringLiteral("SNAP_NAME")));
    if (!snap.isEmpty()) {
        findings.append({FindingKind::Problem, QStringLiteral("snap"),
                         FillIn(messages.DoctorSnap, {snap}),
                         FillIn(messages.DoctorSnapFix, {snap})});
    }
}

// The rule file of holder's package that names the chip's "vendor/product/" as udev's PRODUCT
// does (hexadecimal without leading zeros): the file whose one line takes the cable.
const UdevRuleFile* RuleTaking(const SystemFacts& facts, const QString& holder,
                               const QString& product) {
    // The first qualifying rule in facts.UdevRules wins. The match is loose: the holder's name
    // anywhere in the file name, and the product right after a double quote anywhere in the text,
    // so "403/6001/" matches text containing "\"403/6001/".
    for (const UdevRuleFile& rule : facts.UdevRules) {
        // The packaged file, not an override already in /etc, is what the remedy copies.
        if (rule.Path.startsWith(QStringLiteral("/etc/"))) {
            continue;
        }
        if (QFileInfo(rule.Path).fileName().contains(holder) &&
            rule.Text.contains(QLatin1Char('"') + product)) {
            return &rule;
        }
    }
    return nullptr;
}

// For each USB device, the ttys it carries are gathered, and the driver shown is that of the last
// matching tty. A device with ttys is reported as a working cable even when its chip is not in the
// table. A device without ttys is judged only when its chip is known.
void CheckAdapters(const SystemFacts& facts, const SystemDoctorInput& input,
                   const TLanguage& messages, DoctorFindings& findings) {
    bool cableSeen = false;
    for (const UsbDeviceFacts& device : facts.Usb) {
        QStringList ports;
        QString driver;
        for (const TtyFacts& tty : facts.Ttys) {
            if (tty.UsbDevice == device.Name) {
                ports.append(tty.StableName.isEmpty()
                                 ? tty.Device
                                 : tty.Device + QStringLiteral(" = ") + tty.StableName);
                driver = tty.Driver;
            }
        }
        const std::optional<CableChip> chip = FindCableChip(device.VendorId, device.ProductId);
        if (!ports.isEmpty()) {
            cableSeen = true;
            findings.append(
                {FindingKind::Good,
                 UsbId(device),
                 FillIn(messages.DoctorCable, {ChipName(device, messages), MakerText(device),
                                               driver, ports.join(QStringLiteral(", "))}),
                 {}});
            continue;
        }
        if (!chip) {
            continue;
        }
        cableSeen = true;
        // An interface bound to usbfs means a program has claimed the device from user space. With
        // no such interface, the finding is a missing driver, naming the chip's driver from the
        // table.
        bool usbfs = false;
        for (const UsbInterfaceFacts& interface : device.Interfaces) {
            usbfs = usbfs || interface.Driver == QStringLiteral("usbfs");
        }
        if (!usbfs) {
            findings.append(
                {FindingKind::Problem, UsbId(device),
                 FillIn(messages.DoctorNoDriver, {ChipName(device, messages), MakerText(device)}),
                 FillIn(messages.DoctorNoDriverFix, {QString::fromLatin1(chip->Driver)})});
            continue;
        }
        const QString node = UsbfsNode(device);
        const QList<ProcessFacts> holders =
            ProcessesHolding(facts.Processes, node, facts.Session.Pid);
        // usbfs is bound but no process shows the node open, so the holder is reported as some
        // program, and the node is given for the user to look up.
        if (holders.isEmpty()) {
            findings.append({FindingKind::Problem, UsbId(device),
                             FillIn(messages.DoctorUsbfs,
                                    {ChipName(device, messages), messages.DoctorSomeProgram}),
                             FillIn(messages.DoctorUsbfsUnseenFix, {node})});
            continue;
        }
        // udev writes PRODUCT without leading zeros: "403/6001/600".
        const QString product =
            QStringLiteral("%1/%2/").arg(device.VendorId, 0, 16).arg(device.ProductId, 0, 16);
        // product has vendor and product in lower-case hex without padding: vendor 0x10C4 and
        // product 0xEA60 give "10c4/ea60/".
        QStringList remedies;
        // Each holder gets its own remedy: copying the packaged rule file that takes this product
        // when one is found, otherwise releasing the device by pid. All remedies are joined into
        // one text.
        for (const ProcessFacts& holder : holders) {
            const UdevRuleFile* rule = RuleTaking(facts, holder.Name, product);
            if (rule) {
                remedies.append(
                    FillIn(messages.DoctorUsbfsFix,
                           {holder.Name, product, rule->Path, QFileInfo(rule->Path).fileName()}));
            } else {
                remedies.append(FillIn(messages.DoctorUsbfsRelease,
                                       {holder.Name, QString::number(holder.Pid)}));
            }
        }
        findings.append({FindingKind::Problem, UsbId(device),
                         FillIn(messages.DoctorUsbfs, {ChipName(device, messages),
                                                       ProcessesText(facts, holders, messages)}),
                         remedies.join(QLatin1Char(' '))});
    }
    // The no-cable problem appears only when no adapter was recognised and the user named no
    // ports; named ports are checked on their own in CheckPorts.
    if (!cableSeen && input.Ports.isEmpty()) {
        findings.append({FindingKind::Problem, QStringLiteral("USB"), messages.DoctorNoCable,
                         messages.DoctorNoCableFix});
    }
}

// The tty a port the user named stands for: "ttyUSB0", "/dev/ttyUSB0" or a link to it such as
// its /dev/serial/by-id name, looked up under the root.
QString TtyNameOf(const QString& root, const QString& port) {
    // A name without '/' is already a tty name. Otherwise the path is looked up under the root, so
    // root "/tmp/fx" and port "/dev/ttyUSB0" look at "/tmp/fx/dev/ttyUSB0". A symbolic link gives
    // its target's file name; anything else gives its own file name.
    if (!port.contains(QLatin1Char('/'))) {
        return port;
    }
    const QString underRoot =
        QDir::cleanPath(root) == QStringLiteral("/") ? port : QDir::cleanPath(root) + port;
    const QFileInfo info(underRoot);
    if (info.isSymLink()) {
        return QFileInfo(info.symLinkTarget()).fileName();
    }
    return info.fileName();
}

void CheckAccess(const SystemFacts& facts, const TtyFacts& tty, const TLanguage& messages,
                 DoctorFindings& findings, bool& problem) {
    // Nothing is reported when the session may open the node; otherwise problem is set for
    // CheckPort.
    if (SessionMayUse(facts.Session, tty.Node)) {
        return;
    }
    problem = true;
    const QString group = GroupName(facts, tty.Node.Group);
    // Tests the group read and write bits. Mode 0660 shifted right by 3 is 066, and masked with 06
    // gives 06, so the group may use the node. Mode 0600 gives 0, and the finding then prints the
    // mode as four octal digits, "0600".
    const bool groupMayUse = ((tty.Node.Mode >> 3) & 06) == 06;
    if (!groupMayUse) {
        findings.append({FindingKind::Problem, tty.Device,
                         FillIn(messages.DoctorNoAccess,
                                {tty.Device, UserName(facts, tty.Node.Owner), group,
                                 QStringLiteral("%1").arg(tty.Node.Mode, 4, 8, QLatin1Char('0'))}),
                         messages.DoctorNoAccessFix});
        return;
    }
    const QString user = UserName(facts, facts.Session.Uid);
    const AccountFacts* account = FindAccount(facts, facts.Session.Uid);
    const GroupFacts* entry = FindGroup(facts, tty.Node.Group);
    // Membership counts through the account's primary group or the group's member list. A member
    // whose session is still refused gets the session-group finding; a non-member is told which
    // group to join.
    const bool member =
        (account && account->Gid == tty.Node.Group) || (entry && entry->Members.contains(user));
    if (member) {
        findings.append({FindingKind::Problem, tty.Device,
                         FillIn(messages.DoctorSessionGroup, {tty.Device, group}),
                         messages.DoctorSessionGroupFix});
    } else {
        findings.append({FindingKind::Problem, tty.Device,
                         FillIn(messages.DoctorNoGroup, {tty.Device, group}),
                         FillIn(messages.DoctorNoGroupFix, {group, user})});
    }
}

void CheckPort(const SystemFacts& facts, const TtyFacts& tty, const TLanguage& messages,
               DoctorFindings& findings) {
    // problem collects every failed check, so the good finding appears only when access, holders
    // and ModemManager are all clear.
    bool problem = false;
    CheckAccess(facts, tty, messages, findings, problem);
    const QList<ProcessFacts> holders =
        ProcessesHolding(facts.Processes, tty.Device, facts.Session.Pid);
    if (!holders.isEmpty()) {
        problem = true;
        QStringList remedies;
        for (const ProcessFacts& holder : holders) {
            remedies.append(ReleaseRemedy(facts, holder, messages));
        }
        findings.append(
            {FindingKind::Problem, tty.Device,
             FillIn(messages.DoctorHeld, {tty.Device, ProcessesText(facts, holders, messages)}),
             remedies.join(QLatin1Char(' '))});
    }
    // ModemManager counts as running when any process has that name, whatever it holds.
    bool modemManagerRuns = false;
    for (const ProcessFacts& process : facts.Processes) {
        modemManagerRuns = modemManagerRuns || process.Name == QLatin1String(kModemManager);
    }
    // ModemManager leaves ports that are not on USB alone unless told otherwise.
    const UsbDeviceFacts* usb = nullptr;
    // If several devices share the name, the last one wins. A tty not on USB finds none, which
    // skips the ModemManager check.
    for (const UsbDeviceFacts& device : facts.Usb) {
        if (device.Name == tty.UsbDevice) {
            usb = &device;
        }
    }
    if (modemManagerRuns && usb && !tty.ModemManagerIgnores) {
        problem = true;
        // The remedy gives the device's ids as four hex digits, so 0x403 gives "0403".
        findings.append(
            {FindingKind::Problem, tty.Device, FillIn(messages.DoctorModemManager, {tty.Device}),
             FillIn(messages.DoctorModemManagerFix,
                    {QStringLiteral("%1").arg(usb->VendorId, 4, 16, QLatin1Char('0')),
                     QStringLiteral("%1").arg(usb->ProductId, 4, 16, QLatin1Char('0'))})});
    }
    if (!problem) {
        findings.append(
            {FindingKind::Good, tty.Device, FillIn(messages.DoctorPortOk, {tty.Device}), {}});
    }
}

void CheckPorts(const SystemFacts& facts, const SystemDoctorInput& input, const TLanguage& messages,
                DoctorFindings& findings) {
    if (input.Ports.isEmpty()) {
        // Unasked, the ports worth a word are the cables'; a computer has many ttyS ports that
        // lead nowhere.
        for (const TtyFacts& tty : facts.Ttys) {
            if (!tty.UsbDevice.isEmpty()) {
                CheckPort(facts, tty, messages, findings);
            }
        }
        return;
    }
    // Each named port is looked up by tty name. Among ttys with that name, only one whose node
    // exists counts, and the last such tty if there are several.
    for (const QString& port : input.Ports) {
        const QString name = TtyNameOf(input.Root, port);
        const TtyFacts* found = nullptr;
        for (const TtyFacts& tty : facts.Ttys) {
            if (tty.Name == name && tty.Node.Exists) {
                found = &tty;
            }
        }
        // A bare name is taken as being under /dev, so "ttyUSB0" is checked as "/dev/ttyUSB0",
        // with the root in front unless the root is "/".
        const QString path =
            port.contains(QLatin1Char('/')) ? port : QStringLiteral("/dev/") + port;
        if (found) {
            CheckPort(facts, *found, messages, findings);
        } else if (QFileInfo::exists(QDir::cleanPath(input.Root) == QStringLiteral("/")
                                         ? path
                                         : QDir::cleanPath(input.Root) + path)) {
            // A pseudo-terminal, such as the simulated radio's, or another device that is no
            // serial port of the system's: the line check alone can tell about it.
            continue;
        } else {
            // The name is neither a known tty nor an existing file, so the named port does not
            // exist.
            findings.append({FindingKind::Problem, port, FillIn(messages.DoctorNoPort, {port}),
                             messages.DoctorNoPortFix});
        }
    }
}

} // namespace

// Reads only the access facts of one tty and relies on ReadAccessFacts returning it as the first
// entry. Access is checked first, and processes are read only when access is fine. An empty string
// means neither problem was found.
QString PortBlockReason(const QString& root, const QString& tty, const TLanguage& messages) {
    SystemFacts facts = ReadAccessFacts(root, tty);
    const TtyFacts& port = facts.Ttys.first();
    // A node that does not exist is not treated as a denial; it falls through to the holder check.
    if (port.Node.Exists && !SessionMayUse(facts.Session, port.Node)) {
        return FillIn(messages.PortsDenied, {GroupName(facts, port.Node.Group)});
    }
    facts.Processes = ReadProcesses(root);
    const QList<ProcessFacts> holders =
        ProcessesHolding(facts.Processes, port.Device, facts.Session.Pid);
    if (!holders.isEmpty()) {
        return FillIn(messages.PortsHeld, {ProcessesText(facts, holders, messages)});
    }
    return {};
}

QList<PortHolder> PortHolders(const QString& root, const QString& device) {
    // Open files show the device itself, never a link to it; a fixture's links are left as
    // they are, as they lead nowhere outside it.
    QString path = device;
    // Only on the real root is device resolved to its canonical path, following links such as
    // by-id names; a path that cannot be resolved keeps device as given.
    if (QDir::cleanPath(root) == QStringLiteral("/")) {
        const QString target = QFileInfo(device).canonicalFilePath();
        path = target.isEmpty() ? device : target;
    }
    // The session's own pid goes to ProcessesHolding along with the processes, as in the checks
    // above.
    const qint64 ownPid = ReadSessionFacts(root).Pid;
    QList<PortHolder> holders;
    for (const ProcessFacts& process : ProcessesHolding(ReadProcesses(root), path, ownPid)) {
        holders.append({process.Name, process.Pid});
    }
    return holders;
}

// Unset and empty both mean the real root.
QString SystemRoot(const QProcessEnvironment& environment) {
    const QString root = environment.value(QStringLiteral("KX5N_SYSTEM_ROOT"));
    return root.isEmpty() ? QStringLiteral("/") : root;
}

// Facts are read once and shared by all three checks, and findings come in check order: sandbox,
// adapters, then ports.
DoctorFindings DiagnoseSystem(const SystemDoctorInput& input, const TLanguage& messages) {
    const SystemFacts facts = ReadSystemFacts(input.Root);
    DoctorFindings findings;
    CheckSandbox(facts, input.Environment, messages, findings);
    CheckAdapters(facts, input, messages, findings);
    CheckPorts(facts, input, messages, findings);
    return findings;
}

} // namespace kx5n
