// Copies a database: every table's definition, and the records of the replicated tables.
#include <algorithm>
#include <string>
#include <utility>

#include "base/file_system.h"
#include "base/scope_exit.h"
#include "base/try_code.h"
#include "field_value.h"
#include "table_object.h"
#include "tefdb/tefdb.h"

namespace tamrel {

using namespace tefdb;

namespace {

// The one answer from the progress callback that lets the copy continue; any other value stops it.
constexpr std::uint16_t kGoOn = 1;
constexpr FieldSource kRoomyFields{.roomForAnyValue = true};

// The size has to match exactly, so a request of another layout is turned down before its other
// members are used.
bool isWellFormed(const TDBCOPYREQUEST* request) {
    return request && request->wSize == TDBCOPYREQUEST::kSize && request->sourceKind != 0 &&
           request->targetKind != 0 && request->sourcePath && request->targetPath;
}

// Null if there is no handle, no object behind it or no table selected.
CurrentTable* tableOf(TEFDB* handle) {
    return handle && handle->lpclTefDB ? handle->lpclTefDB->table() : nullptr;
}

// Does nothing if the lock is already held, so runCopy can ask for the target's lock whether or
// not TDBCOPYINIT took it. The flag is set only after success, so a lock that failed is not
// released later.
TdbStatus lock(TEFDB* handle, TdbStatus (*take)(TEFDB*), bool& locked) {
    if (!locked) TAMREL_TRY_CODE(take(handle));
    locked = true;
    return kTdbOk;
}

// Unlocks before closing, and closes even if the unlock failed, whose status is returned. Handle
// and flag are cleared on the way, so a second clean-up does not release the lock again.
TdbStatus unlockAndClose(TEFDB*& handle, TdbStatus (*release)(TEFDB*), bool& locked) {
    const TdbStatus status = std::exchange(locked, false) ? release(handle) : kTdbOk;
    TDBDONE(std::exchange(handle, nullptr));
    return status;
}

/// Whether a find or skip failed only for want of a record.
bool ranOut(const TEFDB* handle) {
    return handle->engineError == kDbNotFound;
}

/// Makes the target's record current that has the link key which is in the target's buffers.
TdbStatus findCounterpart(TEFDB* target, bool& found) {
    found = false;
    const std::span<SCHMFLDINFO> fields = tableOf(target)->fields();
    if (target->dwLinkId >= fields.size()) return kTdbOk;
    const SCHMFLDINFO& link = fields[target->dwLinkId];
    if (link.dwIndex == 0 || link.byDataType == kFieldSegmentedKey) return kTdbOk;

    // A text key goes in with the length 0, any other with its current number of bytes.
    const auto length = static_cast<std::uint16_t>(isText(link) ? 0 : currentBytesOf(link).size());
    const TdbStatus status = TDBRECORDFIND(target, link.dwIndex, link.lpValue, kDbEqual, length);
    found = status == kTdbOk;
    // A missing counterpart is a normal answer here, so only other failures are passed on.
    return ranOut(target) ? kTdbOk : status;
}

// A deletion keeps its mark, so that it reaches the target as a deletion; any other status becomes
// copied. The site is replaced with the one in the request.
void stampAsCopied(const SCHMFLDINFO& field, std::string_view siteId) {
    auto stamp = valueOf<TDBREPLICATE>(field);
    if (stamp.status != kTdbStampDeleted) stamp.status = kTdbStampCopied;
    storeTextCut(stamp.site.chars, siteId);
    const ByteSpan buffer = bufferOf(field);
    std::copy_n(bytesOf(stamp).begin(), std::min(sizeof stamp, buffer.size()), buffer.begin());
}

// The order matters: the search takes its key from the target's buffers, so these must be filled
// first. TDBCOPYTABLE has already made sure that the target has a stamp field, which is used
// unchecked here.
TdbStatus copyRecord(TDBCOPYDATA& copy) {
    TAMREL_TRY_CODE(TDBRECORDREAD(copy.source));
    TAMREL_TRY_CODE(TDBCOPYBUFFERS(&copy));
    bool exists = false;
    TAMREL_TRY_CODE(findCounterpart(copy.target, exists));
    stampAsCopied(*tableOf(copy.target)->stampField(), copy.request->siteId);
    return exists ? TDBRECORDUPDATE(copy.target) : TDBRECORDADD(copy.target);
}

TdbStatus copyDefinition(TDBCOPYDATA& copy, const std::string& name) {
    const TdbTableId table = tdbTableNamed(name.c_str());
    // A table that the target already has keeps its definition; only kTdbNotFound leads on to the
    // copy. A target that is not open yet has nothing to look up.
    if (copy.target->status == kTdbOk) {
        const TdbStatus status = SCHMSETCURRENTTBL(copy.target, table, nullptr);
        if (status != kTdbNotFound) return status;
    }
    TAMREL_TRY_CODE(
        SCHMSETCURRENTTBL(copy.source, table, nullptr));  // So that a bad source is not blamed on the target.
    const TdbStatus status = SCHMCOPYTABLE(copy.source, copy.target, table);
    return copy.target->status == kTdbOk ? status : kTdbBadCopyTarget;
}

TdbStatus copyRecords(TDBCOPYDATA& copy, const std::string& name) {
    for (TEFDB* handle : {copy.source, copy.target})
        TAMREL_TRY_CODE(CLTEFDB::enter(handle)->select(tdbTableNamed(name.c_str()), kRoomyFields));
    // Running out of records is how a full copy of a table ends, so it counts as success here.
    const TdbStatus status = TDBCOPYTABLE(&copy);
    return status == kTdbNoMoreRecords ? kTdbOk : status;
}

// Enumerates on the second source handle, because the steps select tables on the first. A step can
// only answer whether to go on, so its status comes back through copy.failure.
TdbStatus forEachTable(TDBCOPYDATA& copy, TdbTableCallback step) {
    TAMREL_TRY_CODE(SCHMENUMTBLS(0, copy.secondSource, step, &copy));
    return copy.failure;
}

// Goes through the tables twice: all definitions are in place before the first record is copied.
TdbStatus runCopy(TDBCOPYDATA& copy) {
    TAMREL_TRY_CODE(TDBCOPYINIT(&copy));
    TAMREL_TRY_CODE(forEachTable(copy, TDBCOPYSCHEMASCB));
    TAMREL_TRY_CODE(
        lock(copy.target, TDBFILELOCK, copy.targetLocked));  // A new file could not be locked before.
    return forEachTable(copy, TDBCOPYENUMTABLESCB);
}

}  // namespace

TdbStatus TDBCOPYDATABASE(TDBCOPYREQUEST* request) {
    if (!isWellFormed(request)) return kTdbBadCopyRequest;
    TDBCOPYDATA copy{.request = request};
    const TdbStatus copied = runCopy(copy);
    // Runs after a failed copy as well. The copy's own error is returned first, and an error from
    // closing shows only if the copy went well.
    const TdbStatus closed = TDBCOPYDONE(&copy);
    return copied != kTdbOk ? copied : closed;
}

TdbStatus SCHMCOPYTABLE(TEFDB* source, TEFDB* target, TdbTableId table) {
    CLTEFDB* to = CLTEFDB::enter(target);
    if (!to) return kTdbNoObject;
    TAMREL_TRY_CODE(SCHMSETCURRENTTBL(source, table, nullptr));

    // The value lists stay behind, and so does all else that serves queries.
    TableSchema schema = tableOf(source)->schema();
    // Changes a copy of the schema, so the source's stays whole.
    schema.queryFunction.clear();
    schema.valueListNames = schema.samples = {};
    TAMREL_TRY_CODE(to->addTable(schema, source->lpclTefDB->connection().indexes->descriptors(), 0));
    // Leaves the new table selected on the target.
    return to->select(schema.id.number, {});
}

TdbStatus TDBCOPYINIT(TDBCOPYDATA* copy) {
    if (!copy || !isWellFormed(copy->request)) return kTdbBadCopyRequest;
    // Any early return below closes and unlocks what was opened so far; only a complete start
    // dismisses this.
    ScopeExit closeAll([&] { TDBCOPYDONE(copy); });
    const TDBCOPYREQUEST& request = *copy->request;
    for (TEFDB** source : {&copy->source, &copy->secondSource}) {
        *source = TDBINIT(nullptr, request.sourcePath, kDbReadOnly, request.sourceKind);
        if (!*source || (*source)->status != kTdbOk) return kTdbBadCopySource;
    }
    // A copy onto itself would stamp every record as sent.
    if (isSameFile(request.sourcePath, request.targetPath)) return kTdbBadCopyTarget;
    // A target with a bad status is accepted, since its file may not exist until the first
    // definition is copied. It stays unlocked until then.
    copy->target = TDBINIT(nullptr, request.targetPath, 0, request.targetKind);
    if (!copy->target) return kTdbBadCopyTarget;

    TAMREL_TRY_CODE(lock(copy->source, TDBREADLOCK, copy->sourceLocked));
    TAMREL_TRY_CODE(lock(copy->secondSource, TDBREADLOCK, copy->secondSourceLocked));
    if (copy->target->status == kTdbOk) TAMREL_TRY_CODE(lock(copy->target, TDBFILELOCK, copy->targetLocked));
    copy->goOn = kGoOn;
    closeAll.dismiss();
    return kTdbOk;
}

TdbStatus TDBCOPYDONE(TDBCOPYDATA* copy) {
    if (!copy) return kTdbBadCopyRequest;
    // The target's comes first: its unlock is what writes the copy.
    for (const TdbStatus status :
         {unlockAndClose(copy->target, TDBFILEUNLOCK, copy->targetLocked),
          unlockAndClose(copy->source, TDBREADUNLOCK, copy->sourceLocked),
          unlockAndClose(copy->secondSource, TDBREADUNLOCK, copy->secondSourceLocked)})
        TAMREL_TRY_CODE(status);
    return kTdbOk;
}

TdbStatus TDBCOPYTABLE(TDBCOPYDATA* copy) {
    if (!copy || !copy->request) return kTdbBadCopyRequest;
    if (!tableOf(copy->source) || !tableOf(copy->target)) return kTdbNoTable;
    // A table without a stamp field is not replicated: its definition is copied, its records are
    // not, and that is no error.
    if (!tableOf(copy->target)->stampField()) return kTdbOk;

    // Raw on both sides, so that deleted records are read, found and written like any other.
    const std::uint16_t sourceWasRaw = TDBSETRAWMODE(copy->source, true);
    const std::uint16_t targetWasRaw = TDBSETRAWMODE(copy->target, true);
    // Puts both modes back on every way out, including the early returns inside the loop.
    const ScopeExit restoreModes([&] {
        TDBSETRAWMODE(copy->source, sourceWasRaw);
        TDBSETRAWMODE(copy->target, targetWasRaw);
    });
    for (DbSkip direction = kDbFirst;; direction = kDbNext) {
        // The end of the table is believed only if the engine confirms that no record was found;
        // otherwise it is reported as a read failure. A full pass thus ends with
        // kTdbNoMoreRecords.
        if (const TdbStatus status = TDBRECORDSKIP(copy->source, copy->source->dwPrimIdx, direction))
            return status == kTdbNoMoreRecords && !ranOut(copy->source) ? kTdbReadFailed : status;
        // Asked before the record is copied, but acted on after it: if the third call says stop,
        // three records are copied and the status is kTdbOk.
        copy->goOn = !copy->request->progress || copy->request->progress(copy->request) == kGoOn;
        TAMREL_TRY_CODE(copyRecord(*copy));
        if (!copy->goOn) return kTdbOk;
    }
}

TdbStatus TDBCOPYBUFFERS(TDBCOPYDATA* copy) {
    if (!copy) return kTdbBadCopyRequest;
    const CurrentTable *from = tableOf(copy->source), *to = tableOf(copy->target);
    if (!from || !to) return kTdbNoTable;
    // Fields are matched by position, so the target may have more than the source but not fewer:
    // five into six works, six into five is refused.
    if (to->fields().size() < from->fields().size()) return kTdbBadFieldNumber;
    return TDBCOPYRECORDVIAFIELDS(copy->source, to->fields().data(), from->fields().data());
}

// Returning false ends the enumeration, and the reason stays in copy->failure for forEachTable.
int TDBCOPYSCHEMASCB(HWND, TEFDB* handle, void* context) {
    auto* copy = static_cast<TDBCOPYDATA*>(context);
    if (!handle || !copy || !copy->source || !copy->target) return false;
    copy->failure = copyDefinition(*copy, handle->lpszInternalTblName);
    return copy->failure == kTdbOk;
}

int TDBCOPYENUMTABLESCB(HWND, TEFDB* handle, void* context) {
    auto* copy = static_cast<TDBCOPYDATA*>(context);
    if (!handle || !copy || !copy->source || !copy->target) return false;
    copy->failure = copyRecords(*copy, handle->lpszInternalTblName);
    // A stop asked for by the progress callback also ends the walk through the tables, with
    // failure still kTdbOk.
    return copy->failure == kTdbOk && copy->goOn;
}

}  // namespace tamrel
