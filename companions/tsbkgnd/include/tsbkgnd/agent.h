#pragma once

// The background agent, which runs its clients' database requests. Where TsBkgnd.exe would be a program of
// its own, this is a hidden window in the client's process, and messages name a request by a token.

#include <cstdint>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

class TSCAL;

constexpr const char* kBkgndMessageName = "TSBkgnd:RegMsg";

enum BkgndCode : std::uint16_t {
    kBkgndAnnounce = 9,  ///< The first value is the agent's window.
    kBkgndRun = 0xFFFE,  ///< Run the request that the record describes.
};

/// The agent passes no view, and 0 as the second value.
using BkgndCallback = int (*)(TSCAL* view, std::uint16_t code, LPARAM value, LPARAM value2, void* record);

struct BKGNDREQUEST {
    static constexpr std::uint16_t kSize = 54;

    std::uint16_t size = kSize;
    BkgndCallback callback = nullptr;
    void* record = nullptr;  ///< The client's; handed to the callback.
};

/// One client's agent. It ends with this object, which the callback may destroy.
class TAMREL_API BackgroundAgent {
public:
    /// Calls back with kBkgndAnnounce before it returns, unless the agent cannot be started. A client whose
    /// agent's window is no window runs its requests itself.
    explicit BackgroundAgent(const BKGNDREQUEST& request);
    ~BackgroundAgent();
    BackgroundAgent(const BackgroundAgent&) = delete;
    BackgroundAgent& operator=(const BackgroundAgent&) = delete;

    /// Has the agent call back with kBkgndRun, and gives the callback's answer; 0 if the agent has gone.
    int run() const;

private:
    HWND window_ = 0;
    std::uint32_t token_;
};

}  // namespace tamrel
