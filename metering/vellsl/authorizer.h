#pragma once

#include <map>

#include "ledger.h"
#include "requester.h"

namespace tamrel::vellsl {

/// Decides whether one requester may use a licence.
class Authorizer {
public:
    enum class Verdict { kAuthorized, kOnceAdded, kRefused, kFailed };

    Authorizer(Ledger& ledger, const Requester& requester) : ledger_(ledger), requester_(requester) {}

    /// Changes nothing. Call it under the file lock, so that the list that it reads comes in the same turn
    /// at the file as the decision: on a file server each bracket outside a write bracket waits behind every
    /// writer in the queue. It asks the network about the list's groups meanwhile, which under a settings
    /// snapshot costs the file server nothing. Act on kOnceAdded under the lock under which the licence was
    /// read.
    Verdict verdictOn(const LICENSE_REC& license);
    /// Adds the requester to the list, and counts the entry in the stored licence and the caller's.
    LsStatus add(LICENSE_REC& license);

private:
    Found isOnList(const LICENSE_REC& license);
    bool admits(const AuthorizationRow& entry) const;
    AuthorizationRow ownEntryFor(const LicenseRow& license) const;

    Ledger& ledger_;
    const Requester& requester_;
    RecordCursor<AuthorizationRow> entries_{ledger_.file(), kAuthorizationTable};
    std::map<DbRecordNumber, Found> listed_;
};

}  // namespace tamrel::vellsl
