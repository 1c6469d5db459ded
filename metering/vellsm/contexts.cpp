// The current users of licences.

#include "open_files.h"

namespace tamrel {
namespace {

using namespace vellsm;

// Without a licence it steps through the contexts of all licences. With one, it starts at that
// licence's first context and stops at the first that belongs to another.
LsStatus stepThroughContexts(LSMHANDLE handle, const LICENSE_REC* license, DbSkip direction,
                             CONTEXT_REC* context) {
    OpenFiles* const files = filesOf(handle);
    if (!files) return kLsSystemFailure;
    RecordCursor contexts(files->licenses, kContextTable);
    const Found found = license && direction == kDbFirst ? contexts.find(kContextByLicense, license->id)
                                                         : contexts.skip(kContextByLicense, direction);
    return deliver(found, contexts, !license || contexts.row().licenseId == license->id, context);
}

}  // namespace

LsStatus LSMCONTEXTFINDFIRST(LSMHANDLE handle, const LICENSE_REC* license, CONTEXT_REC* context) {
    return stepThroughContexts(handle, license, kDbFirst, context);
}

// Goes on from where the file stands, so LSMCONTEXTFINDFIRST must come first, with the same
// licence.
LsStatus LSMCONTEXTFINDNEXT(LSMHANDLE handle, const LICENSE_REC* license, CONTEXT_REC* context) {
    return stepThroughContexts(handle, license, kDbNext, context);
}

LsStatus LSMCONTEXTREAD(LSMHANDLE handle, DbRecordNumber address, CONTEXT_REC* context) {
    OpenFiles* const files = filesOf(handle);
    if (!files || !context || !readInto(*context, files->licenses, kContextTable, address))
        return kLsSystemFailure;
    // The caller gets no pointer to a licence; the product is copied into the context by the next
    // call.
    context->license = nullptr;
    takeProductFrom(files->licenses, context->licenseAddress, *context);
    // Comes last, so that the product names just filled in are converted too.
    convertProductToAnsi(*context);
    return kLsSuccess;
}

// Goes through the release, unlike LSMCONTEXTDELETEALL. Only the id is taken from the caller;
// everything else comes from the stored record.
LsStatus LSMCONTEXTDELETE(LSMHANDLE handle, const CONTEXT_REC* context) {
    OpenFiles* const files = filesOf(handle);
    if (!files || !context) return kLsSystemFailure;
    RecordCursor contexts(files->licenses, kContextTable);
    CONTEXT_REC stored;
    // Success is 0, so any other status ends here.
    if (const LsStatus status = deliver(contexts.find(kContextById, context->id), contexts, true, &stored))
        return status;
    // The release reads the licence afresh, and lets go of a context whose licence has gone.
    LICENSE_REC license;
    // Points to a local record, which is enough because it is needed only during the release.
    stored.license = &license;
    return LSMRELEASECONTEXT(files->server.c_str(), files->licenses, &stored);
}

// Deletes the records alone and releases nothing, so the licence's count of seats is not adjusted
// here. This suits LSMLICENSEDELETE, which has removed the licence by then.
LsStatus LSMCONTEXTDELETEALL(LSMHANDLE handle, const LICENSE_REC* license) {
    OpenFiles* const files = filesOf(handle);
    if (!files || !license) return kLsSystemFailure;
    return deleteAll(files->licenses, [&] {
        return deleteByKey(files->licenses, kContextTable, kContextByLicense, license->id);
    });
}

// Passes the sweep on to LSCONTEXTCLEANUP for the open file. A handle without files is a failure.
LsStatus LSMCONTEXTCLEANUP(LSMHANDLE handle) {
    OpenFiles* const files = filesOf(handle);
    return files ? LSCONTEXTCLEANUP(files->server.c_str(), files->licenses) : kLsSystemFailure;
}

}  // namespace tamrel
