#pragma once
// A disk that takes every byte but cannot guarantee it: each file sync fails with one error.

#include "SafeSave.h"

#include <cerrno>

namespace kx5n::test {

inline FileSyncFunction FailingSync(int error) {
    return [error](int) {
        errno = error;
        return -1;
    };
}

} // namespace kx5n::test
