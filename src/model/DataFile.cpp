// Placeholder bodies so the library links while the real ones are written.
#include "DataFile.h"

namespace kx5n {

FileHeader EncodeFileHeader(const QString&, const QString&, const QString&) {
    return {};
}
DecodedHeader DecodeFileHeader(const FileHeader&) {
    return {};
}
void WriteDataFile(const QString&) {}
ReadResult ReadDataFile(const QString&) {
    return ReadResult::UnknownModel;
}

} // namespace kx5n
