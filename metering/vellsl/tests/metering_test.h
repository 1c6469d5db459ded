#pragma once

#include "metering_testing/metered_site.h"
#include "testing/test.h"
#include "testing/test_clock.h"

namespace tamrel {

constexpr std::uint16_t kQueueing = kLicenseEnforced | kLicenseLogged | kLicenseReservable;
constexpr const char* kEditor = "C:\\APPS\\EDITOR.EXE";

class MeteringTest : public SiteTest {
protected:
    /// The working configuration lives as long as the process, so a test's own would pass to the next.
    MeteringTest() {
        const METER_CONFIG unset{};
        LSCONFIGSET(&unset);
    }

    /// Each user sits at a workstation of their own.
    void become(const std::string& user) { site.enterWorkstation("PC-" + user, user); }
    LsGrant requestAs(const std::string& user, const std::string& program = kEditor) {
        become(user);
        return metering.request(program);
    }
    LsStatus releaseAs(const std::string& user, const LsGrant& grant) {
        become(user);
        return LSRelease(grant.handle, "done");
    }
    /// Such as "ANN:S BEN:Q".
    std::string usersOf(const LICENSE_REC& license) {
        std::vector<std::string> users;
        for (const CONTEXT_REC& context : metering.contexts(license))
            users.push_back(context.userName.str() + ":" + context.queueKey.chars[0]);
        return join(users, " ");
    }

    TestClock clock;
    MeteredSite metering;
};

}  // namespace tamrel
