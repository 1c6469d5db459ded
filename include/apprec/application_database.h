// The application database APPLICAT.DAT as it is stored: its signature, its three kinds of record and their
// descriptions for the engine. The software inventory library and the converter share these. Texts are OEM.
// See docs/formats/applications.md.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "apprec/application_record.h"
#include "base/format.h"
#include "dbengine/database.h"

namespace tamrel {

/// The file's one record of counts.
struct SWINV_INFOREC {
    // A constant key, so that the record can be found through kInfo without knowing anything about
    // the file.
    FixedText<5> key{"INFO"};
    Le32 publishers;
    Le32 applications;
    Le32 mainApplications;
};
// 5 + 3 * 4 = 17: the members lie without padding, as they do in the file.
static_assert(sizeof(SWINV_INFOREC) == 17);

// A publisher. Its id is held twice, as a number and as the text key that kPublisherById indexes,
// so whoever sets one must set the other.
struct SWINV_PUBREC {
    Le32 id;
    FixedText<9> key;
    FixedText<41> name;
    FixedText<41> address[3];
    FixedText<21> telephone[2];
    FixedText<301> notes;
};
// 4 + 9 + 41 + 3 * 41 + 2 * 21 + 301 = 520, again without padding.
static_assert(sizeof(SWINV_PUBREC) == 520);

namespace appdb {

constexpr std::string_view kFileName = "APPLICAT.DAT";
// The closing 1A is the DOS end-of-file character: printing the file with TYPE shows the text and
// stops there.
constexpr std::string_view kBanner =
    "Tamrel Administrator Application Database v2.00\r\nMade by Tamrel Administrator.\x1A";
// The 3072 bytes bound both a record and its description, so check them when adding fields; the
// longest record here has 520. No index list is given, which requires that all keys be plain
// strings.
constexpr DatabaseKind kKind{dbTag("TAPP"), 0x0200, 3072};
constexpr std::uint16_t kOpenFlags = kDbTestLocks | kDbRetryLocked;

// The numbers select the indexes inside existing files. Renumbering one would leave its stored
// keys out of reach, so a new index needs an unused number from 1 to 30.
enum Index : std::uint8_t {
    kInfo = 2,
    kPublisherById = 3,
    kPublisherByName = 4,
    kApplicationById = 5,
    kApplicationByTitle = 6,
    kApplicationByFileName = 7,
    kApplicationMainFirst = 12,
    kApplicationByFileType = 15,
    kApplicationByFileCreator = 16,
};

/// The values of SWINV_APPREC::platform.
enum Platform : std::uint8_t { kUnknownPlatform, kDos, kWindows, kWindowsNt, kOs2, kMacintosh };

/// Their names, and those of the values of SWINV_APPREC::category.
constexpr std::string_view kPlatformNames[] = {
    "(Unknown)", "MS-DOS", "Microsoft Windows", "Microsoft Windows/NT", "OS/2", "Apple Macintosh"};
// The position is the stored value, 13 being "Spreadsheet", so a name inserted in the middle would
// relabel existing records.
constexpr std::string_view kCategoryNames[] = {"(Unknown)",
                                               "Accounting",
                                               "Communications",
                                               "Database",
                                               "Education",
                                               "Entertainment",
                                               "Graphics",
                                               "Home Application",
                                               "Integrated Software",
                                               "Network",
                                               "Operating System/Shell",
                                               "Programming",
                                               "Project/Time Management",
                                               "Spreadsheet",
                                               "Utility",
                                               "Word Processing",
                                               "Custom",
                                               "Other"};

// The byte comes from a record and may lie beyond the table: 5 gives "Apple Macintosh", 6 and
// above give "(Unknown)".
constexpr std::string_view platformName(std::uint8_t platform) {
    return kPlatformNames[platform < std::size(kPlatformNames) ? platform : 0];
}
// With 18 names, 17 gives "Other" and 18 falls back to "(Unknown)".
constexpr std::string_view categoryName(std::uint8_t category) {
    return kCategoryNames[category < std::size(kCategoryNames) ? category : 0];
}

// Tests a single bit, so other bits in flags do not disturb the answer.
inline bool isMain(const ApplicationFields& application) {
    return (application.flags & ApplicationFields::kMainFile) != 0;
}

/// The key by which a publisher or an application is found.
inline std::string idKey(std::uint32_t id) {
    // Eight lower-case hex digits, so 26 becomes "0000001a". The zeros give all keys one width,
    // which makes their byte order the numeric order. deriveKeys does not set this key.
    return formatText("%08lx", id);
}

/// Stands for a leading "(" in a sort key, so that such titles follow all letters.
constexpr char kParenthesisKey = '\xB0';
// A space (20 hex) sorts before an asterisk (2A hex), so kApplicationMainFirst lists all main
// files by title, then the others.
constexpr char kMainPrefix = ' ';
constexpr char kOtherPrefix = '*';

// Turns "(New) Tool" into the byte B0 followed by "NEW) TOOL"; a parenthesis further on stays. An
// empty title gives an empty key. Text to be looked up in kApplicationByTitle needs the same
// conversion.
inline std::string sortKeyOf(std::string_view title) {
    std::string key = toUpperAscii(title);
    if (key.starts_with('(')) key[0] = kParenthesisKey;
    return key;
}

/// Makes the two keys that follow from the title and the main flag.
inline void deriveKeys(ApplicationFields& application) {
    // sortKey must be set first, because the next statement reads it back. For "Paint" the keys
    // are "PAINT" and " PAINT", or "*PAINT" if it is not a main file. mainFirstKey is one byte
    // longer than sortKey, which leaves room for the prefix. Call this again after a change of
    // title or flag, before the record is stored.
    application.sortKey.assignCut(sortKeyOf(application.title));
    application.mainFirstKey.assignCut((isMain(application) ? kMainPrefix : kOtherPrefix) +
                                       application.sortKey.str());
}

namespace detail {

template <std::size_t Size>
DATALIST text(FixedText<Size>& field) {
    // The length is the field's whole capacity, not that of its present text.
    return {kDbFieldString, kDbKeyNone, kDbNotIndexed, Size, 0, field.chars};
}
// Describes a text that is also indexed. With kDbUnique a value may occur once in the index;
// kDbDuplicates lets several records share it.
template <std::size_t Size>
DATALIST key(FixedText<Size>& field, Index index, char unique, DbKeyType keyType) {
    return {kDbFieldString, keyType, unique, Size, index, field.chars};
}
inline DATALIST number(Le32& field) {
    return {kDbFieldLong, kDbKeyNone, kDbNotIndexed, sizeof field, 0, &field};
}
// For values that go through as raw bytes: the dates, the times, the match kind and the one-byte
// fields.
template <class T>
DATALIST binary(T& field) {
    return {kDbFieldBinary, kDbKeyNone, kDbNotIndexed, sizeof field, 0, &field};
}

}  // namespace detail

// The descriptions point into the record. A read changes their lengths, so make one for each call:
// `database.read(describe(record).data())`. A file of release 1.50 has the same records, read with
// kDbKeyText.

inline auto describe(SWINV_INFOREC& info, DbKeyType keyType = kDbKeyString) {
    using namespace detail;
    // The empty DATALIST ends the list. Calls receive a bare pointer from data() and no count, so
    // it must stay last.
    return std::array{key(info.key, kInfo, kDbUnique, keyType), number(info.publishers),
                      number(info.applications), number(info.mainApplications), DATALIST{}};
}

inline auto describe(SWINV_PUBREC& publisher, DbKeyType keyType = kDbKeyString) {
    using namespace detail;
    // The entries follow the members in their declared order, and each array element needs its
    // own. Names may repeat among publishers, ids may not.
    return std::array{number(publisher.id),
                      key(publisher.key, kPublisherById, kDbUnique, keyType),
                      key(publisher.name, kPublisherByName, kDbDuplicates, keyType),
                      text(publisher.address[0]),
                      text(publisher.address[1]),
                      text(publisher.address[2]),
                      text(publisher.telephone[0]),
                      text(publisher.telephone[1]),
                      text(publisher.notes),
                      DATALIST{}};
}

inline auto describe(SWINV_APPREC& application, DbKeyType keyType = kDbKeyString) {
    using namespace detail;
    // Inherited members come first, then those of SWINV_APPREC, in declared order; a new member
    // needs its entry at the same place. The title itself is not indexed, sortKey stands in for
    // it. The one keyType applies to every indexed field.
    return std::array{number(application.id),
                      key(application.key, kApplicationById, kDbUnique, keyType),
                      text(application.title),
                      key(application.fileName, kApplicationByFileName, kDbDuplicates, keyType),
                      number(application.publisherId),
                      binary(application.matchKind),
                      text(application.association),
                      binary(application.firstDate),
                      binary(application.lastDate),
                      binary(application.firstTime),
                      binary(application.lastTime),
                      number(application.smallestSize),
                      number(application.largestSize),
                      number(application.checksum),
                      text(application.notes),
                      binary(application.category),
                      binary(application.platform),
                      binary(application.flags),
                      key(application.sortKey, kApplicationByTitle, kDbDuplicates, keyType),
                      key(application.mainFirstKey, kApplicationMainFirst, kDbDuplicates, keyType),
                      key(application.fileType, kApplicationByFileType, kDbDuplicates, keyType),
                      key(application.fileCreator, kApplicationByFileCreator, kDbDuplicates, keyType),
                      number(application.version),
                      DATALIST{}};
}

}  // namespace appdb
}  // namespace tamrel
