#include "LinkMessages.h"

#include "Globals.h"

#include <utility>

namespace kx5n {

QString LinkMessageText(const QString& key) {
    const TLanguage& l = gLanguage;
    const std::pair<const char*, const QString*> table[] = {
        {"LPortError", &l.LPortError},     {"ComError", &l.ComError},
        {"ModError", &l.ModError},         {"FrqError", &l.FrqError},
        {"Modforce", &l.Modforce},         {"ReadOk", &l.ReadOk},
        {"ReadDamaged", &l.ReadDamaged},   {"WriteOk", &l.WriteOk},
        {"SerialUnread", &l.SerialUnread},
    };
    for (const auto& [name, text] : table) {
        if (key == QLatin1String(name)) {
            return *text;
        }
    }
    return key;
}

LinkNotice LinkMessage(const QString& key, const QString& detail) {
    if (key == QLatin1String("PortDenied") || key == QLatin1String("PortInUse")) {
        return {detail, {}};
    }
    return {LinkMessageText(key), detail};
}

} // namespace kx5n
