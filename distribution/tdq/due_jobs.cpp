// The enumeration by which a workstation learns what it has to do.

#include <algorithm>
#include <utility>
#include <vector>

#include "operations.h"
#include "velnet/drives.h"
#include "velnet/network.h"
#include "window/messages.h"

namespace tamrel {

using namespace tdq;

namespace {

bool shuttingDown = false;

/// A recipient through which a job reaches us.
struct Match {
    JobPriority priority;
    std::uint32_t jobId, recipientId;
};

/// Gathers the recipients that stand for one user at one station.
class Collection {
public:
    static constexpr std::size_t kLimit = 999;

    explicit Collection(Queue& queue) : queue_(queue) {}

    void add(NetObjectType type, std::string_view name) {
        PumpMessages();
        if (queue_.isClosed()) status_ = kTdqFailed;
        if (status_ != kTdqOk || name.empty()) return;
        const bool isAccount = type == kNetObjectUser || type == kNetObjectGroup;
        const bool keepsCase = !isAccount || Net_GetNetworkType() == kNetworkVines;
        status_ = queue_.inspect([&] { return scan(type, keepsCase ? std::string(name) : toUpper(name)); });
    }

    void addGroupsOf(std::string_view user) {
        if (Net_GetNetworkType() == kNetworkVines &&
            Net_ResolveSearchContext("%BAN_SEARCH%").starts_with('%'))
            return;
        for (const std::string& name : Net_GroupsImInEnum(Net_GetServerFromPath(queue_.path()), user)) {
            const TDQ_GROUP group{name.c_str(), this};
            RECIPGROUPSIMINCALLBACK(&group);
        }
    }

    TdqStatus status() const { return status_; }

    /// One for each job, in the order in which the jobs are offered.
    std::vector<Match> inOrder() && {
        std::ranges::stable_sort(matches_, {},
                                 [](const Match& match) { return std::pair(match.priority, match.jobId); });
        const auto sameJob = [](const Match& a, const Match& b) { return a.jobId == b.jobId; };
        matches_.erase(std::unique(matches_.begin(), matches_.end(), sameJob), matches_.end());
        return std::move(matches_);
    }

private:
    TdqStatus scan(NetObjectType type, const std::string& name) {
        Table<RecipientRow>& table = queue_.recipients;
        TdqStatus status = table.outcome(table.findAtOrAfter(kRecipientByName, ansiToOem(name)));
        for (; status == kTdqOk && matches_.size() < kLimit; status = table.outcome(table.next())) {
            const auto recipient = toAnsi<TDQ_RECIP>(table.row());
            const bool isAddress = recipient.Object.type == kNetObjectAddress;
            if (!equalIgnoringCase(isAddress ? recipient.Recipient.str() : Net_ObjectToText(recipient.Object),
                                   name))
                break;
            if (recipient.Object.type == type && (isAddress || isOfThisSite(recipient)))
                TAMREL_TRY_CODE(collect(recipient));
        }
        return renamed(status, kTdqNotFound, kTdqOk);
    }

    bool isOfThisSite(const TDQ_RECIP& recipient) const {
        return recipient.siteId().empty() || equalIgnoringCase(recipient.siteId(), queue_.currentSite);
    }

    /// Passes over a recipient whose job is gone.
    TdqStatus collect(const TDQ_RECIP& recipient) {
        const TdqStatus found = queue_.jobs.findKey(idKey(recipient.JobID));
        if (found == kTdqOk)
            matches_.push_back({queue_.jobs.row().Priority, recipient.JobID, recipient.RecipID});
        return renamed(found, kTdqNotFound, kTdqOk);
    }

    Queue& queue_;
    std::vector<Match> matches_;
    TdqStatus status_ = kTdqOk;
};

struct Asker {
    std::string user;
    NetAddress address;
    std::string site;
};

struct Offer {
    TDQ_JOB job;
    TDQ_RECIP recipient;
    TDQ_LOGHEADER header;
};

/// A header that cannot be read is an error: taken for missing, it would make a finished job run again.
TdqStatus loadHeader(Queue& queue, const Asker& asker, const TDQ_JOB& job, TDQ_LOGHEADER& header) {
    header.Job_ID = job.JobID;
    header.Nic = asker.address;
    header.UserName.assignCut(asker.user);
    queue.originatingSite = originOf(queue, job.JobID);
    if (job.has(kJobHeaderPerUser))
        TAMREL_TRY_CODE(queue.change([&] { return getUsersHeader(queue, header, asker.user, asker.site); }));
    else
        TAMREL_TRY_CODE(renamed(getHeader(queue, header), kTdqNotFound, kTdqOk));
    // A station need not have a cache.
    (void)queue.cache.takeNewer(asker.site, header);
    return kTdqOk;
}

/// kTdqNotFound when the job is not due, or is gone by now.
TdqStatus prepareOffer(Queue& queue, const Asker& asker, const Match& match, Offer& offer) {
    TAMREL_TRY_CODE(queue.jobs.fetch(queue.jobs.findKey(idKey(match.jobId)), &offer.job));
    if (offer.job.has(kJobHeld) || VALIDATEJOBDATETIME(&offer.job) != 0) return kTdqNotFound;
    TAMREL_TRY_CODE(loadHeader(queue, asker, offer.job, offer.header));
    if (!VALIDATEJOB(&offer.job, &offer.header)) return kTdqNotFound;
    return queue.recipients.fetch(queue.recipients.findKey(idKey(match.recipientId)), &offer.recipient);
}

TdqStatus offerJobs(Queue& queue, const Asker& asker, std::uint16_t flags,
                    const std::function<bool(Offer&)>& take) {
    queue.currentSite = asker.site;
    Collection collection(queue);
    if (flags & kTdqForStation) collection.add(kNetObjectAddress, Net_AddressToText(asker.address));
    if (flags & kTdqForUser) collection.add(kNetObjectUser, asker.user);
    if (flags & kTdqForServer) collection.add(kNetObjectServer, asker.user);
    if (flags & kTdqForGroups) collection.addGroupsOf(asker.user);
    TAMREL_TRY_CODE(collection.status());

    for (const Match& match : std::move(collection).inOrder()) {
        PumpMessages();
        if (queue.isClosed()) return kTdqFailed;
        Offer offer;
        const TdqStatus status = prepareOffer(queue, asker, match, offer);
        if (status == kTdqNotFound) continue;
        TAMREL_TRY_CODE(status);
        if (!take(offer) || queue.isClosed()) return kTdqFailed;
    }
    return kTdqOk;
}

}  // namespace

int RECIPGROUPSIMINCALLBACK(const TDQ_GROUP* group) {
    if (!group || !group->collection) return 0;
    static_cast<Collection*>(group->collection)->add(kNetObjectGroup, textOf(group->name));
    return 1;
}

TdqStatus TDQRECIPENUMJOBSEX(TDQ_QUEUE handle, const char* name, const NetAddress* address,
                             TdqDueJobCallback callback, void* user1, void* user2, std::uint16_t flags,
                             const char* site) {
    return withQueue(handle, name && address && callback && isSiteId(site), [&](Queue& queue) {
        const TdqStatus status =
            offerJobs(queue, {name, *address, std::string(textOf(site))}, flags, [&](Offer& offer) {
                return callback(&offer.job, &offer.recipient, &offer.header, user1, user2) != 0;
            });
        return std::exchange(shuttingDown, false) ? kTdqOk : status;
    });
}

TdqStatus TDQRECIPENUMJOBS_OLD(TDQ_QUEUE handle, const char* name, const NetAddress* address,
                               TdqDueJobCallback callback, void* user1, void* user2, std::uint16_t flags,
                               const char* site) {
    return TDQRECIPENUMJOBSEX(handle, name, address, callback, user1, user2, flags, site);
}

TdqStatus TDQRECIPENUMJOBS(TDQ_QUEUE handle, const char* name, const NetAddress* address,
                           TdqDueJobCallback callback, void* user1, void* user2) {
    return TDQRECIPENUMJOBSEX(handle, name, address, callback, user1, user2,
                              kTdqForUser | kTdqForGroups | kTdqForStation, nullptr);
}

void TDQSETSHUTDOWNFLAG() {
    shuttingDown = true;
}

}  // namespace tamrel
