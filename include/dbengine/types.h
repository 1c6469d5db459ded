// The records that callers hand to the database engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dbengine/status.h"

namespace tamrel {

/// The settings under which handles are opened. Made by DBINIT, freed by DBDONE.
struct DBSESSION;

/// A record's permanent identity in its file. Numbers start at 1.
using DbRecordNumber = std::int32_t;
constexpr DbRecordNumber kDbNoRecord = -1;

constexpr int kDbLastUserIndex = 25;
constexpr std::size_t kDbMaxKeyLength = 242;

// Flags of open and create. Other bits are kept in the handle and mean nothing to the engine.
constexpr std::uint16_t kDbReadOnly = 0x0001;
constexpr std::uint16_t kDbExclusive = 0x0002;
constexpr std::uint16_t kDbWasOpened =
    0x0004;  ///< Set by the engine on a handle that was opened, not created.
constexpr std::uint16_t kDbTestLocks = 0x0020;  ///< Fail unless the file system enforces locks.
constexpr std::uint16_t kDbRetryLocked = 0x0040;
constexpr std::uint16_t kDbRawStamps = 0x0080;  ///< The replication stamp is an ordinary field.
constexpr std::uint16_t kDbAllowUpgrade = 0x0100;
constexpr std::uint16_t kDbKeepStampSite =
    0x0200;  ///< Marking a record leaves the stamp's second byte alone.
constexpr std::uint16_t kDbKeepDanglingKeys =
    0x0400;                                        ///< A read never deletes a key whose record is missing.
constexpr std::uint16_t kDbReadSettings = 0x0800;  ///< Read TEFDATA.DAT beside the file, once per session.

enum DbFindMode : std::uint16_t {
    kDbEqual = 1,
    kDbGreater = 2,
    kDbGreaterOrEqual = 3,  ///< The status is kDbGreaterKey unless the key exists.
    kDbLess = 4,
    kDbLessOrEqual = 5,  ///< The last record of the key; the status is kDbSmallerKey unless the key exists.
};

enum DbSkip : std::uint16_t { kDbNext = 1, kDbPrevious = 2, kDbFirst = 3, kDbLast = 4 };

/// How the keys of an index are laid out and ordered; 16 to 20 are like kDbKeyBinary.
enum DbKeyType : std::uint8_t {
    kDbKeyString = 0,
    kDbKeyStringNoCase = 1,  ///< Folds A to Z only.
    kDbKeyBinary = 2,        ///< A length byte, then the bytes.
    kDbKeyInt = 3,           ///< 16 bits, signed.
    kDbKeyShort = 4,         ///< Likewise.
    kDbKeyLong = 5,
    kDbKeySegmented = 8,  ///< A length byte, then the segments that the index's DBSEGMENT list describes.
    kDbKeySixBytes = 9,   ///< Has no order, so adding or finding such a key fails.
    kDbKeyUnsigned = 10,  ///< Likewise.
    kDbLastKeyType = 20,
    kDbEndOfSegments = 31,
    kDbKeyNone = 'N',  ///< In a record description: the field makes no key.
    kDbKeyText = 'S',  ///< In a description or a find: stands for kDbKeyString, but is checksummed as 'S'.
    kDbKeyAny = 'E',   ///< In a description or a find: whatever type the index has.
};

// Field types of a record description.
constexpr char kDbFieldBinary = 'B';
constexpr char kDbFieldShort = 'H';
constexpr char kDbFieldInt = 'I';       ///< 16 bits.
constexpr char kDbFieldUnsigned = 'U';  ///< 16 bits.
constexpr char kDbFieldLong = 'L';
constexpr char kDbFieldSixBytes = 'M';
constexpr char kDbFieldString = 'S';
constexpr char kDbFieldSegmentedKey = 'X';  ///< Holds no value; puts the record into a segmented index.
constexpr char kDbFieldStamp = 'R';         ///< The replication stamp, of kDbStampSize bytes.
constexpr char kDbFieldEnd = 'E';

constexpr char kDbUnique = 'U';
constexpr char kDbDuplicates = 'D';
constexpr char kDbNotIndexed = 'N';  ///< On a field with a key it means unique.

// The replication stamp is stored as a string, so only up to its first zero byte.
constexpr std::uint16_t kDbStampSize = 12;
constexpr char kDbStampPresent = 'R';
constexpr char kDbStampDeleted = 'D';

/// One field of a record description, which is an array of these that ends with a default entry.
/// Type, key type, unique flag and index are checksummed into each record: readers must give the same ones.
struct DATALIST {
    char type = kDbFieldEnd;
    std::uint8_t keyType = kDbKeyAny;
    char unique = kDbNotIndexed;
    /// A string's buffer size. For a binary field the bytes to write, or the room to read into; a read
    /// replaces it by the stored length, which may be greater, so set it again before each call that reads.
    std::uint16_t length = 0;
    std::uint8_t index = 0;
    void* value = nullptr;  ///< Need not be aligned.
};

/// One part of a segmented key. A list of them ends with a default entry.
struct DBSEGMENT {
    std::uint8_t keyType = kDbEndOfSegments;
    std::uint16_t field = 0;     ///< Position in the record description.
    std::uint8_t maxLength = 0;  ///< Of a string or binary value; 0 for no limit.
    bool descending = false;
};

/// One index of a file. A list of them ends with a default entry. The engine copies the segments.
struct INDEXLIST {
    std::uint8_t index = 0;
    std::uint8_t keyType = kDbKeyString;  ///< Ignored by an open.
    const DBSEGMENT* segments = nullptr;
};

/// The tag that reads as these four characters in the file.
constexpr std::uint32_t dbTag(const char (&text)[5]) {
    std::uint32_t tag = 0;
    for (int i = 3; i >= 0; --i) tag = tag << 8 | static_cast<std::uint8_t>(text[i]);
    return tag;
}

/// The signature with which a file begins. An open compares the tag and the version only.
#pragma pack(push, 1)
struct DBCUSTOMINFO {
    char text[188] = {};
    std::uint32_t tag = 0;
    std::uint16_t version = 0;
};
#pragma pack(pop)
static_assert(sizeof(DBCUSTOMINFO) == 194);

/// A signature whose text is the first 187 characters of `text`.
constexpr DBCUSTOMINFO dbSignature(std::string_view text, std::uint32_t tag, std::uint16_t version) {
    DBCUSTOMINFO signature{{}, tag, version};
    for (std::size_t i = 0; i < text.size() && i + 1 < sizeof signature.text; ++i)
        signature.text[i] = text[i];
    return signature;
}

/// What the structural check found.
struct DBFINDING {
    DbStatus code = kDbOk;
    std::int32_t node = -1;
    DbRecordNumber record = kDbNoRecord;  ///< Of a finding about a record or its keys.
    int index = 0;                        ///< Where a key or a count is wrong.
    bool keysUncompared = false;  ///< A segmented index has no segment list, so its order was not checked.
};

/// The handle of an open database, in the caller's memory; open and create fill it.
/// A copy works on the same open file and shares its cursors and locks, but has a current record of its own.
/// Once one of them is closed, the others answer kDbNotOpen.
struct PSP {
    std::uint64_t token = 0;  ///< Names the state that the engine keeps; 0 while closed.
    int fileHandle = -1;
    std::uint16_t flags = 0;  ///< Of the open. Callers may switch kDbRawStamps at any time.
    DbRecordNumber currentRecord = kDbNoRecord;
    DbRecordNumber nextRecordNumber = 0;  ///< The file's unique-id counter, as of the last call.
    std::uint8_t recordByte = 0;          ///< Stored with each record written, and set by each read.

    // Results of the cursor operations.
    std::int32_t recordPointer = 0;
    std::uint16_t dataLength = 0;      ///< Bytes copied.
    std::uint16_t returnedLength = 0;  ///< Bytes stored.
    std::uint8_t key[256] = {};        ///< Of the entry reached, in the machine's byte order.

    DBFINDING finding;
    DbStatus status = kDbOk;  ///< Of the last call.

    bool isOpen() const { return token != 0; }
};

}  // namespace tamrel
