#include "files/paths.h"

#include "base/drives.h"
#include "distkit/steps.h"
#include "log/reporting.h"
#include "tautil/text.h"

namespace tamrel {
namespace distkit {
namespace {

constexpr std::string_view kAnyServer = "\\\\*\\";

std::string withServerName(const DL_CONTEXT& context, std::string_view path) {
    if (!context.has(kDlServerProxy) || !context.recipient || !path.starts_with(kAnyServer))
        return std::string(path);
    return formatText("\\\\%s\\%s", Net_ObjectToText(context.recipient->Object),
                      path.substr(kAnyServer.size()));
}

}  // namespace

std::string resolvePath(const DL_CONTEXT& context, std::string_view path) {
    return withServerName(context, TaUtil_ExpandEnvVars(path));
}

Result<std::string> loggablePath(std::string_view path) {
    Result<std::string> full = toUncPath(path);
    if (full.error() == Error::kBadNetworkPath) full = fullPath(path);
    if (!full) return full;
    if (full->size() > decltype(TDQ_LOGRECORD::Text)::kMaxLength) return Error::kTooLong;
    if (oemToAnsi(ansiToOem(*full)) != *full) return Error::kInvalidName;
    return full;
}

MappedPath::MappedPath(DL_CONTEXT& context, std::string path, bool wanted)
    : context_(context), path_(std::move(path)) {
    if (!wanted) return;
    std::string drivePath;
    status_ = DL_MAPVALIDATE(path_.c_str(), &drivePath, &mustRelease_);
    if (!failed()) path_ = std::move(drivePath);
}

MappedPath::~MappedPath() {
    if (mustRelease_ && DL_MAPINVALIDATE(path_.c_str()) != kDlOk) log(context_, kCannotUnmap, path_);
}

SavedDirectory::SavedDirectory(char otherDrive)
    : current_(currentDirectory()), other_(currentDirectory(otherDrive)) {}

SavedDirectory::~SavedDirectory() {
    setCurrentDirectory(other_).ignore();
    setCurrentDirectory(current_).ignore();
    setCurrentDrive(current_.front()).ignore();
}

}  // namespace distkit

void DL_SERVERPATHFIXUP(const DL_CONTEXT* context, char* path, std::size_t size) {
    if (path) (void)storeText({path, size}, distkit::withServerName(*context, fieldText({path, size})));
}

}  // namespace tamrel
