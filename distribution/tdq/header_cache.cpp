#include "header_cache.h"

#include "base/file_system.h"
#include "queue.h"
#include "velnet/network.h"

namespace tamrel {

using namespace tdq;

namespace {

constexpr std::string_view kFileName = "DISTRIB.DAT";
constexpr std::string_view kTag = "DLC";
constexpr std::uint16_t kEntryType = 257;
constexpr int kAgeLimitDays = 30;

bool isOld(const TDQ_LOGHEADER& header) {
    return TaUtil_DateTimeDuration(header.updated(), Net_GetServerDateAndTime()).days >= kAgeLimitDays;
}

}  // namespace

void HeaderCache::setDirectory(std::string_view directory) {
    close();
    path_ = joinPath(directory, kFileName);
}

TFileStatus HeaderCache::open() {
    if (path_.empty()) return kTFileCannotOpen;
    return file_.isOpen() ? kTFileOk : file_.open(path_, kTag);
}

void HeaderCache::forEach(const std::function<bool(const Entry*, std::uint32_t)>& visit) {
    file_.rewind();
    TFileRecordHeader frame;
    Bytes data;
    while (file_.readWholeRecord(frame, data) == kTFileOk) {
        if (frame.type != kEntryType) continue;
        const auto entry = ByteReader(data).read<Entry>();
        const bool isSound = data.size() == sizeof entry && textsAreTerminated(entry.header);
        if (!visit(isSound ? &entry : nullptr, frame.position)) return;
    }
}

std::uint32_t HeaderCache::find(std::string_view site, const TDQ_LOGHEADER& header, Entry& found) {
    std::uint32_t foundAt = 0;
    forEach([&](const Entry* entry, std::uint32_t position) {
        if (!entry || entry->site != site || entry->header.Job_ID != header.Job_ID ||
            entry->header.Nic != header.Nic)
            return true;
        found = *entry;
        foundAt = position;
        return false;
    });
    return foundAt;
}

int HeaderCache::store(std::string_view site, const TDQ_LOGHEADER& header) {
    if (open() != kTFileOk) {
        if (path_.empty() || !createDirectories(directoryOf(path_)).ok()) return kTFileCannotOpen;
        TAMREL_TRY_CODE(file_.create(path_, kTag));
    }
    Entry entry;
    const std::uint32_t position = find(site, header, entry);
    entry.site.assignCut(site);
    entry.header = header;
    if (position != 0) return file_.rewriteRecord(position, kEntryType, 0, bytesOf(entry));
    TAMREL_TRY_CODE(file_.writeRecord(kEntryType, 0, bytesOf(entry)));
    return file_.writeRecord(kTFileEndMark, 0, {});
}

int HeaderCache::takeNewer(std::string_view site, TDQ_LOGHEADER& header) {
    TAMREL_TRY_CODE(open());
    Entry entry;
    const std::uint32_t position = find(site, header, entry);
    if (position == 0) return kTdqFailed;
    if (entry.header.updated() <= header.updated()) return file_.deleteRecord(position);
    header = entry.header;
    return kTFileOk;
}

int HeaderCache::purge(std::string_view site, const std::function<bool(std::uint32_t)>& jobIsGone) {
    TAMREL_TRY_CODE(open());
    bool keptAny = false;
    TFileStatus status = kTFileOk;
    forEach([&](const Entry* entry, std::uint32_t position) {
        if (!entry || isOld(entry->header) || (entry->site == site && jobIsGone(entry->header.Job_ID)))
            status = file_.deleteRecord(position);
        else
            keptAny = true;
        return status == kTFileOk;
    });
    close();
    if (status == kTFileOk && !keptAny) deleteFile(path_).ignore();
    return status;
}

int TDQSETDISTRIBDATDIR(TDQ_QUEUE handle, const char* directory) {
    return withQueue(handle, directory && joinPath(directory, kFileName).size() <= kMaxPathLength,
                     [&](Queue& queue) {
                         queue.cache.setDirectory(directory);
                         return kTdqOk;
                     });
}

int TDQDISTRIBCACHEINIT(TDQ_QUEUE handle, const char* site) {
    return withQueue(handle, isSiteId(site), [&](Queue& queue) {
        queue.currentSite = textOf(site);
        return queue.cache.purge(queue.currentSite, [&](std::uint32_t jobId) {
            return queue.jobs.findKey(idKey(jobId)) == kTdqNotFound;
        });
    });
}

int TDQDISTRIBCACHELOGHEADER(TDQ_QUEUE handle, const TDQ_LOGHEADER* header) {
    return withQueue(handle, isStorable(header),
                     [&](Queue& queue) { return queue.cache.store(queue.currentSite, *header); });
}

int TDQDISTRIBCACHEGETNEWESTHEADER(TDQ_QUEUE handle, TDQ_LOGHEADER* header) {
    return withQueue(handle, header,
                     [&](Queue& queue) { return queue.cache.takeNewer(queue.currentSite, *header); });
}

int TDQDISTRIBCACHEDONE(TDQ_QUEUE handle) {
    return withQueue(handle, true, [](Queue& queue) {
        queue.cache.close();
        return kTdqOk;
    });
}

}  // namespace tamrel
