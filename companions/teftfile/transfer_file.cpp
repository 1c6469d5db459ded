#include "teftfile/transfer_file.h"

#include "storage.h"

namespace tamrel {

TransferFile::TransferFile() = default;
TransferFile::TransferFile(TransferFile&&) noexcept = default;
TransferFile& TransferFile::operator=(TransferFile&&) noexcept = default;
TransferFile::~TransferFile() = default;

TFileStatus TransferFile::create(std::string_view path, std::string_view tag) {
    close();
    return Storage::create(path, tag, storage_);
}

TFileStatus TransferFile::open(std::string_view path, std::string_view tag, Access access) {
    close();
    return Storage::open(path, tag, access, storage_);
}

void TransferFile::close() {
    storage_.reset();
    rewind();
}

TFileStatus TransferFile::readHeader(TFileRecordHeader& header) {
    if (!isOpen()) return kTFileBadArgument;
    for (std::uint32_t position = position_;;) {
        TFileRecordHeader record{.type = kTFileEndOfFile, .position = position};
        const TFileStatus status = storage_->recordAt(position, record);
        if (status != kTFileOk || record.type != Storage::kDeleted) {
            header = record;
            return status;
        }
        position = Storage::positionAfter(record);
    }
}

TFileStatus TransferFile::readRecord(TFileRecordHeader& header, std::span<std::uint8_t> buffer) {
    if (const TFileStatus status = readHeader(header)) return status;
    if (header.length > buffer.size()) return kTFileBufferTooSmall;
    if (const TFileStatus status = storage_->readData(header, buffer.first(header.length))) return status;
    position_ = Storage::positionAfter(header);
    return kTFileOk;
}

TFileStatus TransferFile::readWholeRecord(TFileRecordHeader& header, std::vector<std::uint8_t>& data) {
    if (const TFileStatus status = readHeader(header)) return status;
    data.resize(header.length);
    return readRecord(header, data);
}

TFileStatus TransferFile::skipRecord() {
    TFileRecordHeader record;
    if (const TFileStatus status = readHeader(record)) return status;
    position_ = Storage::positionAfter(record);
    return kTFileOk;
}

TFileStatus TransferFile::previousRecord() {
    if (!isOpen()) return kTFileBadArgument;
    TFileRecordHeader record{.position = position_};
    do {
        if (const TFileStatus status = storage_->recordBefore(record.position, record)) return status;
    } while (record.type == Storage::kDeleted);
    position_ = record.position;
    return kTFileOk;
}

TFileStatus TransferFile::setPosition(std::uint32_t position) {
    if (!isOpen()) return kTFileBadArgument;
    TFileRecordHeader record;
    if (const TFileStatus status = storage_->recordAt(position, record);
        status != kTFileOk && status != kTFileEnd)
        return status;
    position_ = position;
    return kTFileOk;
}

TFileStatus TransferFile::seekEnd() {
    if (!isOpen()) return kTFileBadArgument;
    std::uint32_t end = 0;
    if (const TFileStatus status = storage_->readEnd(end)) return status;
    position_ = end;
    return kTFileOk;
}

TFileStatus TransferFile::writeRecord(std::uint16_t type, std::uint16_t subtype,
                                      std::span<const std::uint8_t> data, std::uint32_t* writtenAt) {
    if (!isOpen() || Storage::isReserved(type)) return kTFileBadArgument;
    TFileRecordHeader record{type, subtype, static_cast<std::uint32_t>(data.size())};
    if (const TFileStatus status = storage_->append(record, data)) return status;
    if (writtenAt != nullptr) *writtenAt = record.position;
    position_ = Storage::positionAfter(record);
    return kTFileOk;
}

TFileStatus TransferFile::rewriteRecord(std::uint32_t position, std::uint16_t type, std::uint16_t subtype,
                                        std::span<const std::uint8_t> data) {
    if (!isOpen() || Storage::isReserved(type)) return kTFileBadArgument;
    TFileRecordHeader old;
    if (const TFileStatus status = storage_->recordAt(position, old)) return status;
    if (old.type == Storage::kDeleted || old.length != data.size()) return kTFileBadArgument;
    return storage_->write({type, subtype, old.length, position}, data);
}

TFileStatus TransferFile::deleteRecord(std::uint32_t position) {
    if (!isOpen()) return kTFileBadArgument;
    TFileRecordHeader record;
    if (const TFileStatus status = storage_->recordAt(position, record)) return status;
    return storage_->markDeleted(record);
}

}  // namespace tamrel
