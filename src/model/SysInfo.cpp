// Placeholder bodies so the library links while the real ones are written.
#include "SysInfo.h"

namespace kx5n {

QString SysInfoPath() {
    return {};
}
void LoadSysInfo() {}
void SaveSysInfo() {}
void ReadLanguageNames(QStringList&, QStringList&) {}
QString LanguageFilePath(const QString&) {
    return {};
}
void LoadMessages(const QString&) {}

} // namespace kx5n
