#pragma once

#include <string_view>

#include "base/file.h"

namespace tamrel::tefdb {

/// The file beside a database, named like it but ending in '~', that says that it is still being built.
/// It counts only while its maker holds a lock on it, so a maker that was killed blocks nobody.
class CreationMarker {
public:
    CreationMarker() = default;
    CreationMarker(const CreationMarker&) = delete;
    CreationMarker& operator=(const CreationMarker&) = delete;
    ~CreationMarker() { release(); }

    /// kLockViolation if another holds it.
    Status take(std::string_view databasePath);
    void release();
    bool isHeldByOther(std::string_view databasePath) const;

private:
    File file_;
};

}  // namespace tamrel::tefdb
