// The entries that say who may use a licence.

#include "open_files.h"

namespace tamrel {
namespace {

using namespace vellsm;
using vellsl::statusOf;

// Each call makes a new cursor, so the place in the list is kept by the open file and not here.
// Other steps through the same index between two calls can move it.
LsStatus stepThroughEntries(LSMHANDLE handle, const LICENSE_REC* license, bool isFirst, AUTH_REC* entry) {
    OpenFiles* const files = filesOf(handle);
    if (!files || !license) return kLsSystemFailure;
    RecordCursor entries(files->licenses, kAuthorizationTable);
    const Found found = isFirst ? entries.find(kAuthorizationByLicense, license->id)
                                : entries.skip(kAuthorizationByLicense, kDbNext);
    // Entries of one licence are neighbours in this index, so the first with another id marks the
    // end of the list.
    return deliver(found, entries, entries.row().licenseId == license->id, entry);
}

/// Autobuild adds entries while the count is below the limit, so it must follow the list.
bool recountEntries(PSP* file, const MeterRecordId& licenseId) {
    RecordCursor licenses(file, kLicenseTable);
    // A licence that is gone needs no count, and that is a success; only a failed search is an
    // error. LSMLICENSEDELETE relies on this.
    if (const Found found = licenses.find(kLicenseById, licenseId); found != Found::kYes)
        return found == Found::kNo;
    // Refers to the row inside this cursor. The walk below uses a cursor of its own, so the row is
    // still there for the update.
    Le16& count = licenses.row().authorizationCount = 0;
    const auto countEntry = [&](const AuthorizationRow& entry) {
        if (entry.licenseId == licenseId) count += 1;
        // False at the first entry of another licence ends the walk.
        return entry.licenseId == licenseId;
    };
    // The count is stored only after a complete walk, so a read error cannot leave a number that
    // is too low.
    return RecordCursor(file, kAuthorizationTable).walk(kAuthorizationByLicense, licenseId, countEntry) &&
           licenses.update();
}

// Makes the change and the recount under one lock, so nobody who takes the lock sees a list and a
// count that disagree.
template <class Change>
LsStatus changeEntries(LSMHANDLE handle, const MeterRecordId& licenseId, Change change) {
    OpenFiles* const files = filesOf(handle);
    if (!files) return kLsSystemFailure;
    PSP* const file = files->licenses;
    return underFileLock(file, [&] {
        const LsStatus status = change(file);
        // Recounts even when the change failed, since part of a deletion may have been done. A
        // failed recount outweighs the status of the change.
        return recountEntries(file, licenseId) ? status : kLsSystemFailure;
    });
}

}  // namespace

LsStatus LSMAUTHFINDFIRST(LSMHANDLE handle, const LICENSE_REC* license, AUTH_REC* entry) {
    return stepThroughEntries(handle, license, true, entry);
}

LsStatus LSMAUTHFINDNEXT(LSMHANDLE handle, const LICENSE_REC* license, AUTH_REC* entry) {
    return stepThroughEntries(handle, license, false, entry);
}

LsStatus LSMAUTHADD(LSMHANDLE handle, const LICENSE_REC* license, AUTH_REC* entry) {
    if (!license || !entry) return kLsSystemFailure;
    return changeEntries(handle, license->id, [&](PSP* file) {
        RecordCursor licenses(file, kLicenseTable);
        // Looked up under the lock, so no entry is added for a licence deleted in the meantime.
        if (licenses.find(kLicenseById, license->id) != Found::kYes) return kLsSystemFailure;
        LICENSE_REC stored;
        licenses.copyTo(stored);
        // The entry is bound to the licence as stored, not to the caller's copy, and is added only
        // if that succeeds.
        return statusOf(vellsl::bindAuthorization(file, stored, *entry) &&
                        RecordCursor(file, kAuthorizationTable).add(*entry));
    });
}

LsStatus LSMAUTHDELETE(LSMHANDLE handle, const AUTH_REC* entry) {
    if (!entry) return kLsSystemFailure;
    // The licence named in the entry is the one recounted, so the caller must pass the entry as it
    // was read.
    return changeEntries(handle, entry->licenseId, [&](PSP* file) {
        return deleteByKey(file, kAuthorizationTable, kAuthorizationById, entry->id);
    });
}

LsStatus LSMAUTHDELETEALL(LSMHANDLE handle, const LICENSE_REC* license) {
    if (!license) return kLsSystemFailure;
    return changeEntries(handle, license->id, [&](PSP* file) {
        return deleteAll(file, [&] {
            return deleteByKey(file, kAuthorizationTable, kAuthorizationByLicense, license->id);
        });
    });
}

}  // namespace tamrel
