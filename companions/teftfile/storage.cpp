/*
 * Keeps records back to back behind a fixed header that says where they end. Each record has its
 * length at both ends, so it can be found from either side, and a checksum in its tail. The end is
 * read from the file again on each lookup, which is how appends by others become visible. An
 * append takes a lock, writes the record at the end and only then moves the end.
 */
#include "storage.h"

#include <zlib.h>

#include <cstddef>

#include "base/clock.h"
#include "base/scope_exit.h"
#include "base/text.h"

namespace tamrel {
namespace {

constexpr std::string_view kSignature = "Tamrel transfer file\r\n\x1A";
constexpr std::uint16_t kVersion = 1;

struct FileHeader {
    FixedText<32> signature;
    FixedText<4> tag;
    Le16 version;
    Le16 reserved;
    Le32 end;
    std::uint8_t unused[130] = {};
};
// 32 + 4 + 2 + 2 + 4 + 130 = 174. A new field must take its bytes from `unused`, or the records of
// existing files would no longer be found.
static_assert(sizeof(FileHeader) == kTFileFirstRecord);

struct RecordHead {
    Le16 type;
    Le16 subtype;
    Le32 length;
};

struct RecordTail {
    Le32 checksum;
    Le32 length;  // again, for stepping back
};

// 8 + 8 = 16 bytes, so a record with 3 bytes of data takes 19. The 64-bit type keeps sums with
// positions and lengths from wrapping.
constexpr std::uint64_t kRecordOverhead = sizeof(RecordHead) + sizeof(RecordTail);

// Beyond any position, so it is never read or written.
constexpr ByteRange kAppendLock{std::uint64_t{1} << 32, 1};
constexpr std::int64_t kAppendWaitMilliseconds = 10'000;

// The head is covered too, so a changed type needs a new checksum. markDeleted does not write one,
// so the data of a deleted record no longer passes readData.
std::uint32_t checksumOf(const TFileRecordHeader& record, ByteView data) {
    const RecordHead head{record.type, record.subtype, record.length};
    const uLong ofHead = crc32_z(0, bytesOf(head).data(), sizeof head);
    // Empty data may have a null pointer, for which crc32_z returns its initial value and would
    // lose the checksum of the head.
    return static_cast<std::uint32_t>(data.empty() ? ofHead : crc32_z(ofHead, data.data(), data.size()));
}

// Waits only while another holds the lock; any other error ends the attempt at once.
bool lockForAppend(File& file) {
    Backoff backoff(kAppendWaitMilliseconds);
    Status status = file.tryLock(kAppendLock);
    while (status.error() == Error::kLockViolation && backoff.wait()) status = file.tryLock(kAppendLock);
    return status.ok();
}

}  // namespace

TFileStatus TransferFile::Storage::create(std::string_view path, std::string_view tag,
                                          std::unique_ptr<Storage>& storage) {
    FileHeader header{.version = kVersion, .end = kTFileFirstRecord};
    header.signature.assignCut(kSignature);
    // The tag is checked before writing, so a bad one does not cost an existing file its contents.
    if (!header.tag.assign(tag)) return kTFileBadArgument;
    if (!writeFile(path, bytesOf(header)).ok()) return kTFileCannotOpen;
    return open(path, tag, Access::kReadWrite, storage);
}

// `storage` is replaced only when all checks have passed. A file shorter than the header counts as
// badly formatted, not as unreadable.
TFileStatus TransferFile::Storage::open(std::string_view path, std::string_view tag, Access access,
                                        std::unique_ptr<Storage>& storage) {
    auto file = File::open(path, {access == Access::kRead ? Access::kRead : Access::kReadWrite});
    if (!file) return kTFileCannotOpen;
    auto opened = std::make_unique<Storage>(*std::move(file));

    FileHeader header;
    if (const TFileStatus status = opened->read(0, writableBytesOf(header))) return status;
    if (header.signature != kSignature || header.tag != tag || header.version != kVersion)
        return kTFileBadFormat;
    if (std::uint32_t end = 0; const TFileStatus status = opened->readEnd(end)) return status;
    storage = std::move(opened);
    return kTFileOk;
}

// A record at 174 with 3 bytes is followed by one at 193. The result must fit 32 bits, which
// append checks beforehand.
std::uint32_t TransferFile::Storage::positionAfter(const TFileRecordHeader& record) {
    return static_cast<std::uint32_t>(record.position + kRecordOverhead + record.length);
}

TFileStatus TransferFile::Storage::readEnd(std::uint32_t& end) const {
    if (const TFileStatus status = read(offsetof(FileHeader, end), writableBytesOf(end))) return status;
    const auto size = file_.size();
    if (!size) return kTFileReadFailed;
    // The file may be longer than its end says: an append that was cut short leaves bytes there,
    // and the next one overwrites them.
    return end >= kTFileFirstRecord && end <= *size ? kTFileOk : kTFileBadFormat;
}

// Checks the structure only; damaged data shows up in readData. `record` is untouched on failure.
TFileStatus TransferFile::Storage::recordAt(std::uint32_t position, TFileRecordHeader& record) const {
    std::uint32_t end = 0;
    if (const TFileStatus status = readEnd(end)) return status;
    if (position == end) return kTFileEnd;
    if (position < kTFileFirstRecord || position > end) return kTFileBadArgument;

    RecordHead head;
    if (const TFileStatus status = read(position, writableBytesOf(head))) return status;
    const std::uint64_t next = position + kRecordOverhead + head.length;
    // This also rejects a head that itself reaches over the end, since `next` lies at least 16
    // bytes behind the position.
    if (next > end || head.type == kTFileEndOfFile) return kTFileBadFormat;

    RecordTail tail;
    if (const TFileStatus status = read(next - sizeof tail, writableBytesOf(tail))) return status;
    if (tail.length != head.length) return kTFileBadFormat;
    record = {head.type, head.subtype, head.length, position};
    return kTFileOk;
}

TFileStatus TransferFile::Storage::recordBefore(std::uint32_t position, TFileRecordHeader& record) const {
    if (position <= kTFileFirstRecord) return kTFileEnd;
    RecordTail tail;
    if (const TFileStatus status = read(position - sizeof tail, writableBytesOf(tail))) return status;
    const std::uint64_t span = kRecordOverhead + tail.length;
    // From 193 the tail gives length 3, so the span is 19 and the record starts at 174. A larger
    // span would reach into the header or wrap below zero.
    if (span > position - kTFileFirstRecord) return kTFileBadFormat;
    if (const TFileStatus status = recordAt(static_cast<std::uint32_t>(position - span), record))
        return status;
    // Equal lengths prove that the record found ends exactly at the position.
    return record.length == tail.length ? kTFileOk : kTFileBadFormat;
}

TFileStatus TransferFile::Storage::readData(const TFileRecordHeader& record, ByteSpan data) const {
    const std::uint64_t start = record.position + sizeof(RecordHead);
    RecordTail tail;
    if (const TFileStatus status = read(start, data)) return status;
    if (const TFileStatus status = read(start + data.size(), writableBytesOf(tail))) return status;
    return tail.checksum == checksumOf(record, data) ? kTFileOk : kTFileBadFormat;
}

// The record counts only once the header says that the file ends behind it.
TFileStatus TransferFile::Storage::append(TFileRecordHeader& record, ByteView data) {
    if (!lockForAppend(file_)) return kTFileWriteFailed;
    // Unlocks on every return, and not before the new end is written.
    const ScopeExit unlock([this] { file_.unlock(kAppendLock).ignore(); });

    // The position is read under the lock. Taken earlier, it could be one that another writer has
    // filled since.
    if (const TFileStatus status = readEnd(record.position)) return status;
    if (record.position + kRecordOverhead + data.size() > UINT32_MAX) return kTFileWriteFailed;
    // If this fails, the end still lies before the record, and the next append starts at the same
    // place.
    if (const TFileStatus status = write(record, data)) return status;
    return write(offsetof(FileHeader, end), bytesOf(positionAfter(record)));
}

// Also serves for writing over a record, in which case the length must stay the same or the next
// record is damaged. record.length must equal the size of the data.
TFileStatus TransferFile::Storage::write(const TFileRecordHeader& record, ByteView data) {
    ByteWriter image;
    image.write(RecordHead{record.type, record.subtype, record.length});
    image.bytes(data).write(RecordTail{checksumOf(record, data), record.length});
    return write(record.position, image.view());
}

// Changes the two bytes of the type alone. The lengths stay, so both directions can still step
// over the record.
TFileStatus TransferFile::Storage::markDeleted(const TFileRecordHeader& record) {
    return write(record.position + offsetof(RecordHead, type), bytesOf(kDeleted));
}

TFileStatus TransferFile::Storage::read(std::uint64_t offset, ByteSpan buffer) const {
    const Status status = file_.readExactlyAt(offset, buffer);
    if (status.ok()) return kTFileOk;
    // The offsets come from the header and the records, so running out of file means that it was
    // cut or is damaged.
    return status.error() == Error::kEndOfFile ? kTFileBadFormat : kTFileReadFailed;
}

TFileStatus TransferFile::Storage::write(std::uint64_t offset, ByteView bytes) {
    return file_.writeAt(offset, bytes).ok() ? kTFileOk : kTFileWriteFailed;
}

}  // namespace tamrel
