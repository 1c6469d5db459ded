#include "launcher/launcher.h"

#include <unistd.h>

#include "base/clock.h"
#include "base/file.h"
#include "base/local_socket.h"
#include "base/site.h"
#include "taisr/protocol.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel {
namespace {

using LauncherTest = SiteTest;

TEST_F(LauncherTest, ASilentAgentIsMentionedAndStillDecides) {
    LocalListener agent = must(LocalListener::listen(kProgramStartSocket));
    const File errors = must(File::createUnique(Workstation::tempDirectory(), "ERR"));
    ChildProcess launcher([&] {
        dup2(errors.descriptor(), STDERR_FILENO);
        return runMetered({"true"}, 0);
    });
    for (Backoff backoff(60'000); must(errors.size()) == 0;) ASSERT_TRUE(backoff.wait());

    LocalConnection call = must(agent.accept());
    ASSERT_OK(call.receive(0));
    ASSERT_OK(call.send(bytesOf(StartResult::kRefused)));
    EXPECT_EQ(launcher.wait(), 126);
}

}  // namespace
}  // namespace tamrel
