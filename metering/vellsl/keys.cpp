#include "keys.h"

#include <algorithm>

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

/// Before programs were named through the share that reaches them most closely, a licence took the name of
/// whatever share the console's drive was on, such as the site's own share above a share of programs. Such a
/// name still meters the program: these are the names of the same file through each share that holds the
/// closest one.
std::vector<std::string> widerUncNames(std::string_view name, const std::vector<Share>& shares) {
    if (!isUncPath(name)) return {};
    const std::string_view root = rootOf(name);
    const auto closest = std::ranges::find_if(
        shares, [&](const Share& share) { return equalIgnoringCase(share.unc, normalizePath(root)); });
    if (closest == shares.end()) return {};
    std::string_view rest = name.substr(root.size());
    while (rest.starts_with('\\')) rest.remove_prefix(1);
    std::vector<std::string> names;
    for (const Share& share : shares) {
        const std::string& inner = closest->root.native;
        const std::string outer =
            share.root.native.ends_with('/') ? share.root.native : share.root.native + '/';
        if (&share == &*closest || !inner.starts_with(outer) || inner.size() == outer.size()) continue;
        std::string steps = inner.substr(outer.size());
        while (steps.ends_with('/')) steps.pop_back();
        std::ranges::replace(steps, '/', '\\');
        const std::string through = ansiToOem(toLower(joinPath(share.unc, steps)));
        names.push_back(rest.empty() ? through : through + '\\' + std::string(rest));
    }
    return names;
}

}  // namespace

std::vector<std::string> namesToTry(std::string_view name) {
    std::vector<std::string> names;
    const auto add = [&](std::string candidate) {
        if (!candidate.empty() && std::ranges::find(names, candidate) == names.end())
            names.push_back(std::move(candidate));
    };
    const std::vector<Share> shares = isUncPath(name) ? listShares() : std::vector<Share>();
    add(std::string(name));
    for (std::string& wider : widerUncNames(name, shares)) add(std::move(wider));
    add(fileNameOf(name));
    const std::string directory = directoryOf(name);
    add(directory);
    for (std::string& wider : widerUncNames(directory, shares)) add(std::move(wider));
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
