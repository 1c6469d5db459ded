#include "ledger.h"

#include <algorithm>

#include "base/format.h"
#include "keys.h"
#include "settings.h"
#include "velnet/network.h"

namespace tamrel::vellsl {
namespace {

void refreshColumns(ContextRow& context, const LicenseRow& license) {
    context.date = TDBDATE::from(context.since.date());
    context.time = context.since.time();
    context.elapsedSince = context.since;
    context.publisher = license.publisher;
    context.product = license.product;
    context.version = license.version;
}

}  // namespace

LsStatus Ledger::locked(const std::function<LsStatus()>& work) {
    FileLock lock(file_);
    if (!lock) return kLsSystemFailure;
    ++lockDepth_;
    const LsStatus status = work();
    const bool written = lock.release();
    if (--lockDepth_ == 0)
        for (const Notice& notice : std::exchange(notices_, {}))
            if (written) Net_MessageSend(server_, notice.user, notice.text);
    return written ? status : kLsSystemFailure;
}

Found Ledger::readLicense(DbRecordNumber address, LICENSE_REC& license) {
    const Found found = licenses_.readAt(address);
    if (found == Found::kYes) licenses_.copyTo(license);
    return found;
}

Found Ledger::seekLicenseOf(const ContextRow& context) {
    const Found found = licenses_.readAt(context.licenseAddress);
    return found == Found::kYes && licenses_.row().id != context.licenseId ? Found::kNo : found;
}

Found Ledger::seek(const CONTEXT_REC& context) {
    const Found found = contexts_.readAt(context.address);
    return found == Found::kYes && contexts_.row().id != context.id ? Found::kNo : found;
}

Found Ledger::seekFirstWaiter(const LicenseRow& license) {
    const std::string key = formatText("%c%s", statusLetter(kLsQueued), license.id);
    const Found found = contexts_.find(kContextByQueueKey, key, kDbGreaterOrEqual);
    const ContextRow& context = contexts_.row();
    return found == Found::kYes && !(context.isQueued() && context.licenseId == license.id) ? Found::kNo
                                                                                            : found;
}

LsStatus Ledger::store(CONTEXT_REC& context) {
    bindContext(context, *context.license);
    refreshColumns(context, *context.license);
    return locked([&] {
        if (context.address == 0) {
            if (!contexts_.add(context)) return kLsSystemFailure;
            context.address = contexts_.address();
            return kLsSuccess;
        }
        if (seek(context) != Found::kYes) return kLsSystemFailure;
        contexts_.row() = context;
        return statusOf(contexts_.update());
    });
}

LsStatus Ledger::changeCount(LICENSE_REC& license, int change) {
    return locked([&] {
        if (licenses_.readAt(license.address) != Found::kYes) return kLsSystemFailure;
        Le16& count = licenses_.row().inUse;
        count = static_cast<std::uint16_t>(std::clamp<int>(count + change, 0, UINT16_MAX));
        if (!licenses_.update()) return kLsSystemFailure;
        license.inUse = count;
        return kLsSuccess;
    });
}

LsStatus Ledger::countDown(CONTEXT_REC& context) {
    return locked([&] {
        if (seek(context) != Found::kYes) return kLsSystemFailure;
        contexts_.copyTo(context);
        if (context.useCount < 2) return statusOf(contexts_.remove());
        contexts_.row().useCount -= 1;
        return statusOf(contexts_.update());
    });
}

LsStatus Ledger::freeSeat(const CONTEXT_REC& context, Columns columns) {
    return locked([&] {
        // A licence that has gone has no count to lower.
        if (const Found found = seekLicenseOf(context); found != Found::kYes)
            return statusOf(found, kLsSuccess);
        LICENSE_REC license;
        licenses_.copyTo(license);
        const LsStatus status = reserveForWaiter(license, columns) ? kLsSuccess : changeCount(license, -1);
        if (context.license) context.license->inUse = license.inUse;
        return status;
    });
}

bool Ledger::hasGone(const ContextRow& context) const {
    return settings().config.deadWorkstationDetection != 0 &&
           Net_FunctionSupported(kNetFunctionVerifyConnection) == kNetOk &&
           Net_VerifyConnection(server_, context.connection) == kNetConnectionChanged;
}

bool Ledger::reserveForWaiter(const LICENSE_REC& license, Columns columns) {
    // Without support nothing would end the reservation, and above a lowered limit the seat is not there.
    if (!settings().config.reservationSupport || license.inUse > license.limit) return false;
    // A waiter whose workstation has gone leaves the queue, as the sweep would make it, rather than hold the
    // seat for a user who cannot come.
    Found found = seekFirstWaiter(license);
    while (found == Found::kYes && hasGone(contexts_.row()))
        found = contexts_.remove() ? seekFirstWaiter(license) : Found::kFailed;
    if (found != Found::kYes) return false;

    ContextRow& waiter = contexts_.row();
    waiter.status = kLsReserved;
    waiter.since = Net_GetServerDateAndTime();
    bindContext(waiter, license);
    if (columns == Columns::kRefreshed) refreshColumns(waiter, license);
    if (!contexts_.update()) return false;
    notices_.push_back(
        {oemToAnsi(waiter.userName), formatText("%s has been reserved for %d minutes.",
                                                oemToAnsi(license.product), license.holdMinutes)});
    return true;
}

LsStatus Ledger::release(CONTEXT_REC& context) {
    return locked([&] {
        if (const Found found = seek(context); found != Found::kYes)
            return statusOf(found, kLsNoLicenseInUse);
        if (contexts_.row().isQueued()) return kLsNoLicenseInUse;
        const LsStatus status = countDown(context);
        return status != kLsSuccess || context.useCount > 1 ? status : freeSeat(context, Columns::kRefreshed);
    });
}

LsStatus Ledger::drop(const CONTEXT_REC& context) {
    return locked([&] {
        if (const Found found = seek(context); found != Found::kYes)
            return statusOf(found, kLsNoLicenseInUse);
        CONTEXT_REC stored;
        contexts_.copyTo(stored);
        // It may have moved from a queue to another licence since the caller read it.
        if (stored.licenseId == context.licenseId) stored.license = context.license;
        if (!contexts_.remove()) return kLsSystemFailure;
        return stored.isQueued() ? kLsSuccess : freeSeat(stored, Columns::kAsQueued);
    });
}

bool Ledger::freeSeatsOfGoneHolders(LICENSE_REC& license) {
    if (license.inUse < license.limit || !settings().config.reservationSupport) return true;
    return locked([&] {
               const std::string key = formatText("%c%s", statusLetter(kLsReserved), license.id);
               const auto reserved =
                   contexts_.collect<CONTEXT_REC>(kContextByQueueKey, key, [&](const ContextRow& row) {
                       return row.status == kLsReserved && row.licenseId == license.id;
                   });
               if (!reserved) return kLsSystemFailure;
               for (CONTEXT_REC context : *reserved) {
                   if (!hasGone(context)) continue;
                   context.license = &license;
                   if (drop(context) == kLsSystemFailure) return kLsSystemFailure;
               }
               return kLsSuccess;
           }) == kLsSuccess;
}

}  // namespace tamrel::vellsl
