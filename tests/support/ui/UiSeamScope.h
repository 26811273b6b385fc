#pragma once
// Puts every replaceable seam back to its default when it is made and when it ends: the model's,
// and the windows' message boxes, file dialogs, modal dialog runner, port probes, port dialog
// layout and child-window factories.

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

class UiSeamScope {
public:
    UiSeamScope() { ResetAllSeams(); }
    ~UiSeamScope() { ResetAllSeams(); }
    UiSeamScope(const UiSeamScope&) = delete;
    UiSeamScope& operator=(const UiSeamScope&) = delete;
};

} // namespace kx5n::test
