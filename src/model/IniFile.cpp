// Placeholder bodies so the library links while the real ones are written.
#include "IniFile.h"

namespace kx5n {

struct TIniFile::Impl {};
TIniFile::TIniFile(const QString&) : d(std::make_unique<Impl>()) {}
TIniFile::~TIniFile() = default;
QString TIniFile::ReadString(const QString&, const QString&, const QString& def) const {
    return def;
}
void TIniFile::WriteString(const QString&, const QString&, const QString&) {}
void TIniFile::UpdateFile() {}

} // namespace kx5n
