#pragma once

// Questions to the LAN Manager client. Each is asked twice: once for the size of the answer, and once with a
// buffer of that size from the handle table.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "netprov/provider.h"
#include "os2/reply.h"

namespace tamrel::lm2prov {

struct WorkstationFacts {
    std::string computerName;
    std::string userName;
    std::string lanGroup;
    std::string logonDomain;
    std::string otherDomains;

    const std::string& homeDomain() const { return logonDomain.empty() ? lanGroup : logonDomain; }
};

// Of a server, or of this workstation for an empty name.
std::optional<WorkstationFacts> askWorkstation(const std::string& server = {});

// "\\NAME", or the client's code.
os2::Reply<std::string> askController(const std::string& domain);

// One of the client's enumerating calls, with its other arguments bound.
using ListCall =
    std::function<os2::Code(void* buffer, std::uint16_t size, std::uint16_t* read, std::uint16_t* total)>;

// The names, or kNoMemory when they need more than a handle holds, or kFailed, also for an empty list.
os2::Reply<std::vector<std::string>> askNames(std::size_t entrySize, const ListCall& call);

}  // namespace tamrel::lm2prov
