#include "ChildWindows.h"

#include "editors/channels/TfBatch.h"
#include "editors/channels/TfChInfo.h"
#include "editors/channels/TfFreqEdit.h"
#include "editors/channels/TfInfoEdit.h"
#include "editors/info/TfInfoMsg.h"
#include "editors/settings/TfFmFun.h"
#include "editors/settings/TfKeyFun.h"
#include "editors/settings/TfOptFun.h"
#include "editors/settings/TfScanFun.h"
#include "editors/settings/TfVoxFun.h"

#include <array>
#include <utility>

namespace kx5n {

QPointer<QWidget> fChInfo;
QPointer<QWidget> fInfoEdit;
QPointer<QWidget> fFreqEdit;
QPointer<QWidget> fBatch;
QPointer<QWidget> fFmFun;
QPointer<QWidget> fScanFun;
QPointer<QWidget> fVoxFun;
QPointer<QWidget> fOptFun;
QPointer<QWidget> fKeyFun;
QPointer<QWidget> fInfoMsg;

namespace {

std::array<ChildFactory, kChildKinds>& Factories() {
    static std::array<ChildFactory, kChildKinds> factories;
    return factories;
}

} // namespace

QPointer<QWidget>& ChildWindow(ChildKind kind) {
    switch (kind) {
    case ChildKind::ChInfo:
        return fChInfo;
    case ChildKind::InfoEdit:
        return fInfoEdit;
    case ChildKind::FreqEdit:
        return fFreqEdit;
    case ChildKind::Batch:
        return fBatch;
    case ChildKind::FmFun:
        return fFmFun;
    case ChildKind::ScanFun:
        return fScanFun;
    case ChildKind::VoxFun:
        return fVoxFun;
    case ChildKind::OptFun:
        return fOptFun;
    case ChildKind::KeyFun:
        return fKeyFun;
    case ChildKind::InfoMsg:
        break;
    }
    return fInfoMsg;
}

TChildWindow* ChildInterface(ChildKind kind) {
    return dynamic_cast<TChildWindow*>(ChildWindow(kind).data());
}

void SetChildFactory(ChildKind kind, ChildFactory factory) {
    Factories().at(std::size_t(kind)) = std::move(factory);
}

const ChildFactory& GetChildFactory(ChildKind kind) {
    return Factories().at(std::size_t(kind));
}

void RegisterChildWindows() {
    SetChildFactory(ChildKind::ChInfo, [] { return new TfChInfo; });
    SetChildFactory(ChildKind::InfoEdit, [] { return new TfInfoEdit; });
    SetChildFactory(ChildKind::FreqEdit, [] { return new TfFreqEdit; });
    SetChildFactory(ChildKind::Batch, [] { return new TfBatch; });
    SetChildFactory(ChildKind::FmFun, [] { return new TfFmFun; });
    SetChildFactory(ChildKind::ScanFun, [] { return new TfScanFun; });
    SetChildFactory(ChildKind::VoxFun, [] { return new TfVoxFun; });
    SetChildFactory(ChildKind::OptFun, [] { return new TfOptFun; });
    SetChildFactory(ChildKind::KeyFun, [] { return new TfKeyFun; });
    SetChildFactory(ChildKind::InfoMsg, [] { return new TfInfoMsg; });
}

} // namespace kx5n
