// One requester's way to a seat.
//
// A program can be served by several sources: its own licence, and each suite that has it as a component.
// Each makes an offer without changing anything, and only the best is taken up.
#pragma once

#include <optional>
#include <vector>

#include "authorizer.h"
#include "ledger.h"
#include "requester.h"

namespace tamrel::vellsl {

enum class Sources { kAll, kOwn, kSuites };

class Request {
public:
    explicit Request(Ledger& ledger) : ledger_(ledger) {}

    /// The whole request, under one lock, in which the authorization list is read too. Answers the context's
    /// new status, or why there is no seat. As in the steps below, the licence is replaced by the source that
    /// serves, and the context points at it. The context is left alone if none could be found or made.
    LsStatus run(LICENSE_REC& license, CONTEXT_REC& context);

    // The steps by themselves.

    LsStatus findContext(LICENSE_REC& license, Sources which, CONTEXT_REC& context);
    LsStatus makeContext(LICENSE_REC& license, CONTEXT_REC& context);
    /// Charges a source for the context, which the caller has yet to store.
    LsStatus allocate(CONTEXT_REC& context, Sources which);
    bool authorize(LICENSE_REC& license, bool& added);

private:
    struct Offer {
        LsStatus status = kLsSystemFailure;
        LICENSE_REC* source = nullptr;
        bool addsAuthorization = false;
    };

    LsStatus runLocked(LICENSE_REC& license, CONTEXT_REC& context);
    /// As they are stored now, in the order in which they are tried.
    std::optional<std::vector<LICENSE_REC>> readSources(const LICENSE_REC& license, Sources which);
    /// The requester's contexts at the sources, to which they point. Those that hold a seat come first.
    std::optional<std::vector<CONTEXT_REC>> contextsAt(std::vector<LICENSE_REC>& sources);
    Found findContextAt(LICENSE_REC& source, CONTEXT_REC& context);
    LsStatus useAgain(CONTEXT_REC& context);

    Offer offerOf(LICENSE_REC& source);
    Offer bestOffer(std::vector<LICENSE_REC>& sources);
    LsStatus accept(const Offer& offer, CONTEXT_REC& context);

    Ledger& ledger_;
    const Requester requester_ = Requester::current(ledger_.server());
    Authorizer authorizer_{ledger_, requester_};
};

}  // namespace tamrel::vellsl
