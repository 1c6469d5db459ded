// Finding licences, and the small supporting exports.

#include <algorithm>

#include "keys.h"
#include "schema.h"
#include "session.h"
#include "settings.h"
#include "tautil/dates.h"
#include "vellsl/record_cursor.h"
#include "vellsl/vellsl.h"

namespace tamrel {
namespace {

using namespace vellsl;
using Licenses = RecordCursor<LicenseRow>;

PSP* openLicenses() {
    Session* const session = openSession();
    return session ? session->licenses.psp() : nullptr;
}

template <class Search>
LsStatus lookUp(PSP* file, LICENSE_REC* license, LsStatus ifMissing, Search search) {
    if (license) *license = {};
    if (!file || !license) return kLsSystemFailure;
    Licenses licenses(file, kLicenseTable);
    const Found found = search(licenses);
    if (found == Found::kYes) licenses.copyTo(*license);
    return statusOf(found, ifMissing);
}

/// The longest name that a licence can store is one character too long for the cache.
bool canCacheTell(std::string_view name) {
    return LSCACHEENABLED() && std::ranges::none_of(namesToTry(name), [](const std::string& candidate) {
               return candidate.size() == decltype(LicenseRow::fileName)::kMaxLength;
           });
}

Found findLicenseOfProgram(PSP* file, Licenses& licenses, const char* programPath) {
    const bool useUnc = settings().config.uncNames;
    const std::string name = meteredName(programPath, useUnc);
    if (canCacheTell(name)) {
        LicenseCacheEntry entry;
        if (LSCACHEFIND(programPath, useUnc, &entry) != kLsSuccess) return Found::kNo;
        // The database may have been changed or replaced since the cache was made.
        const Found found = licenses.readAt(entry.licenseAddress);
        if (found == Found::kFailed ||
            (found == Found::kYes && licenses.row().fileName == entry.fileName.view()))
            return found;
    }
    // One bracket for all the names that it tries: on a file server each bracket is several round trips.
    const ReadLock lock(file);
    return lock ? findLicenseByName(licenses, name) : Found::kFailed;
}

}  // namespace

LsStatus LSFINDLICENSEBYFILENAME(const char* programPath, LICENSE_REC* license) {
    PSP* const file = openLicenses();
    return lookUp(file, license, kLsNotMetered, [&](Licenses& licenses) {
        return programPath ? findLicenseOfProgram(file, licenses, programPath) : Found::kFailed;
    });
}

LsStatus LSFINDLICENSE(const char* publisher, const char* product, const char* version,
                       LICENSE_REC* license) {
    return lookUp(openLicenses(), license, kLsNotAuthorized, [&](Licenses& licenses) {
        return findLicenseByProduct(licenses, textOf(publisher), textOf(product), textOf(version));
    });
}

LsStatus LSFINDLICENSEBYINDEX(DbRecordNumber address, LICENSE_REC* license) {
    return lookUp(openLicenses(), license, kLsSystemFailure,
                  [&](Licenses& licenses) { return licenses.readAt(address); });
}

LsStatus LSFINDLICENSEBYCONTEXT(CONTEXT_REC* context, LICENSE_REC* license) {
    return LSMFINDLICENSEBYCONTEXT(openLicenses(), context, license);
}

LsStatus LSMFINDLICENSEBYCONTEXT(PSP* database, CONTEXT_REC* context, LICENSE_REC* license) {
    const LsStatus status = lookUp(database, license, kLsSystemFailure, [&](Licenses& licenses) {
        return context ? licenses.readAt(context->licenseAddress) : Found::kFailed;
    });
    if (status == kLsSuccess) context->license = license;
    return status;
}

LsStatus LSGETPOLICYNAME(std::uint16_t policy, char name[kLsPolicyNameSize]) {
    if (!name) return kLsSystemFailure;
    const std::size_t number = policy & 0xFF;
    const bool isKnown = number < std::size(kPolicyNames);
    storeTextCut({name, kLsPolicyNameSize}, isKnown ? kPolicyNames[number].text : "Unknown");
    return isKnown ? kLsSuccess : kLsUnknownPolicy;
}

bool LSDATETIMEDURATION(const Timestamp* from, const Timestamp* to, Duration* duration) {
    if (!from || !to || !duration) return false;
    *duration = TaUtil_DateTimeDuration(*from, *to);
    return true;
}

const Module* VELLSL_LIBINSTANCE() {
    static const std::optional<Module> self = Module::findLoaded("VELLSL");
    return self ? &*self : nullptr;
}

}  // namespace tamrel
