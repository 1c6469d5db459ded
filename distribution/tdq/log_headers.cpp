#include <algorithm>
#include <set>

#include "operations.h"

namespace tamrel {

using namespace tdq;

namespace {

constexpr std::uint32_t kMaxUsersOfAJob = 99'999;

std::string keyOfHeader(const TDQ_LOGHEADER& header) {
    return logKey(header.Job_ID, header.Nic);
}

void putIntoRow(Queue& queue, TDQ_LOGHEADER& header, std::string_view site) {
    TDQLOGHEADERFORMATKEY(&header);
    queue.logHeaders.take(header);
    HeaderRow& row = queue.logHeaders.row();
    row.sourceSite.assignCut(site);
    row.accessDateTime = {header.updated()};
    row.completeDateTime = {header.completed()};
}

TdqStatus addHeader(Queue& queue, TDQ_LOGHEADER& header, std::string_view site) {
    TAMREL_TRY_CODE(queue.newId(header.Header_ID));
    putIntoRow(queue, header, site);
    queue.logHeaders.row().stamp = stampOf(queue.originatingSite);
    return queue.logHeaders.outcome(queue.logHeaders.add());
}

/// The node that stands for a user: the site's three characters, then a number with its high byte first.
std::array<std::uint8_t, 6> madeUpNode(std::string_view site, std::uint32_t number) {
    std::array<std::uint8_t, 6> node{0,
                                     0,
                                     0,
                                     static_cast<std::uint8_t>(number >> 16),
                                     static_cast<std::uint8_t>(number >> 8),
                                     static_cast<std::uint8_t>(number)};
    std::ranges::copy(site.substr(0, TdqSiteId::kMaxLength), node.begin());
    return node;
}

TdqStatus fetchOfJob(Table<HeaderRow>& table, TdqStatus found, std::uint32_t jobId, TDQ_LOGHEADER* header) {
    TAMREL_TRY_CODE(found);
    return table.row().Job_ID == jobId ? table.fetch(table.mark(found), header) : kTdqFailed;
}

}  // namespace

TdqStatus tdq::getHeader(Queue& queue, TDQ_LOGHEADER& header) {
    return queue.logHeaders.fetch(queue.logHeaders.findKey(keyOfHeader(header)), &header);
}

TdqStatus tdq::storeHeader(Queue& queue, TDQ_LOGHEADER& header) {
    const TdqStatus found = queue.logHeaders.findKey(keyOfHeader(header));
    if (found == kTdqNotFound) return addHeader(queue, header, queue.currentSite);
    TAMREL_TRY_CODE(found);
    return storeFoundHeader(queue, header);
}

TdqStatus tdq::storeFoundHeader(Queue& queue, TDQ_LOGHEADER& header) {
    Table<HeaderRow>& table = queue.logHeaders;
    header.Last_ID = std::max(header.Last_ID.value(), table.row().Last_ID.value());
    header.Header_ID = table.row().Header_ID;
    putIntoRow(queue, header, queue.currentSite);
    return table.outcome(table.update());
}

TdqStatus tdq::getUsersHeader(Queue& queue, TDQ_LOGHEADER& header, std::string_view user,
                              std::string_view site) {
    Table<HeaderRow>& table = queue.logHeaders;
    TDQ_LOGHEADER fresh = header;
    fresh.UserName.assignCut(user);
    const std::string storedName = ansiToOem(fresh.UserName);

    std::set<std::array<std::uint8_t, 6>> usedNodes;
    bool found = false;
    TAMREL_TRY_CODE(
        table.outcome(table.forEachWithPrefix(kHeaderByKey, idKey(header.Job_ID), [&](const HeaderRow& row) {
            if (row.Nic.network == fresh.Nic.network) usedNodes.insert(row.Nic.node);
            found = row.UserName == storedName && row.sourceSite == site;
            return !found;
        })));
    if (found) return table.fetch(kTdqOk, &header);

    for (std::uint32_t number = 1; number <= kMaxUsersOfAJob; ++number) {
        fresh.Nic.node = madeUpNode(site, number);
        if (usedNodes.contains(fresh.Nic.node)) continue;
        TAMREL_TRY_CODE(addHeader(queue, fresh, site));
        header = fresh;
        return kTdqOk;
    }
    return kTdqNotFound;
}

void TDQLOGHEADERFORMATKEY(TDQ_LOGHEADER* header) {
    if (header) header->LoghKey.assignCut(keyOfHeader(*header));
}

TdqStatus TDQLOGHEADERGET(TDQ_QUEUE handle, TDQ_LOGHEADER* header) {
    return withQueue(handle, header, [&](Queue& queue) { return getHeader(queue, *header); });
}

TdqStatus TDQLOGHEADERGETID(TDQ_QUEUE handle, TDQ_LOGHEADER* header, TdqPosition* position) {
    return withQueue(handle, header && position, [&](Queue& queue) -> TdqStatus {
        TAMREL_TRY_CODE(getHeader(queue, *header));
        *position = queue.logHeaders.position();
        return kTdqOk;
    });
}

TdqStatus TDQLOGHEADERGETFORUSER(TDQ_QUEUE handle, std::uint32_t jobId, TDQ_LOGHEADER* header,
                                 const char* userName, const char* site) {
    return changeQueue(handle, header && userName && isSiteId(site), [&](Queue& queue) {
        header->Job_ID = jobId;
        return getUsersHeader(queue, *header, userName, textOf(site));
    });
}

TdqStatus TDQLOGHEADERUPDATE(TDQ_QUEUE handle, TDQ_LOGHEADER* header) {
    return changeQueue(handle, isStorable(header), [&](Queue& queue) { return storeHeader(queue, *header); });
}

TdqStatus TDQLOGHEADERADD(TDQ_QUEUE handle, TDQ_LOGHEADER* header) {
    const TdqStatus status = changeQueue(handle, isStorable(header), [&](Queue& queue) {
        const TdqStatus found = queue.logHeaders.findKey(keyOfHeader(*header));
        if (found == kTdqNotFound) return addHeader(queue, *header, queue.currentSite);
        return renamed(found, kTdqOk, kTdqHeaderExists);
    });
    return status == kTdqHeaderExists ? status : okOrFailed(status);
}

TdqStatus TDQLOGHEADERDELETE(TDQ_QUEUE handle, const TDQ_LOGHEADER* header) {
    return changeQueue(handle, header, [&](Queue& queue) {
        TAMREL_TRY_CODE(queue.logHeaders.findKey(keyOfHeader(*header)));
        TAMREL_TRY_CODE(queue.logHeaders.outcome(queue.logHeaders.remove()));
        return queue.logRecords.removeAll(kLogByKey, keyOfHeader(*header));
    });
}

TdqStatus TDQLOGHEADERFINDFIRST(TDQ_QUEUE handle, std::uint32_t jobId, TDQ_LOGHEADER* header) {
    return withQueue(handle, header, [&](Queue& queue) {
        return fetchOfJob(queue.logHeaders, queue.logHeaders.findFrom(idKey(jobId)), jobId, header);
    });
}

TdqStatus TDQLOGHEADERFINDNEXT(TDQ_QUEUE handle, std::uint32_t jobId, TDQ_LOGHEADER* header) {
    return withQueue(handle, header, [&](Queue& queue) {
        Table<HeaderRow>& table = queue.logHeaders;
        return fetchOfJob(table, table.findNext(table.marked()), jobId, header);
    });
}

TdqStatus TDQLOGHEADERREAD(TDQ_QUEUE handle, std::uint32_t jobId, TDQ_LOGHEADER* header) {
    return withQueue(handle, header, [&](Queue& queue) {
        Table<HeaderRow>& table = queue.logHeaders;
        TAMREL_TRY_CODE(table.findMarked());
        return table.fetch(kTdqOk, table.row().Job_ID == jobId ? header : nullptr);
    });
}

TdqStatus TDQLOGHEADERREADEX(TDQ_QUEUE handle, TDQ_LOGHEADER* header, TdqPosition position, TdqSiteId* site) {
    return withQueue(handle, header && site, [&](Queue& queue) -> TdqStatus {
        Table<HeaderRow>& table = queue.logHeaders;
        TAMREL_TRY_CODE(table.fetch(table.mark(table.outcome(table.readAt(position))), header));
        *site = table.row().sourceSite;
        return kTdqOk;
    });
}

TdqStatus TDQLOGHEADERRECORDIDREAD(TDQ_QUEUE handle, TDQ_LOGHEADER* header, TdqPosition position) {
    TdqSiteId site;
    return okOrFailed(TDQLOGHEADERREADEX(handle, header, position, &site));
}

TdqStatus TDQLOGHEADERLOCK(TDQ_QUEUE handle, TDQ_LOGHEADER* header) {
    return TDQLOGHEADERGET(handle, header);
}

TdqStatus TDQLOGHEADERUNLOCK(TDQ_QUEUE handle, const TDQ_LOGHEADER* header) {
    return withQueue(handle, header,
                     [&](Queue& queue) { return queue.logHeaders.findKey(keyOfHeader(*header)); });
}

}  // namespace tamrel
