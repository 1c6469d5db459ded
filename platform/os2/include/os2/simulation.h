#pragma once

// The seam through which tests watch the OS/2 stand-ins and make them fail.

#include <cstdint>
#include <string>
#include <vector>

#include "base/export.h"
#include "os2/reply.h"

namespace tamrel::os2 {

/// Forgets attachments, messages, faults and counts.
TAMREL_API void resetSimulation();

/// From now on the call of this name (as in the headers: "NetUserEnum", "loginAt") answers `code`, after
/// succeeding `successes` more times. kNoError ends the fault.
TAMREL_API void failCall(const std::string& call, Code code, int successes = 0);

/// How often the call of this name was made.
TAMREL_API int callCount(const std::string& call);

struct SentMessage {
    std::string server;
    std::vector<std::uint32_t> connectionNumbers;  ///< none for the server's console
    std::string text;

    friend bool operator==(const SentMessage&, const SentMessage&) = default;
};

TAMREL_API std::vector<SentMessage> sentMessages();

}  // namespace tamrel::os2
