#pragma once
// The child windows of the main window's workspace: one global reference per kind, what the
// main window asks of them, and how a window of each kind is made.

#include "common/EditorHost.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kx5n {

enum class ChildKind {
    ChInfo,   // memory channel grid
    InfoEdit, // channel edit
    FreqEdit, // frequency channel
    Batch,    // batch edit
    FmFun,    // FM radio
    ScanFun,  // scan
    VoxFun,   // VOX
    OptFun,   // optional functions
    KeyFun,   // key functions
    InfoMsg,  // radio information
};
inline constexpr int kChildKinds = 10;

// The global references, one per kind. A QPointer empties itself when its window is destroyed,
// so a reference is empty exactly while no window of that kind exists.
extern QPointer<QWidget> fChInfo;
extern QPointer<QWidget> fInfoEdit;
extern QPointer<QWidget> fFreqEdit;
extern QPointer<QWidget> fBatch;
extern QPointer<QWidget> fFmFun;
extern QPointer<QWidget> fScanFun;
extern QPointer<QWidget> fVoxFun;
extern QPointer<QWidget> fOptFun;
extern QPointer<QWidget> fKeyFun;
extern QPointer<QWidget> fInfoMsg;

QPointer<QWidget>& ChildWindow(ChildKind kind);

// The editor of kind, seen through what the main window asks of it; nullptr when none is open
// or it offers nothing.
TChildWindow* ChildInterface(ChildKind kind);

// Makes a new, not yet shown editor widget; the main window puts it into its workspace.
using ChildFactory = std::function<QWidget*()>;
// A kind without a factory opens nothing. Tests install their own; an empty function removes.
void SetChildFactory(ChildKind kind, ChildFactory factory);
const ChildFactory& GetChildFactory(ChildKind kind);

// Installs the factories of the editors the program has; the program entry calls it once.
void RegisterChildWindows();

} // namespace kx5n
