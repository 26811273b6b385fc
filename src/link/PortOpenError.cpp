/*
 * Words a port that would not open. PortOpenFailureText fills the language's templates with the
 * port, the system's reason cut to a clause, and a group to join. It names the holding processes
 * when they are known. PortFaultKey gives a fault's message key, and PortDeviceGroup finds the
 * group worth joining.
 */
#include "PortOpenError.h"

#include "MessageText.h"
#include "TLanguage.h"

#include <QFileInfo>
#include <QStringList>

namespace kx5n {

namespace {

// The reason is one clause of the sentence: no line break or full stop of its own (system
// messages on Windows end with both).
QString AsClause(const QString& reason) {
    // Example: "Access is denied.\r\n" becomes "Access is denied." after simplified, then "Access
    // is denied"; every trailing dot is dropped.
    QString clause = reason.simplified();
    while (clause.endsWith(QLatin1Char('.'))) {
        clause.chop(1);
    }
    return clause;
}

} // namespace

QString PortDeviceGroup(const QString& device) {
    const QFileInfo info(device);
    if (!info.exists()) {
        return {};
    }
    // Joining a group that may not use the device would not help.
    const auto groupUse = QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // Both group bits are needed: a device with mode rw-r----- gives an empty group.
    if ((info.permissions() & groupUse) != groupUse) {
        return {};
    }
    return info.group();
}

QString PortFaultKey(PortFault fault) {
    switch (fault) {
    case PortFault::NoPermission:
        return QStringLiteral("PortDenied");
    case PortFault::InUse:
        return QStringLiteral("PortInUse");
    case PortFault::Other:
        break;
    }
    return QStringLiteral("LPortError");
}

QString PortOpenFailureText(const TLanguage& language, PortFault fault, const QString& port,
                            const QString& reason, const QString& group,
                            const QList<PortHolder>& holders) {
    const QString groupOrDefault = group.isEmpty() ? QString::fromLatin1(kDefaultPortGroup) : group;
    // Example: one holder named minicom with Pid 1234 fills DoctorProcess once; several are joined
    // with ", ". The reason is not used here.
    if (fault == PortFault::InUse && !holders.isEmpty()) {
        QStringList names;
        for (const PortHolder& holder : holders) {
            names.append(
                FillIn(language.DoctorProcess, {holder.Name, QString::number(holder.Pid)}));
        }
        return FillIn(language.PortHeldBy,
                      {port, names.join(QStringLiteral(", ")), groupOrDefault});
    }
    const QStringList values = {port, AsClause(reason), groupOrDefault};
    switch (fault) {
    case PortFault::NoPermission:
        return FillIn(language.PortDenied, values);
    case PortFault::InUse:
        return FillIn(language.PortInUse, values);
    case PortFault::Other:
        break;
    }
    // An Other fault ignores port, reason and group.
    return language.LPortError;
}

} // namespace kx5n
