#include <algorithm>

#include "operations.h"

namespace tamrel {

using namespace tdq;

namespace {

bool isSound(const TDQ_RECIP* recipient) {
    return isStorable(recipient) && recipient->Object.server.view().size() <= TDQ_RECIP::kMaxServerLength;
}

void putIntoRow(Queue& queue, TDQ_RECIP& recipient) {
    recipient.RecipKey.assignCut(idKey(recipient.RecipID));
    recipient.JobKey.assignCut(idKey(recipient.JobID));
    queue.recipients.take(recipient);
    queue.recipients.row().stamp = stampOf(recipient.siteId());
}

/// Their index allows equal keys, so a walk that calls out works from this list.
TdqStatus listRecipients(Queue& queue, std::uint32_t jobId, std::deque<std::uint32_t>& ids) {
    ids.clear();
    return queue.inspect([&] {
        return queue.recipients.outcome(queue.recipients.forEachEqual(
            kRecipientByJob, idKey(jobId), [&](const RecipientRow& row) { ids.push_back(row.RecipID); }));
    });
}

/// Takes from the list the next recipient that the job still has.
TdqStatus takeRecipient(Queue& queue, std::uint32_t jobId, std::deque<std::uint32_t>& ids,
                        TDQ_RECIP* recipient) {
    while (!ids.empty()) {
        const TdqStatus found = queue.recipients.findKey(idKey(ids.front()));
        ids.pop_front();
        if (found == kTdqNotFound || (found == kTdqOk && queue.recipients.row().JobID != jobId)) continue;
        return queue.recipients.fetch(found, recipient);
    }
    return kTdqNotFound;
}

/// Leaves the job's first recipient that passes the test in the row.
TdqStatus findRecipient(Queue& queue, std::uint32_t jobId,
                        const std::function<bool(const TDQ_RECIP&)>& test) {
    bool found = false;
    TAMREL_TRY_CODE(queue.recipients.outcome(
        queue.recipients.forEachEqual(kRecipientByJob, idKey(jobId), [&](const RecipientRow& row) {
            found = test(toAnsi<TDQ_RECIP>(row));
            return !found;
        })));
    return found ? kTdqOk : kTdqNotFound;
}

TdqStatus changeByName(TDQ_QUEUE handle, const char* name, const TDQ_JOB* job,
                       TdbStatus (tdb::Cursor::*operation)()) {
    return changeQueue(handle, name && job, [&](Queue& queue) {
        const TdqStatus found = findRecipient(queue, job->JobID, [&](const TDQ_RECIP& recipient) {
            return equalIgnoringCase(Net_ObjectToText(recipient.Object), name);
        });
        TAMREL_TRY_CODE(renamed(found, kTdqNotFound, kTdqFailed));
        return queue.recipients.outcome((queue.recipients.*operation)());
    });
}

}  // namespace

TdqStatus TDQRECIPADDTOJOB(TDQ_QUEUE handle, const TDQ_JOB* job, TDQ_RECIP* recipient) {
    return changeQueue(handle, job && isSound(recipient), [&](Queue& queue) {
        TAMREL_TRY_CODE(queue.newId(recipient->RecipID));
        recipient->JobID = job->JobID;
        putIntoRow(queue, *recipient);
        return queue.recipients.outcome(queue.recipients.add());
    });
}

TdqStatus TDQRECIPUPDATE(TDQ_QUEUE handle, const TDQ_RECIP* recipient) {
    return changeQueue(handle, isSound(recipient), [&](Queue& queue) {
        TAMREL_TRY_CODE(
            renamed(queue.recipients.findKey(idKey(recipient->RecipID)), kTdqNotFound, kTdqFailed));
        TDQ_RECIP changed = *recipient;
        putIntoRow(queue, changed);
        return queue.recipients.outcome(queue.recipients.update());
    });
}

TdqStatus TDQRECIPDELETE(TDQ_QUEUE handle, const TDQ_RECIP* recipient) {
    return changeQueue(handle, recipient, [&](Queue& queue) {
        TAMREL_TRY_CODE(
            renamed(queue.recipients.findKey(idKey(recipient->RecipID)), kTdqNotFound, kTdqJobNotFound));
        return queue.recipients.outcome(queue.recipients.remove());
    });
}

TdqStatus TDQRECIPDELETEALL(TDQ_QUEUE handle, const TDQ_JOB* job) {
    return changeQueue(handle, job, [&](Queue& queue) {
        return queue.recipients.removeAll(kRecipientByJob, idKey(job->JobID));
    });
}

TdqStatus TDQRECIPDELETEBYNAME(TDQ_QUEUE handle, const char* name, const TDQ_JOB* job) {
    return changeByName(handle, name, job, &tdb::Cursor::remove);
}

TdqStatus TDQRECIPUPDATEBYNAME(TDQ_QUEUE handle, const char* name, const TDQ_JOB* job) {
    return changeByName(handle, name, job, &tdb::Cursor::update);
}

TdqStatus TDQRECIPENUM(TDQ_QUEUE handle, const TDQ_JOB* job, TdqRecipientCallback callback, void* user1,
                       void* user2) {
    return withQueue(handle, job && callback, [&](Queue& queue) -> TdqStatus {
        std::deque<std::uint32_t> ids;
        TAMREL_TRY_CODE(listRecipients(queue, job->JobID, ids));
        for (bool goOn = true; goOn;) {
            TDQ_RECIP recipient;
            if (const TdqStatus status = takeRecipient(queue, job->JobID, ids, &recipient))
                return renamed(status, kTdqNotFound, kTdqOk);
            goOn = callback(&recipient, user1, user2);
            if (queue.isClosed()) return kTdqFailed;
        }
        return kTdqOk;
    });
}

TdqStatus TDQRECIPFINDFIRST(TDQ_QUEUE handle, const TDQ_JOB* job, TDQ_RECIP* recipient) {
    return okOrFailed(withQueue(handle, job && recipient, [&](Queue& queue) {
        TAMREL_TRY_CODE(listRecipients(queue, job->JobID, queue.pendingRecipients));
        return takeRecipient(queue, job->JobID, queue.pendingRecipients, recipient);
    }));
}

TdqStatus TDQRECIPFINDNEXT(TDQ_QUEUE handle, const TDQ_JOB* job, TDQ_RECIP* recipient) {
    return okOrFailed(withQueue(handle, job && recipient, [&](Queue& queue) {
        return takeRecipient(queue, job->JobID, queue.pendingRecipients, recipient);
    }));
}

int TDQRECIPFINDFIRSTREMOTE(TDQ_QUEUE handle, const TDQ_JOB* job, const char* site) {
    return withQueue(handle, job && site, [&](Queue& queue) {
        const auto isRemote = [&](const TDQ_RECIP& recipient) { return recipient.siteId() != site; };
        return findRecipient(queue, job->JobID, isRemote) == kTdqOk;
    });
}

void RECIPANSIOEM(TDQ_RECIP* recipient, int toOem) {
    if (recipient) *recipient = recoded(*recipient, toOem ? ansiToOem : oemToAnsi);
}

}  // namespace tamrel
