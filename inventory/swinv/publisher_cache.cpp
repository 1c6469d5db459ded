#include "publisher_cache.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "base/drives.h"
#include "base/scope_exit.h"
#include "site_database.h"
#include "store.h"
#include "swinv/swinv.h"
#include "tautil/progress.h"
#include "texts.h"
#include "window/input.h"

namespace tamrel {
namespace swinv {
namespace {

struct Cache {
    std::string path;                                      // of the database it was read from
    std::uint32_t publisherCount = 0;                      // the information record's, when it was built
    std::unordered_map<std::uint32_t, std::string> names;  // OEM
};

std::optional<Cache> cache;
bool isLoading = false;

/// Where the site's database lies on this machine: its DOS path is the same in every site.
std::string databaseLocation() {
    const Result<HostPath> path = toHostPath(siteDatabasePath());
    return path ? path->native : siteDatabasePath();
}

std::optional<Cache> readCache(const Store& store, std::string path, std::uint32_t count, bool cancellable) {
    ProgressBox progress(GetActiveWindow(), {.caption = kCaption,
                                             .text = "Loading the list of Software Publishers...",
                                             .total = count,
                                             .cancellable = cancellable,
                                             .appearsLate = true});
    Cache read{std::move(path), count, {{0, kUnknownPublisher}}};
    std::int64_t visited = 0;
    const bool whole =
        store.forEach<SWINV_PUBREC>(appdb::kPublisherByName, [&](const SWINV_PUBREC& publisher) {
            read.names.emplace(publisher.id, publisher.name.str());
            return progress.update(++visited);
        });
    return whole ? std::optional(std::move(read)) : std::nullopt;
}

}  // namespace

std::vector<PublisherName> cachedPublishers() {
    std::vector<PublisherName> publishers;
    if (!cache || cache->path != databaseLocation()) return publishers;
    for (const auto& [id, name] : cache->names) publishers.push_back({id, oemToAnsi(name)});
    std::ranges::sort(publishers, [](const PublisherName& a, const PublisherName& b) {
        const int order = compareIgnoringCase(a.name, b.name);
        return order != 0 ? order < 0 : a.id < b.id;
    });
    return publishers;
}

void refreshPublisherCache() {
    if (std::exchange(cache, std::nullopt)) SWINVLOADPUBLISHERS(false);
}

}  // namespace swinv

bool SWINVLOADPUBLISHERS(bool fromEditor) {
    using namespace swinv;
    // A window that is painted behind the progress box may ask for a name.
    if (std::exchange(isLoading, true)) return false;
    const ScopeExit done([] { isLoading = false; });

    SwinvOpen database;
    if (!database) {
        cache.reset();
        return false;
    }
    const Store store(database.psp());
    const std::uint32_t count = store.counts().publishers;
    // The count tells a change of this database; the path, another site's database of the same count.
    std::string path = databaseLocation();
    if (!cache || cache->publisherCount != count || cache->path != path)
        cache = readCache(store, std::move(path), count, fromEditor);
    return cache.has_value();
}

void SWINVDISCARDPUBLISHERS() {
    swinv::cache.reset();
}

void SWINVGETPUBLISHER(std::uint32_t id, char* name) {
    using namespace swinv;
    if (name == nullptr) return;
    const bool isKnown = id != 0 && SWINVLOADPUBLISHERS(false) && cache->names.contains(id);
    storeTextCut({name, sizeof SWINV_PUBREC::name}, isKnown ? cache->names[id] : kUnknownPublisher);
}

}  // namespace tamrel
