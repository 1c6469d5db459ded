#pragma once

#include <string>
#include <string_view>

#include "base/file.h"
#include "base/file_system.h"

namespace tamrel::taconv {

/// The two temporary files beside a database: a copy of it, "TD0", which the engine may rewrite as it opens
/// it, and the new database, "TD0.NEW". Both go with this object, and so do their pre-image files.
class WorkFiles {
public:
    WorkFiles() = default;
    WorkFiles(const WorkFiles&) = delete;
    WorkFiles& operator=(const WorkFiles&) = delete;
    ~WorkFiles();

    /// Takes the first number that is free. The copy is made empty, which keeps other converters off both
    /// names.
    Status reserveIn(std::string_view directory);

    const std::string& copyPath() const { return copyPath_; }
    const std::string& newPath() const { return newPath_; }

    Status takeCopyOf(File& original);
    /// Puts the new database in the place of a file that the caller holds exclusively, in one step.
    Status replace(File& original);
    /// Leaves the new database where it is, and gives its path.
    std::string keepNewFile() { return std::exchange(newPath_, {}); }

private:
    std::string copyPath_;
    std::string newPath_;
};

}  // namespace tamrel::taconv
