#include "store.h"

#include <algorithm>

#include "base/clock.h"
#include "base/file_system.h"
#include "base/format.h"

namespace tamrel::tefcfg {
namespace {

constexpr int kCreationWaitMilliseconds = 2000;

/// All but the name and the id. False if a text is too long.
bool describe(const TEFCFG& block, PrimaryRow& row) {
    row.targetCount = static_cast<std::uint32_t>(block.targets.size());
    row.tefVer = block.tefVer;
    row.appVer = block.appVer;
    row.dataLength = static_cast<std::uint32_t>(block.appBin.size());
    row.partCount = static_cast<std::uint32_t>(block.appBinInfo.size());
    return std::max(block.alternateKey.size(), block.description.size()) <= TEFCFG::kMaxTextLength &&
           row.alternateKey.assign(block.alternateKey) && row.description.assign(block.description);
}

std::vector<CfgDataPart> partsIn(ByteView bytes) {
    std::vector<CfgDataPart> parts;
    for (ByteReader reader(bytes); reader.remaining() >= sizeof(CfgDataPart);)
        parts.push_back(reader.read<CfgDataPart>());
    return parts;
}

}  // namespace

std::string idText(std::uint32_t id) {
    return formatText("%lx", id);
}

std::string withoutId(std::string_view name, std::uint32_t id) {
    if (const std::string suffix = idText(id); name.ends_with(suffix)) name.remove_suffix(suffix.size());
    return std::string(name);
}

Store::Store(const std::string& path) : database_(path) {}

std::unique_ptr<Store> Store::open(const std::string& path) {
    const auto openWhenMade = [&] {
        auto store = std::make_unique<Store>(path);
        for (Backoff backoff(kCreationWaitMilliseconds);
             store->database_.status() == kTdbBeingCreated && backoff.wait();)
            store = std::make_unique<Store>(path);
        return store;
    };

    std::unique_ptr<Store> store = openWhenMade();
    if (!store->isOpen() && (!fileExists(path) || store->primary_.status() == kTdbNotFound)) {
        store.reset();
        // This fails if another workstation is quicker; opening again tells whether the tables are there.
        (void)tdb::Database(path).create({kPrimaryTable, kDataTable, kTargetTable});
        store = openWhenMade();
    }
    return store->isOpen() ? std::move(store) : nullptr;
}

std::optional<std::vector<PrimaryRow>> Store::list(CfgIndex index, std::string_view start,
                                                   std::string_view prefix) {
    std::vector<PrimaryRow> rows;
    const StoredText& key = index == kByName ? primary_.row().name : primary_.row().idText;
    TdbStatus status = start.empty() ? primary_.first(index) : primary_.findAtOrAfter(index, start);
    for (; status == kTdbOk && startsWithIgnoringCase(key, prefix); status = primary_.next())
        rows.push_back(primary_.row());
    if (status != kTdbOk && status != kTdbNotFound && status != kTdbNoMoreRecords) return std::nullopt;
    return rows;
}

std::optional<std::vector<TSO_OBJECT>> Store::targetsOf(const PrimaryRow& row) {
    std::vector<TSO_OBJECT> targets;
    const auto collect = [&](const TargetRow& found) { targets.push_back(found.target); };
    if (row.targetCount != 0u && targets_.forEachEqual(kTargetById, row.idText, collect) != kTdbOk)
        return std::nullopt;
    return targets;
}

bool Store::read(TEFCFG& block) {
    const PrimaryRow& row = primary_.row();
    std::optional<std::vector<TSO_OBJECT>> targets = targetsOf(row);
    if (!targets || data_.find(kDataById, row.idText) != kTdbOk) return false;

    block.appName = row.name.str();
    block.id = row.id;
    block.alternateKey = row.alternateKey.str();
    block.description = row.description.str();
    block.tefVer = row.tefVer;
    block.appVer = row.appVer;
    block.targets = *std::move(targets);
    const ByteView data = data_.row().data.bytes();
    block.appBin.assign(data.begin(), data.end());
    block.appBinInfo = partsIn(data_.row().parts.bytes());
    return true;
}

bool Store::add(TEFCFG& block, const std::string& application) {
    PrimaryRow row;
    if (!describe(block, row)) return false;
    // "A1" with the id 2 and "A" with the id 0x12 would have one name.
    do {
        const std::int32_t id = database_.uniqueId();
        row.id = static_cast<std::uint32_t>(id);
        row.idText.assignCut(idText(row.id));
        if (id < 0 || !row.name.assign(application + row.idText.str())) return false;
    } while (primary_.find(kByName, row.name) == kTdbOk);

    if (!fillData(block, row.idText) || primary_.add(row) != kTdbOk) return false;
    if (data_.add() != kTdbOk || !addTargets(block, row.idText)) {
        remove();
        return false;
    }
    block.appName = row.name.str();
    block.id = row.id;
    return true;
}

bool Store::update(const TEFCFG& block) {
    PrimaryRow row = primary_.row();
    return describe(block, row) && data_.find(kDataById, row.idText) == kTdbOk &&
           fillData(block, row.idText) && data_.update() == kTdbOk && primary_.update(row) == kTdbOk &&
           removeTargets(row.idText) && addTargets(block, row.idText);
}

bool Store::remove() {
    const StoredText id = primary_.row().idText;
    if (primary_.remove() != kTdbOk) return false;
    const TdbStatus found = data_.find(kDataById, id);
    return (found == kTdbNotFound || (found == kTdbOk && data_.remove() == kTdbOk)) && removeTargets(id);
}

bool Store::fillData(const TEFCFG& block, const StoredText& id) {
    ByteWriter parts;
    for (const CfgDataPart& part : block.appBinInfo) parts.write(part);
    DataRow& row = data_.row();
    row.idText = id;
    return row.parts.assign(parts.view()) && row.data.assign(block.appBin);
}

bool Store::addTargets(const TEFCFG& block, const StoredText& id) {
    for (const TSO_OBJECT& target : block.targets)
        if (targets_.add({id, target}) != kTdbOk) return false;
    return true;
}

bool Store::removeTargets(const StoredText& id) {
    TdbStatus status;
    while ((status = targets_.find(kTargetById, id)) == kTdbOk)
        if (targets_.remove() != kTdbOk) return false;
    return status == kTdbNotFound;
}

}  // namespace tamrel::tefcfg
