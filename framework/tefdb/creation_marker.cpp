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
    TAMREL_ASSIGN(File file, File::open(markerPath(databasePath),
                                        {.access = Access::kReadWrite, .creation = Creation::kOpenOrCreate}));
    TAMREL_TRY(file.tryLock(kMarkerByte));
    file_ = std::move(file);
    return {};
}

void CreationMarker::release() {
    if (!file_.isOpen()) return;
    const std::string path = file_.path();
    file_.close();
    deleteFile(path).ignore();  // Without its lock it is harmless.
}

bool CreationMarker::isHeldByOther(std::string_view databasePath) const {
    if (file_.isOpen() || !canHaveMarker(databasePath)) return false;
    const Result<File> marker = File::open(markerPath(databasePath));
    return marker && marker->isLockedByOther(kMarkerByte).valueOr(false);
}

}  // namespace tamrel::tefdb
