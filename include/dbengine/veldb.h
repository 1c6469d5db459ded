// The record interface of the database engine. database.h wraps it in owning classes.
//
// A call that returns bool leaves its status in the handle. Each call locks the file for itself; DBFILELOCK
// and DBREADLOCK make several calls one unit. Handles of one file in one process share their locks and never
// wait for each other. Paths are DOS or host paths. The engine is for one thread.
#pragma once

#include <cstdint>

#include "base/export.h"
#include "dbengine/types.h"
#include "velkrnl/version.h"

namespace tamrel {

// Sessions. Close every handle of a session before ending it.

TAMREL_EXPORT bool DBINIT(DBSESSION** session);
/// Frees the session and clears the pointer.
TAMREL_EXPORT bool DBDONE(DBSESSION** session);
/// How many seconds a call waits for a lock; 60 at first.
TAMREL_EXPORT std::uint16_t DBLOCKINGTIMEOUTGET(DBSESSION** session);
TAMREL_EXPORT std::uint16_t DBLOCKINGTIMEOUTSET(DBSESSION** session, std::uint16_t seconds);
/// Sets the write-safety level (0 to 4, the low byte; 4 at first) of handles opened later. Returns it |
/// 0x1000.
TAMREL_EXPORT std::uint16_t DBSECURITYSET(DBSESSION** session, std::uint16_t level);
/// Whether the writers of handles opened later queue for the lock; they do at first.
TAMREL_EXPORT bool DBWRITEQUEUE(DBSESSION** session, bool on);

// Files. `bufferSize` limits the size of a record; `buffer` may be null unless DBRFINDRECORDMATCH is to fill
// it.

/// Creates and opens a file, which appears complete or not at all; kDbFileExists if the name is taken.
/// Indexes that `indexes` does not name hold kDbKeyString keys.
TAMREL_EXPORT bool DBCREATEEX(DBSESSION* session, PSP* psp, void* buffer, std::uint16_t bufferSize,
                              const char* path, std::uint16_t flags, const DBCUSTOMINFO* signature,
                              const INDEXLIST* indexes);
TAMREL_EXPORT bool DBCREATE(DBSESSION* session, PSP* psp, void* buffer, std::uint16_t bufferSize,
                            const char* path, std::uint16_t flags, const DBCUSTOMINFO* signature);
/// Fails with kDbFailed if the file is missing or its sharing mode refuses, and otherwise with kDbBadHeader,
/// kDbOldFormat, kDbWrongSignature, kDbInterrupted, kDbLockedAtOpen, kDbTooManyUsers or kDbLocksNotEnforced.
TAMREL_EXPORT bool DBOPENEX(DBSESSION* session, PSP* psp, void* buffer, std::uint16_t bufferSize,
                            const char* path, std::uint16_t flags, std::uint32_t tag, std::uint16_t version,
                            const INDEXLIST* indexes);
TAMREL_EXPORT bool DBOPEN(DBSESSION* session, PSP* psp, void* buffer, std::uint16_t bufferSize,
                          const char* path, std::uint16_t flags, std::uint32_t tag, std::uint16_t version);
/// Ends the locks that the handle still holds. It is closed even if the last changes could not be written.
TAMREL_EXPORT bool DBCLOSE(PSP* psp);

TAMREL_EXPORT DbStatus DBREADCUSTOMINFORMATION(PSP* psp, DBCUSTOMINFO* signature);
TAMREL_EXPORT DbStatus DBWRITECUSTOMINFORMATION(PSP* psp, const DBCUSTOMINFO* signature);
/// Reads the signature of a file that need not be open.
TAMREL_EXPORT bool DBGETHEADERINFORMATION(const char* path, DBCUSTOMINFO* signature);
/// Puts the header of a release 1.50 file that has the tag and version of `expected` into the current layout,
/// with `replacement` as its signature. An open with kDbAllowUpgrade completes the conversion.
TAMREL_EXPORT DbStatus DBUPDATEHEADERFORMAT(const char* path, const DBCUSTOMINFO* expected,
                                            const DBCUSTOMINFO* replacement);
/// The size of the open file in bytes, or -1.
TAMREL_EXPORT std::int64_t DBFILESIZE(PSP* psp);

/// Changes the key types of empty indexes, and replaces the handle's segment lists by those of `indexes`.
TAMREL_EXPORT bool DBINDEXDUPDATE(PSP* psp, const INDEXLIST* indexes);
/// Gives the handle the segment lists of `indexes`; the file is not touched.
TAMREL_EXPORT bool DBADDNDX(PSP* psp, const INDEXLIST* indexes);

// Records. A description with a replication stamp and a unique key keeps deleted records as marked ones,
// which the calls that take a description pass over, unless the handle has kDbRawStamps.

/// Makes the new record current; kDbKeyExists for a taken unique key. With a stamp, a record that has the
/// same unique key is updated instead.
TAMREL_EXPORT bool DBRECORDADD(PSP* psp, DATALIST* description);
TAMREL_EXPORT bool DBRECORDUPDATE(PSP* psp, DATALIST* description);
/// Removes the current record. With a stamp whose status is not kDbStampPresent, the record that has the
/// description's unique key is marked deleted instead.
TAMREL_EXPORT bool DBRECORDDELETE(PSP* psp, DATALIST* description);
/// Fills the description's variables from the current record; a marked one is read and gives
/// kDbRecordDeleted.
TAMREL_EXPORT bool DBRECORDREAD(PSP* psp, DATALIST* description);

/// Makes the record found current, or none. `mode` is a DbFindMode. `keyType` must suit the index; with
/// kDbKeyBinary, `key` is `keyLength` bytes without a length byte. `description` may be null; if it has a
/// stamp, the record is also read, and kDbRecordDeleted says that only marked records qualified.
TAMREL_EXPORT bool DBRECORDFINDEX(PSP* psp, DATALIST* description, int index, const void* key, int mode,
                                  int keyType, std::uint16_t keyLength);
/// DBRECORDFINDEX without a description, for an index of kDbKeyString.
TAMREL_EXPORT bool DBRECORDFIND(PSP* psp, int index, const void* key, int mode);
/// Moves the index's cursor and makes the record there current, or none. `direction` is a DbSkip.
/// Each index has its own cursor, which finds, skips and changes of its keys move; DBRECORDSET does not.
TAMREL_EXPORT bool DBRECORDSKIP(PSP* psp, int index, int direction);
/// Likewise; if `description` has a stamp, marked records are passed over and the record is also read.
TAMREL_EXPORT bool DBRECORDSKIPEX(PSP* psp, DATALIST* description, int index, int direction);

TAMREL_EXPORT DbRecordNumber DBRECORDGET(PSP* psp);
TAMREL_EXPORT DbRecordNumber DBRECORDSET(PSP* psp, DbRecordNumber record);
/// Marked records count too. -1 on failure.
TAMREL_EXPORT std::int32_t DBRECORDCOUNT(PSP* psp);
/// Takes a number from the counter that also numbers the records. -1 on failure; the status is always kDbOk.
TAMREL_EXPORT DbRecordNumber DBUNIQUEIDGET(PSP* psp);
/// Sets that counter.
TAMREL_EXPORT DbStatus CSETREC(PSP* psp, DbRecordNumber next);

// Locks. File and read locks nest, in either order. Taking the file lock lets go of a read lock for a moment.

/// Keeps other processes out. On a read-only handle it only keeps their changes out. All the changes made
/// under the outermost file lock are one: if the program dies or the disk fails before it ends, the file goes
/// back to what it was before the lock, so that the next user sees all of them or none.
TAMREL_EXPORT bool DBFILELOCK(PSP* psp);
/// The outermost one writes the changes; if it fails, none of those made under the lock remain.
TAMREL_EXPORT bool DBFILEUNLOCK(PSP* psp);
/// Keeps other processes from changing the file.
TAMREL_EXPORT bool DBREADLOCK(PSP* psp);
TAMREL_EXPORT bool DBREADUNLOCK(PSP* psp);

// Record locks and semaphores belong to a handle, are advisory, and lapse when their owner has gone.
// The tests answer kDbLockedBySelf, kDbLockedByOther or kDbUnlocked.

/// Tries for five seconds, and with kDbRetryLocked up to the session's limit. Reading another record unlocks.
TAMREL_EXPORT bool DBRECORDLOCK(PSP* psp);
TAMREL_EXPORT bool DBRECORDUNLOCK(PSP* psp);
TAMREL_EXPORT DbStatus DBRECORDTEST(PSP* psp);
TAMREL_EXPORT bool DBSEMAPHORELOCK(PSP* psp, std::uint32_t semaphore);
TAMREL_EXPORT bool DBSEMAPHOREUNLOCK(PSP* psp, std::uint32_t semaphore);
TAMREL_EXPORT DbStatus DBSEMAPHORETEST(PSP* psp, std::uint32_t semaphore);

/// These two do nothing: changes between them are not undone.
TAMREL_EXPORT void DBTRANSACTIONBEGIN(PSP* psp);
TAMREL_EXPORT void DBTRANSACTIONEND(PSP* psp, bool success);

// The steps of the stamp handling, for callers that do it themselves.

/// kDbDescriptionTooLong if the lengths add up to more than the handle's buffer size.
TAMREL_EXPORT DbStatus DBCHECKDLIST(PSP* psp, const DATALIST* description);
/// The description's usable stamp, retyped as a string until DBRRESTOREREPFIELD; or null.
TAMREL_EXPORT DATALIST* DBRCHECKREPFIELD(PSP* psp, DATALIST* description);
TAMREL_EXPORT void DBRRESTOREREPFIELD(PSP* psp, DATALIST* stamp);
/// Prepares the stamp of a new record.
TAMREL_EXPORT void DBRINITREPFIELD(PSP* psp, DATALIST* stamp);
/// The unique key field of `index`: for 0 or -1 the first one, for an index that has none the last one.
TAMREL_EXPORT DATALIST* DBRCHECKUNIQUEFIELD(PSP* psp, DATALIST* description, int index);
/// Makes the record with that field's key current and copies it, as stored, into the handle's buffer.
TAMREL_EXPORT bool DBRFINDRECORDMATCH(PSP* psp, DATALIST* description, int index);

/// The version handshake of velkrnl/version.h, under two names.
TAMREL_EXPORT int VELDBCHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch);
TAMREL_EXPORT int CHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch);
TAMREL_EXPORT const char* DBNOTICE();

}  // namespace tamrel
