// The header of release 1.50, and the oldest node layout. Format "1" is upgraded at open.

#include "dbengine/cursor.h"
#include "dbengine/database.h"
#include "dbengine/maintenance.h"
#include "handle/handles.h"

namespace tamrel {

using namespace dbengine;

namespace {

/// Its custom information is longer; the fields behind it are those of today.
struct Header150 {
    // The text grew no smaller header: 250 bytes here plus 4 of tag and 2 of version stand before
    // the fields, against sizeof(DBCUSTOMINFO) today.
    char text[250];
    Le32 tag;
    Le16 version;
    std::uint8_t fields[sizeof(Header) - sizeof(DBCUSTOMINFO)];
};
// The struct is filled straight from the start of the file, so its size has to match the bytes on
// disk. A change to Header or DBCUSTOMINFO that shifts the difference between them stops the build
// here.
static_assert(sizeof(Header150) == 574);

// The first node starts at this offset, and the others follow without gaps.
constexpr std::size_t kOldestPrefixSize = 1024;
constexpr std::size_t kOldestNextRecordOffset = 16;
constexpr std::size_t kOldestNodeHeadSize = 12;
// A leaf that claims more entries than this is taken for damaged before any entry is read.
constexpr int kOldestMaxEntries = 150;

/// An entry is: length, index, key as text, record pointer, segment byte, data.
DbStatus convertEntry(ByteView bytes, Connection& target) {
    // The caller has already taken off the length byte, so `bytes` starts at the index. The reader
    // is asked once, after the last fixed field, and nothing read is used before that.
    ByteReader reader(bytes);
    const int index = reader.u8();
    const std::string_view text = reader.terminatedText();
    const std::int32_t record = reader.i32();
    const std::uint8_t segmentByte = reader.u8();
    if (!reader.ok() || !isIndex(index) || text.size() >= kDbMaxKeyLength) return kDbCorruptNode;
    if (index == kSemaphoreIndex) return kDbOk;  // stale, and its key would not be a counted one
    Key key(asBytes(text));
    // The text was read up to its terminator, so the zero byte is put back behind it.
    key.append(0);
    return target.writing(
        [&] { return target.index(index).addSegment(key.view(), record, segmentByte, reader.rest()); });
}

// Copies the entries of one leaf and passes over nodes of higher levels, which need no copy since
// the target grows its own tree. A fault ends the loop; any other status but kDbOk is remembered
// while the remaining entries are still copied.
DbStatus convAll(const NodeImage& image, Connection& target) {
    ByteReader reader(image);
    const int level = reader.u16();
    const int count = reader.u16();
    if (level != 0) return kDbOk;
    if (count > kOldestMaxEntries) return kDbCorruptNode;
    reader.seek(kOldestNodeHeadSize);
    DbStatus result = kDbOk;
    for (int i = 0; i < count && !isFault(result); ++i) {
        // The inner read takes the length byte and the outer one that many bytes, which leaves the
        // reader at the next entry.
        const DbStatus status = convertEntry(reader.bytes(reader.u8()), target);
        if (status != kDbOk) result = status;
    }
    return result;
}

}  // namespace

// Swaps the long custom information for one of today's size, so the fields behind it move towards
// the start. Only tag and version are compared with `expected`, not the text. The file is written
// after all checks have passed.
DbStatus DBUPDATEHEADERFORMAT(const char* path, const DBCUSTOMINFO* expected,
                              const DBCUSTOMINFO* replacement) {
    if (!path || !expected || !replacement) return kDbFailed;
    Result<File> file = File::open(path, {Access::kReadWrite, Deny::kAll});
    Header150 old;
    if (!file || !file->readExactlyAt(0, writableBytesOf(old)).ok()) return kDbFailed;
    if (old.tag != expected->tag || old.version != expected->version) return kDbFailed;

    // Joins the new custom information and the old fields in memory, which gives the layout of
    // today's Header.
    auto header = ByteReader(ByteWriter().write(*replacement).bytes(old.fields).view()).read<Header>();
    if (header.validate() != kDbOldFormat || header.format != Header::kShortPrefixFormat) return kDbFailed;
    // The length came along with the old fields, so it is set to that of the block now in front.
    header.customLength = sizeof(DBCUSTOMINFO);
    return writeStatus(file->writeAt(0, bytesOf(header)));
}

bool DBISOLDHEADER(const char* path) {
    if (!path) return false;
    const Result<File> file = File::open(path, {Access::kRead, Deny::kNone});
    Header150 old;
    if (!file || !file->readExactlyAt(0, writableBytesOf(old)).ok()) return false;
    // An empty DBCUSTOMINFO takes the place of the long one, only to bring the fields behind it to
    // where Header has them.
    const auto header =
        ByteReader(ByteWriter().write(DBCUSTOMINFO{}).bytes(old.fields).view()).read<Header>();
    return header.validate() == kDbOldFormat && header.format == Header::kShortPrefixFormat;
}

DbStatus CCONVERT(const char* oldPath, const char* newPath) {
    if (!oldPath || !newPath) return kDbBadParameter;
    // The old file is opened and read first, so a wrong path leaves no new file behind.
    const Result<File> old = File::open(oldPath, {Access::kRead, Deny::kAll});
    LeInt32 nextRecord;
    if (!old || !old->readExactlyAt(kOldestNextRecordOffset, writableBytesOf(nextRecord)).ok())
        return kDbCannotOpenOld;
    Database target;
    if (CCREATE(target, newPath) != kDbOk) return kDbCannotCreateNew;
    CSETFILE(target, kLevelLazy);

    DbStatus result = kDbOk;
    NodeImage image;
    // Nodes are taken in the order of the file, not along any links, so a broken link loses
    // nothing. The end of the file is the normal way out; another read error is reported, and what
    // was copied so far stays.
    for (std::uint64_t offset = kOldestPrefixSize;; offset += kNodeSize) {
        if (const Status read = old->readExactlyAt(offset, image); !read.ok()) {
            if (read.error() != Error::kEndOfFile) result = firstFailure(result, kDbReadError);
            break;
        }
        // A damaged node does not end the conversion: convAll runs for the next one too, and the
        // first failure is what the caller gets.
        result = firstFailure(result, convAll(image, *connectionOf(target)));
    }
    result = firstFailure(result, CSETREC(target, nextRecord));
    return firstFailure(result, MCLOSE(target));
}

}  // namespace tamrel
