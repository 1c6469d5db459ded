/*
 * Runs runMetered in a child process and judges it by its exit status and by what it writes to
 * standard error, which the child sends to a temporary file. One test plays the agent itself on
 * the program start socket. The other starts no agent and gives the child an emulated mount table,
 * so that the site seems to lie on one file system or another.
 */
#include "launcher/launcher.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "base/clock.h"
#include "base/faults.h"
#include "base/file.h"
#include "base/format.h"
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
    // The first byte in the file shows that the quiet time of 0 has run out. Answering only after
    // that keeps the refusal from arriving before the message.
    for (Backoff backoff(60'000); must(errors.size()) == 0;) ASSERT_TRUE(backoff.wait());

    LocalConnection call = must(agent.accept());
    ASSERT_OK(call.receive(0));
    // The answer is the bare status with no text behind it. It is neither kRun nor kFileNotFound,
    // so the launcher ends with kCannotRun, 126.
    ASSERT_OK(call.send(bytesOf(StartResult::kRefused)));
    EXPECT_EQ(launcher.wait(), 126);
}

// An agent that refuses the site's mount says why only in a box, which nobody sees of one started hidden.
TEST_F(LauncherTest, WithoutAnAgentTheStartSaysWhyTheSiteIsRefused) {
    struct Case {
        const char* type;
        const char* options;
        const char* reason;  ///< A part of it, or null where the site is taken.
    };
    const Case cases[] = {
        {"cifs", "rw,vers=1.0,cache=strict,nolease", "SMB 1"},
        {"nfs", "rw,vers=3,nolock", "nolock"},
        {"cifs", "rw,vers=3.1.1,cache=strict,nolease", nullptr},
        {"ext4", "rw", nullptr},
    };
    struct stat folder;
    ASSERT_EQ(stat(Site::root().c_str(), &folder), 0);
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.type) + " " + each.options);
        const File errors = must(File::createUnique(Workstation::tempDirectory(), "ERR"));
        ChildProcess launcher([&] {
            // In the form of Linux's mountinfo, with the device number and the path of the real
            // site folder; only the type and the options change from case to case.
            emulateMountTable(formatText("40 30 %u:%u / %s rw - %s //server/admin %s\n", major(folder.st_dev),
                                         minor(folder.st_dev), Site::root().c_str(), each.type,
                                         each.options));
            dup2(errors.descriptor(), STDERR_FILENO);
            return runMetered({"true"}, 0);
        });
        EXPECT_EQ(launcher.wait(), 0);  // It runs unmetered, as without any agent.
        const std::string said = must(readTextFile(errors.path()));
        EXPECT_TRUE(contains(said, "No metering agent is running (tanodew); true runs unmetered.")) << said;
        if (each.reason) {
            EXPECT_TRUE(contains(said, "cannot hold a site")) << said;
            EXPECT_TRUE(contains(said, each.reason)) << said;
        } else {
            EXPECT_FALSE(contains(said, "cannot hold a site")) << said;
        }
    }
}

}  // namespace
}  // namespace tamrel
