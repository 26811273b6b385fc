#pragma once
// Which way a clone exchange moves the memory image.

namespace kx5n {

enum class CloneDirection {
    Read,  // radio to TALL
    Write, // TALL to radio
};

} // namespace kx5n
