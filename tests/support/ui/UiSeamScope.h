#pragma once
// Puts the model's replaceable seams back to their defaults. The windows' doubles live in the
// services the rigs hand out (WindowRig.h), which every test starts afresh. The main window rig
// calls it before and after every test.

#include "SeamScope.h"

namespace kx5n::test {

inline void ResetAllSeams() {
    ResetModelSeams();
}

} // namespace kx5n::test
