// From the paths of an action to the files they mean, and on to the paths that the log keeps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "distkit/context.h"

namespace tamrel::distkit {

/// With variables expanded, and with the server's name in server-proxy mode.
std::string resolvePath(const DL_CONTEXT& context, std::string_view path);

/// A path by which an undo can find the file again, whatever is mapped or current by then. A file without one
/// must not be touched: kTooLong if it does not fit a record, kInvalidName if the queue would change it.
Result<std::string> loggablePath(std::string_view path);

/// A path by way of a drive, for as long as this lives.
class MappedPath {
public:
    /// Unless `wanted`, nothing is mapped and that is no failure.
    MappedPath(DL_CONTEXT& context, std::string path, bool wanted = true);
    MappedPath(const MappedPath&) = delete;
    ~MappedPath();

    bool failed() const { return status_ != kDlOk; }
    /// The path as it was given, if it could not be mapped.
    const std::string& path() const { return path_; }

private:
    DL_CONTEXT& context_;
    std::string path_;
    DlStatus status_ = kDlOk;
    int mustRelease_ = 0;
};

/// Puts back the current drive and its directory, and the directory of one more drive.
class SavedDirectory {
public:
    explicit SavedDirectory(char otherDrive = 0);
    SavedDirectory(const SavedDirectory&) = delete;
    ~SavedDirectory();

private:
    std::string current_;
    std::string other_;
};

}  // namespace tamrel::distkit
