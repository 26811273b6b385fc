#pragma once
// A disk that takes every byte but cannot guarantee it: each file sync fails with one error
// for the life of the scope.

#include "SafeSave.h"

#include <cerrno>

namespace kx5n::test {

class FailingSync {
public:
    explicit FailingSync(int error) {
        SetFileSync([error](int) {
            errno = error;
            return -1;
        });
    }
    ~FailingSync() { SetFileSync({}); }
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;
};

} // namespace kx5n::test
