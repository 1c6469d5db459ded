// The licence database and the usage log. Every record gets a new key of this site.

#include "conversion.h"
#include "vellsl/record_cursor.h"
#include "vellsl/vellsl.h"
#include "velnet/network.h"

namespace tamrel::taconv {
namespace {

using vellsl::assignNewId;
using vellsl::RecordCursor;

// The old files number their indexes as the current ones do.

bool read(OldDatabase& old, LicenseRow& row) {
    // The bindings follow the stored order, and the engine is told the type and size of each, so a
    // moved line would put one field's bytes into another's variable.
    return old.read(OldFields()
                        .key(row.id, kLicenseById)
                        .key(row.publisher, kLicenseByPublisher, kDbDuplicates)
                        .key(row.product, kLicenseByProduct, kDbDuplicates)
                        .text(row.version)
                        .key(row.fileName, kLicenseByFileName, kDbDuplicates)
                        .binary(row.policy)
                        .words(kDbFieldInt, row.limit, row.inUse, row.authorizationCount)
                        .binary(row.flags)
                        .words(kDbFieldInt, row.holdMinutes)
                        .longs(row.updateInterval)
                        .binary(row.secret, row.added));
}

bool read(OldDatabase& old, AuthorizationRow& row) {
    return old.read(OldFields()
                        .key(row.id, kAuthorizationById)
                        .words(kDbFieldInt, row.objectType)
                        .key(row.objectName, kAuthorizationByName, kDbDuplicates)
                        .binary(row.node)
                        .text(row.serverName)
                        .key(row.licenseId, kAuthorizationByLicense, kDbDuplicates)
                        .longs(row.licenseAddress)
                        .key(row.identification, kAuthorizationByIdentification));
}

/// There are two layouts. The older has one time of cleaning up, which is not kept.
bool read(OldDatabase& old, LsInfoRow& row) {
    // `older` holds the four fields that both layouts share. The longer layout is tried first on a
    // copy, so `older` still describes the shorter record if that try fails.
    OldFields older;
    older.key(row.id, kLsInfoById).longs(row.licenseCount, row.contextCount).binary(row.lastWorkstationSweep);
    if (old.read(OldFields(older).binary(row.lastReservationSweep))) return true;
    if (!old.read(older)) return false;
    // The present server time replaces the single time just read, and both sweeps start from it.
    row.lastWorkstationSweep = row.lastReservationSweep = Net_GetServerDateAndTime();
    return true;
}

bool read(OldDatabase& old, LogRow& row) {
    return old.read(OldFields()
                        .key(row.id, kLogById)
                        .binary(row.when)
                        .key(row.userName, kLogByUser, kDbDuplicates)
                        .binary(row.node)
                        .key(row.orderedLicenseId, kLogByLicense, kDbDuplicates)
                        .longs(row.licenseAddress)
                        .text(row.publisher)
                        .key(row.product, kLogByProduct, kDbDuplicates)
                        .text(row.version)
                        .binary(row.event)
                        .text(row.comment)
                        .longs(row.status)
                        .words(kDbFieldInt, row.limit, row.inUse));
}

// Walks the licences by file name and, inside each visit, that licence's authorizations, so an
// entry is written while the new id and address of its licence are at hand. The information record
// comes last, when the licences have been counted.
class LicenseCopier {
public:
    LicenseCopier(Conversion& conversion, PSP* target) : conversion_(conversion), target_(target) {}

    bool copyAll() {
        // The check comes first, so a file with a wrong key is refused before a record is written.
        return old_.keysMatchRecords() &&
               old_.forEach(kLicenseByFileName, {}, [this] { return copyLicense(); }) && copyInfo();
    }

private:
    bool copyLicense() {
        LICENSE_REC license;
        if (!read(old_, license)) return false;
        // Keeps the old id, which assignNewId replaces below. The authorizations in the old file
        // can only be found by that one.
        const KeyRange authorizations = KeyRange::equalTo(license.id);
        license.inUse = 0;  // Those who held the seats are not carried over.
        license.copyFlagsToColumns();
        if (!assignNewId(target_, license.id) || !licenses_.add(license)) return false;
        // The address is known only once the row has been added, and copyAuthorization needs it in
        // `license`.
        license.address = licenses_.address();
        ++licenseCount_;
        // The inner walk moves the old file's current record, which does not matter here because
        // `license` has been read in full. A false from an entry passes up through both walks and
        // ends the copy.
        return conversion_.advance() && old_.forEach(kAuthorizationByLicense, authorizations,
                                                     [&] { return copyAuthorization(license); });
    }

    bool copyAuthorization(const LICENSE_REC& license) {
        AuthorizationRow entry;
        // The entry arrives with the id and address of the old licence, so it is bound to the new
        // one before it is stored.
        return read(old_, entry) && vellsl::bindAuthorization(target_, license, entry) &&
               authorizations_.add(entry) && conversion_.advance();
    }

    /// No request is served without this record, so a file that lacks it gets one.
    bool copyInfo() {
        // The count made while copying serves a file without the record. Where there is one, read
        // puts the stored count over this value.
        LsInfoRow info{.licenseCount = licenseCount_};
        if (old_.first(kLsInfoById) && !read(old_, info)) return false;
        // Only licences and authorizations are copied, so no context is left to count.
        info.contextCount = 0;
        return assignNewId(target_, info.id) && RecordCursor(target_, kLsInfoTable).add(info);
    }

    Conversion& conversion_;
    // Initialised through conversion_, as the cursors are through target_, so these members must
    // stay below those two.
    OldDatabase& old_ = conversion_.old;
    PSP* target_;
    RecordCursor<LicenseRow> licenses_{target_, kLicenseTable};
    RecordCursor<AuthorizationRow> authorizations_{target_, kAuthorizationTable};
    std::uint32_t licenseCount_ = 0;
};

bool copyLog(Conversion& conversion, PSP* target) {
    RecordCursor log(target, kLogTable);
    return conversion.old.forEach(kLogById, {}, [&] {
        LogRow row;
        if (!read(conversion.old, row)) return false;
        row.siteId.assignCut(conversion.siteId);
        // The old record has one moment where the new row has a date and a time.
        row.date = TDBDATE::from(row.when.date());
        row.time = row.when.time();
        // Licences get new ids in a conversion of their own and no list of old and new ids is
        // kept, so the old reference would lead nowhere or to the wrong licence. Publisher,
        // product and version still tell which one it was.
        row.orderedLicenseId = {};
        row.licenseAddress = 0;
        return assignNewId(target, row.id) && log.add(row) && conversion.advance();
    });
}

template <class Copy>
Outcome fill(Conversion& conversion, decltype(openUsageLog)& open, Copy copy) {
    // Declared first and so destroyed last, after the lock and the database that use it.
    const DbSession session;
    Database target;
    if (LSSITEIDSET(conversion.siteId.c_str()) != kLsSuccess || !open(target, session, conversion.newPath))
        return Outcome::kNotCreated;
    FileLock lock(target);
    conversion.openProgress();
    // Each step runs only if the one before it succeeded, and a failed release or close also
    // counts as a failed conversion. From here on a failure is no longer kNotCreated.
    return outcomeOf(lock && copy(target) && lock.release() && target.close());
}

}  // namespace

Outcome convertLicenses(Conversion& conversion) {
    if (LSCREATELICENSEDB(conversion.newPath.c_str()) != kLsSuccess) return Outcome::kNotCreated;
    return fill(conversion, openLicenseDatabase,
                [&](PSP* target) { return LicenseCopier(conversion, target).copyAll(); });
}

Outcome convertUsageLog(Conversion& conversion) {
    if (LSCREATELOGDB(conversion.newPath.c_str(), true) != kLsSuccess) return Outcome::kNotCreated;
    return fill(conversion, openUsageLog, [&](PSP* target) { return copyLog(conversion, target); });
}

}  // namespace tamrel::taconv
