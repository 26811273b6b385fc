#pragma once
// The kinds of child window of the main window's workspace. Apart from their table
// (app/ChildWindows.h), so that the services can hold a factory per kind.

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
    Count     // not a window: the number of kinds
};
inline constexpr int kChildKinds = int(ChildKind::Count);

} // namespace kx5n
