#include "request.h"

#include <algorithm>

#include "keys.h"
#include "settings.h"
#include "velnet/network.h"

namespace tamrel::vellsl {
namespace {

using Verdict = Authorizer::Verdict;

bool takesSeat(LsStatus status) {
    return status == kLsSuccess || status == kLsOverflow;
}

bool isRefusal(LsStatus status) {
    return !takesSeat(status) && status != kLsQueued;
}

/// Lower is better.
int rankOf(LsStatus offer) {
    return offer == kLsSuccess ? 0 : offer == kLsOverflow ? 1 : offer == kLsQueued ? 2 : 3;
}

LsStatus offerByCount(const LicenseRow& license) {
    if (license.inUse < license.limit) return kLsSuccess;
    if (!license.has(kLicenseEnforced)) return kLsOverflow;
    const bool mayQueue =
        settings().config.reservationSupport && license.has(kLicenseReservable) && license.limit > 0;
    return mayQueue ? kLsQueued : kLsNoLicensesAvailable;
}

LsStatus offerByPolicy(const LicenseRow& license, bool isAuthorized) {
    switch (license.policy) {
    case LicensePolicy::kConcurrent:
    case LicensePolicy::kSuite: return isAuthorized ? offerByCount(license) : kLsNotAuthorized;
    case LicensePolicy::kPerUser:
    case LicensePolicy::kPerMachine:
        if (isAuthorized) return kLsSuccess;
        return license.has(kLicenseEnforced) ? kLsNotAuthorized : kLsOverflow;
    case LicensePolicy::kSite: return isAuthorized ? kLsSuccess : kLsNotAuthorized;
    }
    return kLsUnknownPolicy;
}

/// Copies the source into the caller's record, and points the context at that.
void serveFrom(const LICENSE_REC& source, LICENSE_REC& license, CONTEXT_REC& context) {
    license = source;
    context.license = &license;
}

}  // namespace

LsStatus Request::run(LICENSE_REC& license, CONTEXT_REC& context) {
    return ledger_.locked([&] { return runLocked(license, context); });
}

LsStatus Request::runLocked(LICENSE_REC& license, CONTEXT_REC& context) {
    auto sources = readSources(license, Sources::kAll);
    // First, so that a seat freed there may be the requester's own reservation.
    if (sources && !std::ranges::all_of(
                       *sources, [&](LICENSE_REC& source) { return ledger_.freeSeatsOfGoneHolders(source); }))
        return kLsSystemFailure;
    const auto own = sources ? contextsAt(*sources) : std::nullopt;
    if (!own) return kLsSystemFailure;
    if (!own->empty() && !own->front().isQueued()) {
        context = own->front();
        serveFrom(*context.license, license, context);
        return useAgain(context);
    }

    const Offer offer = bestOffer(*sources);
    // A place in a queue moves to the source that serves, unless the requester has one there.
    const auto queuedThere = std::ranges::find(*own, offer.source, &CONTEXT_REC::license);
    if (!own->empty())
        context = queuedThere != own->end() ? *queuedThere : own->front();
    else if (makeContext(license, context) != kLsSuccess)
        return kLsSystemFailure;
    const auto asked = std::ranges::find(*sources, license.address, &LICENSE_REC::address);
    serveFrom(*asked, license, context);

    const LsStatus status = accept(offer, context);
    if (isRefusal(status) || ledger_.store(context) == kLsSuccess) return status;
    if (takesSeat(status)) ledger_.changeCount(license, -1);
    return kLsSystemFailure;
}

LsStatus Request::useAgain(CONTEXT_REC& context) {
    if (context.status == kLsReserved) {
        context.status = kLsSuccess;
        context.since = Net_GetServerDateAndTime();
    } else {
        context.useCount += 1;
    }
    return ledger_.store(context) == kLsSuccess ? LsStatus{context.status.value()} : kLsSystemFailure;
}

LsStatus Request::findContext(LICENSE_REC& license, Sources which, CONTEXT_REC& context) {
    return ledger_.locked([&] {
        auto sources = readSources(license, which);
        const auto own = sources ? contextsAt(*sources) : std::nullopt;
        if (!own || own->empty()) return own ? kLsNoLicenseInUse : kLsSystemFailure;
        context = own->front();
        serveFrom(*context.license, license, context);
        return kLsSuccess;
    });
}

LsStatus Request::makeContext(LICENSE_REC& license, CONTEXT_REC& context) {
    CONTEXT_REC made{{.since = Net_GetServerDateAndTime(),
                      .userName = requester_.name,
                      .node = requester_.node,
                      .useCount = 1},
                     0,
                     &license};
    const NetStatus connected = Net_GetConnectionInfo(ledger_.server(), made.connection);
    if ((connected != kNetOk && connected != kNetNotSupported) || !assignNewId(ledger_.file(), made.id))
        return kLsSystemFailure;
    bindContext(made, license);
    context = made;
    return kLsSuccess;
}

LsStatus Request::allocate(CONTEXT_REC& context, Sources which) {
    if (context.useCount > 1) return LsStatus{context.status.value()};
    return ledger_.locked([&] {
        auto sources = readSources(*context.license, which);
        return sources ? accept(bestOffer(*sources), context) : kLsSystemFailure;
    });
}

bool Request::authorize(LICENSE_REC& license, bool& added) {
    Verdict verdict = Verdict::kFailed;
    const LsStatus status = ledger_.locked([&] {
        if (ledger_.readLicense(license.address, license) != Found::kYes) return kLsSystemFailure;
        verdict = authorizer_.verdictOn(license);
        if (verdict == Verdict::kOnceAdded) return authorizer_.add(license);
        return verdict == Verdict::kAuthorized ? kLsSuccess : kLsNotAuthorized;
    });
    added = status == kLsSuccess && verdict == Verdict::kOnceAdded;
    return status == kLsSuccess;
}

std::optional<std::vector<LICENSE_REC>> Request::readSources(const LICENSE_REC& license, Sources which) {
    LICENSE_REC own;
    if (ledger_.readLicense(license.address, own) != Found::kYes || own.id != license.id) return std::nullopt;

    std::vector<LICENSE_REC> sources;
    if (which == Sources::kSuites || (which == Sources::kAll && own.has(kLicenseInSuite))) {
        const auto rows = RecordCursor(ledger_.file(), kSuiteTable)
                              .collect(kSuiteRowByComponent, own.id,
                                       [&](const SuiteRow& row) { return row.componentId == own.id; });
        if (!rows) return std::nullopt;
        for (const SuiteRow& row : *rows)
            if (LICENSE_REC suite; ledger_.readLicense(row.suiteAddress, suite) == Found::kYes)
                sources.push_back(suite);
    }
    if (which != Sources::kSuites)
        sources.insert(own.has(kLicenseSuiteFirst) ? sources.end() : sources.begin(), own);
    return sources;
}

std::optional<std::vector<CONTEXT_REC>> Request::contextsAt(std::vector<LICENSE_REC>& sources) {
    std::vector<CONTEXT_REC> own;
    for (LICENSE_REC& source : sources) {
        CONTEXT_REC context;
        const Found found = findContextAt(source, context);
        if (found == Found::kFailed) return std::nullopt;
        if (found == Found::kYes) own.push_back(context);
    }
    std::stable_partition(own.begin(), own.end(),
                          [](const CONTEXT_REC& context) { return !context.isQueued(); });
    return own;
}

Found Request::findContextAt(LICENSE_REC& source, CONTEXT_REC& context) {
    const std::string key = contextIdentification(requester_.node, requester_.name, source.id);
    if (const Found found = ledger_.contexts().find(kContextByIdentification, key); found != Found::kYes)
        return found;
    ledger_.contexts().copyTo(context);
    context.license = &source;
    if (Net_VerifyConnection(ledger_.server(), context.connection) == kNetConnectionChanged)
        return ledger_.drop(context) == kLsSuccess ? Found::kNo : Found::kFailed;
    const bool isOurs = context.licenseAddress == source.address && context.userName == requester_.name &&
                        context.node == requester_.node;
    return isOurs ? Found::kYes : Found::kNo;
}

Request::Offer Request::offerOf(LICENSE_REC& source) {
    const Verdict verdict = authorizer_.verdictOn(source);
    if (verdict == Verdict::kFailed) return {kLsSystemFailure, &source};
    return {offerByPolicy(source, verdict != Verdict::kRefused), &source, verdict == Verdict::kOnceAdded};
}

/// The first of the best rank; if all refuse, the last refusal.
Request::Offer Request::bestOffer(std::vector<LICENSE_REC>& sources) {
    Offer best{kLsNoLicensesAvailable};
    for (LICENSE_REC& source : sources) {
        const Offer offer = offerOf(source);
        if (offer.status == kLsSuccess || offer.status == kLsSystemFailure) return offer;
        if (isRefusal(best.status) || rankOf(offer.status) < rankOf(best.status)) best = offer;
    }
    return best;
}

LsStatus Request::accept(const Offer& offer, CONTEXT_REC& context) {
    LsStatus status = offer.status;
    if (offer.addsAuthorization && authorizer_.add(*offer.source) != kLsSuccess) status = kLsSystemFailure;
    if (takesSeat(status) && ledger_.changeCount(*offer.source, +1) != kLsSuccess) status = kLsSystemFailure;
    context.status = status;
    if (isRefusal(status)) return status;

    serveFrom(*offer.source, *context.license, context);
    context.since = Net_GetServerDateAndTime();
    bindContext(context, *context.license);
    return status;
}

}  // namespace tamrel::vellsl
