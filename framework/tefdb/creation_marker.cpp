#include "creation_marker.h"

#include <string>

#include "base/file_system.h"

namespace tamrel::tefdb {
namespace {

constexpr char kMarkerLetter = '~';
constexpr ByteRange kMarkerByte{0, 1};

/// A database whose own name ends so would be its own marker.
bool canHaveMarker(std::string_view databasePath) {
    return !databasePath.empty() && databasePath.back() != kMarkerLetter;
}

std::string markerPath(std::string_view databasePath) {
    return std::string(databasePath.substr(0, databasePath.size() - 1)) + kMarkerLetter;
}

}  // namespace

Status CreationMarker::take(std::string_view databasePath) {
    if (file_.isOpen() || !canHaveMarker(databasePath)) return {};
    const std::string path = markerPath(databasePath);
    // A maker that ends deletes the name before it lets go of the file, so a lock on a file that the name no
    // longer leads to came too late, and the name is tried again.
    for (int tries = 0; tries < 8; ++tries) {
        Result<File> file =
            File::open(path, {.access = Access::kReadWrite, .creation = Creation::kOpenOrCreate});
        // A file server may refuse a name whose file is going.
        if (file.error() == Error::kSharingViolation) return Status{Error::kLockViolation, path};
        TAMREL_TRY(file.status());
        TAMREL_TRY(file->tryLock(kMarkerByte));
        if (const Result<FileInfo> named = fileInfo(path); named && named->id == file->id()) {
            file_ = *std::move(file);
            return {};
        }
    }
    return Status{Error::kLockViolation, path};
}

void CreationMarker::release() {
    if (!file_.isOpen()) return;
    deleteHeldFile(file_).ignore();  // Left, it is harmless without its lock.
    file_.close();
}

bool CreationMarker::isHeldByOther(std::string_view databasePath) const {
    if (file_.isOpen() || !canHaveMarker(databasePath)) return false;
    const Result<File> marker = File::open(markerPath(databasePath));
    return marker && marker->isLockedByOther(kMarkerByte).valueOr(false);
}

}  // namespace tamrel::tefdb
