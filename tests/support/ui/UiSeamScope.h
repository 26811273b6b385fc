#pragma once
// Puts every replaceable seam back to its default: the model's, and the windows' message boxes,
// file dialogs, modal dialog runner, port probes, port dialog layout and child-window factories.
// The main window rig calls it before and after every test.

#include "SeamScope.h"
#include "app/ChildWindows.h"
#include "app/TfMainFrm.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "link/TfSetPort.h"

namespace kx5n::test {

inline void ResetAllSeams() {
    ResetModelSeams();
    SetMessageBoxHandler(nullptr);
    SetFileDialogHandler(nullptr);
    TfMainFrm::SetDialogRunner(nullptr);
    TfMainFrm::SetPortProbe(nullptr);
    TfSetPort::ResetSeams();
    for (int k = 0; k < kChildKinds; ++k)
        SetChildFactory(ChildKind(k), nullptr);
}

} // namespace kx5n::test
