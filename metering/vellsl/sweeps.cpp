/*
 * Cleans up seats that nobody uses any more and corrects the seat counts. A sweep first collects
 * what it needs in one pass and then settles the records one by one; counts and reservations are
 * checked again under the lock, as they may have changed in between. Requests come in through
 * runDueSweeps, where SweepSchedule reads the LSInfo record and claim() stamps it before the sweep
 * runs, so that other workstations find nothing due.
 */
#include "sweeps.h"

#include <map>
#include <set>

#include "keys.h"
#include "schema.h"
#include "settings.h"
#include "tautil/dates.h"
#include "velnet/network.h"

namespace tamrel::vellsl {
namespace {

/// Only the low byte of the minutes counts, and an hour is always enough.
bool haveMinutesPassed(Timestamp from, Timestamp to, std::uint16_t minutes) {
    // With a setting of 15, 14 minutes are too few and 15 are enough. A setting of 90 is met after
    // one hour, and 286 counts as 30.
    const Duration elapsed = TaUtil_DateTimeDuration(from, to);
    return elapsed.days != 0 || elapsed.hours != 0 || elapsed.minutes >= (minutes & 0xFF);
}

/// The contexts at one moment, and what is amiss with them.
struct Survey {
    std::vector<CONTEXT_REC> contexts;
    std::set<std::string> licenseIds;
    std::vector<DbRecordNumber> miscounted;
};

std::optional<Survey> takeSurvey(Ledger& ledger) {
    // One lock spans both passes, so the contexts and the counts that they are compared with
    // belong to the same moment.
    const ReadLock lock(ledger.file());
    if (!lock) return std::nullopt;
    auto contexts = ledger.contexts().collect<CONTEXT_REC>(kContextById, "", [](auto&) { return true; });
    if (!contexts) return std::nullopt;

    std::map<std::string, int> held;
    // A context that is not queued holds a seat, a reservation too. One running, one reserved and
    // one queued make 2.
    for (const CONTEXT_REC& context : *contexts) held[context.licenseId.str()] += !context.isQueued();
    Survey survey{*std::move(contexts)};
    const bool walked = ledger.licenses().walk(kLicenseById, "", [&](const LicenseRow& license) {
        survey.licenseIds.insert(license.id.str());
        // A licence without contexts gets 0 from the map, so a count left over on it is found too.
        if (held[license.id.str()] != license.inUse) survey.miscounted.push_back(ledger.licenses().address());
        return true;
    });
    return walked ? std::optional(std::move(survey)) : std::nullopt;
}

LsStatus recount(Ledger& ledger, DbRecordNumber license) {
    return ledger.locked([&] {
        // The survey's lock is gone by now, so the licence is read afresh. One that has been
        // deleted since needs no count and is a success.
        const Found found = ledger.licenses().readAt(license);
        return found == Found::kYes ? statusOf(recountSeats(ledger.file(), ledger.licenses()))
                                    : statusOf(found, kLsSuccess);
    });
}

LsStatus dropIfExpired(Ledger& ledger, const CONTEXT_REC& context, Timestamp now) {
    return ledger.locked([&] {
        if (const Found found = ledger.seek(context); found != Found::kYes)
            return statusOf(found, kLsSuccess);
        // Since the list was made the waiter may have taken up the seat, so the status stored now
        // decides.
        const ContextRow stored = ledger.contexts().row();
        if (stored.status != kLsReserved) return kLsSuccess;
        const Found license = ledger.seekLicenseOf(stored);
        if (license == Found::kFailed) return kLsSystemFailure;
        // A licence that is gone ends the reservation at once. That test comes first, as there is
        // then no row to take holdMinutes from.
        const bool hasExpired = license == Found::kNo ||
                                haveMinutesPassed(stored.since, now, ledger.licenses().row().holdMinutes);
        return hasExpired ? ledger.drop(context) : kLsSuccess;
    });
}

/// The LSInfo record, which says when the sweeps ran last.
class SweepSchedule {
public:
    explicit SweepSchedule(Ledger& ledger) : ledger_(ledger) {}

    bool read() { return info_.skip(kLsInfoById, kDbFirst) == Found::kYes; }

    /// After a failed read. True if the record had the earlier layout, and now has the current one.
    bool upgrade() {
        if (ledger_.file()->status != kDbOtherDescription) return false;
        // Read again under the lock, as another workstation may have replaced the record already.
        return ledger_.locked([&] { return statusOf(read() || replaceOldRecord()); }) == kLsSuccess;
    }

    /// Whether it falls to this caller to run the sweep, which then counts as done.
    Found claim(Timestamp LsInfoRow::*lastRun, std::uint16_t minutes) {
        // Asked once without the lock, which spares it when nothing is due, and once more on the
        // record read again under it, as another workstation may have claimed the run meanwhile.
        const auto isDue = [&] { return haveMinutesPassed(info_.row().*lastRun, now_, minutes); };
        if (!isDue()) return Found::kNo;
        bool isOurs = false;
        const LsStatus status = ledger_.locked([&] {
            if (!read()) return kLsSystemFailure;
            if (isOurs = isDue(); !isOurs) return kLsSuccess;
            info_.row().*lastRun = now_;
            return statusOf(info_.update());
        });
        return status != kLsSuccess ? Found::kFailed : isOurs ? Found::kYes : Found::kNo;
    }

private:
    // Adding comes first: a database without the record fails every request.
    bool replaceOldRecord() {
        RecordCursor old(ledger_.file(), kOldLsInfoTable);
        if (old.skip(kLsInfoById, kDbFirst) != Found::kYes) return false;
        LsInfoRow info{.licenseCount = old.row().licenseCount,
                       .lastWorkstationSweep = now_,
                       .lastReservationSweep = now_};
        return assignNewId(ledger_.file(), info.id) && info_.add(info) && old.remove();
    }

    Ledger& ledger_;
    RecordCursor<LsInfoRow> info_{ledger_.file(), kLsInfoTable};
    const Timestamp now_ = Net_GetServerDateAndTime();
};

}  // namespace

LsStatus sweepDeadWorkstations(Ledger& ledger) {
    // Where the network cannot check connections nothing is done, not even the recount.
    if (Net_FunctionSupported(kNetFunctionVerifyConnection) != kNetOk) return kLsSuccess;
    const std::optional<Survey> survey = takeSurvey(ledger);
    if (!survey) return kLsSystemFailure;

    // The counts come first, because they decide whether a freed seat goes to a waiter.
    bool succeeded = true;
    for (const DbRecordNumber license : survey->miscounted)
        succeeded &= recount(ledger, license) == kLsSuccess;

    // Asks the network once for each connection, however many contexts it has. The keys point into
    // survey->contexts, which must stay unchanged while the map is in use.
    std::map<std::string_view, bool> isDeadConnection;
    for (const CONTEXT_REC& context : survey->contexts) {
        const auto [isDead, isNew] = isDeadConnection.try_emplace(asText(bytesOf(context.connection)));
        // Only a changed connection counts as dead; with any other answer the connection is taken
        // to be alive.
        if (isNew)
            isDead->second =
                Net_VerifyConnection(ledger.server(), context.connection) == kNetConnectionChanged;
        if (isDead->second || !survey->licenseIds.contains(context.licenseId.str()))
            succeeded &= ledger.drop(context) != kLsSystemFailure;
    }
    return statusOf(succeeded);
}

LsStatus sweepReservations(Ledger& ledger) {
    const Timestamp now = Net_GetServerDateAndTime();
    const auto reserved = ledger.contexts().collect<CONTEXT_REC>(
        kContextByQueueKey, std::string(1, statusLetter(kLsReserved)),
        [](const ContextRow& row) { return row.status == kLsReserved; });
    if (!reserved) return kLsSystemFailure;
    bool succeeded = true;
    for (const CONTEXT_REC& context : *reserved)
        succeeded &= dropIfExpired(ledger, context, now) == kLsSuccess;
    return statusOf(succeeded);
}

LsStatus sweepBoth(Ledger& ledger) {
    const LsStatus workstations = sweepDeadWorkstations(ledger);
    const LsStatus reservations = sweepReservations(ledger);
    return workstations != kLsSuccess ? workstations : reservations;
}

LsStatus runDueSweeps(Ledger& ledger) {
    const METER_CONFIG& config = settings().config;
    if (!config.deadWorkstationDetection && !config.reservationSupport) return kLsSuccess;

    SweepSchedule schedule(ledger);
    if (!schedule.read()) {
        if (!schedule.upgrade()) return kLsSystemFailure;
        // The replaced record bears the present time, so no sweep would be due by it; they are run
        // here without a claim.
        sweepBoth(ledger);
        sweepReservations(ledger);
        return kLsSuccess;
    }
    const auto runIfDue = [&](Timestamp LsInfoRow::*lastRun, std::uint16_t minutes,
                              LsStatus (*sweep)(Ledger&)) {
        const Found claimed = schedule.claim(lastRun, minutes);
        // The claim is already written, so what a failed sweep has left undone waits for the next
        // interval.
        if (claimed == Found::kYes) sweep(ledger);
        return claimed != Found::kFailed;
    };
    if (config.deadWorkstationDetection &&
        !runIfDue(&LsInfoRow::lastWorkstationSweep, config.deadWorkstationMinutes, sweepDeadWorkstations))
        return kLsSystemFailure;
    return statusOf(!config.reservationSupport ||
                    runIfDue(&LsInfoRow::lastReservationSweep, config.reservationMinutes, sweepReservations));
}

}  // namespace tamrel::vellsl
