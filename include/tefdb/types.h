// The records that callers and the schema layer exchange. They live in memory only; their size members are
// tags.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.h"
#include "base/text.h"
#include "tefdb/status.h"
#include "velkrnl/calendar.h"

namespace tamrel {

class CLTEFDB;

/// The signature of every database of the schema layer, for those who open one through the engine.
constexpr std::uint32_t kSchemaTag = 0x4D484353;  // "SCHM"
constexpr std::uint16_t kSchemaVersion = 0x0100;

constexpr std::uint16_t kTdbObjectKind = 1;  ///< The only kind of table object.
constexpr std::size_t kTdbPathSize = 256;    ///< With the terminator.
constexpr std::size_t kTdbNameSize = 32;     ///< Table, module and function names, with the terminator.
constexpr std::uint32_t kTdbFlagOpen = 2;    ///< In dwTDBflags: the file is open through this layer.
constexpr std::uint32_t kTdbFlagForeign =
    4;  ///< In dwTDBflags: the file wants a kind of object that we lack.
constexpr std::uint32_t kTdbErrorLevelSilent = 2;

enum TdbFieldType : std::uint8_t {
    kFieldChar,
    kFieldVarChar,
    kFieldLongVarChar,
    kFieldVarBinary,
    kFieldLongVarBinary,
    kFieldTime,
    kFieldDate,
    kFieldInteger,
    kFieldSmallInt,
    kFieldFloat,
    kFieldDouble,
    kFieldSegmentedKey,  ///< Stands for the key of a segmented index and holds no value.
    kFieldDateTime,
    kFieldReplication,
    kFieldCustom,  ///< Formatted and compared by the table's callback module.
    kFieldEnumeration,
    kFieldColorEnumeration,
};

constexpr std::uint8_t kFieldHidden = 0x02;
constexpr std::uint8_t kFieldSigned = 0x10;

enum TdbKeyType : std::uint8_t { TDB_INDEX_UNIQUE = 1, TDB_INDEX_DUPS = 2 };

enum TdbIndexType : std::uint8_t {
    kIndexString = 1,
    kIndexStringNoCase,
    kIndexBinary,
    kIndexShort,
    kIndexUShort,  ///< Ordered as kIndexShort.
    kIndexLong,
    kIndexFloat,   ///< Ordered as bytes, so of use for exact finds only.
    kIndexDouble,  ///< Likewise.
    kIndexSegmented,
};

// Stored values. A year is counted from 1900; one below 80 is read as two digits of the years from 2000.

struct TDBTIME {
    TimeOfDay time;
    std::uint8_t zero = 0;
};

struct TDBDATE {
    std::uint8_t year = 0, month = 0, day = 0, zero = 0;

    static constexpr TDBDATE from(CalendarDate date) { return {date.year, date.month, date.day}; }
};

struct TDBDATETIME {
    Timestamp time;
    std::uint8_t zero[2] = {};
};

/// The replication stamp. The engine stores it as text, so only as far as its first zero byte.
struct TDBREPLICATE {
    char status = 0;
    FixedText<5> site;
    LeInt16 index;  ///< The unique index that identifies the record; 0 or -1 for the first.
    std::uint8_t reserved[4] = {};
};

static_assert(sizeof(TDBTIME) == 4 && sizeof(TDBDATE) == 4 && sizeof(TDBDATETIME) == 8);
static_assert(sizeof(TDBREPLICATE) == 12);

constexpr char kTdbStampPresent = 'R';
constexpr char kTdbStampDeleted = 'D';
constexpr char kTdbStampCopied = 'Z';

/// The handle of an open database and its current table. Callers read it and change nothing.
struct TEFDB {
    static constexpr std::uint32_t kSize = 62;

    std::uint32_t dwStrucLen = kSize;
    std::uint32_t dwVersion = 1;
    CLTEFDB* lpclTefDB = nullptr;
    const char* lpszSecondText = nullptr;
    char* lpszDBFile = nullptr;           ///< kTdbPathSize bytes.
    char* lpszInternalTblName = nullptr;  ///< kTdbNameSize bytes.
    std::uint32_t dwPrimIdx = 0;          ///< The table's primary index, which is also its number.
    std::uint32_t dwNumFlds = 0;          ///< Hidden fields included.
    std::uint32_t dwNumIdxs = 0;
    std::uint32_t dwLinkId = 0;           ///< The field by which a copy matches records.
    std::int32_t dwRollupFld = -1;        ///< The replication stamp's field, or -1.
    char* lpszExternalTblName = nullptr;  ///< kTdbNameSize bytes.
    std::uint32_t dwTDBflags = 0;
    std::uint16_t status = 0;      ///< Of the last open or create only.
    std::int32_t engineError = 0;  ///< Of the last call; 0 unless the engine failed.
    std::uint32_t dwTableGroup = 0;
};

struct SCHMFLDINFO {
    static constexpr std::uint32_t kSize = 32;

    std::uint32_t dwIndex = 0;         ///< The index in which the field is a key, or 0.
    std::uint32_t dwDisplayWidth = 0;  ///< In characters; 0 lets the layer choose.
    std::uint32_t dwMaxBufSize = 0;
    std::uint32_t dwCurrentLen = 0;  ///< Set by reads, used by writes and conversions; never above the size.
    void* lpValue = nullptr;
    const void* lpUserData = nullptr;  ///< A custom field's user data; an enumeration's value list name.
    std::uint8_t byDataType = kFieldChar;
    std::uint8_t byFlags = 0;
};

struct SCHMSEGFLDS {
    static constexpr std::uint16_t kSize = 8;

    std::uint16_t wSize = kSize;
    std::uint32_t dwField = 0;
    std::uint8_t byDataType = kIndexString;
    std::uint8_t bSegAscending = 1;
};

/// Indexes 23 to 25 belong to the system table.
struct SCHMIDX {
    static constexpr std::uint16_t kSize = 20;

    std::uint16_t wSize = kSize;
    std::uint32_t dwIndex = 0;
    std::uint32_t dwPosition = 0;  ///< Stored, not interpreted.
    std::uint8_t byKeyType = TDB_INDEX_UNIQUE;
    std::uint8_t byDataType = kIndexString;
    const SCHMSEGFLDS* lpSegFlds = nullptr;
    std::uint16_t wNumSegFlds = 0;
    std::uint16_t wFirstSegment = 0;  ///< Filled in by the layer.
};

/// A table to add. Each list holds one zero-terminated text for each field; see SCHMLOADSTRINGS.
struct SCHMTABLEENTRY {
    static constexpr std::uint16_t kSize = 98;

    std::uint16_t wSize = kSize;  ///< Below kSize, the sample texts are ignored.
    std::uint32_t dwPrimIdx = 0;
    const char* lpszInternalTblName = nullptr;
    const char* lpIntFldNames = nullptr;
    std::uint32_t dwIntFldLen = 0;
    const char* lpszExtTblName = nullptr;
    const char* lpExtFldNames = nullptr;
    std::uint32_t dwExtFldLen = 0;
    std::uint32_t dwNumFlds = 0;
    std::uint32_t dwNumIdxs = 0;
    std::uint32_t dwLinkId = 0;
    std::int32_t dwRollupFld = -1;
    std::uint32_t dwUserStuffLen = 0;  ///< Bytes of user data for each field.
    std::uint32_t dwTDBflags = 0;
    std::uint32_t dwSFIStrucSize = SCHMFLDINFO::kSize;
    SCHMFLDINFO* lpSFI = nullptr;
    const SCHMIDX* lpSIDX = nullptr;  ///< The indexes of the whole file.
    const char* lpszCallbackDll = nullptr;
    const char* lpszCallbackFn = nullptr;
    const char* lpszQueryFunc = nullptr;
    const char* lpQueryInfoIds = nullptr;
    std::uint32_t dwQInfoIdsLen = 0;
    std::uint32_t dwTableGroup = 0;
    const char* TDBlpQInfoSamp = nullptr;
    std::uint32_t TDBdwQInfoSampLen = 0;
};

/// What SCHMGETFIELDINFO tells. No text is null; all stay valid until another table is selected.
struct SCHMFIELDDETAILS {
    static constexpr std::uint16_t kSize = 36;
    static constexpr std::int32_t kNoColorField = -16;

    const char* externalName = "";
    const char* internalName = "";
    const char* typeName = "";
    SCHMFLDINFO* field = nullptr;
    const SCHMIDX* index = nullptr;  ///< Null when the field is no key.
    const char* valueListName = "";
    std::uint16_t descriptorSize = SCHMFLDINFO::kSize;
    std::uint16_t hiddenFieldCount = 0;
    const char* sample = "";
    std::int32_t colorField = kNoColorField;  ///< Among the visible fields. Set only when asked with kSize.
};

/// What SCHMGETQUERYINFO tells. The texts stay valid as long as the handle.
struct SCHMQUERYINFO {
    static constexpr std::uint16_t kSize = 22;

    const char* listName = "";
    std::uint16_t entry = 0;
    std::uint32_t entryCount = 0;
    std::uint32_t operators = 0;  ///< A mask of QueryOperator.
    std::uint32_t value = 0;      ///< 0 and an empty text when the entry lies beyond the list.
    const char* text = "";
};

enum TdbFormatMode : std::uint16_t { kFormatDisplay, kFormatSortKey };

/// The two functions that a table's callback module exports for its custom fields.
using TdbFormatCallback = TdbStatus (*)(TEFDB* handle, const SCHMFLDINFO* field, char* buffer,
                                        std::uint16_t size, std::uint16_t mode);
using TdbQueryCallback = TdbStatus (*)(TEFDB* handle, const SCHMFLDINFO* field, const char* text,
                                       std::uint32_t operation, std::uint16_t* result);

struct TDBCOPYREQUEST {
    static constexpr std::uint16_t kSize = 58;

    std::uint16_t wSize = kSize;
    std::uint16_t sourceKind = kTdbObjectKind;
    const char* sourcePath = nullptr;
    std::uint16_t targetKind = kTdbObjectKind;
    const char* targetPath = nullptr;
    /// Called before each record; any answer but 1 ends the copy after that record.
    int (*progress)(TDBCOPYREQUEST* request) = nullptr;
    FixedText<4> siteId;
    void* userData = nullptr;  ///< The progress callback's.
};

/// The state of a copy between its steps.
struct TDBCOPYDATA {
    TDBCOPYREQUEST* request = nullptr;
    TEFDB* secondSource = nullptr;
    TEFDB* source = nullptr;
    TEFDB* target = nullptr;
    std::uint16_t goOn = 0;
    bool sourceLocked = false, secondSourceLocked = false, targetLocked = false;
    TdbStatus failure = kTdbOk;  ///< The first that an enumeration callback met.
};

}  // namespace tamrel
