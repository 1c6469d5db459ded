#include "keys.h"

#include "base/drives.h"
#include "base/format.h"
#include "base/path.h"
#include "vellsl/vellsl.h"

namespace tamrel {

std::string meteredUncPath(std::string_view path) {
    // A bare name such as "winword.exe" stands for a program anywhere.
    if (!driveOf(path) && !isUncPath(path)) return std::string(path);
    const Result<std::string> unc = toClosestUncPath(path);
    return unc && unc->size() <= kMaxPathLength ? *unc : std::string(path);
}

std::string meteredName(std::string_view path, bool useUnc) {
    return ansiToOem(toLower(useUnc ? meteredUncPath(path) : std::string(path)));
}

namespace vellsl {
namespace {

std::string namePartOf(const AuthorizationRow& entry) {
    switch (entry.objectType) {
    case kNetObjectUser:
    case kNetObjectGroup: return entry.objectName.str();
    case kNetObjectAddress: return Net_AddressToText(entry.node);
    case kNetObjectServer: return entry.serverName.str();
    default: return {};
    }
}

}  // namespace

std::vector<std::string> namesToTry(std::string_view name) {
    std::vector<std::string> names;
    for (std::string candidate : {std::string(name), fileNameOf(name), directoryOf(name)})
        if (!candidate.empty() && (names.empty() || candidate != name)) names.push_back(std::move(candidate));
    return names;
}

std::string contextIdentification(const NetAddress& node, std::string_view userName,
                                  std::string_view licenseId) {
    return formatText("%s%s%s", Net_AddressToText(node), userName, licenseId);
}

char statusLetter(std::uint32_t status) {
    switch (status) {
    case kLsSuccess: return 'S';
    case kLsQueued: return 'Q';
    case kLsReserved: return 'R';
    case kLsOverflow: return 'O';
    default: return ' ';
    }
}

std::string authorizationIdentification(std::string_view licenseId, const AuthorizationRow& entry) {
    return formatText("%s%04X%s", licenseId, entry.objectType, namePartOf(entry));
}

// The fields are as wide as the longest texts that can be put together here.
void bindContext(ContextRow& context, const LICENSE_REC& license) {
    context.licenseId = license.id;
    context.licenseAddress = license.address;
    context.identification.assignCut(contextIdentification(context.node, context.userName, license.id));
    context.queueKey.assignCut(formatText("%c%s%s", statusLetter(context.status), license.id, context.id));
}

}  // namespace vellsl
}  // namespace tamrel
