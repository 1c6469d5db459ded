#pragma once

#include <string_view>

#include "dbengine/status.h"

namespace tamrel::db {

/// What a status or a finding of the engine means to somebody who checks or rebuilds a file.
constexpr std::string_view explain(DbStatus status) {
    switch (status) {
    case kDbFailed:
    case kDbCannotOpenOld: return "the file is in use, or access to it is denied";
    case kDbBadHeader:
    case kDbReadError: return "the file is not a database, or cannot be read";
    case kDbOldFormat: return "the file is in an older format and must be converted first";
    case kDbLockedAtOpen:
    case kDbFileLocked: return "another user keeps the file locked";
    case kDbTooManyUsers: return "too many users have the file open";
    case kDbDiskFull: return "the disk is full";
    case kDbDiskError: return "the disk refused a write";
    case kDbCannotCreateNew: return "the work file (extension $$$) is in use, or cannot be created";
    case kDbRenameFailed: return "the rebuilt file could not be put in place";
    case kDbBadSegments: return "the definition of a segmented index cannot be read from the file";

    case kDbCheckRoot: return "the root is unreadable or on the wrong level";
    case kDbCheckFreeSpace: return "wrong count of free bytes";
    case kDbCheckEntries: return "wrong count of entries, or stray bytes";
    case kDbCheckLinksEqual: return "the links to both neighbours are the same";
    case kDbCheckNextLink: return "wrong link to the next node";
    case kDbCheckPreviousLink: return "wrong link to the previous node";
    case kDbCheckKeyLength: return "a key has an impossible length";
    case kDbCheckChildPointer: return "wrong pointer to a child";
    case kDbCheckLevel: return "the node is on the wrong level";
    case kDbCheckEntry: return "an entry is invalid, or lies where no search finds it";
    case kDbCheckNodeUnreadable: return "the node cannot be read";
    case kDbCheckFreeChain: return "the node is neither in a tree nor properly free";
    case kDbCheckHeader: return "the header is implausible";
    case kDbCheckKeyOrder: return "entries are out of order";
    default: return "the database engine failed";
    }
}

}  // namespace tamrel::db
