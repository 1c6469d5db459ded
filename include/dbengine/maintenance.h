// Checking, repairing, rebuilding and converting database files. All but the check need the file to
// themselves.
#pragma once

#include <cstdint>
#include <functional>

#include "base/export.h"
#include "dbengine/types.h"

namespace tamrel {

/// Called before each node is read, with the number read so far. Any of the callbacks here may be empty.
using DbNodeProgress = std::function<void(std::int32_t nodes, PSP* psp)>;

/// Checks every tree and the free chain, and changes nothing. kDbFailed leaves the first fault in
/// psp->finding. BOPEN opens a file that DBOPEN refuses as interrupted.
TAMREL_EXPORT DbStatus BCHECK(PSP* psp);
TAMREL_EXPORT DbStatus _BCHECK(PSP* psp, const DbNodeProgress& progress);

/// Moves entries that are out of order into a new file; kDbKeysRemoved if there were any.
TAMREL_EXPORT DbStatus CCHECK(const char* path, const char* removedPath);
/// Here `removedPath` may be null.
TAMREL_EXPORT DbStatus _CCHECK(const char* path, const char* removedPath, const INDEXLIST* indexes,
                               const DbNodeProgress& progress);

/// Creates a file from the leaves of another. `indexes` may be null to keep the key types.
TAMREL_EXPORT DbStatus CBUILD(const char* oldPath, const char* newPath, const INDEXLIST* indexes);
/// Copies the leaves of a file in the given DbWordOrder into an open file, and closes that.
TAMREL_EXPORT DbStatus BBUILD(const char* oldPath, PSP* target, int wordOrder);
TAMREL_EXPORT DbStatus _BBUILD(const char* oldPath, PSP* target, int wordOrder,
                               const DbNodeProgress& progress);

/// Gives the description of a record by its record byte, or null to stop.
using DbDescribeRecord =
    std::function<const DATALIST*(PSP* source, std::uint8_t recordByte, std::int32_t count)>;

/// Copies the records of `source`, none longer than `size`, under their numbers, and makes their keys anew.
/// A record whose keys are refused is left out. Either `description` or `describe` must be given.
TAMREL_EXPORT DbStatus DBUILD(PSP* source, PSP* target, void* buffer, std::uint16_t size,
                              const DATALIST* description, const DbDescribeRecord& describe);

enum DbRebuildPhase { kDbRebuildStart = 0, kDbRebuildNodes = 1, kDbRebuildKeys = 2 };
using DbRebuildProgress = std::function<void(DbRebuildPhase phase, std::int32_t count)>;

/// Gives the segment lists of a file that is being rebuilt, or null. `salvaged` holds its records and its
/// other indexes by then, so lists that are stored in the file itself can be read from it.
using DbDescribeIndexes = std::function<const INDEXLIST*(PSP* salvaged)>;

/// Builds the file anew from its leaves and replaces it in one step. kDbKeysRemoved is a success too: damaged
/// records, or keys without a record, were dropped. After any other result the file is untouched.
/// Tag and version are compared unless both are 0. A file with segmented keys gives kDbBadSegments.
TAMREL_EXPORT DbStatus DBREBUILD(DBSESSION* session, const char* path, std::uint32_t tag,
                                 std::uint16_t version, const DbRebuildProgress& progress);
/// Likewise, for files with segmented keys too.
TAMREL_EXPORT DbStatus DBREBUILDEX(DBSESSION* session, const char* path, std::uint32_t tag,
                                   std::uint16_t version, const DbRebuildProgress& progress,
                                   const DbDescribeIndexes& describe);

/// Creates a file from one in the oldest node layout.
TAMREL_EXPORT DbStatus CCONVERT(const char* oldPath, const char* newPath);

}  // namespace tamrel
