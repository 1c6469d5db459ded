// Checking, repairing, rebuilding and converting database files. All but the check need the file to
// themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "base/export.h"
#include "dbengine/types.h"

namespace tamrel {

/// Called before each node is read, with the number read so far. Any of the callbacks here may be empty.
using DbNodeProgress = std::function<void(std::int32_t nodes, PSP* psp)>;

/// Checks every tree and the free chain, and changes nothing. kDbFailed leaves the first fault in
/// psp->finding. BOPEN opens a file that DBOPEN refuses as interrupted.
TAMREL_EXPORT DbStatus BCHECK(PSP* psp);
TAMREL_EXPORT DbStatus _BCHECK(PSP* psp, const DbNodeProgress& progress);

/// Gives the description under which a stored record was written, or null for a kind that the caller does
/// not know. `stored` begins with the description's checksum and the record byte follows it.
using DbDescribeStored = std::function<const DATALIST*(std::span<const std::uint8_t> stored)>;

/// The checksum with which the records of this description are stored, by which a caller who has several
/// tells which one a stored record needs.
TAMREL_EXPORT std::uint16_t DBDESCRIPTIONCHECKSUM(const DATALIST* description);

/// As _BCHECK, and then, if the structure is sound, the records: the header's counts equal what is stored,
/// every key names a record, and every record that `describe` knows can be read under its description and
/// is held by just the keys that it gives, once in a unique index. A file that holds no records keeps its
/// keys for themselves, as the cursor operations do.
TAMREL_EXPORT DbStatus BCHECKEX(PSP* psp, const DbNodeProgress& progress, const DbDescribeStored& describe);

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

/// What a rebuild has done.
struct DBREBUILDREPORT {
    std::int32_t records = 0;         ///< Kept.
    std::int32_t droppedRecords = 0;  ///< Not whole, or not readable under their description.
    std::int32_t droppedKeys = 0;     ///< Without a record, or not given by their record.
    std::int32_t madeKeys = 0;        ///< That a record gave and its index lacked.
    std::int32_t counted = 0;         ///< Records that the old header counted.
    std::int32_t lostNodes = 0;       ///< Nodes in use by the old header that the old file lacks.
};

/// Builds the file anew from its leaves and replaces it in one step. kDbKeysRemoved is a success too: damaged
/// records, or keys without a record, were dropped. After any other result the file is untouched.
/// Tag and version are compared unless both are 0. A file with segmented keys gives kDbBadSegments.
TAMREL_EXPORT DbStatus DBREBUILD(DBSESSION* session, const char* path, std::uint32_t tag,
                                 std::uint16_t version, const DbRebuildProgress& progress);
/// Likewise, for files with segmented keys too.
/// With `describeRecords`, which is asked only after `describe`, the keys of every record that it knows are
/// made anew from the record, so that no stale key survives; a record that cannot be read under its
/// description, or whose unique key another record holds, is dropped.
TAMREL_EXPORT DbStatus DBREBUILDEX(DBSESSION* session, const char* path, std::uint32_t tag,
                                   std::uint16_t version, const DbRebuildProgress& progress,
                                   const DbDescribeIndexes& describe,
                                   const DbDescribeStored& describeRecords = {},
                                   DBREBUILDREPORT* report = nullptr);

/// Creates a file from one in the oldest node layout.
TAMREL_EXPORT DbStatus CCONVERT(const char* oldPath, const char* newPath);
/// Whether the file begins with the header of release 1.50, which DBUPDATEHEADERFORMAT upgrades.
TAMREL_EXPORT bool DBISOLDHEADER(const char* path);

}  // namespace tamrel
