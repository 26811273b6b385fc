#pragma once
// Puts the model's replaceable seams (the clock, the file sync) back to their defaults when it
// is made and when it ends, so that a test that stopped half-way leaks no double into the next.

#include "Clock.h"
#include "SafeSave.h"

namespace kx5n::test {

inline void ResetModelSeams() {
    SetClock({});
    SetFileSync({});
}

class SeamScope {
public:
    SeamScope() { ResetModelSeams(); }
    ~SeamScope() { ResetModelSeams(); }
    SeamScope(const SeamScope&) = delete;
    SeamScope& operator=(const SeamScope&) = delete;
};

} // namespace kx5n::test
