#include "invdb/store.h"

#include <algorithm>

#include "tautil/codec.h"

namespace tamrel::invdb {
namespace {

constexpr std::size_t kFileIdLength = 8;

template <class Row, class Container>
bool collect(Records<Row>& records, std::string_view owner, Container& into) {
    return records.forEachOf(owner, [&](const Row& row) {
        into.push_back(row);
        return true;
    });
}

template <class Row, class Container>
bool addAll(Records<Row>& records, const Container& rows) {
    return std::ranges::all_of(rows, [&](const Row& row) { return records.add(row); });
}

bool readIfThere(Records<PartRow>& table, std::string_view key, std::optional<PartRow>& into) {
    if (!table.find(key)) return table.ranOut();
    into = table.row;
    return true;
}

template <class Row>
bool removeIfThere(Records<Row>& table, std::string_view key) {
    return table.find(key) ? table.remove() : table.ranOut();
}

void adjust(Le32& count, std::int64_t change) {
    count = static_cast<std::uint32_t>(std::max<std::int64_t>(count.value() + change, 0));
}

std::optional<Bytes> expandChunk(const ContentRecord& chunk, std::uint16_t compressionType) {
    if (chunk.length > chunk.data.size) return std::nullopt;
    const ByteView stored = chunk.data.bytes().first(chunk.length);
    if (compressionType == kCompressionNone) return toBytes(stored);
    return TaUtil_CodecExpand(compressionType, stored, kChunkSize);
}

}  // namespace

std::vector<std::uint32_t> applicationIdsOf(const AppFoundRow& row) {
    ByteReader reader(row.ids.bytes());
    std::vector<std::uint32_t> ids(std::min<std::size_t>(row.count, reader.remaining() / sizeof(Le32)));
    for (std::uint32_t& id : ids) id = reader.u32();
    return ids;
}

Store::Store(PSP* psp)
    : info(psp, kInfo, kInfoByKey, &InfoRecord::key, kKeyLength),
      workstations(psp, kWorkstations, kWorkstationByKey, &WorkstationRow::key, kKeyLength),
      secondParts(psp, kSecondParts, kSecondPartByKey, &PartRow::key, kKeyLength),
      thirdParts(psp, kThirdParts, kThirdPartByKey, &PartRow::key, kKeyLength),
      appsFound(psp, kAppsFound, kAppFoundByKey, &AppFoundRow::key, kKeyLength),
      links(psp, kLinks, kLinkByKey, &LinkRecord::key, kKeyLength),
      changes(psp, kChanges, kChangeByKey, &ChangeRecord::key, kKeyLength),
      trackedFiles(psp, kTrackedFiles, kTrackedFileByKey, &TrackedFile::key, kKeyLength),
      contents(psp, kContents, kContentByKey, &ContentRecord::key, kFileIdLength),
      systemItems(psp, kSystemItems, kSystemItemByKey, &SystemItemRecord::key, kKeyLength),
      psp_(psp) {}

bool Store::loadInfo() {
    if (info.find(kInfoKey)) return true;
    FileLock lock(psp_);
    if (lock && info.find(kInfoKey)) return true;  // Another console was quicker.
    info.row = defaultInfo();
    for (bool more = workstations.first(); more; more = workstations.next()) info.row.workstationCount += 1;
    info.row.changeCount = countOf(kChangeByKey);
    return lock && info.add() && lock.release();
}

std::uint32_t Store::countOf(std::uint32_t index) {
    const int number = static_cast<int>(index);
    std::uint32_t count = 0;
    while (DBRECORDSKIP(psp_, number, count == 0 ? kDbFirst : kDbNext)) ++count;
    return count;
}

bool Store::read(std::string_view key, WorkstationRecords& records) {
    const ReadLock lock(psp_);
    if (!lock || !workstations.find(key)) return false;
    records = {.main = workstations.row};
    const auto readFile = [&](const TrackedFile& file) {
        records.trackedFiles.push_back({file, {}});
        return collect(contents, hexKey(file.id), records.trackedFiles.back().chunks);
    };
    return readIfThere(secondParts, key, records.second) && readIfThere(thirdParts, key, records.third) &&
           collect(appsFound, key, records.appsFound) && collect(links, key, records.links) &&
           collect(changes, key, records.changes) && trackedFiles.forEachOf(key, readFile) &&
           collect(systemItems, key, records.systemItems);
}

bool Store::write(const WorkstationRecords& records) {
    return underLock([&](CountChange& counts) {
        return writeMainRow(records.main, counts) && eraseDependants(records.main.key, counts) &&
               insertDependants(records, counts);
    });
}

bool Store::removeWorkstation(std::string_view key) {
    return underLock([&](CountChange& counts) { return erase(key, counts); });
}

bool Store::removeSoftware(std::string_view key) {
    return underLock([&](CountChange&) { return appsFound.removeAllOf(key) && links.removeAllOf(key); });
}

bool Store::removeChanges(std::string_view key) {
    return underLock([&](CountChange& counts) { return eraseChanges(key, counts); });
}

bool Store::removeTrackedFile(const TrackedFile& file) {
    const TrackedFile wanted = file;  // The caller's may be the row that the walk reads into.
    return underLock([&](CountChange&) {
        bool found = false;
        (void)trackedFiles.forEachOf(wanted.key, [&](const TrackedFile& stored) {
            found = stored.id.value() == wanted.id.value();
            return !found;
        });
        return found && trackedFiles.remove() && contents.removeAllOf(hexKey(wanted.id));
    });
}

/// The counts follow what was done, also when the change stops halfway.
bool Store::underLock(const std::function<bool(CountChange&)>& change) {
    FileLock lock(psp_);
    if (!lock) return false;
    CountChange counts;
    bool succeeded = change(counts);
    if ((counts.workstations != 0 || counts.changes != 0) && info.find(kInfoKey)) {
        adjust(info.row.workstationCount, counts.workstations);
        adjust(info.row.changeCount, counts.changes);
        succeeded &= info.update();
    }
    return lock.release() && succeeded;
}

bool Store::erase(std::string_view key, CountChange& counts) {
    const bool isThere = workstations.find(key);
    if (isThere ? !workstations.remove() : !workstations.ranOut()) return false;
    counts.workstations -= isThere;
    return eraseDependants(key, counts);
}

bool Store::eraseDependants(std::string_view key, CountChange& counts) {
    const auto removeFile = [this](const TrackedFile& file) {
        return trackedFiles.remove() && contents.removeAllOf(hexKey(file.id));
    };
    // A kind that cannot be removed does not keep the others.
    const bool removed[] = {removeIfThere(secondParts, key), removeIfThere(thirdParts, key),
                            appsFound.removeAllOf(key),      links.removeAllOf(key),
                            eraseChanges(key, counts),       trackedFiles.forEachOf(key, removeFile),
                            systemItems.removeAllOf(key)};
    return std::ranges::all_of(removed, std::identity());
}

bool Store::eraseChanges(std::string_view key, CountChange& counts) {
    return changes.forEachOf(key, [&](const ChangeRecord&) {
        if (!changes.remove()) return false;
        --counts.changes;
        return true;
    });
}

/// In place, since the windows of every console know a workstation by the position of this row.
bool Store::writeMainRow(const WorkstationRow& row, CountChange& counts) {
    if (workstations.find(row.key)) {
        workstations.row = row;
        return workstations.update();
    }
    if (!workstations.ranOut() || !workstations.add(row)) return false;
    ++counts.workstations;
    return true;
}

bool Store::insertDependants(const WorkstationRecords& records, CountChange& counts) {
    if ((records.second && !secondParts.add(*records.second)) ||
        (records.third && !thirdParts.add(*records.third)) || !addAll(appsFound, records.appsFound) ||
        !addAll(links, records.links))
        return false;
    for (const ChangeRecord& change : records.changes) {
        if (!changes.add(change)) return false;
        ++counts.changes;
    }
    return std::ranges::all_of(records.trackedFiles, [this](const auto& file) { return insert(file); }) &&
           addAll(systemItems, records.systemItems);
}

bool Store::insert(const WorkstationRecords::File& file) {
    const DbRecordNumber id = DBUNIQUEIDGET(psp_);
    trackedFiles.row = file.record;
    trackedFiles.row.id = static_cast<std::uint32_t>(id);
    if (id == kDbNoRecord || !trackedFiles.add()) return false;
    std::uint32_t number = 0;
    return std::ranges::all_of(file.chunks, [&](const ContentRecord& chunk) {
        contents.row = chunk;
        return contents.row.key.assign(contentKey(trackedFiles.row.id, number++)) && contents.add();
    });
}

std::uint32_t Store::readContents(const TrackedFile& file, const std::function<bool(ByteView)>& take) {
    // No lock is held while the taker works, since it may wait for the user.
    std::uint32_t taken = 0;
    for (std::uint32_t chunk = 0; taken < file.size && contents.find(contentKey(file.id, chunk)); ++chunk) {
        const std::optional<Bytes> piece = expandChunk(contents.row, file.compressionType);
        if (!piece || !take(*piece)) break;
        taken += static_cast<std::uint32_t>(piece->size());
    }
    return taken;
}

}  // namespace tamrel::invdb
