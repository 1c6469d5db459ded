#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/file.h"
#include "teftfile/transfer_file.h"

namespace tamrel {

// The records of a transfer file by their positions, deleted ones included (docs/formats/transfer-file.md).
class TransferFile::Storage {
public:
    // What a deleted record has in place of its type.
    static constexpr std::uint16_t kDeleted = 0xFF00;
    static bool isReserved(std::uint16_t type) { return type == kDeleted || type == kTFileEndOfFile; }

    static TFileStatus create(std::string_view path, std::string_view tag, std::unique_ptr<Storage>& storage);
    static TFileStatus open(std::string_view path, std::string_view tag, Access access,
                            std::unique_ptr<Storage>& storage);

    explicit Storage(File file) : file_(std::move(file)) {}

    static std::uint32_t positionAfter(const TFileRecordHeader& record);

    // Where the records end now; another writer may have moved it since the last call.
    TFileStatus readEnd(std::uint32_t& end) const;

    // kTFileEnd when there is no record on that side of the position.
    TFileStatus recordAt(std::uint32_t position, TFileRecordHeader& record) const;
    TFileStatus recordBefore(std::uint32_t position, TFileRecordHeader& record) const;

    // `data` has the record's length.
    TFileStatus readData(const TFileRecordHeader& record, ByteSpan data) const;

    // Sets the record's position.
    TFileStatus append(TFileRecordHeader& record, ByteView data);
    TFileStatus write(const TFileRecordHeader& record, ByteView data);
    TFileStatus markDeleted(const TFileRecordHeader& record);

private:
    TFileStatus read(std::uint64_t offset, ByteSpan buffer) const;
    TFileStatus write(std::uint64_t offset, ByteView bytes);

    File file_;
};

}  // namespace tamrel
