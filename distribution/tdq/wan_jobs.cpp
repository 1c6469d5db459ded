// Which jobs were sent to which sites, and which came from another.

#include "operations.h"

namespace tamrel {

using namespace tdq;

namespace {

constexpr std::string_view kErrorMarker = "ERR";

bool isMarker(const TDQ_WANJOB& record) {
    return record.SourceSiteID == kErrorMarker && record.DestSiteID == kErrorMarker;
}

bool isGivenSite(const char* site) {
    return site && isSiteId(site);
}

std::string prefixOf(const char* source, std::uint32_t jobId) {
    return source + idKey(jobId);
}

int addWanJob(TDQ_QUEUE handle, const char* source, std::uint32_t jobId, const char* destination,
              bool asMarker, TDQ_WANJOB* added) {
    return changeQueue(handle, isGivenSite(source) && isGivenSite(destination), [&](Queue& queue) {
        TDQ_WANJOB record{.JobID = jobId};
        record.Key.assignCut(prefixOf(source, jobId) + destination);
        record.JobKey.assignCut(idKey(jobId));
        record.SourceSiteID.assignCut(asMarker ? kErrorMarker : source);
        record.DestSiteID.assignCut(asMarker ? kErrorMarker : destination);
        if (added) *added = record;
        return queue.wanJobs.add(record);
    });
}

/// Makes what `find` finds among the records of the source and job the current one, and hands it back.
template <class Find>
TdqStatus findWanJob(TDQ_QUEUE handle, const char* source, std::uint32_t jobId, TDQ_WANJOB* record,
                     Find find) {
    return okOrFailed(withQueue(handle, textOf(source).size() == TdqSiteId::kMaxLength, [&](Queue& queue) {
        Table<TDQ_WANJOB>& table = queue.wanJobs;
        return table.fetch(find(table, prefixOf(source, jobId)), record);
    }));
}

}  // namespace

int TDQJOBADDWANTABLE(TDQ_QUEUE handle, const char* source, std::uint32_t jobId, const char* destination,
                      TDQ_WANJOB* record) {
    return addWanJob(handle, source, jobId, destination, false, record);
}

int TDQJOBSETERRINWANTABLE(TDQ_QUEUE handle, const char* source, std::uint32_t jobId, const char* destination,
                           TDQ_WANJOB* record) {
    return addWanJob(handle, source, jobId, destination, true, record);
}

int TDQJOBCHECKERRINWANTABLE(TDQ_QUEUE handle, const char* source, std::uint32_t jobId,
                             const char* destination) {
    return withQueue(handle, source && destination, [&](Queue& queue) {
        return queue.wanJobs.findKey(prefixOf(source, jobId) + destination) == kTdqOk &&
               isMarker(queue.wanJobs.row());
    });
}

int TDQJOBCHECKERRINWANTABLEEX(TDQ_QUEUE handle, const char* source, std::uint32_t jobId) {
    return withQueue(handle, source, [&](Queue& queue) {
        const std::string prefix = prefixOf(source, jobId);
        return queue.wanJobs.findFrom(prefix, prefix) == kTdqOk && isMarker(queue.wanJobs.row());
    });
}

TdqStatus TDQJOBCLEARERRINWANTABLE(TDQ_QUEUE handle, const char* source, std::uint32_t, const char*,
                                   TDQ_WANJOB*) {
    return changeQueue(handle, textOf(source).size() == TdqSiteId::kMaxLength, [&](Queue& queue) {
        Table<TDQ_WANJOB>& table = queue.wanJobs;
        TdqStatus removed = kTdqOk;
        TAMREL_TRY_CODE(queue.walk(table, source, [&] {
            if (!isMarker(table.row())) return false;
            removed = table.outcome(table.remove());
            return removed == kTdqOk;
        }));
        return removed;
    });
}

TdqStatus TDQWANTABLEFINDJOB(TDQ_QUEUE handle, const char* source, std::uint32_t jobId,
                             const char* destination, TDQ_WANJOB* record) {
    if (!destination) return kTdqFailed;
    return findWanJob(handle, source, jobId, record, [&](auto& table, const std::string& prefix) {
        return table.findKey(prefix + destination);
    });
}

TdqStatus TDQWANFINDFIRST(TDQ_QUEUE handle, std::uint32_t jobId, const char* source, TDQ_WANJOB* record) {
    return findWanJob(handle, source, jobId, record, [](auto& table, const std::string& prefix) {
        return table.mark(table.findFrom(prefix, prefix));
    });
}

TdqStatus TDQWANFINDNEXT(TDQ_QUEUE handle, std::uint32_t jobId, const char* source, TDQ_WANJOB* record) {
    return findWanJob(handle, source, jobId, record,
                      [](auto& table, const std::string& prefix) { return table.markNext(prefix); });
}

TdqStatus TDQWANDELETEJOB(TDQ_QUEUE handle, std::uint32_t jobId, const char* source) {
    return changeQueue(handle, isGivenSite(source), [&](Queue& queue) {
        return queue.wanJobs.removeAll(kWanJobByKey, prefixOf(source, jobId));
    });
}

std::string tdq::originOf(Queue& queue, std::uint32_t jobId) {
    return queue.origins.findKey(idKey(jobId)) == kTdqOk ? queue.origins.row().SourceSite.str() : "";
}

TdqStatus TDQADDORIGSITETABLE(TDQ_QUEUE handle, std::uint32_t jobId, TDQ_ORIGSITE* record) {
    const bool isSound = record && record->SourceSite.view().size() <= TdqSiteId::kMaxLength;
    return okOrFailed(changeQueue(handle, isSound, [&](Queue& queue) {
        record->JobKey.assignCut(idKey(jobId));
        record->JobID = jobId;
        record->SiteJobKey.assignCut(idKey(record->SourceID) + record->SourceSite.str());
        return queue.origins.add(*record);
    }));
}

TdqStatus TDQFINDORIGSITE(TDQ_QUEUE handle, std::uint32_t jobId, TDQ_ORIGSITE* record) {
    return okOrFailed(withQueue(handle, true, [&](Queue& queue) {
        return queue.origins.fetch(queue.origins.findKey(idKey(jobId)), record);
    }));
}

TdqStatus TDQFINDORIGSITEJOB(TDQ_QUEUE handle, std::uint32_t sourceId, const char* source,
                             TDQ_ORIGSITE* record) {
    return okOrFailed(withQueue(handle, source, [&](Queue& queue) {
        Table<TDQ_ORIGSITE>& table = queue.origins;
        return table.fetch(table.outcome(table.find(kOriginBySource, idKey(sourceId) + source)), record);
    }));
}

TdqStatus TDQDELETEORIGSITEJOB(TDQ_QUEUE handle, std::uint32_t jobId) {
    return changeQueue(handle, true, [&](Queue& queue) {
        TAMREL_TRY_CODE(okOrFailed(queue.origins.findKey(idKey(jobId))));
        return queue.origins.outcome(queue.origins.remove());
    });
}

void TDQSETPARENTSITEID(TDQ_QUEUE handle, std::uint32_t jobId) {
    const std::shared_ptr<Queue> queue = Queue::of(handle);
    if (!queue) return;
    if (const std::string site = originOf(*queue, jobId); !site.empty()) queue->originatingSite = site;
}

}  // namespace tamrel
