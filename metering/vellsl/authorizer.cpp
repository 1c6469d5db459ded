/*
 * Decides whether a requester may use a licence, either by the list of entries kept for the
 * licence or by an entry of the requester's own; the licence's policy and the configuration choose
 * which. verdictOn() only reads. Where the requester could still be put on the list it answers
 * kOnceAdded, and add() then writes the entry and the new count. Answers from lists are remembered
 * by licence address as long as the object lives, while own entries are looked up afresh each
 * time.
 */
#include "authorizer.h"

#include <algorithm>

#include "keys.h"
#include "settings.h"
#include "velnet/network.h"

namespace tamrel::vellsl {
namespace {

/// These policies admit by the requester's own entry alone, and whatever the configuration says.
bool isPersonal(const LicenseRow& license) {
    return license.policy == LicensePolicy::kPerUser || license.policy == LicensePolicy::kPerMachine;
}

// A licence that is neither personal nor covered here, such as a suite, admits everyone without
// its list being read.
bool goesByList(const LicenseRow& license) {
    return !isPersonal(license) && license.policy != LicensePolicy::kSuite &&
           settings().config.authorizationSupport;
}

}  // namespace

Authorizer::Verdict Authorizer::verdictOn(const LICENSE_REC& license) {
    if (!isPersonal(license)) {
        const Found listed = goesByList(license) ? isOnList(license) : Found::kYes;
        // Only a definite "not listed" goes on, and then only for a site licence, which gets a
        // second chance through the requester's own entry.
        if (listed != Found::kNo) return listed == Found::kYes ? Verdict::kAuthorized : Verdict::kFailed;
        if (license.policy != LicensePolicy::kSite) return Verdict::kRefused;
        // The same user may have been added from another workstation since the list was read.
    }
    const std::string key = authorizationIdentification(license.id, ownEntryFor(license));
    const Found own = entries_.find(kAuthorizationByIdentification, key);
    if (own == Found::kFailed) return Verdict::kFailed;
    if (own == Found::kYes) {
        // The key alone is not enough: the entry must also point at this licence and match the
        // requester. If it does not, the answer is a refusal, even where entries may be added
        // automatically.
        const bool isValid = entries_.row().licenseAddress == license.address && admits(entries_.row());
        return isValid ? Verdict::kAuthorized : Verdict::kRefused;
    }
    // With a limit of 5, a count of 4 leaves room for one more entry and a count of 5 leaves none.
    const bool hasRoom = license.limit > static_cast<std::int16_t>(license.authorizationCount);
    return license.has(kLicenseAutobuild) && hasRoom ? Verdict::kOnceAdded : Verdict::kRefused;
}

// Entry and count change under one lock. The entry goes in first and is taken out again if the
// count cannot be stored, so that the two agree.
LsStatus Authorizer::add(LICENSE_REC& license) {
    return ledger_.locked([&] {
        AuthorizationRow entry = ownEntryFor(license);
        RecordCursor<LicenseRow>& licenses = ledger_.licenses();
        if (licenses.readAt(license.address) != Found::kYes ||
            !bindAuthorization(ledger_.file(), license, entry) || !entries_.add(entry))
            return kLsSystemFailure;
        // Counts up from the stored row just read, as the caller's copy may be older. That copy is
        // updated only after everything has succeeded.
        licenses.row().authorizationCount += 1;
        if (!licenses.update()) {
            (void)entries_.remove();
            return kLsSystemFailure;
        }
        license.authorizationCount = licenses.row().authorizationCount;
        return kLsSuccess;
    });
}

Found Authorizer::isOnList(const LICENSE_REC& license) {
    if (const auto known = listed_.find(license.address); known != listed_.end()) return known->second;
    const auto list =
        entries_.collect(kAuthorizationByLicense, license.id,
                         [&](const AuthorizationRow& entry) { return entry.licenseId == license.id; });
    // A failed read is not remembered, so the next call tries again; both yes and no are kept.
    if (!list) return Found::kFailed;
    const bool listed =
        std::ranges::any_of(*list, [&](const AuthorizationRow& entry) { return admits(entry); });
    return listed_[license.address] = listed ? Found::kYes : Found::kNo;
}

bool Authorizer::admits(const AuthorizationRow& entry) const {
    switch (entry.objectType) {
    case kNetObjectUser: return entry.objectName == requester_.name;
    case kNetObjectGroup:
        // A requester that goes by its workstation's name passes any group entry without the
        // network being asked. For others the stored OEM names are converted to ANSI first.
        return requester_.isWorkstationName ||
               Net_IsMemberOfGroup(ledger_.server(), oemToAnsi(entry.objectName), oemToAnsi(requester_.name));
    case kNetObjectAddress: return entry.node == requester_.node;
    case kNetObjectServer: return oemToAnsi(entry.serverName) == ledger_.server();
    default: return false;
    }
}

// Builds the entry that verdictOn() searches for and add() stores, so both must get it from here
// to agree on the key.
AuthorizationRow Authorizer::ownEntryFor(const LicenseRow& license) const {
    AuthorizationRow entry{.objectType = kNetObjectUser, .objectName = requester_.name};
    entry.serverName.assignCut(ansiToOem(ledger_.server()));
    // A licence per machine is tied to the node, so the entry's type changes; the user's name
    // stays in it.
    if (license.policy == LicensePolicy::kPerMachine) {
        entry.objectType = kNetObjectAddress;
        entry.node = requester_.node;
    }
    return entry;
}

}  // namespace tamrel::vellsl
