#include "invdb/builder.h"

#include "base/format.h"
#include "base/path.h"
#include "item_parts.h"
#include "tautil/codec.h"

namespace tamrel::invdb {
namespace {

/// Leaves room for a piece that compression makes longer.
constexpr std::size_t kCompressedPieceSize = kChunkSize - 64;

}  // namespace

WorkstationBuilder::WorkstationBuilder(std::string_view key, std::string_view siteId,
                                       std::uint16_t compressionType) {
    check(key.size() == kKeyLength && records_.main.key.assign(key) && records_.main.siteId.assign(siteId));
    records_.main.compressionType = compressionType;
}

template <class Row>
void WorkstationBuilder::pack(const ItemList& items, Row& row) {
    row.compressionType = records_.main.compressionType;
    check(packInto(row, items));
}

WorkstationBuilder& WorkstationBuilder::takenAt(Timestamp moment) {
    records_.main.header.lastInventory = moment;
    return *this;
}

WorkstationBuilder& WorkstationBuilder::applications(std::string_view directory,
                                                     const std::vector<std::uint32_t>& ids) {
    const std::string key = records_.main.key.str();
    const auto directoryNumber = static_cast<std::uint32_t>(records_.appsFound.size());
    ByteWriter image;
    for (const std::uint32_t id : ids) {
        image.u32(id);
        LinkRecord& link = records_.links.emplace_back();
        check(link.application.assign(hexKey(id)) &&
              link.key.assign(key + hexKey(id) + hexKey(directoryNumber)));
    }
    AppFoundRow& row = records_.appsFound.emplace_back();
    row.count = static_cast<std::uint16_t>(ids.size());
    check(row.key.assign(key + std::string(directory)) && row.path.assign(directory) &&
          row.ids.assign(image.view()));

    SoftwareItem software = itemOf<SoftwareItem>(items_).value_or(SoftwareItem{});
    software.lastScan = records_.main.header.lastInventory;
    software.applicationCount += row.count;
    return item(software);
}

WorkstationBuilder& WorkstationBuilder::trackedFile(std::string_view path, std::string_view contents,
                                                    Timestamp modified, std::uint8_t attributes) {
    const std::uint16_t compression = records_.main.compressionType;
    WorkstationRecords::File& file = records_.trackedFiles.emplace_back();
    file.record = {.key = records_.main.key,
                   .date = modified.date(),
                   .time = modified.time(),
                   .size = static_cast<std::uint32_t>(contents.size()),
                   .attributes = attributes,
                   .compressionType = compression};
    check(file.record.name.assign(fileNameOf(path)) && file.record.path.assign(path));

    const std::size_t pieceSize = compression == kCompressionNone ? kChunkSize : kCompressedPieceSize;
    for (std::size_t offset = 0; offset < contents.size(); offset += pieceSize) {
        std::optional<Bytes> piece = toBytes(asBytes(contents.substr(offset, pieceSize)));
        if (compression != kCompressionNone) piece = TaUtil_CodecCompress(compression, *piece);
        ContentRecord& chunk = file.chunks.emplace_back();
        check(piece && chunk.data.assign(*piece));
        chunk.length = chunk.data.size;
        chunk.firstWord = chunk.secondWord = static_cast<std::uint16_t>(chunk.length);
    }
    return *this;
}

WorkstationBuilder& WorkstationBuilder::systemFile(std::string_view path, std::uint32_t size,
                                                   const SystemFileData& data) {
    SystemItemRecord& record = records_.systemItems.emplace_back();
    record.value = size;
    check(record.key.assign(records_.main.key.str() + std::string(path)) &&
          record.data.assign(bytesOf(data)));

    auto system = itemOf<OperatingSystemItem>(items_).value_or(OperatingSystemItem{});
    system.systemFileCount += 1;
    return item(system);
}

WorkstationBuilder& WorkstationBuilder::changeSet(Timestamp moment, const std::vector<ItemList>& parts) {
    const std::string setKey =
        formatText("%s%02x%02x%02x%02x%02x%02x", records_.main.key.view(), moment.year, moment.month,
                   moment.day, moment.hour, moment.minute, moment.second);
    char partNumber = '0';
    for (const ItemList& part : parts) {
        ChangeRecord& record = records_.changes.emplace_back();
        check(record.key.assign(setKey + partNumber++));
        record.date = moment.date();
        record.time = moment.time();
        pack(part, record);
    }
    return item(ChangeLogItem{.recordCount = static_cast<std::uint32_t>(records_.changes.size())});
}

Status WorkstationBuilder::addTo(Store& store) {
    records_.main.userName = itemOf<AdministrativeItem>(items_).value_or(AdministrativeItem{}).loginName;
    pack(itemsOfParts(items_, kMainPart), records_.main);
    for (const auto& [part, row] :
         {std::pair{kSecondPart, &records_.second}, {kThirdPart, &records_.third}}) {
        const ItemList own = itemsOfParts(items_, part);
        if (own.empty()) continue;
        row->emplace().key = records_.main.key;
        pack(own, **row);
    }
    if (!fits_) return Status::about(records_.main.key, Error::kTooLong);
    return store.write(records_) ? Status() : Status::about(records_.main.key, Error::kWriteFault);
}

}  // namespace tamrel::invdb
