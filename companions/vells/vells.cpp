#include "vells/vells.h"

#include <algorithm>

#include "vellsl/vellsl.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

constexpr std::uint32_t kDefaultUnits = 0xFFFFFFFF;

}  // namespace

LsGrant Ls_RequestByFileName(const std::string& databasePath, const std::string& programPath,
                             const std::string& comment) {
    LsGrant grant;
    const LsStart start(databasePath.c_str());
    grant.status = start ? LSFINDLICENSEBYFILENAME(programPath.c_str(), &grant.license) : start.status();
    if (grant.status == kLsSuccess)
        grant.status =
            LSREQUESTCOMMON(&grant.license, kDefaultUnits, comment.c_str(), 0, &grant.handle, nullptr);
    if (grant.status == kLsSystemUnavailable || grant.status == kLsSystemFailure)
        grant.damagedFile = damagedMeterFile();
    if (grant.status != kLsSuccess) grant.handle = 0;
    return grant;
}

LsStatus LSRelease(LsHandle handle, const std::string& comment) {
    const LsStart start(kLsPreviousPath);
    CONTEXT_REC* context = nullptr;
    if (const LsStatus status = start ? LSLOADCONTEXT(handle, &context) : start.status()) return status;
    // In a database that has been replaced, the address may be that of another workstation's context.
    if (context->node != Net_GetNodeAddress()) return kLsBadHandle;
    LICENSE_REC license;
    if (const LsStatus status = LSFINDLICENSEBYCONTEXT(context, &license)) return status;
    return LSRELEASECOMMON(&license, context, kDefaultUnits, comment.c_str());
}

LsStatus Ls_ReleaseByFileName(const std::string& databasePath, const std::string& programPath,
                              const std::string& comment) {
    const LsStart start(databasePath.c_str());
    LICENSE_REC license;
    if (const LsStatus status =
            start ? LSFINDLICENSEBYFILENAME(programPath.c_str(), &license) : start.status())
        return status;
    CONTEXT_REC* context = nullptr;
    if (const LsStatus status = LSFINDCONTEXT(&license, &context)) return status;
    return LSRELEASECOMMON(&license, context, kDefaultUnits, comment.c_str());
}

std::string LSGetMessage(LsStatus status) {
    METER_CONFIG config;
    LSCONFIGGET(&config);
    const std::string_view configured = status == kLsQueued                ? config.queuedMessage.view()
                                        : status == kLsNoLicensesAvailable ? config.allInUseMessage.view()
                                        : status == kLsNotAuthorized ? config.notAuthorizedMessage.view()
                                                                     : "";
    if (!configured.empty()) return oemToAnsi(configured);
    const auto known = std::ranges::find(kLsStatusTexts, status, &tdb::NamedValue::value);
    return known != std::end(kLsStatusTexts) ? std::string(known->text) + "."
                                             : LSGetMessage(kLsUnknownStatus);
}

}  // namespace tamrel
