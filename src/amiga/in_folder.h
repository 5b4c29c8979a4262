// InFolder — makes a host folder dos's current directory for a scope, as the
// engine's set-up does with its track folder, for the tools, the tests and
// the fuzzers that load through the engine. Header only: the engine itself
// keeps its own Lock and CurrentDir calls.
//
// LIMITATIONS: a folder that cannot be made absolute or locked leaves the
// current directory as it was (Ok() is false).
// DEPENDENCIES: dos.h, the C++ standard library's filesystem.
#pragma once

#include <filesystem>
#include <system_error>

#include "amiga/dos.h"

// Locks folder (relative to the process's folder) and makes it current;
// the previous current directory comes back and the lock goes at the end of
// the scope.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& folder) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
        if (!error) lock_ = Lock(absolute.c_str(), ACCESS_READ);
        if (lock_) previous_ = CurrentDir(lock_);
    }
    ~InFolder() {
        if (!lock_) return;
        CurrentDir(previous_);
        UnLock(lock_);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
    bool Ok() const { return lock_ != nullptr; }

  private:
    BPTR lock_ = nullptr, previous_ = nullptr;
};
