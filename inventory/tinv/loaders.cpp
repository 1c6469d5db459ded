// The lists that the detail pages show.

#include "help.h"
#include "inventory_window.h"
#include "shared_database.h"
#include "tautil/progress.h"

namespace tamrel::tinv {
namespace {

using namespace invdb;

/// Empties the list, and visits one workstation's records of a kind until `visit` answers false.
template <class List, class Row, class Visit>
int load(HWND window, const char* key, List* list, Records<Row> Store::*kind, Visit visit) {
    if (!list) return kInvFailed;
    // Cleared before the database is opened, so a failed open leaves an empty list and not the
    // rows of an earlier call.
    list->clear();
    const OpenInventory inventory(databaseOf(window));
    if (!inventory) return kInvFailed;
    (void)((*inventory).*kind).forEachOf(textOf(key).substr(0, kKeyLength), visit);
    // The answer of forEachOf is dropped, so a visitor that stops early still gives kInvOk, with
    // the rows gathered so far in the list.
    return kInvOk;
}

struct ChangeSet {
    std::string name;  ///< The key of its records, but for the character that numbers them.
    Timestamp noticed;
    ItemList items;
};

}  // namespace
}  // namespace tamrel::tinv

namespace tamrel {

using namespace tinv;

int INV_SWINVLOAD(HWND window, const char* key, SoftwareList* list, bool hourglass) {
    std::optional<WaitCursor> wait;
    if (hourglass) wait.emplace();
    return load(window, key, list, &Store::appsFound, [&](const AppFoundRow& row) {
        list->push_back({row, applicationIdsOf(row)});
        return true;
    });
}

int INV_SWINVAPPLOAD(HWND window, const char* key, SoftwareList* list) {
    return INV_SWINVLOAD(window, key, list, true);
}

int INV_SYSITEMSLOAD(HWND window, const char* key, SystemFileList* list, std::uint32_t expected,
                     bool cancellable) {
    ProgressBox progress(window, {kCaption, "Loading System Files...", expected, cancellable, true});
    return load(window, key, list, &Store::systemItems, [&](const SystemItemRecord& record) {
        list->push_back({record.key.str(), record.value, toBytes(record.data.bytes())});
        // Updated after the entry is in the list, so an answer of false ends the load but keeps
        // what has arrived.
        return progress.update(static_cast<std::int64_t>(list->size()));
    });
}

int INV_TRACKEDFILESLOAD(HWND window, const char* key, ItemList* list) {
    const WaitCursor wait;
    return load(window, key, list, &Store::trackedFiles, [&](const TrackedFile& file) {
        // The size is taken before the add, so the files are numbered 0, 1, 2 and so on as they
        // are read.
        return list->add(0, static_cast<std::uint16_t>(list->size()), bytesOf(file));
    });
}

bool INV_DELTALOAD(HWND window, const char* key, ChangeLog* log) {
    const WaitCursor wait;
    std::vector<ChangeSet> sets;
    const int result = load(window, key, log, &Store::changes, [&](const ChangeRecord& record) {
        const std::string_view name = record.key.view().substr(0, record.key.view().size() - 1);
        // Looks at the last set alone, so the records of one set must follow each other. Keys
        // "A1", "A2", "B1" give two sets, "A" with the time of "A1", and "B".
        if (sets.empty() || sets.back().name != name)
            sets.push_back({std::string(name), Timestamp::join(record.date, record.time), {}});
        // A part that cannot be unpacked is left out, and the set keeps its other parts.
        if (const std::optional<ItemList> part = unpackItems(record.blob.bytes(), record.compressionType))
            sets.back().items.merge(*part);
        return true;
    });
    // Only now are the parts of each set together. If the load failed, also because the log is
    // null, there are no sets and the log is not used here.
    for (const ChangeSet& set : sets) DtInv_AddChangeSet(*log, set.items, set.noticed);
    return result == kInvOk;
}

}  // namespace tamrel
