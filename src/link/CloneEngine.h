#pragma once
// The clone exchange as a state machine without port, thread or clock.

#include "CloneDirection.h"

namespace kx5n {

class CloneEngine {
public:
    explicit CloneEngine(CloneDirection direction) : direction_(direction) {}
    bool Success() const { return success_; }

private:
    CloneDirection direction_;
    bool success_ = false;
};

} // namespace kx5n
