#pragma once

#include <memory>
#include <optional>
#include <string>

#include "search.h"
#include "store.h"
#include "tefcfg/tefcfg.h"

namespace tamrel::tefcfg {

/// Carries out the requests of one block, which it owns.
class Manager {
public:
    /// What the agent is asked to do.
    struct Request {
        enum Code : std::uint16_t { kGet = 1, kSet = 2, kEnumerate = 3, kDone = 5 };

        Code code = kGet;
        TEFCFG* block = nullptr;
        int result = 0;
        CfgEnumProc callback = nullptr;
        LPARAM value = 0;
        std::uint16_t word = 0;
    };

    Manager();

    TEFCFG& block() { return block_; }

    /// Runs a request through the agent, or directly if there is none. kDone deletes this object.
    int submit(const Request& request);
    /// The agent's side of submit().
    void runSubmitted();

private:
    bool get();
    bool set();
    bool enumerate(const Request& request);

    bool search();
    bool position();
    bool write();
    bool read();
    bool open();
    void reportMissingTargets();

    CfgIndex keyIndex() const;
    std::string key() const;
    std::string applicationName() const;

    TEFCFG block_;
    std::unique_ptr<Store> store_;
    std::optional<Search> search_;
    std::string storedName_;  ///< The last that was put into the block.
    bool targetsAreMissing_ = false;
    Request request_{.block = &block_};
    std::optional<BackgroundAgent> agent_;
};

}  // namespace tamrel::tefcfg
