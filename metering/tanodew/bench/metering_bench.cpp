#include <cassert>

#include "base/file_system.h"
#include "base/format.h"
#include "bench/bench.h"
#include "metering_testing/agent_process.h"
#include "metering_testing/metered_site.h"

namespace tamrel {
namespace {

constexpr std::uint16_t kFlags = kLicenseEnforced | kLicenseLogged;

double timeRun(const Command& command) {
    const double seconds = bench::timeOf([&] {
        [[maybe_unused]] const int status = must(Process::start(command)).wait();
        assert(status == 0);
    });
    // Starts are seldom back to back: the agent has released the last one before the next comes.
    sleepRealMicroseconds(3000);
    return seconds;
}

void measureStart() {
    constexpr int kRounds = 301;
    const MeteredSite metering;
    LICENSE_REC license = MeteredSite::describe("True", 5, kFlags);
    license.fileName.assignCut("true");
    metering.add(license);
    metering.configure();

    AgentProcess agent;
    const Command metered{must(findInstalledProgram("tamrel")), {"run", "true"}};
    const Command plain{must(findProgram("env")), {"true"}};
    const bench::Medians medians = bench::compare(
        kRounds, [&] { return timeRun(metered); }, [&] { return timeRun(plain); });
    agent.stop();
    assert(metering.log().size() >= 2 * kRounds);
    bench::report("metering.start", medians, bench::atMost(5),
                  "`tamrel run true` under a logged licence, over `env true`");
}

/// Licences "P0" and so on; this workstation holds the last ones.
void fill(const MeteredSite& metering, int licenses, int contexts) {
    const LsmFiles files = metering.open();
    for (int number = 0; number < licenses; ++number) {
        LICENSE_REC license = MeteredSite::describe(formatText("P%d", number), 5, kFlags);
        AUTH_REC everyone{{.objectType = kNetObjectGroup, .objectName = {"EVERYONE"}}};
        LSMLICENSEADD(files, &license);
        LSMAUTHADD(files, &license, &everyone);
    }
    for (int number = licenses - contexts; number < licenses; ++number) {
        [[maybe_unused]] const LsStatus status = metering.request(formatText("P%d.EXE", number)).status;
        assert(status == kLsSuccess);
    }
}

double timeRequestAndRelease(const MeteredSite& metering) {
    return bench::timeOf([&] {
        [[maybe_unused]] const LsStatus status = LSRelease(metering.request("C:\\APPS\\P5.EXE").handle, "");
        assert(status == kLsSuccess);
    });
}

void measureGrowth() {
    must(createDirectory("S:\\SMALL"));
    must(createDirectory("S:\\LARGE"));
    const MeteredSite small("S:\\SMALL"), large("S:\\LARGE");
    fill(small, 10, 0);
    fill(large, 10'000, 1'000);
    bench::report(
        "metering.growth",
        bench::compare(
            1001, [&] { return timeRequestAndRelease(large); }, [&] { return timeRequestAndRelease(small); }),
        bench::atMost(2),
        "a request and release with 10,000 licences and 1,000 contexts, over that with 10 licences");
}

}  // namespace

void runBenchmarks(const TestSite&) {
    measureStart();
    measureGrowth();
}

}  // namespace tamrel
