// Placeholder bodies so the library links while the real ones are written.
#include "ImageCodec.h"

namespace kx5n {

const SettingRule* SettingRules() {
    return nullptr;
}
bool DecodeChannel(int, TChannel&) {
    return false;
}
void SetChannelField(int, int, QString&) {}
bool ChannelInUse(int) {
    return false;
}
void NewImage() {}
void ValidateSettings() {}
void WriteIdentity() {}
double ReadFmChannel(int) {
    return -1;
}
void WriteFmChannel(int, const QString&) {}
bool TestBit(quint8, int) {
    return false;
}
void SetBit(quint8&, int, bool) {}
quint8 InRange(quint8 v, quint8, quint8, quint8) {
    return v;
}

} // namespace kx5n
