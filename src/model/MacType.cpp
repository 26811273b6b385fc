// Placeholder bodies so the library links while the real ones are written.
#include "MacType.h"

namespace kx5n {

void TMacList::Add(std::unique_ptr<TMacType> model) {
    models_.push_back(std::move(model));
}
TMacType* TMacList::Items(int) const {
    return nullptr;
}
TMacType* TMacList::FindByName(const QString&) const {
    return nullptr;
}
TMacType* TMacList::FindByCode(const QString&) const {
    return nullptr;
}
void TMacList::GetNames(QStringList&) const {}
void TFrqList::Add(const QString& text, quint8 code) {
    bands_.emplace_back(text, code);
}
quint8 TFrqList::CodeOf(const QString&) const {
    return 240;
}
QString TFrqList::TextOf(quint8) const {
    return {};
}
void RegisterBands() {}
void RegisterModels() {}
BandLimits ParseBandText(const QString&) {
    return {};
}
void SelectModelBand(const QString&, QString, quint8, bool) {}
void DecodeBand(const QString&) {}
QString UserBandText(double, double) {
    return {};
}

} // namespace kx5n
