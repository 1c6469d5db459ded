// The one vocabulary of results of the database engine. The texts for them belong to the schema layer.
#pragma once

#include <cstdint>

namespace tamrel {

enum DbStatus : std::int16_t {
    kDbOk = 0,
    kDbOtherRecord = 1,     ///< A search found the key, but with another record pointer.
    kDbGreaterKey = 2,      ///< A search stands on the next greater key.
    kDbSmallerKey = 3,      ///< A search stands on the next smaller key.
    kDbInvalidHandle = 73,  ///< From the lock calls, for a handle that is not open.

    kDbFailed = -1,    ///< A call of the system failed, or no better code exists.
    kDbNotFound = -1,  ///< Also the end of an index.
    kDbKeyExists = -1,
    kDbBadParameter = -2,
    kDbNotOpen = -3,
    kDbDiskError = -4,
    kDbBadHeader = -5,  ///< Not a database file.
    kDbDiskFull = -8,
    kDbReadError = -9,
    kDbCannotOpenOld = -10,
    kDbCannotCreateNew = -11,
    kDbIncompleteRecord = -12,
    kDbKeysRemoved = -13,  ///< A repair or rebuild succeeded, and had to drop something.
    kDbBadDescription = -14,
    kDbNoCurrentRecord = -16,
    kDbRecordDataError = -18,
    kDbOtherDescription = -20,  ///< The record was written with another description.
    kDbBadChecksum = -21,
    kDbBadFieldType = -22,
    kDbBadKeyType = -23,
    kDbBadUniqueFlag = -24,
    kDbBadFieldLength = -25,
    kDbValueTooLong = -26,
    kDbBadIndexNumber = -27,
    kDbBufferOverflow = -28,
    kDbFileExists = -29,
    kDbCorruptNode = -30,
    kDbBadHeaderInformation = -31,
    kDbBadWordOrder = -32,
    kDbFileReadOnly = -33,
    kDbOutOfMemory = -34,
    kDbBadIndexType = -35,
    kDbIndexNotEmpty = -36,
    kDbBadSegments = -37,  ///< A segment list is wrong, or missing where one is needed.
    kDbInterrupted = -40,  ///< A writer died in mid-change and left damage; the file needs a rebuild.
    kDbCancelled = -42,
    kDbBadNodeNumber = -43,
    kDbOldFormat = -44,
    kDbKeyTooLong = -45,

    kDbLockedAtOpen = -101,
    kDbFileLocked = -102,
    kDbLockedByOther = -104,
    kDbLockedBySelf = -105,
    kDbUnlocked = -106,
    kDbNotLocked = -107,  ///< The change needs a lock that the handle does not hold.
    kDbTooManyUsers = -109,

    // Findings of the structural check.
    kDbCheckHeaderUnreadable = -200,
    kDbCheckRoot = -201,
    kDbCheckFreeSpace = -202,
    kDbCheckEntries = -203,
    kDbCheckLinksEqual = -204,
    kDbCheckNextLink = -205,
    kDbCheckPreviousLink = -206,
    kDbCheckKeyLength = -207,
    kDbCheckChildPointer = -208,
    kDbCheckLevel = -209,
    kDbCheckEntry = -210,
    kDbCheckNodeUnreadable = -211,
    kDbCheckFreeChain = -212,
    kDbCheckHeader = -213,
    kDbCheckKeyOrder = -214,
    // Findings of the check of records and their keys.
    kDbCheckRecord = -215,        ///< A record is not whole, or cannot be read under its description.
    kDbCheckDanglingKey = -216,   ///< A key names a record that is not there.
    kDbCheckMissingKey = -217,    ///< A record lacks a key that its description gives.
    kDbCheckStaleKey = -218,      ///< An index holds a key of a record that the record does not give.
    kDbCheckDuplicateKey = -219,  ///< Two records hold one key in a unique index.
    kDbCheckCount = -220,         ///< The header counts other records or released numbers than are stored.

    kDbLocksNotEnforced = -500,
    kDbWrongSignature = -501,
    kDbRenameFailed = -502,
    kDbRecordDeleted = -503,  ///< The record is marked deleted, or no live record followed it.
    kDbNoReadLock = -504,
    kDbNoFileLock = -505,
    kDbDescriptionTooLong = -506,
};

}  // namespace tamrel
