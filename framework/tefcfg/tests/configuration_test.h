/*
 * Gives configuration tests a site with known users and groups, and a fixture that calls the
 * exports through one shared block. What one call leaves in the block, such as the id, is input to
 * the next, so the order of calls matters.
 */
#pragma once

#include "base/ini_file.h"
#include "base/site.h"
#include "tefcfg/tefcfg.h"
#include "testing/test.h"

namespace tamrel {

inline TSO_OBJECT user(std::string_view name) {
    return *Net_MakeObject(kNetObjectUser, name, "FSABC");
}
inline TSO_OBJECT group(std::string_view name) {
    return *Net_MakeObject(kNetObjectGroup, name, "FSABC");
}

/// A site where ALICE and BOB are in the group SALES.
class ConfigurationTest : public SiteTest {
protected:
    ConfigurationTest() {
        must(writeSetting(Site::networkFilePath(), "Server FSABC", "Users", "ALICE, BOB, CAROL"));
        must(writeSetting(Site::networkFilePath(), "Groups FSABC", "SALES", "ALICE, BOB"));
    }

    /// Started on first use, so that a test can fork before there are windows.
    TEFCFG& block() {
        if (!block_) block_.reset(TEFCFGSTART(1));
        return *block_;
    }
    // The next call of block() starts a new one.
    void closeBlock() { block_.reset(); }

    int get(std::uint32_t flags) {
        block().flags = flags;
        return TEFCFGGETCONFIGURATION(&block());
    }
    int set(std::uint32_t flags) {
        block().flags = flags;
        return TEFCFGSETCONFIGURATION(&block());
    }

    // Takes two calls: the first creates the configuration and leaves its id in the block, and the
    // second uses that id to store the targets. The description doubles as the alternate key.
    std::uint32_t add(std::string application, std::string description,
                      std::vector<TSO_OBJECT> targets = {}) {
        block().appName = std::move(application);
        block().alternateKey = block().description = std::move(description);
        EXPECT_EQ(set(kCfgAdd), kCfgOk);
        block().targets = std::move(targets);
        EXPECT_EQ(set(kCfgUpdate | kCfgById), kCfgOk);
        return block().id;
    }

private:
    ConfigurationBlock block_;
};

}  // namespace tamrel
