// The exports that request, release and clean up.

#include "base/site.h"
#include "request.h"
#include "session.h"
#include "sweeps.h"
#include "vellsl/vellsl.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

using namespace vellsl;

/// The context that the library has handed out last.
CONTEXT_REC handedOut;

// Runs `work` on a ledger made for this one call. The argument check comes before the ledger
// exists, so the lambdas passed here may dereference the caller's pointers without testing them
// again.
template <class Work>
LsStatus onDatabase(const char* server, PSP* database, bool areArgumentsValid, Work work) {
    if (!database || !areArgumentsValid) return kLsSystemFailure;
    Ledger ledger(database, std::string(textOf(server)));
    return work(ledger);
}

// The same on the library's own open licence file. Without a successful LSINIT there is no
// session, and the call ends in kLsSystemFailure.
template <class Work>
LsStatus onOpenDatabase(bool areArgumentsValid, Work work) {
    Session* const session = openSession();
    return session ? onDatabase(session->server.c_str(), session->licenses, areArgumentsValid, work)
                   : kLsSystemFailure;
}

bool hasLicense(const CONTEXT_REC* context) {
    return context && context->license;
}

/// Hands out the context that `fill` has filled, or null.
template <class Fill>
LsStatus handOut(bool areArgumentsValid, CONTEXT_REC** context, Fill fill) {
    CONTEXT_REC filled;
    const LsStatus status =
        onOpenDatabase(areArgumentsValid && context, [&](Ledger& ledger) { return fill(ledger, filled); });
    // Each success overwrites the one shared record, and a failure leaves it alone. A caller that
    // needs two contexts at once must copy the first before asking for the second.
    if (status == kLsSuccess) handedOut = filled;
    if (context) *context = status == kLsSuccess ? &handedOut : nullptr;
    return status;
}

LsStatus findContext(LICENSE_REC* license, Sources which, CONTEXT_REC** context) {
    return handOut(license, context, [&](Ledger& ledger, CONTEXT_REC& found) {
        return Request(ledger).findContext(*license, which, found);
    });
}

// Charges the seat but does not store the context: the caller follows with LSSAVECONTEXT. An
// overflow still grants the unit here, and unlike in LSREQUESTCOMMON the caller sees kLsOverflow
// itself.
LsStatus allocate(CONTEXT_REC* context, Sources which, std::uint32_t* unitsGranted) {
    const SettingsSnapshot snapshot;
    const LsStatus status = onOpenDatabase(
        hasLicense(context), [&](Ledger& ledger) { return Request(ledger).allocate(*context, which); });
    if (unitsGranted) *unitsGranted = status == kLsSuccess || status == kLsOverflow ? 1 : 0;
    return status;
}

// Gives up the contexts of this workstation one drop at a time, with no lock around the whole. A
// drop that fails does not stop the rest, but makes the result a failure.
LsStatus releaseWorkstation(Ledger& ledger) {
    const NetAddress node = Net_GetNodeAddress();
    // The index leads to the keys that go with the address text, and the row's own node then
    // decides. The list is complete before the first drop changes the index.
    auto own =
        ledger.contexts().collect<CONTEXT_REC>(kContextByIdentification, Net_AddressToText(node),
                                               [&](const ContextRow& row) { return row.node == node; });
    if (!own) return kLsSystemFailure;
    bool succeeded = true;
    for (CONTEXT_REC& context : *own) {
        LICENSE_REC license;
        // The licence is looked up before the drop, while the context still leads to it. The log
        // entry needs its file name, and is left out if no licence was found.
        LSMFINDLICENSEBYCONTEXT(ledger.file(), &context, &license);
        const LsStatus status = ledger.drop(context);
        if (status == kLsSuccess && context.license)
            LSLOGCOMMENT(&context, LogEvent::kRelease, oemToAnsi(license.fileName).c_str(), kLsSuccess);
        succeeded &= status != kLsSystemFailure;
    }
    return vellsl::statusOf(succeeded);
}

LsStatus leaveQueues(Ledger& ledger) {
    const NetAddress node = Net_GetNodeAddress();
    const auto own =
        ledger.contexts().collect<CONTEXT_REC>(kContextByIdentification, Net_AddressToText(node),
                                               [&](const ContextRow& row) { return row.node == node; });
    if (!own) return kLsSystemFailure;
    bool succeeded = true;
    // Contexts in use are kept. A reservation goes too, since it is a seat held for a waiter that
    // has not taken it up yet.
    for (const CONTEXT_REC& context : *own)
        if (context.isQueued() || context.status == kLsReserved)
            succeeded &= ledger.drop(context) != kLsSystemFailure;
    return vellsl::statusOf(succeeded);
}

}  // namespace

LsStatus LSREQUESTCOMMON(LICENSE_REC* license, std::uint32_t, const char* comment, std::uint32_t,
                         DbRecordNumber* handle, std::uint32_t* unitsGranted) {
    // The group look-ups of the authorization list then ask the file server nothing under the lock, as in
    // allocate() and LSVERIFYAUTHORIZATION.
    const SettingsSnapshot snapshot;
    CONTEXT_REC context;
    LsStatus status = onOpenDatabase(license, [&](Ledger& ledger) {
        Request request(ledger);
        // One turn at the file for the sweeps' schedule and the whole request: on a file server every read
        // outside a write bracket waits behind each writer in the queue. A sweep that is due runs in it too,
        // as it writes anyway, so the seats that it frees count for this request.
        // A request whose wait for the lock ran out is logged as before; one whose sweeps failed is not.
        bool sweepsFailed = false;
        const LsStatus outcome = ledger.locked([&] {
            const LsStatus swept = runDueSweeps(ledger);
            sweepsFailed = swept != kLsSuccess;
            return sweepsFailed ? swept : request.run(*license, context);
        });
        if (sweepsFailed) return outcome;
        // A request that got no context is logged as well, with null in its place. The log gets
        // `outcome` as it was, before overflow becomes success below.
        if (license->has(kLicenseLogged))
            LSLOGCOMMENT(context.license ? &context : nullptr, LogEvent::kRequest, comment, outcome);
        return outcome;
    });
    // An overflow lets the program run, so the caller gets success and one unit. A queued request
    // gets a handle but 0 units; any other status gives 0 for both.
    if (status == kLsOverflow) status = kLsSuccess;
    if (handle) *handle = status == kLsSuccess || status == kLsQueued ? context.address : 0;
    if (unitsGranted) *unitsGranted = status == kLsSuccess ? 1 : 0;
    return status;
}

LsStatus LSRELEASECOMMON(LICENSE_REC* license, CONTEXT_REC* context, std::uint32_t, const char* comment) {
    return onOpenDatabase(license && context, [&](Ledger& ledger) {
        context->license = license;
        const LsStatus status = ledger.release(*context);
        // Nothing was released, so there is no log entry and the caller's use count stays as it
        // is.
        if (status == kLsNoLicenseInUse) return status;
        if (license->has(kLicenseLogged)) LSLOGCOMMENT(context, LogEvent::kRelease, comment, status);
        // Comes after the log entry, because the last use empties the context, its licence pointer
        // included.
        LSFREECONTEXT(context);
        return status;
    });
}

LsStatus LSRELEASEALL(const char* path) {
    const LsStart start(path);
    return start ? onOpenDatabase(true, releaseWorkstation) : start.status();
}

LsStatus LSLEAVEQUEUES(const char* path) {
    const LsStart start(path);
    return start ? onOpenDatabase(true, leaveQueues) : start.status();
}

LsStatus LSLOADCONTEXT(DbRecordNumber handle, CONTEXT_REC** context) {
    return handOut(true, context, [&](Ledger& ledger, CONTEXT_REC& loaded) {
        const Found found = ledger.contexts().readAt(handle);
        // Copied whatever the read has found; handOut passes it on only with kLsSuccess.
        ledger.contexts().copyTo(loaded);
        return statusOf(found, kLsBadHandle);
    });
}

LsStatus LSFINDCONTEXT(LICENSE_REC* license, CONTEXT_REC** context) {
    return findContext(license, Sources::kAll, context);
}

LsStatus LSFINDCONTEXTCOMPONENT(LICENSE_REC* license, CONTEXT_REC** context) {
    return findContext(license, Sources::kOwn, context);
}

LsStatus LSFINDCONTEXTSUITE(LICENSE_REC* license, CONTEXT_REC** context) {
    return findContext(license, Sources::kSuites, context);
}

LsStatus LSALLOCCONTEXT(LICENSE_REC* license, std::uint32_t, CONTEXT_REC** context) {
    return handOut(license, context, [&](Ledger& ledger, CONTEXT_REC& made) {
        return Request(ledger).makeContext(*license, made);
    });
}

LsStatus LSSAVECONTEXT(CONTEXT_REC* context, DbRecordNumber* address) {
    const LsStatus status = onOpenDatabase(hasLicense(context), [&](Ledger& ledger) {
        return ledger.locked([&] {
            // Address 0 marks a context that is not in the file yet, and it is stored as it
            // stands.
            if (context->address != 0) {
                if (ledger.seek(*context) != Found::kYes) return kLsSystemFailure;
                // The caller's count only tells whether this is a further use; the stored one may
                // have moved on since. With 2 in the caller's copy and 3 in the file, 4 is
                // written; with 1 and 3, the 3 stays. Reading and storing share one lock, so that
                // a count by another workstation is not lost in between.
                const bool isFurtherUse = context->useCount > 1;
                context->useCount = ledger.contexts().row().useCount;
                if (isFurtherUse) context->useCount += 1;
            }
            return ledger.store(*context);
        });
    });
    // A null context has already failed above, so the address is read only from a real one.
    if (address) *address = status == kLsSuccess ? context->address : 0;
    return status;
}

LsStatus LSDELETECONTEXT(CONTEXT_REC* context) {
    return onOpenDatabase(context, [&](Ledger& ledger) { return ledger.countDown(*context); });
}

LsStatus LSFREECONTEXT(CONTEXT_REC* context) {
    if (!context) return kLsSystemFailure;
    // A count of 3 becomes 2; at 1 the whole record is cleared. Only the caller's memory changes,
    // not the file.
    if (context->useCount > 1)
        context->useCount -= 1;
    else
        *context = {};
    return kLsSuccess;
}

LsStatus LSALLOCLICENSE(CONTEXT_REC* context, std::uint32_t, std::uint32_t* unitsGranted) {
    return allocate(context, Sources::kAll, unitsGranted);
}

LsStatus LSALLOCLICENSECOMPONENT(CONTEXT_REC* context, std::uint32_t, std::uint32_t* unitsGranted) {
    return allocate(context, Sources::kOwn, unitsGranted);
}

LsStatus LSALLOCLICENSESUITE(CONTEXT_REC* context, std::uint32_t, std::uint32_t* unitsGranted) {
    return allocate(context, Sources::kSuites, unitsGranted);
}

LsStatus LSFREELICENSE(CONTEXT_REC* context, std::uint32_t) {
    return onOpenDatabase(context, [&](Ledger& ledger) {
        // While other uses remain the seat is kept, and the call succeeds without touching the
        // file.
        return context->useCount > 1 ? kLsSuccess : ledger.freeSeat(*context, Ledger::Columns::kRefreshed);
    });
}

bool LSVERIFYAUTHORIZATION(CONTEXT_REC* context, bool* added) {
    const SettingsSnapshot snapshot;
    bool wasAdded = false;
    const LsStatus status = onOpenDatabase(hasLicense(context), [&](Ledger& ledger) {
        return Request(ledger).authorize(*context->license, wasAdded) ? kLsSuccess : kLsNotAuthorized;
    });
    // False stands for a refusal and for a failure alike; `added` is false too if the check never
    // ran.
    if (added) *added = wasAdded;
    return status == kLsSuccess;
}

LsStatus LSFINDQUEUEDCONTEXT(LICENSE_REC* license, CONTEXT_REC* context) {
    return onOpenDatabase(license && context, [&](Ledger& ledger) {
        const Found found = ledger.seekFirstWaiter(*license);
        if (found == Found::kYes) {
            ledger.contexts().copyTo(*context);
            context->license = license;
        }
        return statusOf(found, kLsNoLicenseInUse);
    });
}

// Like the other LSM exports below, it works on the file that the caller has open, and does not go
// through the library's session.
LsStatus LSMCHECKCLEANUP(const char* server, PSP* database) {
    return onDatabase(server, database, true, runDueSweeps);
}

LsStatus LSCONTEXTCLEANUP(const char* server, PSP* database) {
    return onDatabase(server, database, true, sweepBoth);
}

LsStatus LSMWRKSTNCLEANUP(const char* server, PSP* database) {
    return onDatabase(server, database, true, sweepDeadWorkstations);
}

LsStatus LSMRESERVATIONCLEANUP(const char* server, PSP* database) {
    return onDatabase(server, database, true, sweepReservations);
}

LsStatus LSMRELEASECONTEXT(const char* server, PSP* database, CONTEXT_REC* context) {
    return onDatabase(server, database, hasLicense(context),
                      [&](Ledger& ledger) { return vellsl::statusOf(ledger.drop(*context) == kLsSuccess); });
}

LsStatus LSMDELETECONTEXT(PSP* database, CONTEXT_REC* context) {
    return onDatabase("", database, context, [&](Ledger& ledger) {
        return ledger.locked([&] {
            // Removes the record alone, without the ledger's drop. remove() deletes the record on
            // which seek() has just placed the cursor, so the order matters.
            return vellsl::statusOf(ledger.seek(*context) == Found::kYes && ledger.contexts().remove());
        });
    });
}

LsStatus LSMFREELICENSE(const char* server, PSP* database, CONTEXT_REC* context, std::uint32_t) {
    // There is no look at the use count first, unlike in LSFREELICENSE.
    return onDatabase(server, database, context,
                      [&](Ledger& ledger) { return ledger.freeSeat(*context, Ledger::Columns::kAsQueued); });
}

}  // namespace tamrel
